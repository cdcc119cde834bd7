/*
 * Declares an image effect that draws circular waves about a centre through shader inputs held by
 * name. Three scaled parameters and a direction switch are its own, while the centre comes with
 * the base class.
 */
#pragma once

#include "effects/image/CentralBased.h"

/// Circular waves that run out from the centre, or in to it.
class LW_RadialWaveFX final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_RadialWaveFX";

    LW_RadialWaveFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        // Runs the copy constructor, so the concrete type survives behind the base pointer that
        // the caller owns.
        return std::make_unique<LW_RadialWaveFX>(*this);
    }

    UINTSclaleTo<float> amplitude{50, 0.00025f};
    UINTSclaleTo<float> wavelength{50, 0.0001f, 0.001f};
    UINTSclaleTo<float> backgroundScale{50, 1.0f, 25.0f};
    /// 0: the waves run with negative time.
    MediaParamT<int> direction{0};

private:
    EffectHandle scaleParam_{"bg_scale_factor"};
    EffectHandle centreParam_{"center"};
    EffectHandle frequencyParam_{"frequency"};
    EffectHandle amplitudeParam_{"amplitude"};
    EffectHandle timeParam_{"time"};
};
