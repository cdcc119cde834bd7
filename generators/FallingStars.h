#pragma once

#include "core/params/DirectionParams.h"
#include "generators/PlacementGenerators.h"

/// A launch rate of its own kind.
class PerSecondCounterRnd : public PerSecondCounter {
public:
    using PerSecondCounter::PerSecondCounter;
};

/// Stars launched at random places of the region, each flying one way, spinning, fading in and out, with a
/// trail; stars and trails are drawn small in the first colour and large, as glows, in the second.
///
/// The stars are the origins and the trails the particles.
class LW_FallingStars final : public LW_ParticleRctRgnGenerator {
public:
    static constexpr const wchar_t* kClassName = L"LW_FallingStars";

    LW_FallingStars();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override;
    void Update(float time, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    /// Whatever the blend mode, when it can draw.
    bool NeedsBackground() const override { return HasMask(); }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_FallingStars>(*this);
    }

    /// Launches the stars that are due, after the trails of those that fly.
    void EmitStars();
    void BuildStarQuads(LW_ParticlesObj& object);

    /// View units a second; also the spin.
    UINTSclaleTo<float> starSpeed{0, 8.0f};
    /// Stars a second, on average.
    PerSecondCounterRnd starRate{0, 0.02f};
    MediaDirection starDirection;
    MediaParamT<unsigned> starSize{0};
    UINTSclaleTo<float> glowScale{0, 0.04f, 1.0f};
    TimeParam holdTime;
    TimeParam fadeInTime;
    TimeParam fadeOutTime;
};
