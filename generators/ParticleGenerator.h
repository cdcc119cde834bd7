#pragma once

#include "core/params/ScaledParam.h"
#include "core/scene/DocumentObject.h"
#include "generators/GeneratorParticle.h"

class LW_ABRender;
class LW_ParticlesObj;

/// The document object at the root of every particle generator. It holds the settings and, in the clone that
/// its runtime object runs, the whole running state: its clock, its emission origins and its particles.
class LW_ParticleGenerator : public LW_ABObj_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"LW_ParticleGenerator";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    /// An LW_ParticlesObj around a clone, which it builds at once.
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;
    bool IsSimple() const override { return false; }

    virtual void Render(LW_ABRender& renderer, LW_ParticlesObj& object) = 0;
    /// Steps the clock, then the origins and the particles.
    virtual void Update(float time, LW_ParticlesObj& object);
    /// Gives the runtime object its layers; called once, on the clone that it runs.
    virtual void Build(LW_ParticlesObj& object) = 0;
    virtual bool HitTest(POINT) const { return false; }
    virtual bool NeedsBackground() const { return false; }
    /// Fades the particle out over its life while it flies off at a random speed up to `speed`.
    virtual void InitParticle(GeneratorParticle& particle, const GeneratorParticle& origin);
    virtual std::unique_ptr<LW_ParticleGenerator> Clone() const = 0;

    /// Emits what the rate has made due by `t` on the generator's clock, spread along the path each origin
    /// has travelled since the last emission. The list stops growing when it is full.
    void EmitFromOrigins(float t);

    /// Seconds.
    UINTSclaleTo<float> life;
    /// Particles a second from each origin; its `last` is the time of the last emission.
    PerSecondCounter rate;
    UINTSclaleTo<float> size;
    /// The fastest start, in view units a second.
    UINTSclaleTo<float> speed;
    MediaParamT<int> emitting{0};
    /// Not stored.
    MediaSpeedParam clock{50, 0.02f};
    GeneratorParticleList origins;
    GeneratorParticleList particles;
};
