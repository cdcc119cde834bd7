/*
 * Throws particles from a point along directions drawn from a fan or a cone. Emit works out how
 * many are due, the burst from the timeline's visibility and the fountain from its rate counter.
 * Spawn then makes them, passes each through the virtual InitParticle and appends it to the list.
 * Older record layouts are read field by field, with fixed settings filling in for what they lack.
 */
#include "particles/BurstSystems.h"

#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "core/math/Vector.h"
#include "particles/ParticleSystemMech.h"

#include <climits>
#include <cmath>

void QMI_BurstPtclSys::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1)
        throw DocumentError("unknown version of a burst");
    // The checks below pick the fields by version. A version 2 record, for example, has the
    // gravity pair, the focus and the radius, and gets the old envelopes.
    version = std::min(version, kVersion);
    archive.ReadVector3(emitter.point.value);
    archive->ReadUInt(burstCount.value);
    archive->ReadUInt(speed.value);
    archive->ReadUInt(range.value);
    archive->ReadInt(cone3D.value);
    archive->ReadUInt(sector.value);
    archive->ReadUInt(sector.spread.value);
    if (version < 4)
        ReadGravity(archive);
    if (version > 1) {
        archive->ReadInt(focused.value);
        archive->ReadUInt(startRadius.value);
    }
    if (version < 3)
        SetOldEnvelopes();
    ReadBaseRecord(archive);
}

void QMI_BurstPtclSys::ReadGravity(IOF_Archive& archive)
{
    archive->ReadUInt(renderData.gravity.value);
    int upwards;
    archive->ReadInt(upwards);
    renderData.gravityMode.value = upwards != 0 ? 2 : 1;
    // Physics goes on even where the stored gravity is 0.
    renderData.renderFlags |= ParticleRenderData::Physics;
}

void QMI_BurstPtclSys::SetOldEnvelopes()
{
    renderData.sizeEnvelope.growInEnd.SetValue(0);
    renderData.sizeEnvelope.fadeOutStart.SetValue(100);
    renderData.alphaEnvelope.growInEnd.SetValue(10);
    renderData.alphaEnvelope.fadeOutStart.SetValue(60);
}

void QMI_BurstPtclSys::Save(IOF_Archive& archive) const
{
    // The newest layout has no gravity pair at this level, and ReadRecord skips it from version 4
    // on.
    archive.WriteHead(kClassName, kVersion);
    archive.WriteVector3(emitter.point.value);
    archive->WriteUInt(burstCount.value);
    speed.Write(archive);
    archive->WriteUInt(range.value);
    archive->WriteInt(cone3D.value);
    archive->WriteUInt(sector.value);
    archive->WriteUInt(sector.spread.value);
    archive->WriteInt(focused.value);
    archive->WriteUInt(startRadius.value);
    WriteRecord(archive);
}

void QMI_BurstPtclSys::Reset()
{
    particles.Clear();
    emittedCount = 0;
}

void QMI_BurstPtclSys::Attach(QMI_ParticleSystemMech& runtime)
{
    renderData.renderFlags |= ParticleRenderData::Swings;
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    // The point read from a record survives only with keepGuid set; otherwise the middle of the
    // view replaces it.
    if (!keepGuid)
        emitter.CenterOnView();
}

ParticleList QMI_BurstPtclSys::Emit(float)
{
    const QMI_Timing& timeline = timing.Current();
    if (timeline.State() == TimingState::Hidden)
        emittedCount = 0;
    // With a burst of 200, visibility 0.25 asks for 50, and a later 0.5 asks for 100 - 50 = 50
    // more. Falling visibility gives a negative count, which Spawn treats as 0.
    const int count = Truncate(timeline.Visibility() * static_cast<float>(burstCount.value) -
                               static_cast<float>(emittedCount));
    // Adds what was asked for, not what Spawn made, so particles refused for lack of room are not
    // made up later. The sum is taken in long long and capped, as an int could overflow.
    if (count > 0)
        emittedCount =
            static_cast<int>(std::min<long long>(static_cast<long long>(emittedCount) + count, INT_MAX));
    return Spawn(count);
}

