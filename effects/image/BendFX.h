/*
 * Declares an effect whose angle is stepped by the clock and drawn separately, with the centre and
 * its record inherited from LW_CentralBased.
 */
#pragma once

#include "effects/image/CentralBased.h"

/// Bends the picture inside its region about the centre, by an angle that swings between two limits.
class LW_BendFX final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_BendFX";

    LW_BendFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadCentredEffectWithGrid(mask); }
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_BendFX>(*this); }

    // Counts unsigned steps of 0.002, so 250 gives 0.5; StepClock negates the result where it
    // needs a negative end.
    UINTSclaleTo<float> limitA{0, 0.002f};
    UINTSclaleTo<float> limitB{0, 0.002f};
    UINTSclaleTo<float> bend{0, 0.02f};
    MediaParamT<int> waveform{0};
    // Written by StepClock and read by Draw, before the visibility is applied.
    float currentAngle = 0;

private:
    EffectHandle centreParam_{"Center"};
    EffectHandle angleParam_{"Angle"};
    EffectHandle bendParam_{"Bend"};
};
