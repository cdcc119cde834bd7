#pragma once

#include "effects/image/CentralBased.h"

/// Turns the picture about the centre, along an ellipse.
class LW_RotationFX final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_RotationFX";

    LW_RotationFX();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_RotationFX>(*this);
    }

    /// The 2 x 2 transform of the texture coordinates about the centre.
    D3DXMATRIX CoordinateTransform() const;

    /// 0 acts as 1, a circle: the ellipse's axes are scaled by it and by its inverse.
    UINTSclaleTo<float> ellipseRatio{0, 0.001f};
    /// Degrees.
    MediaParamT<unsigned> ellipseAngle{0};
    /// Not 0: clockwise.
    MediaParamT<int> direction{0};
    /// Radians.
    float rotationAngle = 0;

private:
    EffectHandle transformParam_{"coord_transf"};
    EffectHandle offsetParam_{"offset"};
    EffectHandle mixParam_{"mix_color"};
};
