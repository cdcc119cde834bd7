#pragma once

#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// Wanders: changes course at random intervals, easing into each new velocity, and steers back towards the
/// middle of its rectangle whenever the particle strays outside. It never kills the particle.
class IPR_Brownian : public InnerParticleRoutine {
public:
    IPR_Brownian(const MediaQuad& region, const UINTSclaleTo<float>& speed,
                 const UINTSclaleTo<float>& turnRate, const UINTSclaleTo<float>& steerTime);

    bool Apply(float dt, ParticleBody& particle) override;
    /// Seconds to the next course change: between 0.5 and 1.5 turns at the turn rate.
    float NewCountdown() const;

    const MediaQuad* area;
    const UINTSclaleTo<float>* speedParam;
    const UINTSclaleTo<float>* turnParam;
    const UINTSclaleTo<float>* steerParam;
    D3DXVECTOR3 driftVelocity{0, 0, 0};
    D3DXVECTOR3 driftAccel{0, 0, 0};
    float accelTime = 0;
    float turnCountdown = 0;
    bool inside = true;
};

/// A set number of particles wandering in a rectangle. They have no life and are drawn at their seeds' size.
class QMI_BrownAnimation : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_BrownAnimation";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;
    void ReadRecord(IOF_Archive& archive, int version);

    /// Keeps the count after a reset that empties the list, as well as after a prewarm.
    void Reset() override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_BrownAnimation>(*this);
    }
    ParticleList Emit(float) override { return EmitNone(); }

    /// Adds wanderers at random points of the rectangle, or drops them from the back, to `brownCount`.
    void EnsureCount();

    MediaParamT<unsigned> brownCount{0u};
    UINTSclaleTo<float> brownSpeed{0, 0.04f};
    UINTSclaleTo<float> brownTurnRate{0, 0.02f, 0.1f};
    UINTSclaleTo<float> brownSteerTime{0, 0.02f, 0.02f};
    QMI_RectImitter region;
    MediaSpeedParam brownClock{100, 0.01f};

protected:
    /// The shared part of both attaches, once the sets are given.
    void PlaceAndFill();
};

/// Sprinkles short-lived trail particles around each of a list of particles.
class QMI_ParticleTracer {
public:
    static constexpr int kVersion = 4;

    QMI_ParticleTracer() = default;
    /// Shares the trail.
    QMI_ParticleTracer(const QMI_ParticleTracer&) = default;
    virtual ~QMI_ParticleTracer() = default;

    void WriteRecord(IOF_Archive& archive) const;
    /// Versions 1 to 4.
    void ReadRecord(IOF_Archive& archive);

    virtual void SetUpTrailParticle(ParticleBody& particle, const D3DXVECTOR3& centre, float size);
    /// One step of the trail: new particles around where each of the list is drawn, then the trail moves.
    void EmitTrail(float size, float dt, const ParticleList& leaders);

    QMI_CircleImitter emitter;
    QMI_EvenImitter counter;
    ParticleRenderData renderData;
    UINTSclaleTo<float> traceLife{0, 0.01f};
    UINTSclaleTo<float> traceSpread{0, 0.01f};
    UINTSclaleTo<float> traceSpeed{0, 0.02f, -1.0f};
    ParticleList trail;

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};

/// Wanderers that each leave a trail, drawn under them.
class QMI_Firefly final : public QMI_BrownAnimation {
public:
    static constexpr const wchar_t* kClassName = L"QMI_Firefly";
    static constexpr int kVersion = 2;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int version);

    int NeedsBackground() const override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    void Update(float time) override;
    /// The trail from set 0, then the fireflies from set 1.
    void Render(LW_ABRender& renderer, int* waiting) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_Firefly>(*this);
    }

    QMI_ParticleTracer tracer;
};
