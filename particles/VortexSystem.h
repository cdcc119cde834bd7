#pragma once

#include "core/params/DirectionParams.h"
#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// Sends particles out from the centre at the system's speed while they turn about it at its swirl. It reads
/// the settings live, so a change acts on particles in flight.
class IPR_VortexVel : public InnerParticleRoutine {
public:
    IPR_VortexVel(const MediaParamT<D3DXVECTOR3>& centre, const UINTSclaleTo<float>& speed,
                  const UINTSclaleTo<float>& swirl, const MediaParamT<int>& reversed)
        : centre_(&centre), speed_(&speed), swirl_(&swirl), reversed_(&reversed)
    {
        reach = RoutineReach::Particle;
    }
    bool Apply(float dt, ParticleBody& particle) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_VortexVel>::Give(self); }

private:
    // Pointers, so that a spare can be assigned afresh.
    const MediaParamT<D3DXVECTOR3>* centre_;
    const UINTSclaleTo<float>* speed_;
    const UINTSclaleTo<float>* swirl_;
    const MediaParamT<int>* reversed_;
};

/// Spiral arms of particles out of turning windows about a centre.
class QMI_VortexPtclSys : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_VortexPtclSys";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_VortexPtclSys>(*this);
    }
    /// Turns the windows on, then emits at the rate.
    ParticleList Emit(float dt) override;
    void SetUp(ParticleBody& particle);

    QMI_PointImitter emitter;
    QMI_EvenImitter rateCounter;
    /// Outward, pixels per second: the value x 2.
    UINTSclaleTo<float> speed{0, 2.0f};
    /// Radians per second: the value / 100.
    UINTSclaleTo<float> swirl{0, 0.01f};
    MediaParamT<int> swirlReversed{0};
    /// The window of each arm: its middle and whole width, degrees.
    MediaSector sector;
    /// No arms count as one.
    MediaParamT<unsigned> armCount{1u};
    /// Degrees per second: the value x 2; the clock's total is the windows' turn. Not reset by Reset.
    MediaSpeedParam windowSpin{1, 2.0f};
    MediaParamT<int> windowSpinReversed{0};
    MediaParamT<unsigned> range{0u};

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};
