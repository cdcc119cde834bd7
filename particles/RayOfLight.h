#pragma once

#include "core/params/ShapeParams.h"
#include "particles/ParticleSystemCtrl.h"

/// Soft beams of light falling through a four-cornered region, each a particle that fades in and out over
/// its life and drifts sideways; the system writes three quads a beam itself.
class LW_RayOfLight : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_RayOfLight";
    /// Three quads a beam within the quads that one set holds.
    static constexpr unsigned kMostRays = kMostParticles / 3;

    LW_RayOfLight();
    LW_RayOfLight(const LW_RayOfLight&) = default;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// Steps the beams twice, keeps their number and writes their geometry.
    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<LW_RayOfLight>(*this);
    }
    /// Adds beams until there are as many as asked for. Returns none.
    ParticleList Emit(float dt) override;

    /// The beams kept alive.
    unsigned RayCount() const { return std::min(rayCount.value, kMostRays); }
    /// Draws place, life, width, sign and drift, in that order.
    void AddRay();
    /// 12 vertices a beam: its core, its top end and its bottom end.
    void WriteGeometry();
    /// 1 inside the region; falling to 0 over the edge fade at each end, and below 0 beyond the ends.
    float EdgeFactor(float place) const;

    /// Corner 0 top left, 1 bottom left, 2 top right, 3 bottom right.
    MediaQuad region;
    MediaParamT<unsigned> rayCount{0u};
    QMI_JitterParam rayLife{0, 0.1f};
    QMI_JitterParam rayWidth{0, 1.0f};
    /// Fractions of the region's width per second.
    QMI_JitterParam rayDrift{0, 0.0002f};
    /// Width at the bottom edge over width at the top.
    UINTSclaleTo<float> bottomSpread{0, 0.05f, 1.0f};
    UINTSclaleTo<float> topFade{0, 0.01f};
    UINTSclaleTo<float> bottomFade{0, 0.01f};
    UINTSclaleTo<float> edgeFade{0, 0.005f};
    /// Stored and copied only.
    MediaParamT<int> rayOption{0};

private:
    RoutineRef kinematic_;
};
