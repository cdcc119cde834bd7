#pragma once

#include "core/render/AnimatedTextures.h"
#include "effects/image/ImageEffect.h"

/// Tiles a still or animated pattern over the masked area, scaled, turned, offset and mirrored, fading with
/// its timeline.
class LW_PatternBrush : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_PatternBrush";

    LW_PatternBrush();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_PatternBrush>(*this);
    }

    /// Frame set from the library's frame lists for a library link, else the link's image.
    void LoadPattern();
    /// Of the pattern in texture coordinates: its tiles, turned and mirrored, over the renderer's view.
    D3DXMATRIX PatternTransform(const LW_ABRender& renderer) const;

    LW_ImageFileLink patternLink;
    MediaParamT<int> verticalFlip{0};
    MediaParamT<int> horizontalFlip{0};
    /// Degrees.
    MediaParamT<unsigned> patternAngle{0};
    /// Of one tile against the pattern's pixels; 0 acts as 1.
    UINTSclaleTo<float> tileScale{100, 0.01f};
    UINTSclaleTo<float> offsetX{0, -0.01f};
    UINTSclaleTo<float> offsetY{0, 0.01f};
    TextureFrameSet pattern;
    unsigned frameIndex = 0;
    /// The phase at which the current frame began.
    float frameStart = 0;

protected:
    void WritePatternRecord(IOF_Archive& archive) const;

private:
    /// The frames that have a delay too; all of them for a still pattern.
    size_t PlayableFrames() const;

    EffectHandle mixParam_{"mix_color"};
    EffectHandle patternParam_{"Pattern"};
    EffectHandle scaleParam_{"scale"};
    EffectHandle offsetParam_{"offset"};
    EffectHandle transformParam_{"coord_transf"};
};

/// A pattern brush under a class name of its own.
class LW_PatternBrushC final : public LW_PatternBrush {
public:
    static constexpr const wchar_t* kClassName = L"LW_PatternBrushC";

    /// The record holds that of the pattern brush, head and all.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_PatternBrushC>(*this);
    }
};
