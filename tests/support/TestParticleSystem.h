#pragma once

#include "particles/Emitters.h"
#include "particles/ParticleSystemMech.h"

/// A particle system of the tests and benchmarks only: particles from a point at an even rate, each with a
/// lifetime, the common set-up and a velocity in a fan, moved by the kinematics.
class TestParticleSystem final : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"TestParticleSystem";

    TestParticleSystem();
    TestParticleSystem(const TestParticleSystem& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<TestParticleSystem>(*this);
    }
    ParticleList Emit(float dt) override;
    float GetPrewarmTime() const override { return prewarm; }

    /// The set-up that Emit gives a new particle.
    void SetUp(ParticleBody& particle);

    QMI_PointImitter emitter;
    QMI_EvenImitter counter;
    float lifetime = 2;
    /// Pixels per second, within the angles, in degrees.
    float speed = 0;
    float fromAngle = 0;
    float toAngle = 0;
    float prewarm = 0;
    /// Emitted by the next step on top of the counted ones; not stored.
    int pending = 0;
    /// Not stored.
    int emitCalls = 0;

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};
