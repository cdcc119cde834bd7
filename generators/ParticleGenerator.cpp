/*
 * Reads, writes and runs the state that particle generators share. ReadRecord and Save keep the
 * same field order, and older record versions take defaults for what they lack. Update steps the
 * clock and then both lists by its dt, while EmitFromOrigins turns elapsed time into new particles
 * that InitParticle sets going.
 */
#include "generators/ParticleGenerator.h"

#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"

namespace {

constexpr size_t kOriginBytes = 3 * sizeof(float);

void ReadOrigins(IOF_Archive& archive, GeneratorParticleList& origins)
{
    int count;
    archive->ReadCount(count);
    // A count of none, or less, is an empty list.
    if (count <= 0)
        return;
    // Checked before any origin is added: with 120 bytes left, at 12 an origin, a count of 11
    // throws. Dividing the bytes left avoids a product that could overflow.
    if (static_cast<size_t>(count) > archive->Remaining() / kOriginBytes ||
        static_cast<size_t>(count) > GeneratorParticleList::kMostParticles)
        throw DocumentError("a list of " + std::to_string(count) + " origins does not fit the document");
    for (; count > 0; --count) {
        D3DXVECTOR3 at;
        archive.ReadVector3(at);
        origins.Add()->position = at;
    }
}

} // namespace

void LW_ParticleGenerator::ReadRecord(IOF_Archive& archive, int version)
{
    if (version >= 2)
        ReadOrigins(archive, origins);
    if (version >= 3) {
        life.Read(archive);
        rate.Read(archive);
        size.Read(archive);
        speed.Read(archive);
        archive->ReadInt(emitting.value);
    } else {
        life.SetValue(20);
        rate.SetValue(30);
        size.SetValue(0);
        speed.SetValue(0);
        emitting.value = 0;
    }
    // The base class's record follows with its own head, so it is read last, as Save writes it.
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_ParticleGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    archive.WriteElementCount(origins.size());
    for (const GeneratorParticle& origin : origins)
        archive.WriteVector3(origin.position);
    life.Write(archive);
    rate.Write(archive);
    size.Write(archive);
    speed.Write(archive);
    archive->WriteInt(emitting.value);
    LW_ABObj_Constructor::Save(archive);
}

std::unique_ptr<LW_ABObj> LW_ParticleGenerator::CreateRenderObject() const
{
    return std::make_unique<LW_ParticlesObj>(Clone());
}

void LW_ParticleGenerator::Update(float time, LW_ParticlesObj&)
{
    clock.Step(time);
    StepParticleList(origins, clock.dt);
    StepParticleList(particles, clock.dt);
}

void LW_ParticleGenerator::InitParticle(GeneratorParticle& particle, const GeneratorParticle& origin)
{
    particle.Alpha() = origin.Alpha();
    particle.processes.Add<PAgeConst>(life.result);
    particle.processes.Add<PFade>(ChannelAlpha, 0.0f, life.result, -1.0f);
    const float startSpeed = RandomFraction() * speed.result;
    particle.processes.Add<PKinetic>(RandomDirectionInCone(startSpeed, 0, 360), D3DXVECTOR3{0, 0, 0});
}

void LW_ParticleGenerator::EmitFromOrigins(float t)
{
    // At 30 a second, 0.11 s makes 3 due. After 0.01 s the 0.3 truncates to 0 and `last` stays, so
    // short steps add up; a negative count moves `last` but emits nothing.
    const int due = Truncate(rate.result * (t - rate.last));
    if (due != 0)
        rate.last = t;
    if (emitting.value == 0 || due <= 0)
        return;

    // With 3 due the step is 0.25: they start at a quarter, half and three quarters of the path,
    // none at its ends.
    const float step = 1.0f / (static_cast<float>(due) + 1.0f);
    for (const GeneratorParticle& origin : origins) {
        const D3DXVECTOR3 travelled = origin.position - origin.previousPosition;
        for (int k = 1; k <= due; ++k) {
            GeneratorParticle* particle =
                particles.Add(origin.previousPosition + travelled * static_cast<float>(k) * step);
            if (!particle)
                break;
            InitParticle(*particle, origin);
        }
    }
    // Done once all particles are placed, since the loop above reads previousPosition.
    for (GeneratorParticle& origin : origins)
        origin.SavePosition();
}
