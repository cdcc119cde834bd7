#pragma once

#include "core/params/DirectionParams.h"
#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// A counted burst from a rectangle or a sector, flying within a second sector at one speed.
class QMI_SplashPtclSys : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_SplashPtclSys";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Empties the list and starts the count again; no prewarm.
    void Reset() override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_SplashPtclSys>(*this);
    }
    ParticleList Emit(float dt) override;
    /// Life, appearance, kinematics, and a velocity within the motion sector.
    void SetUp(ParticleBody& particle);

    QMI_RectImitter rectEmitter;
    QMI_SectorImitter sectorEmitter;
    /// 0 the rectangle, else the sector.
    MediaParamT<int> emitterKind{0};
    MediaParamT<unsigned> burstCount{0u};
    TimeParam lifetime;
    /// The direction of motion, with a spread to either side.
    MediaSector sector;
    /// Pixels per second.
    UINTSclaleTo<float> speed{0, 1.0f};
    /// Of the current showing; not stored.
    int emittedCount = 0;

protected:
    void WriteSplashRecord(IOF_Archive& archive) const;
    ParticleList Spawn(int count);
    /// The old records' grow, hold and fade times, as a lifetime and an envelope of size or alpha.
    void ReadOldTimes(IOF_Archive& archive);
    void UpgradeOldTimes();

private:
    unsigned oldTimes_[3] = {};
    int oldShape_ = 0;
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};

/// The splash's particles at a steady rate.
class QMI_SprayPtclSys : public QMI_SplashPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"QMI_SprayPtclSys";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Reset() override { QMI_ParticleSystemCtrl::Reset(); }
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_SprayPtclSys>(*this);
    }
    ParticleList Emit(float dt) override;

    QMI_EvenImitter rateCounter;

protected:
    void WriteSprayRecord(IOF_Archive& archive) const;
};

/// A slow spray: its spin, speed and rate count in smaller units, and it starts with 8 s of history.
class LW_PtclFog : public QMI_SprayPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_PtclFog";

    LW_PtclFog();

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_PtclFog>(*this);
    }
    float GetPrewarmTime() const override { return 8.0f; }

    /// Stored and copied; nothing uses it.
    MediaParamT<unsigned> fogValue{0u};
};

class LW_BokehLights : public QMI_SprayPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_BokehLights";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_BokehLights>(*this);
    }

    /// Stored and copied; nothing uses it.
    MediaParamT<int> bokehValue{0};
};
