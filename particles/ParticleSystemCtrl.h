#pragma once

#include "core/scene/RuntimeObject.h"
#include "particles/ParticleRenderData.h"

class LW_ABRender;
class QMI_ParticleSystemMech;

/// The document object of every particle system: its appearance, its speed, its live particles and the
/// frame order of clock, emission and quad building. Systems supply the emission and the clone.
class QMI_ParticleSystemCtrl : public LW_ABObj_Constructor {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ParticleSystemCtrl";
    static constexpr int kVersion = 5;
    /// Beyond this a system emits nothing more, and beyond `MostParticles()` where the device indexes less.
    static constexpr size_t kMostParticles = kMostParticlesOfASystem;
    /// No reset runs more prewarm steps than these (600 s).
    static constexpr int kMostPrewarmSteps = 6000;
    static constexpr float kPrewarmStep = 0.1f;

    QMI_ParticleSystemCtrl() = default;
    /// Shares the particles; resolves nothing.
    QMI_ParticleSystemCtrl(const QMI_ParticleSystemCtrl&) = default;
    ~QMI_ParticleSystemCtrl() override;

    void Save(IOF_Archive& archive) const override { WriteRecord(archive); }
    void WriteRecord(IOF_Archive& archive) const;
    void ReadRecord(IOF_Archive& archive, int version);
    /// Reads the head of this class's record, then the record.
    void ReadBaseRecord(IOF_Archive& archive);

    /// Prewarms a continuous system; empties any other.
    void Reset() override;
    ObjectKind GetKind() const override { return ObjectKind::ParticleSystem; }
    std::unique_ptr<LW_ABObj> CreateRenderObject() const override;

    /// How often Render takes the background: never where nothing could be drawn over it once taken.
    virtual int NeedsBackground() const;
    /// Keeps the mech and resolves the appearance. Systems then give the mech its render sets.
    virtual void Attach(QMI_ParticleSystemMech& runtime);
    virtual void Update(float time);
    virtual void Render(LW_ABRender& renderer, int* waiting);
    virtual bool Reserved25() const { return false; }
    virtual std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const = 0;
    /// Makes, sets up and lists the new particles of a step; the returned ones get a spread first step.
    virtual ParticleList Emit(float dt) = 0;
    virtual float GetPrewarmTime() const { return 5.0f; }

    /// The list moves and drops the dead, then emits.
    void Advance(float dt);
    /// The most particles a system holds: kMostParticles where the current device indexes their quads (or
    /// there is none), else the reach of 16-bit indices.
    static size_t MostParticles();
    /// How many more particles the list may hold.
    size_t Room() const
    {
        const size_t most = MostParticles();
        return particles.size() < most ? most - particles.size() : 0;
    }
    /// The steps that a reset runs for a prewarm time: enough to cover it, and at most kMostPrewarmSteps.
    static int PrewarmSteps(double seconds);
    /// A life routine of that lifetime. It holds no state of a particle, so the particles of a system share
    /// it.
    const RoutineRef& SharedLife(float lifetime);
    /// Axis-aligned quads of the image's size times `sizeSeed` x scale into set 0.
    void WriteSeedQuads(const ParticleList& list, float scale);

    ParticleRenderData renderData;
    MediaSpeedParam systemSpeed{100, 0.01f};
    ParticleList particles;
    /// Not owned.
    QMI_ParticleSystemMech* mech = nullptr;

private:
    RoutineRef life_;
};

/// The system with no emission of its own.
ParticleList EmitNone();
