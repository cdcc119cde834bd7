#pragma once

#include "core/params/ScaledParam.h"
#include "generators/AirBrush.h"

/// Dabs as rays whose height, alpha and sideways place follow three waves travelling along the stroke.
class LW_Aurora final : public LW_AirBrush {
public:
    static constexpr const wchar_t* kClassName = L"LW_Aurora";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    void Build(LW_ParticlesObj& object) override;
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    bool NeedsBackground() const override { return CanDraw() && LW_AirBrush::NeedsBackground(); }
    /// A ray of size `a`, alpha `b` and angle `c` at the place `d` along the waves, drawn from the next
    /// update.
    void AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_Aurora>(*this);
    }

    void RebuildAurora();

    /// The height of a ray of size 1.
    MediaParamT<unsigned> rayLength{0};
    MediaSpeedParam heightWaveSpeed{1, 0.03f};
    /// Of the height, as a fraction.
    UINTSclaleTo<float> heightWaveAmount{0, 0.01f};
    /// In units of the dabs' place along the waves.
    UINTSclaleTo<float> heightWaveLength{0, 1.0f, 1.0f};
    MediaSpeedParam alphaWaveSpeed{1, 0.03f};
    UINTSclaleTo<float> alphaWaveAmount{0, 0.01f};
    UINTSclaleTo<float> alphaWaveLength{0, 1.0f, 1.0f};
    MediaSpeedParam shiftWaveSpeed{1, 0.03f};
    /// In view units.
    UINTSclaleTo<float> shiftWaveAmount{0, 1.0f};
    UINTSclaleTo<float> shiftWaveLength{0, 1.0f, 1.0f};
    /// Degrees, taken as signed.
    MediaParamT<unsigned> shiftAngle{0};

private:
    bool CanDraw() const { return !frames.empty() && fx; }
};
