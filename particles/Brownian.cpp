/*
 * Lets particles wander about a rectangle and builds two animations on that: a plain one, and
 * fireflies that leave trails. Attach places the region and fills the list; Update steps the
 * clock, advances the particles and writes their quads, which for fireflies Render then draws in
 * two sets. Every IPR_Brownian points at its owner's region and parameters, so a change there also
 * affects particles that exist already.
 */
#include "particles/Brownian.h"

#include "core/document/DocumentError.h"
#include "core/math/Scalar.h"
#include "core/math/Transform.h"
#include "core/math/Vector.h"
#include "core/render/PictureLayout.h"
#include "core/render/Renderer.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

namespace {

D3DXVECTOR3 RandomDrift()
{
    // For fractions from 0 to 1 the length lies between 75 and 100.
    const float length = RandomFraction() * 25 + 75;
    return RandomDirectionInFan(length, 0, 360);
}

} // namespace

// Keeps addresses, not copies: the region and the three parameters must outlive the routine.
IPR_Brownian::IPR_Brownian(const MediaQuad& region, const UINTSclaleTo<float>& speed,
                           const UINTSclaleTo<float>& turnRate, const UINTSclaleTo<float>& steerTime)
    : area(&region), speedParam(&speed), turnParam(&turnRate), steerParam(&steerTime),
      driftVelocity(RandomDrift())
{
    turnCountdown = NewCountdown();
}

float IPR_Brownian::NewCountdown() const
{
    const float f = turnParam->result;
    // Gives 0.5 / f to 1.5 / f, which is 1 / f on average: a rate of 2 gives 0.25 to 0.75.
    return RandomFraction() * (1.5f / f - 0.5f / f) + 0.5f / f;
}

bool IPR_Brownian::Apply(float dt, ParticleBody& particle)
{
    const D3DXVECTOR3& c0 = area->corners[0].value;
    const D3DXVECTOR3& c3 = area->corners[3].value;
    const float s = speedParam->result, steer = steerParam->result;
    D3DXVECTOR3& p = particle.position;

    // Corner 0 serves as the lower and corner 3 as the upper limit of x and y; z has no limit.
    if (p.y > c3.y || p.y < c0.y || p.x < c0.x || p.x > c3.x) {
        // A course home is chosen on leaving the region, or when the last change of course has run
        // out. Choosing it in every frame would reset accelTime each time, and the turn would
        // never finish.
        if (inside || driftAccel == D3DXVECTOR3(0, 0, 0)) {
            const D3DXVECTOR3 home = Normalised({(c0.x + c3.x) / 2 - p.x, (c0.y + c3.y) / 2 - p.y, 0 - p.z});
            accelTime = steer;
            // This constant acceleration reaches the new drift after the steer time: from 20 to
            // 100 within 2 it is 40.
            driftAccel = (home * 100 - driftVelocity) / steer;
        }
        inside = false;
    } else {
        inside = true;
    }

    turnCountdown -= dt;
    if (turnCountdown < 0) {
        turnCountdown = NewCountdown();
        // The countdown is renewed outside as well, but a random turn there would replace the
        // course home.
        if (inside) {
            const D3DXVECTOR3 target = RandomDrift();
            accelTime = steer;
            driftAccel = (target - driftVelocity) / steer;
        }
    }

    // The time is counted before the move, so the step in which it runs out already moves without
    // acceleration.
    accelTime -= dt;
    if (accelTime < 0) {
        driftAccel = {0, 0, 0};
        accelTime = 0;
    }
    // The distance is v * t + a * t * t / 2 with the drift from before this step, so the drift is
    // updated afterwards. The speed scales the movement but not the stored drift: drift 80,
    // acceleration 40, step 0.1 and speed 0.5 give (8 + 0.2) * 0.5 = 4.1.
    p += (driftVelocity * dt + driftAccel * (dt * dt / 2)) * s;
    driftVelocity += driftAccel * dt;
    return true;
}

void QMI_BrownAnimation::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    archive->WriteUInt(brownCount.value);
    brownSpeed.Write(archive);
    brownTurnRate.Write(archive);
    brownSteerTime.Write(archive);
    WriteMediaQuad(archive, region.rectangle);
    QMI_ParticleSystemCtrl::WriteRecord(archive);
}

void QMI_BrownAnimation::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(brownCount.value);
    brownSpeed.Read(archive);
    brownTurnRate.Read(archive);
    brownSteerTime.Read(archive);
    ReadMediaQuad(archive, region.rectangle);
    ReadBaseRecord(archive);
}

