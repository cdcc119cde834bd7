#pragma once

#include "generators/OriginGenerator.h"

/// Bursts of heads thrown out from the generator's point, each leaving a trail of sparks that drift, grow and
/// fade; drawn in the first colour and again, larger, in the second, as glows.
///
/// The heads are the origins and the sparks the particles; the moving origins of the base are never made.
/// Away from the continuous timeline a burst fires each time the timeline comes out of hiding; with it,
/// heads go up one at a time.
class LW_Firework : public LW_ParticleOriginGenerator {
public:
    LW_Firework();

    /// Makes what CreateRenderObject makes.
    std::unique_ptr<LW_ABObj> MakeRenderObject() const override;
    void Render(LW_ABRender& renderer, LW_ParticlesObj& object) override { MaxBlendPass(renderer, object); }
    /// Steps the origin clock, the heads and the sparks, and writes the quads.
    void Update(float time, LW_ParticlesObj& object) override;
    void Build(LW_ParticlesObj& object) override;
    /// Sets a head up to live the given seconds.
    virtual void InitRocket(GeneratorParticle& head, float lifeSeconds) = 0;

    void StepFirework(float dt);
    void BuildFireworkQuads(LW_ParticlesObj& object);

    /// Heads in a burst; in continuous timing, half the heads a second.
    MediaParamT<unsigned> burstCount{0};
    /// The side of a quad of size 1.
    MediaParamT<unsigned> particleSize{0};
    UINTSclaleTo<float> burstSpeed{0, 4.0f};
    UINTSclaleTo<float> glowScale{0, 0.04f, 1.0f};
    /// Not stored.
    UINTSclaleTo<float> gravity{0, 4.0f};
    /// A burst fires when the timeline is next seen out of hiding.
    bool burstArmed = true;
    /// On the origin clock, in continuous timing.
    float nextLaunch = 0;

private:
    void Launch(float lifeSeconds);
};

class LW_FireworkSimple final : public LW_Firework {
public:
    static constexpr const wchar_t* kClassName = L"LW_FireworkSimple";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// Flies out at the burst speed in any direction.
    void InitRocket(GeneratorParticle& head, float lifeSeconds) override;
    /// A spark that starts at the timeline's visibility, fades and grows over its life and drifts.
    void InitParticle(GeneratorParticle& spark, const GeneratorParticle& head) override;
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<LW_FireworkSimple>(*this);
    }
};
