#pragma once

#include "effects/image/CentralBased.h"
#include "effects/image/DirectionBased.h"

// Waves through the region whose phase cycles once for each 2 pi of the clock. None fades with the
// visibility.

/// Along a direction.
class LW_TamblinLinear final : public LW_DirectionBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_TamblinLinear";

    LW_TamblinLinear();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_TamblinLinear>(*this);
    }

private:
    EffectHandle directionParam_{"Direction"};
    EffectHandle shiftParam_{"Shift"};
};

/// About the centre, moving the picture along one axis.
class LW_TamblinRadial final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_TamblinRadial";

    LW_TamblinRadial();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadCentredEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_TamblinRadial>(*this);
    }

    UINTSclaleTo<float> amplitude{0, 0.005f};
    /// Not 0: along x, else along y.
    MediaParamT<int> axis{0};

private:
    EffectHandle centreParam_{"Center"};
    EffectHandle amplitudeParam_{"Amplitude"};
    EffectHandle shiftParam_{"Shift"};
};

/// About the centre along an ellipse, turning the picture to and fro.
class LW_TamblinVortical final : public LW_CentralBased {
public:
    static constexpr const wchar_t* kClassName = L"LW_TamblinVortical";

    LW_TamblinVortical();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void LoadEffect(const TextureRef& mask) override { LoadCentredEffectWithGrid(mask); }
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override
    {
        return std::make_unique<LW_TamblinVortical>(*this);
    }

    UINTSclaleTo<float> ellipseDeform{0, 0.001f};
    /// Degrees.
    MediaParamT<unsigned> ellipseAngle{0};
    /// 1 turns the other way.
    MediaParamT<int> direction{0};
    UINTSclaleTo<float> amplitude{0, 0.005f};

private:
    EffectHandle centreParam_{"Center"};
    EffectHandle turnParam_{"r_matrix2"};
    EffectHandle unturnParam_{"r_matrix3"};
    EffectHandle deformParam_{"ElipsDeform"};
    EffectHandle amplitudeParam_{"Amplitude"};
    EffectHandle shiftParam_{"Shift"};
};

/// The share of the current cycle, in [0, 1).
float TamblinShift(float phase);
