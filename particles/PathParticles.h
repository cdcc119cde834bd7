#pragma once

#include "core/paths/SplinePath.h"
#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// Particles from the path's first point that ride it to its end at their own speeds, weaving sideways with
/// a wave or with noise whose strength ramps in and out along the path.
class QMI_ParticlePath final : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ParticlePath";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int version);

    void Attach(QMI_ParticleSystemMech& runtime) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_ParticlePath>(*this);
    }
    ParticleList Emit(float dt) override;
    float GetPrewarmTime() const override { return path.totalLength / speed.result; }

    void SetUpParticle(ParticleBody& particle);

    SplinePath path;
    QMI_EvenImitter emissionCounter;
    MediaSpeedParam speed{0, 1.0f};
    UINTSclaleTo<float> speedJitter{0, -0.01f, 1.0f};
    MediaParamT<unsigned> waveAmplitude{0u};
    MediaParamT<int> useNoise{0};
    UINTSclaleTo<float> waveFrequency{0, 0.0004f};
    UINTSclaleTo<float> startFactor{0, 0.01f};
    UINTSclaleTo<float> endFactor{0, 0.01f};
    UINTSclaleTo<float> growInEnd{0, 0.01f};
    UINTSclaleTo<float> fadeOutStart{0, 0.01f};
};

/// A point that runs along the path once a cycle while the object is shown and drops a particle at every
/// equal step of its way, on a ring around it; the particles fly off across the path.
class QMI_ParticleTrace final : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ParticleTrace";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int version);

    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// Shares the walker until Attach makes its own.
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_ParticleTrace>(*this);
    }
    ParticleList Emit(float dt) override;
    float GetPrewarmTime() const override { return 0; }

    void DropParticle(const D3DXVECTOR3& position, const D3DXVECTOR3& direction);

    SplinePath path;
    MediaParamT<unsigned> dropCount{0u};
    TimeParam lifetime;
    MediaParamT<unsigned> ringRadius{0u};
    UINTSclaleTo<float> flySpeed{0, 1.0f};
    float travelled = 0;
    LW_SafePtr<PathWalker> walker;

private:
    RoutineRef kinematic_ = std::make_unique<IPR_Kinematic>();
};
