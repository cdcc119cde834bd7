/*
 * Emits particles by rate or on demand and sets each one up before it joins the system's list.
 * Emit does the counting and SetUp gives life, velocity and the shared kinematic routine.
 */
#include "tests/support/TestParticleSystem.h"

#include "core/math/Transform.h"

TestParticleSystem::TestParticleSystem()
{
    // With a rate of zero, a new system emits only what a test puts in pending.
    counter.rate.SetValue(0);
}

// Members left out here start afresh: the copy makes its own kinematic routine and its emitCalls
// is 0. A new setting must be added to this list to be cloned.
TestParticleSystem::TestParticleSystem(const TestParticleSystem& other)
    : QMI_ParticleSystemCtrl(other), emitter(other.emitter), counter(other.counter), lifetime(other.lifetime),
      speed(other.speed), fromAngle(other.fromAngle), toAngle(other.toAngle), prewarm(other.prewarm),
      pending(other.pending)
{
}

void TestParticleSystem::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(emitter.point.value);
    archive->ReadUInt(counter.rate.value);
    archive->ReadFloat(lifetime);
    archive->ReadFloat(speed);
    archive->ReadFloat(fromAngle);
    archive->ReadFloat(toAngle);
    archive->ReadFloat(prewarm);
    ReadBaseRecord(archive);
}

void TestParticleSystem::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WriteVector3(emitter.point.value);
    counter.rate.Write(archive);
    archive->WriteFloat(lifetime);
    archive->WriteFloat(speed);
    archive->WriteFloat(fromAngle);
    archive->WriteFloat(toAngle);
    archive->WriteFloat(prewarm);
    WriteRecord(archive);
}

void TestParticleSystem::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
}

void TestParticleSystem::SetUp(ParticleBody& particle)
{
    renderData.InitParticle(particle, SharedLife(lifetime));
    if (speed > 0)
        particle.velocity = RandomDirectionInFan(speed, fromAngle, toAngle);
    particle.AddRoutine(kinematic_);
}

ParticleList TestParticleSystem::Emit(float dt)
{
    ++emitCalls;
    // The exchange empties pending at once, so what does not fit is dropped and not carried over.
    // With 2 counted, 5 pending and room for 4, 4 are made and 3 are lost.
    const int counted = counter.Count(dt) + std::exchange(pending, 0);
    ParticleList made = emitter.Generate(static_cast<int>(std::min<size_t>(counted, Room())));
    for (const ParticleRef& particle : made) {
        SetUp(*particle);
        particles.PushBack(particle);
    }
    return made;
}