ParticleList QMI_FontainPtclSys::Emit(float dt)
{
    // Visibility scales the time, not the rate: at 0.5, a rate of 20 per second yields 10.
    return Spawn(rateCounter.Count(timing.Current().Visibility() * dt));
}

ParticleList QMI_BurstPtclSys::Spawn(int count)
{
    // Negative counts become 0 before the comparison, because as size_t they would turn into huge
    // numbers.
    ParticleList made = emitter.Generate(static_cast<int>(std::min<size_t>(std::max(count, 0), Room())));
    for (const ParticleRef& particle : made) {
        InitParticle(*particle);
        particles.PushBack(particle);
    }
    return made;
}

// A range of 300 at a raw speed of 50, which is 200 pixels per second, gives 1.5 seconds.
float QMI_BurstPtclSys::Lifetime() const
{
    const float lifetime = static_cast<float>(range.value) / speed.result;
    // A speed of 0 would keep its particles for ever, piling them up.
    return std::isfinite(lifetime) ? lifetime : 0;
}

void QMI_BurstPtclSys::InitParticle(ParticleBody& particle)
{
    renderData.InitParticle(particle, SharedLife(Lifetime()));
    particle.AddRoutine(kinematic_);

    const float a = static_cast<float>(sector.value);
    const float s = static_cast<float>(sector.spread.value);
    const auto direction = [&](float from, float to) {
        return cone3D.value != 0 ? RandomDirectionInCone(1, from, to) : RandomDirectionInFan(1, from, to);
    };
    const float radius = static_cast<float>(startRadius.value);
    if (focused.value == 0) {
        // The spread is the whole width, so an angle of 90 with a spread of 40 draws from 70 to
        // 110. The particle is offset along the same direction it then flies in.
        const D3DXVECTOR3 d = direction(a - s / 2, a + s / 2);
        const float r = RandomFraction() * radius;
        particle.position += d * r;
        particle.velocity = d;
    } else {
        // The distance is drawn before the direction here and after it in the other branch.
        // Swapping either pair changes which particles a given random sequence produces.
        const float r = RandomFraction() * radius;
        const D3DXVECTOR3 d = direction(0, 360);
        particle.position += d * r;
        const D3DXVECTOR3 axis(sector.direction.x, -sector.direction.y, 0);
        if (s != 0 && radius != 0) {
            // Places the focus on the axis so that the disc's edge matches the spread: radius 10
            // and spread 60 give 10 / sin 30 = 20 pixels from the point. A spread of 0 would
            // divide by zero, hence the parallel case.
            const float reach = radius / std::sin(Radians(s / 2));
            particle.velocity = Normalised(emitter.point.value + axis * reach - particle.position);
        } else {
            particle.velocity = axis;
        }
    }
    // Both branches leave a direction, which becomes a velocity here.
    particle.velocity *= speed.result;
    particle.alphaSeed = 0;
}

void QMI_FontainPtclSys::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1)
        throw DocumentError("unknown version of a fountain");
    rateCounter.rate.Read(archive);
    if (version >= 2) {
        QMI_BurstPtclSys::ReadRecord(archive, archive.ReadHead());
        return;
    }
    // Version 1 has these fields directly, with no nested burst record. It holds no burst count,
    // focus or start radius, so those keep the values they had.
    archive.ReadVector3(emitter.point.value);
    archive->ReadUInt(speed.value);
    archive->ReadUInt(range.value);
    archive->ReadInt(cone3D.value);
    archive->ReadUInt(sector.value);
    archive->ReadUInt(sector.spread.value);
    ReadGravity(archive);
    SetOldEnvelopes();
    ReadBaseRecord(archive);
}

void QMI_FontainPtclSys::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    rateCounter.rate.Write(archive);
    QMI_BurstPtclSys::Save(archive);
}
