#pragma once

#include "core/params/Callbacks.h"
#include "core/params/ColorParams.h"
#include "core/resources/ResourceLibrary.h"
#include "effects/image/ImageEffect.h"

#include <array>

/// A water surface over the picture: a bump map that turns and drifts two ways, lit and tinted.
class LW_WaterFX final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_WaterFX";
    static constexpr int kEffectId = 90;
    static constexpr int kBumpId = 89;
    /// Values at which the surface terms divide by zero or take the root of a negative number.
    static constexpr unsigned kSingularSurface = 10000;
    static constexpr unsigned kMostSurface = 20000;

    LW_WaterFX();
    /// Binds its own callback, so the copy's direction follows the copy's angle.
    LW_WaterFX(const LW_WaterFX& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;

    /// The bump map, then the effect; no grid.
    void LoadEffect(const TextureRef& mask) override;
    void StepClock(float localTime) override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_WaterFX>(*this); }

    /// (cos a, sin a) of the water angle, counter-clockwise.
    void UpdateDirection();
    /// The surface factor as the terms use it, within the values where they are finite.
    float SurfaceFactor() const;

    UINTSclaleTo<float> surface{20, 0.0001f};
    UINTSclaleTo<float> bumpAmount{20, 0.001f};
    UINTSclaleTo<float> drift2{20, 0.00025f};
    UINTSclaleTo<float> drift1{20, 0.0005f, 0.001f};
    /// Degrees.
    MediaParamT<unsigned> angle{40};
    UINTSclaleTo<float> shadows{0, 0.01f};
    UINTSclaleTo<float> lightHeight{0, 0.1f};
    SmartCOLORREF colour{0xFFFFFF};
    LW_ImageFileLink bumpLink{kBumpId, kSharedLibrary};
    TextureRef bumpTexture;
    /// A 2 x 2 matrix, row by row.
    std::array<float, 4> bumpMatrix{};
    D3DXVECTOR4 direction{1, 0, 0, 0};

private:
    void BindAngle();

    ParamCallbackList<LW_WaterFX> callbacks_{this};
    EffectHandle bumpMap_{"BumpMap"};
    EffectHandle bumpTrans_{"BampTrans"};
    EffectHandle p1_{"P1"};
    EffectHandle p2_{"P2"};
    EffectHandle time_{"Time"};
    EffectHandle direction1_{"Direction1"};
    EffectHandle direction2_{"Direction2"};
    EffectHandle shadows_{"Shadows"};
    EffectHandle vhalf_{"Vhalf"};
    EffectHandle colour_{"Color"};
};
