#pragma once

#include "core/paths/SplinePath.h"
#include "particles/Emitters.h"
#include "particles/LineStrip.h"
#include "particles/ParticleSystemCtrl.h"

/// The trail of one shot: its front runs on at the shot's speed, its tail follows a trail length behind.
struct TrailRecord {
    ParticleRef front;
    ParticleRef tail;
    /// Of the shot's wave, radians.
    float phase = 0;
};

/// Shots that run along a path at random intervals, weaving sideways, each dragging a trail along the same
/// wave. The base block draws the shots from set 0, the trail block the trails from set 1.
class QMI_ShootingLine : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ShootingLine";
    static constexpr int kVersion = 2;
    static constexpr int kStepsPerSpan = 100;

    QMI_ShootingLine();
    /// Shares the shots and trails; the walker and the work particle are made again by Attach.
    QMI_ShootingLine(const QMI_ShootingLine& other);

    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;
    /// Versions 1 and 2; the base record follows.
    void ReadRecord(IOF_Archive& archive, int version);
    void ReadBaseRecord(IOF_Archive& archive) { ReadRecord(archive, archive.ReadHead()); }

    /// Prewarms the shots and the fronts of their trails; another timing empties the shots only.
    void Reset() override;
    int NeedsBackground() const override;
    void Attach(QMI_ParticleSystemMech& runtime) override;
    void Update(float time) override;
    void Render(LW_ABRender& renderer, int* waiting) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_ShootingLine>(*this);
    }
    /// Launches the shots of a step from the first control point.
    ParticleList Emit(float dt) override;
    float GetPrewarmTime() const override { return path.totalLength / speed.result; }

    /// A new walker on the trail samples, and the path into them again.
    void Retessellate();
    void SetUpShot(ParticleBody& head, float phase);
    TrailRecord MakeTrail(const ParticleBody& head, float phase);
    /// The path's wave on attribute 6, applied once.
    void AddWave(ParticleBody& particle, float phase) const;
    /// Of the tessellated path.
    float PathLength() const { return path.totalLength; }
    /// Moves the fronts and tails on, drops the records whose tails have passed the end, and sizes set 1.
    void StepTrails(float dt);
    /// The quads of the trails into set 1.
    void WriteTrails();

    SplinePath path;
    LineRenderData trail;
    QMI_RndImitter emissionCounter;
    UINTSclaleTo<float> speed{0, 1.0f};
    MediaParamT<unsigned> waveAmplitude{0u};
    MediaParamT<unsigned> trailLength{0u};
    EnvelopedWidth trailWidth;
    UINTSclaleTo<float> waveFrequency{0, 0.0002f};
    MediaParamT<int> showHeads{0};
    /// Stored with the record; they change nothing.
    QMI_MediaFloat unusedFirst;
    QMI_MediaFloat unusedSecond;
    std::vector<PathSample> trailSamples;
    LW_SafePtr<PathWalker> walker;
    std::vector<TrailRecord> trails;

private:
    struct TrailLook;
    /// What every trail point shares in a frame.
    TrailLook Look() const;
    /// A trail point where a particle is, with its alpha and texture place, its colour left out.
    StripPoint MakeTrailPoint(const ParticleBody& particle, const TrailRecord& record,
                              const TrailLook& look) const;
    float SampleDistance(int index) const;
    /// Makes a set's count the quads, growing it with room to spare when it must grow.
    void ReserveWithRoom(size_t set, size_t quads);

    // The one particle that stands at the path's end for a front that has run past it, with its two routines.
    std::unique_ptr<ParticleBody> work_;
    IPR_Harmonic* workWave_ = nullptr;
    // The waves of one trail's samples as WriteTrails works them out; they only grow.
    std::vector<float> waveAngles_, waveSines_, waveCosines_;
};

/// A shooting line under a name of its own.
class QMI_Tears final : public QMI_ShootingLine {
public:
    static constexpr const wchar_t* kClassName = L"QMI_Tears";
    static constexpr int kVersion = 1;

    void Save(IOF_Archive& archive) const override;
    void ReadRecord(IOF_Archive& archive, int) { QMI_ShootingLine::ReadBaseRecord(archive); }
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_Tears>(*this);
    }
};