void QMI_BrownAnimation::EnsureCount()
{
    // If 50 are wanted, a list of 80 is cut to 50 and a list of 30 gets 20 more; those that stay
    // keep their course.
    const size_t wanted = std::min<size_t>(brownCount.value, MostParticles());
    if (particles.size() >= wanted) {
        particles.Truncate(wanted);
        return;
    }
    const ParticleList made = region.Generate(static_cast<int>(wanted - particles.size()));
    for (const ParticleRef& particle : made) {
        // Each particle needs a routine of its own, since drift and countdown are state of the
        // routine.
        particle->AddRoutine(
            std::make_unique<IPR_Brownian>(region.rectangle, brownSpeed, brownTurnRate, brownSteerTime));
        particles.PushBack(particle);
    }
}

void QMI_BrownAnimation::Reset()
{
    QMI_ParticleSystemCtrl::Reset();
    EnsureCount();
}

void QMI_BrownAnimation::PlaceAndFill()
{
    // Unless keepGuid is set, the region becomes the whole picture: 800 by 600 is centred at 400,
    // 300.
    if (!keepGuid) {
        const SizeF view = TlsViewLayout->pictureSize;
        region.rectangle.SetCenteredRect(view.width, view.height, {view.width / 2, view.height / 2, 0});
    }
    EnsureCount();
}

void QMI_BrownAnimation::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    PlaceAndFill();
}

void QMI_BrownAnimation::Update(float time)
{
    renderData.Tick(time);
    brownClock.Step(time);
    particles.Advance(brownClock.dt);
    WriteSeedQuads(particles, static_cast<float>(renderData.size.value) * 0.01f);
}

void QMI_ParticleTracer::WriteRecord(IOF_Archive& archive) const
{
    // The trail is written without a head, just with its version and layout as plain integers.
    // ReadRecord depends on this exact order.
    archive->WriteInt(kVersion);
    archive->WriteInt(ParticleRenderData::kNewestLayout);
    archive->WriteString(renderData.textureName.value);
    renderData.WriteRecord(archive);
    counter.rate.Write(archive);
    traceLife.Write(archive);
    traceSpread.Write(archive);
    traceSpeed.Write(archive);
}

void QMI_ParticleTracer::ReadRecord(IOF_Archive& archive)
{
    int version;
    archive->ReadInt(version);
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a particle trail");
    if (version > 1) {
        int layout;
        archive->ReadInt(layout);
        archive->ReadString(renderData.textureName.value);
        renderData.ReadRecord(archive, layout);
    }
    counter.rate.Read(archive);
    traceLife.Read(archive);
    // Version 1 has no render data, only this size between the life and the spread.
    if (version < 2)
        archive->ReadUInt(renderData.size.value);
    traceSpread.Read(archive);
    traceSpeed.Read(archive);
    if (version < 4) {
        int dropped;
        // The value is not used, but it must be read for the archive to stand at the next record.
        archive->ReadInt(dropped);
        renderData.renderFlags |= ParticleRenderData::Physics;
    }
    // Versions 1 and 2 get these fixed envelopes whatever was read above.
    if (version < 3) {
        renderData.sizeEnvelope.growInEnd.SetValue(0);
        renderData.sizeEnvelope.fadeOutStart.SetValue(0);
        renderData.alphaEnvelope.growInEnd.SetValue(10);
        renderData.alphaEnvelope.fadeOutStart.SetValue(0);
    }
}

// Divides by the trail's life, so it may be called only while that is above 0, as EmitTrail
// checks.
void QMI_ParticleTracer::SetUpTrailParticle(ParticleBody& q, const D3DXVECTOR3& centre, float size)
{
    q.AddRoutine(kinematic_);
    const float life = traceLife.result;
    renderData.InitParticle(q, RoutinePool<IPR_ConstantAge>::Make(life));
    if (traceSpeed.result > 0) {
        const float r = RandomFraction() * size;
        const float angle = -(RandomFraction() * 360) * 3.1415927f / 180;
        // The speed is the distance over a whole life in units of r: with r 30 and speed 2 the
        // velocity is 60 / life.
        q.velocity = D3DXVECTOR3(r * std::cos(angle), r * std::sin(angle), 0) * (traceSpeed.result / life);
    } else {
        const D3DXVECTOR3 drawn = q.position + q.normal * q.attributes[5] + q.direction * q.attributes[4];
        // At speed 0 the particle gets no velocity. A negative speed points it at the centre, and
        // -1 would cover just the distance to it in one life.
        q.velocity = (drawn - centre) * (traceSpeed.result / life);
    }
    q.alphaSeed = 0;
}

