#pragma once

#include "core/params/ColorParams.h"
#include "effects/image/DirectionBased.h"

#include <vector>

/// Falling water in the region: a noise pass that shakes the picture, and bands of colour that slide along
/// the direction, one pass each.
class LW_WaterfallFX final : public LW_DirectionBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_WaterfallFX";
    /// Each band is a draw of its own.
    static constexpr unsigned kMostBands = 64;

    struct Band {
        float shiftX = 0;
        float shiftY = 0;
        float translucency = 0;
    };

    LW_WaterfallFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;

    /// Sizes the bands to the count, which later changes leave alone.
    void LoadEffect(const TextureRef& mask) override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_WaterfallFX>(*this);
    }

    UINTSclaleTo<float> bandFade{0, -0.01f, 1.0f};
    MediaParamT<unsigned> bandCount{0};
    /// A value of 0 skips the noise pass.
    UINTSclaleTo<float> noiseAmplitude{0, 0.0001f};
    /// Stored and copied only.
    UINTSclaleTo<float> spare{0, 1.0f};
    UINTSclaleTo<float> threshold{0, -0.001f, 1.0f};
    LW_ImageFileLink noiseLink;
    SmartCOLORREF baseColour{0};
    /// Non-zero: nothing is drawn.
    MediaParamT<int> disabled{0};
    std::vector<Band> bands;
    TextureRef noiseTexture;
    D3DXVECTOR2 noiseShift{0, 0};

private:
    void DrawNoise(LW_ABRender& renderer);
    void DrawColorWaves(LW_ABRender& renderer);

    EffectHandle mask_{"Mask"};
    EffectHandle background_{"Background"};
    EffectHandle noiseMap_{"NoiseMap"};
    EffectHandle noiseTechnique_{"Noise"};
    EffectHandle noiseShift_{"noise_shift"};
    EffectHandle bumpScale_{"bump_scale"};
    EffectHandle noiseAmplitude_{"noise_amplitude"};
    EffectHandle wavesTechnique_{"ColorWaves"};
    EffectHandle baseColour_{"base_color"};
    EffectHandle threshold_{"treshold"};
    EffectHandle shift_{"shift"};
    EffectHandle translucency_{"transluency"};
};
