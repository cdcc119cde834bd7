#pragma once

#include "core/params/DirectionParams.h"
#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// Throws a counted burst of particles from a point in a fan or a cone each time its timeline shows it.
class QMI_BurstPtclSys : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_BurstPtclSys";
    static constexpr int kVersion = 4;

    QMI_BurstPtclSys() = default;
    QMI_BurstPtclSys(const QMI_BurstPtclSys&) = default;

    /// Versions 1 to 4; a newer one reads as 4.
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Empties the list and starts the count again; no prewarm.
    void Reset() override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_BurstPtclSys>(*this);
    }
    /// As much of the burst as the visibility has reached since the object was last hidden.
    ParticleList Emit(float dt) override;
    /// Life, appearance, kinematics, then the start offset and the velocity.
    virtual void InitParticle(ParticleBody& particle);

    /// The particles' lifetime: the range at the speed; 0 where that is no number.
    float Lifetime() const;

    QMI_PointImitter emitter;
    MediaParamT<unsigned> burstCount{0u};
    /// Pixels per second: the value x 4.
    UINTSclaleTo<float> speed{0, 4.0f};
    /// Pixels a particle covers in its life.
    MediaParamT<unsigned> range{0u};
    MediaParamT<int> cone3D{0};
    /// The axis and the whole width of the fan, degrees.
    MediaSector sector;
    /// Not 0: particles start in a disc about the point and head for one focus, or run parallel to the axis.
    MediaParamT<int> focused{0};
    MediaParamT<unsigned> startRadius{0u};
    /// Of the current showing; not stored.
    int emittedCount = 0;

protected:
    /// The emitter's particles, set up and put into the list, as many as there is room for.
    ParticleList Spawn(int count);
    /// The fields that the fountain's first version also stores, without their gravity.
    void ReadGravity(IOF_Archive& archive);
    void SetOldEnvelopes();

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};

/// The burst's particles at a steady rate.
class QMI_FontainPtclSys : public QMI_BurstPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"QMI_FontainPtclSys";
    static constexpr int kVersion = 2;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// The prewarm of a continuous system.
    void Reset() override { QMI_ParticleSystemCtrl::Reset(); }
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_FontainPtclSys>(*this);
    }
    ParticleList Emit(float dt) override;

    QMI_EvenImitter rateCounter;
};
