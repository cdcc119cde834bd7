#pragma once

#include "core/params/DirectionParams.h"
#include "core/params/ScaledParam.h"
#include "core/params/ShapeParams.h"
#include "particles/ParticleBody.h"

/// Makes new particles at places of its shape; their systems give them motion and life.
class QMI_ImetterGeom {
public:
    virtual ~QMI_ImetterGeom() = default;
    /// In creation order; empty for a count of 0 or less.
    virtual ParticleList Generate(int count) = 0;
};

class QMI_PointImitter : public QMI_ImetterGeom {
public:
    ParticleList Generate(int count) override;
    /// Puts the point in the middle of the current picture without telling its observers.
    void CenterOnView();

    MediaParamT<D3DXVECTOR3> point;
};

class QMI_CircleImitter : public QMI_PointImitter {
public:
    /// Draws the distance first, then the angle.
    ParticleList Generate(int count) override;

    float diameter = 0;
};

class QMI_SectorImitter : public QMI_PointImitter {
public:
    ParticleList Generate(int count) override;

    /// The fan's middle and its whole width, degrees.
    MediaSector sector;
    MediaParamT<unsigned> radius{0u};
};

/// Between corners 0 and 3 of its quad; draws y first, then x.
class QMI_RectImitter : public QMI_ImetterGeom {
public:
    ParticleList Generate(int count) override;

    MediaQuad rectangle;
};

/// Turns the time of a step into a number of particles.
class QMI_ImetterCaunter {
public:
    virtual ~QMI_ImetterCaunter() = default;
    virtual int Count(float dt) = 0;
};

/// A steady rate; what falls between two particles carries over to the next step.
class QMI_EvenImitter : public QMI_ImetterCaunter {
public:
    int Count(float dt) override;

    float accumulator = 0;
    UINTSclaleTo<float> rate{100, 0.2f};
};

/// Random intervals between a shortest and a longest, seconds.
class QMI_RndImitter : public QMI_ImetterCaunter {
public:
    /// Intervals shorter than this, or not numbers, count as this.
    static constexpr float kShortestInterval = 0.001f;
    /// What one call may catch up with; a longer backlog is dropped.
    static constexpr int kMostPerCall = 1000;

    int Count(float dt) override;

    MediaParamT<float> shortest{0.5f};
    MediaParamT<float> longest{1.5f};
    /// Since the last rebase, as is `next`.
    float accumulator = 0;
    float next = 0;
};

/// The counter is asked first; the emitter then makes that many particles.
ParticleList EmitCounted(QMI_ImetterGeom& emitter, QMI_ImetterCaunter& counter, float dt);
