#pragma once

#include "core/params/ColorParams.h"
#include "effects/image/ImageEffect.h"

#include <array>

/// Brightens the picture by a multiplier that is steady, swells, blinks or flickers.
class LW_LightFX final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_LightFX";

    LW_LightFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_LightFX>(*this); }

    /// From 0 to 1 at the present phase.
    float Brightness() const;

    UINTSclaleTo<float> multiplier{40, 0.01f};
    /// 1 blinks, 2 and more flicker, any other swells.
    MediaParamT<int> brightnessMode{0};

private:
    EffectHandle multiplierParam_{"multiplier"};
};

/// Blends a colour over the picture in one of five ways, with a strength that varies like the light's.
class LW_LightFX_II final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_LightFX_II";

    enum BlendMode { Normal, Screen, ColorDodge, LinearDodge, Sum, kBlendModeCount };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    /// Every blend but the normal one reads the picture.
    bool NeedsBackground() const override { return blendMode.value > Normal; }
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_LightFX_II>(*this);
    }

    /// From 0 to 1 at the present phase.
    float Brightness() const;

    UINTSclaleTo<float> blendAmount{0, 0.01f};
    /// 1 swells, 2 blinks, 3 flickers, any other is steady.
    MediaParamT<int> brightnessMode{0};
    /// A BlendMode; another value keeps the technique that the effect has.
    MediaParamT<int> blendMode{Normal};
    SmartCOLORREF blendColour;

private:
    EffectHandle colourParam_{"BlendColor"};
    std::array<EffectHandle, kBlendModeCount> techniques_{
        EffectHandle("Blend_Normal"), EffectHandle("Blend_Screen"), EffectHandle("Blend_ColorDodge"),
        EffectHandle("Linear_Dodge"), EffectHandle("Blend_Sum")};
    static_assert(kBlendModeCount == 5, "one technique for each blend mode");
};
