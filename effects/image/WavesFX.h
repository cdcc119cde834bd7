#pragma once

#include "core/params/Callbacks.h"
#include "effects/image/ImageEffect.h"

/// Ripples the picture with waves that run along a direction.
class LW_WavesFX final : public LW_FX_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_WavesFX";

    LW_WavesFX();
    /// Binds its own callbacks.
    LW_WavesFX(const LW_WavesFX& other);
    LW_WavesFX& operator=(const LW_WavesFX&) = delete;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    void Draw(LW_ABRender& renderer) override;
    std::unique_ptr<LW_FX_Constructor> Clone() const override { return std::make_unique<LW_WavesFX>(*this); }

    /// The wave's direction, clockwise by the angle, and the direction in which it moves the picture.
    void UpdateDirections();

    /// In texture units.
    UINTSclaleTo<float> amplitude{50, 0.00025f};
    /// The wavelength.
    UINTSclaleTo<float> frequency{50, 0.0005f, 0.001f};
    /// Degrees.
    MediaParamT<unsigned> angle{0};
    /// Not 0: the picture moves back along the direction instead of across it.
    MediaParamT<int> normalFlag{0};
    D3DXVECTOR4 direction{1, 0, 0, 0};
    D3DXVECTOR4 normal{0, 1, 0, 0};

private:
    void Bind();

    ParamCallbackList<LW_WavesFX> callbacks_{this};
    EffectHandle directionParam_{"direction"};
    EffectHandle normalParam_{"direction_n"};
    EffectHandle frequencyParam_{"frequency"};
    EffectHandle amplitudeParam_{"amplitude"};
    EffectHandle timeParam_{"time"};
};
