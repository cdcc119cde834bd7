/*
 * Emits particles along a spline in two ways. QMI_ParticlePath starts them at the first point and
 * gives them routines that carry them along the path, while QMI_ParticleTrace moves a walker along
 * it and leaves drops behind. Both add their particles to the list themselves and return an empty
 * list from Emit, so the controller gives them no further first step. Attach rebuilds the path and
 * adds set 0 before anything is emitted.
 */
#include "particles/PathParticles.h"

#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

void QMI_ParticlePath::Save(IOF_Archive& archive) const
{
    // The class writes its own head and fields first and the common record after them; ReadRecord
    // must take the fields in the same order.
    archive.WriteHead(kClassName, kVersion);
    WritePoints(archive, path.points);
    emissionCounter.rate.Write(archive);
    speed.Write(archive);
    speedJitter.Write(archive);
    archive->WriteUInt(waveAmplitude.value);
    archive->WriteInt(useNoise.value);
    for (const UINTSclaleTo<float>* value :
         {&waveFrequency, &startFactor, &endFactor, &growInEnd, &fadeOutStart})
        value->Write(archive);
    WriteRecord(archive);
}

void QMI_ParticlePath::ReadRecord(IOF_Archive& archive, int)
{
    path.points.clear();
    ReadBSplinePoints(archive, path.points);
    emissionCounter.rate.Read(archive);
    archive->ReadUInt(speed.value);
    speedJitter.Read(archive);
    archive->ReadUInt(waveAmplitude.value);
    archive->ReadInt(useNoise.value);
    for (UINTSclaleTo<float>* value : {&waveFrequency, &startFactor, &endFactor, &growInEnd, &fadeOutStart})
        value->Read(archive);
    ReadBaseRecord(archive);
}

void QMI_ParticlePath::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    // Done before the Reset that follows Attach, whose prewarm time is the path's length over the
    // speed: 500 at a speed of 100 makes 5 s, hence 50 steps. A speed of 0 gives no finite time
    // and so no prewarm.
    path.Rebuild();
}

ParticleList QMI_ParticlePath::Emit(float dt)
{
    if (path.Count() < 2)
        return EmitNone();
    const int counted = emissionCounter.Count(timing.Current().Visibility() * dt);
    // A negative count becomes 0 before the unsigned comparison, where it would turn into a huge
    // number. If n is 0 the loop, and its division by n, never runs.
    const int n = static_cast<int>(std::min<size_t>(std::max(counted, 0), Room()));
    const D3DXVECTOR3 start = path.points.front()->value;
    for (int i = 0; i < n; ++i) {
        ParticleBody& particle = *particles.AddParticle(start);
        SetUpParticle(particle);
        // Spreads the particles over the step as the controller would: five in 0.1 s get 0, 0.02,
        // 0.04, 0.06 and 0.08.
        particle.Step(static_cast<float>(i) * dt / static_cast<float>(n));
    }
    return EmitNone();
}

void QMI_ParticlePath::SetUpParticle(ParticleBody& p)
{
    if (useNoise.value != 0) {
        p.pathOffset = 1;
        p.AddRoutine(RoutinePool<IPR_Perlin>::Make(6, 0.0f, 1.0f, waveFrequency.result, p));
    } else {
        p.pathOffset = RandomFraction() - 0.5f;
        // About half of the particles weave with the opposite sign, each from a random phase
        // within a full turn, so that they do not swing in unison.
        const float frequency = std::rand() % 2 != 0 ? -waveFrequency.result : waveFrequency.result;
        const float phase = RandomFraction() * 6.2831855f;
        RoutineRef wave = RoutinePool<IPR_Harmonic>::Make(6, phase, 0.0f, frequency, 1.0f);
        // Applied once with no time passed, so the particle has the wave's value before its first
        // step. This must precede the move, which empties the local reference.
        wave->Apply(0, p);
        p.AddRoutine(std::move(wave));
    }
    // The ramps count only when they leave room between them, compared as stored.
    const bool ramps = fadeOutStart.value > growInEnd.value;
    const float a = ramps ? startFactor.result : 0, b = ramps ? endFactor.result : 0;
    const float length = path.totalLength;
    // The limits are distances along the path. With a length of 500, a growInEnd.result of 0.3 and
    // a fadeOutStart.result of 0.6, the strength goes from a to 1 over 0 to 150 and from 1 to b
    // over 300 to 500.
    p.AddRoutine(RoutinePool<IPR_IncrementM>::Make(6, a, 1.0f, 0.0f, growInEnd.result * length));
    p.AddRoutine(RoutinePool<IPR_IncrementM>::Make(6, 1.0f, b, fadeOutStart.result * length, length));
    // The path tracker goes where the trace passes a constant age: a particle here has no fixed
    // lifetime of its own.
    renderData.InitParticle(
        p, RoutinePool<IPR_PathTracker>::Make(path, speed, waveAmplitude, speedJitter.result));
}

