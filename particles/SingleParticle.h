#pragma once

#include "core/params/ShapeParams.h"
#include "particles/ParticleSystemCtrl.h"

/// A particle system that draws one quad, placed by the author, in place of a swarm.
class QMI_SingleParticle : public QMI_ParticleSystemCtrl {
public:
    static constexpr const wchar_t* kClassName = L"QMI_SingleParticle";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// One set of one quad, written once.
    void Attach(QMI_ParticleSystemMech& runtime) override;
    /// The corners and the texture coordinates into set 0; colours are the update's.
    virtual void WriteQuad();

    /// Corner order as the editor lays out a rectangle: left top, left bottom, right top, right bottom.
    MediaQuad quad;
};

/// The single quad, faded with its timeline and spinning about its middle.
class QMI_StaticObject : public QMI_SingleParticle {
public:
    static constexpr const wchar_t* kClassName = L"QMI_StaticObject";
    static constexpr int kVersion = 1;

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Fades and turns the quad written at attaching; emits nothing and builds no particle quads.
    void Update(float time) override;
    std::unique_ptr<QMI_ParticleSystemCtrl> Clone() const override
    {
        return std::make_unique<QMI_StaticObject>(*this);
    }
    ParticleList Emit(float) override { return EmitNone(); }

    /// The middle of corners 1 and 4, on the plane z = 0.
    D3DXVECTOR3 Pivot() const;

    /// Degrees a second, with the clock of the turn.
    MediaSpeedParam rotationSpeed{1, 0.4f};
    /// 0 turns the angle upwards, anything else downwards.
    MediaParamT<int> rotationDirection{0};
    /// Degrees; not stored.
    float angle = 0;
};
