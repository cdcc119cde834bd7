#pragma once

#include "particles/Emitters.h"
#include "particles/ParticleSystemCtrl.h"

/// A flight through space: particles start on a rectangle at depth 1 (or 0), fly along the depth axis only,
/// and are drawn scaled by 1 / depth about a vanishing point, about which the whole field slowly turns.
class QMI_ThroughSpaceCtrl : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ThroughSpaceCtrl";
    static constexpr int kVersion = 3;
    static constexpr float kLifetime = 5.0f;
    static constexpr float kDepthSpeed = 0.2f;
    /// Nearer than this a quad would be scaled past any screen, or mirrored: it is drawn without area.
    static constexpr float kNearestDepth = 1e-3f;

    QMI_ThroughSpaceCtrl();
    QMI_ThroughSpaceCtrl(const QMI_ThroughSpaceCtrl& other);

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// One set; while the object may still be placed, the whole view to start from and its middle to fly to.
    void Attach(QMI_ParticleSystemMech& runtime) override;
    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_ThroughSpaceCtrl>(*this);
    }
    /// New particles go in as one block: behind the others when receding, in front when approaching.
    ParticleList Emit(float dt) override;
    void InitParticle(ParticleBody& particle);

    /// The particles' quads, scaled about the centre by their depth, into set 0.
    void WriteQuads();

    QMI_RectImitter rectEmitter;
    QMI_EvenImitter rateCounter;
    /// Degrees a second, with the clock of the turn.
    MediaSpeedParam rotationSpeed{1, 0.4f};
    MediaParamT<int> reverseRotation{0};
    /// The vanishing point and the centre of the turn.
    MediaParamT<D3DXVECTOR3> centre;
    /// Flying away (depth 0 to 1) rather than towards the viewer.
    bool receding = false;
    /// The speed of the flight clock; this system leaves `systemSpeed` unused.
    MediaSpeedParam flightSpeed{1, 0.01f};
    /// Degrees; not stored, and never reset.
    float turnAngle = 0;

private:
    // Neither routine holds state, so the particles share them.
    RoutineRef kinematic_;
    RoutineRef age_;
};