void QMI_ParticleTrace::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    WritePoints(archive, path.points);
    archive->WriteUInt(dropCount.value);
    lifetime.Write(archive);
    archive->WriteUInt(ringRadius.value);
    flySpeed.Write(archive);
    WriteRecord(archive);
}

void QMI_ParticleTrace::ReadRecord(IOF_Archive& archive, int)
{
    path.points.clear();
    ReadBSplinePoints(archive, path.points);
    archive->ReadUInt(dropCount.value);
    lifetime.Read(archive);
    lifetime.NotifyControls(nullptr);
    archive->ReadUInt(ringRadius.value);
    flySpeed.Read(archive);
    ReadBaseRecord(archive);
}

void QMI_ParticleTrace::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    path.Rebuild();
    // Made from this object's rebuilt path. It replaces the walker that a clone shares with its
    // source, which would otherwise be moved by both.
    walker = MakePathWalker(path);
}

ParticleList QMI_ParticleTrace::Emit(float dt)
{
    if (!walker)
        return EmitNone();
    const QMI_Timing& timeline = timing.Current();
    const float length = path.totalLength, cycle = timeline.CycleLength();
    // Any of these sends the walker back to the start, so the next showing begins with a drop
    // there. A drop count of 1 would make the step below a division by 0, and a count of 0 would
    // wrap around.
    if (timeline.State() != TimingState::Shown || !(length > 0) || !(cycle > 0) || dropCount.value <= 1) {
        walker->segment = 0;
        walker->distance = 0;
        travelled = 0;
        return EmitNone();
    }

    D3DXVECTOR3 position(0, 0, 0), direction(0, 0, 0);
    size_t room = Room();
    // Nothing travelled means the start of a run: advancing by 0 yields the position without
    // moving the walker.
    if (travelled == 0 && room > 0) {
        walker->AdvanceOffset(0, 0, position, direction);
        DropParticle(position, direction);
        --room;
    }
    travelled += length * dt / cycle;
    // Five drops on a length of 400 lie 100 apart, both ends included. With a cycle of 2 s, a dt
    // of 0.1 travels 20.
    const float step = length / static_cast<float>(dropCount.value - 1);
    while (travelled > step) {
        // With no room left, or a step too small to count, the rest of the way passes without drops.
        if (room == 0 || travelled - step == travelled) {
            // The walker still covers the whole steps, so it stays in time with the cycle: at 250
            // travelled and a step of 100 it moves 200 and keeps 50. Without the test for a tiny
            // step, the subtraction below would change nothing and the loop would not end.
            const float rest = std::fmod(travelled, step);
            walker->AdvanceOffset(travelled - rest, 0, position, direction);
            travelled = rest;
            break;
        }
        walker->AdvanceOffset(step, 0, position, direction);
        DropParticle(position, direction);
        --room;
        travelled -= step;
    }
    return EmitNone();
}

void QMI_ParticleTrace::DropParticle(const D3DXVECTOR3& position, const D3DXVECTOR3& direction)
{
    const D3DXVECTOR3 start = position + RandomDirectionInFan(static_cast<float>(ringRadius.value), 0, 360);
    ParticleBody& p = *particles.AddParticle(start);
    renderData.InitParticle(p, RoutinePool<IPR_ConstantAge>::Make(lifetime.result));
    if (renderData.rotationMode.value == 1)
        p.orientation = p.orientation * RotationZFromTo(direction, D3DXVECTOR3(1, 0, 0));
    const float theta = (RandomFraction() * 360 + 0) * 2 * 3.1415927f / 360;
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &direction, theta);
    const D3DXVECTOR3 across(0, 0, flySpeed.result);
    // Turns a vector along z around the path's direction by a random angle. For a direction in the
    // xy plane the result stays at right angles to the path: along +x, a speed of 50 and a quarter
    // turn give (0, -50, 0).
    D3DXVec3TransformNormal(&p.velocity, &across, &turn);
    p.AddRoutine(kinematic_);
}