void QMI_ParticleTracer::EmitTrail(float size, float dt, const ParticleList& leaders)
{
    // Without a life nothing new is emitted, but the trail that exists still advances below.
    if (traceLife.result > 0) {
        const size_t most = QMI_ParticleSystemCtrl::MostParticles();
        for (const ParticleRef& leader : leaders) {
            const ParticleBody& p = *leader;
            const D3DXVECTOR3 centre =
                p.position + p.direction * p.attributes[4] + p.normal * p.attributes[5];
            emitter.point.SetValue(centre);
            emitter.diameter = traceSpread.result * size * p.sizeSeed;
            // Worked out anew for each leader, because the trail grows in this loop. With a limit
            // of 1000 and 990 in the trail, 25 counted particles are cut to 10. The inner minimum
            // keeps the unsigned difference from wrapping when the trail is over the limit.
            const size_t room = most - std::min(trail.size(), most);
            // All leaders share the counter, which takes the full dt once for each, so more
            // leaders emit more.
            const int counted = counter.Count(dt);
            const ParticleList made =
                emitter.Generate(static_cast<int>(std::min<size_t>(std::max(counted, 0), room)));
            for (const ParticleRef& particle : made) {
                SetUpTrailParticle(*particle, centre, size);
                trail.PushBack(particle);
            }
        }
    }
    trail.Advance(dt);
}

void QMI_Firefly::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    tracer.WriteRecord(archive);
    QMI_BrownAnimation::WriteRecord(archive);
}

void QMI_Firefly::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of fireflies");
    tracer.ReadRecord(archive);
    // The base record has a head of its own, written by its WriteRecord, with a version separate
    // from the fireflies'.
    const int brownVersion = archive.ReadHead();
    QMI_BrownAnimation::ReadRecord(archive, brownVersion);
    if (version != 1)
        return;

    // The first fireflies kept the trail's picture in front of their own.
    auto& own = renderData.imageSet.value.links;
    auto& trailImages = tracer.renderData.imageSet.value.links;
    trailImages.clear();
    // Links A, B, C leave A to the trail and B to the fireflies, and C is dropped. A single link
    // serves both.
    if (!own.empty()) {
        trailImages.push_back(own.front());
        if (own.size() > 1)
            own.erase(own.begin());
        own.resize(1);
    }
    tracer.renderData.colour.color.SetValue(renderData.colour.color.value);
    tracer.renderData.colour.transparency.SetValue(renderData.colour.transparency.value);
    tracer.renderData.effectLink.value = renderData.effectLink.value;
}

int QMI_Firefly::NeedsBackground() const
{
    const auto glows = [](const ParticleRenderData& data) {
        return data.glowMode.value == 2 && data.CanGlow();
    };
    // The condition has to match the one in Render, so that the count equals its TakeBackground
    // calls.
    return (glows(tracer.renderData) ? 1 : 0) + (glows(renderData) ? 1 : 0);
}

void QMI_Firefly::Attach(QMI_ParticleSystemMech& runtime)
{
    // Bypasses QMI_BrownAnimation::Attach, which would add one set where the trail and the
    // fireflies need two.
    QMI_ParticleSystemCtrl::Attach(runtime);
    tracer.renderData.ResolveTextures();
    tracer.renderData.ResolveEffects();
    runtime.AddSets(2);
    PlaceAndFill();
}

void QMI_Firefly::Update(float time)
{
    renderData.Tick(time);
    brownClock.Step(time);
    const float dt = brownClock.dt;
    particles.Advance(dt);
    if (!mech)
        return;
    const float size = static_cast<float>(renderData.size.value);
    renderData.BuildQuads(particles, *mech, renderData.size.value, 1);
    // Runs after the particles have advanced, so that new trail particles start from the leaders'
    // present places.
    tracer.EmitTrail(size, dt, particles);
    tracer.renderData.BuildQuads(tracer.trail, *mech, tracer.renderData.size.value, 0);
}

void QMI_Firefly::Render(LW_ABRender& renderer, int* waiting)
{
    if (!mech)
        return;
    // Each block that screens its glow over the picture redraws the picture it takes.
    const ParticleRenderData* blocks[2] = {&tracer.renderData, &renderData};
    // The index is also the set number that Update fills: the trail is 0 and is drawn first, the
    // fireflies are 1 and come over it.
    for (size_t set = 0; set < 2; ++set) {
        const ParticleRenderData& data = *blocks[set];
        if (data.glowMode.value == 2 && data.CanGlow())
            renderer.TakeBackground(waiting);
        data.DrawSet(*mech, set, renderer);
    }
}
