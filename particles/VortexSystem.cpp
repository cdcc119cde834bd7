/*
 * Emits particles from a centre into arms that turn with time, and steers each one outward and
 * around that centre. Emit turns the windows, takes a number from the rate counter and passes each
 * new particle through SetUp, which gives it a lifetime, its routines and a first velocity. From
 * then on IPR_VortexVel rewrites the velocity from the system's own parameters.
 */
#include "particles/VortexSystem.h"

#include "core/math/Transform.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

bool IPR_VortexVel::Apply(float, ParticleBody& particle)
{
    const D3DXVECTOR3 d = particle.position - centre_->value;
    const float r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Negated so that a NaN distance is caught as well as zero. Neither has an outward direction,
    // so the velocity stays as it was.
    if (!(r > 0))
        return true;
    D3DXVECTOR3 across(d.y, -d.x, 0);
    if (reversed_->value != 0)
        across = -across;
    // `across` is as long as the distance in the plane, so the turning rate is the same at every
    // radius. With d = (100, 0, 0), speed 100 and swirl 0.5 the velocity is (100, 50, 0).
    particle.velocity = d / r * speed_->result - across * swirl_->result;
    return true;
}

// The base record comes last. Save writes the same order, so the two must change together.
void QMI_VortexPtclSys::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rateCounter.rate.value);
    archive.ReadVector3(emitter.point.value);
    archive->ReadUInt(speed.value);
    archive->ReadUInt(swirl.value);
    archive->ReadInt(swirlReversed.value);
    archive->ReadUInt(sector.value);
    archive->ReadUInt(sector.spread.value);
    archive->ReadUInt(armCount.value);
    archive->ReadUInt(windowSpin.value);
    archive->ReadInt(windowSpinReversed.value);
    archive->ReadUInt(range.value);
    ReadBaseRecord(archive);
}

void QMI_VortexPtclSys::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    rateCounter.rate.Write(archive);
    archive.WriteVector3(emitter.point.value);
    speed.Write(archive);
    swirl.Write(archive);
    archive->WriteInt(swirlReversed.value);
    archive->WriteUInt(sector.value);
    archive->WriteUInt(sector.spread.value);
    archive->WriteUInt(armCount.value);
    windowSpin.Write(archive);
    archive->WriteInt(windowSpinReversed.value);
    archive->WriteUInt(range.value);
    WriteRecord(archive);
}

void QMI_VortexPtclSys::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    if (!keepGuid)
        emitter.CenterOnView();
}

ParticleList QMI_VortexPtclSys::Emit(float dt)
{
    windowSpin.dt = dt;
    windowSpin.total += windowSpin.result * dt;
    const int count = rateCounter.Count(timing.Current().Visibility() * dt);
    // A negative count must become 0 before the comparison as size_t, where it would turn into a
    // huge number.
    ParticleList made = emitter.Generate(static_cast<int>(std::min<size_t>(std::max(count, 0), Room())));
    for (const ParticleRef& particle : made) {
        SetUp(*particle);
        particles.PushBack(particle);
    }
    return made;
}

void QMI_VortexPtclSys::SetUp(ParticleBody& particle)
{
    // A range of 300 at speed 100 gives 3 seconds. Speed 0 gives infinity or NaN, which becomes a
    // lifetime of 0.
    const float lifetime = static_cast<float>(range.value) / speed.result;
    renderData.InitParticle(particle, SharedLife(std::isfinite(lifetime) ? lifetime : 0));
    particle.AddRoutine(kinematic_);
    particle.AddRoutine(RoutinePool<IPR_VortexVel>::Make(emitter.point, speed, swirl, swirlReversed));

    const float a = static_cast<float>(sector.value), w = static_cast<float>(sector.spread.value);
    float low = a - w / 2, high = a + w / 2;
    if (windowSpin.value != 0) {
        const float turn = windowSpinReversed.value != 0 ? windowSpin.total : -windowSpin.total;
        low += turn;
        high += turn;
    }
    // No arms would leave nothing to divide by.
    const unsigned arms = std::max(armCount.value, 1u);
    // Three arms give 0, 120 or 240 degrees, chosen afresh for each particle.
    const float arm =
        static_cast<float>(static_cast<unsigned>(std::rand()) % arms) * (360.0f / static_cast<float>(arms));
    // IPR_VortexVel leaves a particle on the centre alone, so this velocity is what carries it off
    // into its arm.
    particle.velocity = RandomDirectionInFan(speed.result, arm + low, arm + high);
}
