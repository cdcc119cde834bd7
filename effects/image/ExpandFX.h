#pragma once

#include "effects/image/CentralBased.h"

/// Swells the picture out from the centre or pulls it in, between two amplitudes.
class LW_ExpandFX final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_ExpandFX";

    LW_ExpandFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_ExpandFX>(*this); }

    UINTSclaleTo<float> amplitudeOut{50, 0.005f};
    UINTSclaleTo<float> amplitudeIn{0, 0.005f};
    MediaParamT<int> waveform{0};
    /// Out when positive, in when negative.
    float currentAmplitude = 0;

private:
    EffectHandle centreParam_{"Center"};
    EffectHandle amplitudeParam_{"amplitude"};
};
