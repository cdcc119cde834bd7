#pragma once

#include "effects/image/DirectionBased.h"

/// Shifts the picture along its direction, steadily or to and fro between the amount and the second amount.
class LW_MoveFX final : public LW_DirectionBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_MoveFX";

    enum Kind { Constant, Reversed, Triangle, Sine, Noise };

    LW_MoveFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_MoveFX>(*this); }

    MediaParamT<int> kind{Constant};
    UINTSclaleTo<float> secondAmount{0, 0.0002f};
    /// In texture units, as the last step computed it.
    D3DXVECTOR2 shift{0, 0};

private:
    EffectHandle directionParam_{"Direction"};
};
