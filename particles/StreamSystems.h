#pragma once

#include "core/params/ShapeParams.h"
#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// A steady stream across a quadrilateral: from the edge of corners 0 and 2 to that of corners 1 and 3.
class LW_StreamPtclSys : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_StreamPtclSys";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_StreamPtclSys>(*this);
    }
    /// Puts the new particles, already stepped apart, into the list itself and returns none.
    ParticleList Emit(float dt) override;

    QMI_EvenImitter rateCounter;
    MediaQuad region;
    TimeParam lifetime;
    /// Pixels per second: the value x 2, less up to the jitter.
    QMI_JitterParam speed{0, 2.0f};
    /// A share of the end edge: the value x 0.002.
    UINTSclaleTo<float> targetSpread{0, 0.002f};

protected:
    void WriteStreamRecord(IOF_Archive& archive) const;

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};

/// A stream whose default region is upside down, so that it rises.
class LW_PtclSmoke2 : public LW_StreamPtclSys {
public:
    static constexpr const wchar_t* kClassName = L"LW_PtclSmoke2";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_PtclSmoke2>(*this);
    }

    // Stored and copied; nothing uses them.
    MediaParamT<unsigned> smoke2Value1{0u};
    MediaParamT<unsigned> smoke2Value2{0u};
    int smoke2Option = 0;
};
