/*
 * Runs a firework in which heads fly out from one point and shed sparks. Update advances the
 * origin clock and passes its step to StepFirework, which ages both lists, emits sparks from the
 * heads and decides when Launch adds new ones; BuildFireworkQuads then writes heads and sparks
 * into two matching layers. LW_FireworkSimple supplies the stored record and the processes that
 * move, age and fade a head or a spark.
 */
#include "generators/Firework.h"

#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

enum FireworkLayer : unsigned { Bright, Glows, FireworkLayerCount };

} // namespace

LW_Firework::LW_Firework()
{
    life.SetScale(0.01f);
    rate.SetScale(2.0f, 1.0f);
    size.SetScale(0.1f);
}

std::unique_ptr<LW_ABObj> LW_Firework::MakeRenderObject() const
{
    return CreateRenderObject();
}

void LW_Firework::Build(LW_ParticlesObj& object)
{
    CreateMaskTarget();
    // Calls this Build and not that of the direct base, as the heads come from Launch alone.
    LW_StaticGenerator::Build(object);
    origins.Clear();
    object.SetLayerCount(FireworkLayerCount, LayerVertices::EveryFrame);
}

void LW_Firework::Update(float time, LW_ParticlesObj& object)
{
    originClock.Step(time);
    StepFirework(originClock.dt);
    BuildFireworkQuads(object);
}

void LW_Firework::Launch(float lifeSeconds)
{
    // A full list gives null, and the head is then left out.
    if (GeneratorParticle* head = origins.Add(position.value))
        InitRocket(*head, lifeSeconds);
}

void LW_Firework::StepFirework(float dt)
{
    StepParticleList(origins, dt);
    StepParticleList(particles, dt);
    const float now = originClock.total;
    // Comes after the step, so sparks start from where the heads are now, and before the launches,
    // so new heads shed none until a later update.
    EmitFromOrigins(now);

    const QMI_Timing& timeline = timing.Current();
    if (timing.value != QMI_SmartTiming::Continuous) {
        const bool hidden = timeline.State() == TimingState::Hidden;
        if (burstArmed && !hidden) {
            // Heads of a burst live for one whole cycle of the timeline.
            const float cycle = timeline.CycleLength();
            // A burst larger than the list can hold fills it.
            for (unsigned head = 0; head < burstCount.value && origins.Room() > 0; ++head)
                Launch(cycle);
            // Stays off until the timeline is seen hidden again, so each visible spell fires one
            // burst, however many updates it lasts.
            burstArmed = false;
        }
        if (hidden)
            burstArmed = true;
    } else if (now > nextLaunch) {
        Launch(0.5f);
        // Heads live 0.5 s here, so this spacing keeps about `burstCount` of them in flight: a
        // count of 4 launches one every 0.125 s. An update launches one head at most.
        nextLaunch = 0.5f / static_cast<float>(burstCount.value) + now;
    }
}

void LW_Firework::BuildFireworkQuads(LW_ParticlesObj& object)
{
    if (object.LayerCount() < FireworkLayerCount)
        return;
    const auto count = static_cast<unsigned>(origins.size() + particles.size());
    object.SetQuadCount(Bright, count);
    object.SetQuadCount(Glows, count);
    if (!object.LockLayers(Bright, Glows))
        return;
    const float side = static_cast<float>(particleSize.value), glow = glowScale.result;
    const auto put = [&](unsigned i, const GeneratorParticle& particle, float alpha) {
        const float s = side * particle.Size();
        object.SetCenteredQuad(Bright, i, particle.position, s, s, PackColour(colour, alpha));
        object.SetCenteredQuad(Glows, i, particle.position, glow * s, glow * s, PackColour(colour2, alpha));
    };
    const float visibility = timing.Current().Visibility();
    // The index runs on from heads to sparks: with 3 heads and 40 sparks, the heads take quads 0
    // to 2 and the sparks 3 to 42.
    unsigned i = 0;
    // Heads fade with the timeline, sparks only as they age.
    for (const GeneratorParticle& head : origins)
        put(i++, head, visibility * head.Alpha());
    for (const GeneratorParticle& spark : particles)
        put(i++, spark, spark.Alpha());
    object.UnlockLayers(Bright, Glows);
}

// Follows the order of Save; gravity is in neither.
void LW_FireworkSimple::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(burstCount.value);
    archive->ReadUInt(particleSize.value);
    burstSpeed.Read(archive);
    glowScale.Read(archive);
    LW_ParticleOriginGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_FireworkSimple::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(burstCount.value);
    archive->WriteUInt(particleSize.value);
    burstSpeed.Write(archive);
    glowScale.Write(archive);
    LW_ParticleOriginGenerator::Save(archive);
}

void LW_FireworkSimple::InitRocket(GeneratorParticle& head, float lifeSeconds)
{
    head.Life() = 0;
    head.Size() = 1.0f;
    // The rate at which the life channel goes from 0 to 1: 0.5 s gives 2 a second.
    head.processes.Add<PLifeConst>(1 / lifeSeconds);
    head.processes.Add<PKinetic>(RandomDirectionInCone(burstSpeed.result, 0, 360),
                                 D3DXVECTOR3{0, gravity.result, 0});
}

// The head is ignored, so a spark inherits none of its motion.
void LW_FireworkSimple::InitParticle(GeneratorParticle& spark, const GeneratorParticle&)
{
    const float seconds = life.result;
    // Taken once, at birth, because BuildFireworkQuads does not apply the visibility to sparks.
    spark.Alpha() = timing.Current().Visibility();
    spark.processes.Add<PLifeConst>(1 / seconds);
    spark.processes.Add<PSteady>(ChannelAlpha, 0.0f, 1.0f, -1 / seconds);
    // Growth is spread over the whole life: a size of 3 over 2 s is a rate of 1.5 a second.
    spark.processes.Add<PSteady>(ChannelSize, 0.0f, 1.0f, size.result / seconds);
    const float drift = RandomFraction() * speed.result;
    spark.processes.Add<PKinetic>(RandomDirectionInCone(drift, 0, 360), D3DXVECTOR3{0, 0, 0});
}
