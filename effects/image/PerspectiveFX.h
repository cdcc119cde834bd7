/*
 * Declares two region effects that share their base's line equations and differ in where the
 * motion lives: the swing is derived afresh from the limits whenever it is asked for, the stretch
 * is a stored value that the clock step renews.
 */
#pragma once

#include "effects/image/LineBased.h"

/// Tilts the picture inside its region as if it swung about the line.
class LW_PerspectiveFX final : public LW_LineBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_PerspectiveFX";

    LW_PerspectiveFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_PerspectiveFX>(*this);
    }

    struct Swing {
        // Zero at rest and negative to either side, since it follows |cos| - 1.
        float amplitude;
        float perspectiveAmplitude;
    };
    /// "amplitude" and "p_amplitude" at the present phase and visibility.
    Swing CurrentSwing() const;

    // Reach of the swing to the positive side; limitB is the reach to the negative.
    UINTSclaleTo<float> limitA{0, 0.002f};
    UINTSclaleTo<float> limitB{0, 0.002f};
    UINTSclaleTo<float> perspective{0, 10.0f};
    // 0 holds the swing at limitA, other values below 2 at limitB, and from 2 on Waveform moves it
    // between them.
    MediaParamT<int> waveform{0};

private:
    EffectHandle amplitudeParam_{"amplitude"};
    EffectHandle perspectiveParam_{"p_amplitude"};
};

/// Stretches the picture inside its region across the line.
class LW_StretchFX final : public LW_LineBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_StretchFX";

    LW_StretchFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_StretchFX>(*this);
    }

    MediaParamT<int> waveform{0};
    UINTSclaleTo<float> limitB{0, 0.01f};
    UINTSclaleTo<float> limitC{0, 0.01f};
    // Visibility is already multiplied in, so Draw must not apply it again.
    float currentStretch = 0;

private:
    EffectHandle amplitudeParam_{"amplitude"};
};
