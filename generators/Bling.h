#pragma once

#include "core/params/ScaledParam.h"
#include "generators/AirBrush.h"

/// Dabs that sparkle: each grows from nothing, shrinks back and starts again, turning as it goes, drawn
/// twice, in two colours with two images, joined in the mask.
class LW_Bling final : public LW_AirBrush {
public:
    static constexpr const wchar_t* kClassName = L"LW_Bling";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    /// Two layers; every sparkle starts at a random point of its cycle.
    void Build(LW_ParticlesObj& object) override;
    void Update(float time, LW_ParticlesObj& object) override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    bool NeedsBackground() const override { return CanDraw() && LW_AirBrush::NeedsBackground(); }
    /// A sparkle of size factor `a`, turned by `c` turns.
    void AddParticle(const D3DXVECTOR3& position, float a, float b, float c, float d) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override { return std::make_unique<LW_Bling>(*this); }

    /// Starts the dab's cycle at size 0 and returns its length in seconds.
    float InitSparkle(GeneratorParticle& dab) const;

    MediaSpeedParam sparkleClock{1, 0.02f};
    TimeParam growTime;
    TimeParam shrinkTime;
    /// Its total is the turn, in radians.
    MediaSpeedParam spinClock{1, 0.02f};
    /// The size of a sparkle at size 0, as a fraction of its full size.
    UINTSclaleTo<float> minSize{0, 0.01f};

private:
    bool CanDraw() const { return frames.size() >= 2 && fx; }
    /// Runs the dab's processes ten times over a random part of its cycle.
    void RandomPhase(GeneratorParticle& dab, float cycle) const;
    void WriteQuads();
};
