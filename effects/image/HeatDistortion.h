#pragma once

#include "effects/image/ImageEffect.h"

/// Shimmers the picture inside its region like air over a fire, by a bump image that drifts on a clock of
/// its own.
class LW_HeatDistortion final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_HeatDistortion";
    /// Of the library.
    static constexpr int kBumpImageId = 62;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Also takes the bump image, which stays empty when its set has no frame.
    void LoadEffect(const TextureRef& mask) override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_HeatDistortion>(*this);
    }

    /// With the haze clock.
    MediaSpeedParam hazeSpeed{1, 0.001f};
    UINTSclaleTo<float> strength{0, 0.002f};
    UINTSclaleTo<float> bumpScale{0, -0.009f, 1.0f};
    TextureRef bump;

private:
    EffectHandle strengthParam_{"stenght"};
    EffectHandle offsetParam_{"Offset"};
    EffectHandle bumpScaleParam_{"bump_scale"};
    EffectHandle bumpParam_{"Bumpmap"};
};
