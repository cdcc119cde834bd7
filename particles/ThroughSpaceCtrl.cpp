/*
 * Moves particles in depth and projects them by hand as it writes their quads. Update steps
 * separate clocks for the flight and the turn, advances the particles by the first, puts the
 * second into the world matrix of set 0 and calls WriteQuads. Emit keeps the list in order from
 * far to near, and the quads are written in that order. Records of versions 1 and 2 are brought up
 * to the present fields while they are read.
 */
#include "particles/ThroughSpaceCtrl.h"

#include "core/document/DocumentError.h"
#include "core/math/Transform.h"
#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"

QMI_ThroughSpaceCtrl::QMI_ThroughSpaceCtrl()
    : kinematic_(std::make_unique<IPR_Kinematic>()), age_(std::make_unique<IPR_ConstantAge>(kLifetime))
{
}

// Each member is listed by hand, so a field added to the class must be added here too, or clones
// start with its default. The two routines are shared with the source.
QMI_ThroughSpaceCtrl::QMI_ThroughSpaceCtrl(const QMI_ThroughSpaceCtrl& other)
    : QMI_ParticleSystemCtrl(other), rectEmitter(other.rectEmitter), rateCounter(other.rateCounter),
      rotationSpeed(other.rotationSpeed), reverseRotation(other.reverseRotation), centre(other.centre),
      receding(other.receding), flightSpeed(other.flightSpeed), turnAngle(other.turnAngle),
      kinematic_(other.kinematic_), age_(other.age_)
{
}

void QMI_ThroughSpaceCtrl::ReadRecord(IOF_Archive& archive, int version)
{
    if (version < 1 || version > kVersion)
        throw DocumentError("unknown version of a through-space particle system");
    rateCounter.rate.Read(archive);
    ReadMediaQuad(archive, rectEmitter.rectangle);
    rotationSpeed.Read(archive);
    archive->ReadInt(reverseRotation.value);
    archive.ReadVector3(centre.value);
    archive->ReadBool(receding);
    if (version >= 2)
        flightSpeed.Read(archive);
    if (version <= 2) {
        // Older systems kept their size and faded in or out by a fixed law; a stored envelope overrides it.
        ParticleRenderData& data = renderData;
        data.sizeEnvelope.growInEnd.SetValue(0);
        data.sizeEnvelope.fadeOutStart.SetValue(100);
        // Depends on `receding`, which must have been read by now. On a life of 5 s, approaching
        // particles fade in over the first 0.5 s and receding ones fade out over the last 0.5 s.
        data.alphaEnvelope.growInEnd.SetValue(receding ? 0 : 10);
        data.alphaEnvelope.fadeOutStart.SetValue(receding ? 90 : 100);
    }
    ReadBaseRecord(archive);
    if (version == 1) {
        // The flight ran on the texture clock then.
        MediaSpeedParam& texture = renderData.textureSpeed;
        // Takes over the setting and then the clock's own state, so the flight goes on from where
        // the texture clock stood. This waits for the base record, which may still change the
        // texture speed.
        flightSpeed.AssignFrom(texture);
        flightSpeed.dt = texture.dt, flightSpeed.total = texture.total, flightSpeed.last = texture.last;
        texture.SetValue(100);
    }
}

void QMI_ThroughSpaceCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    rateCounter.rate.Write(archive);
    WriteMediaQuad(archive, rectEmitter.rectangle);
    rotationSpeed.Write(archive);
    archive->WriteInt(reverseRotation.value);
    archive.WriteVector3(centre.value);
    archive->WriteBool(receding);
    flightSpeed.Write(archive);
    WriteRecord(archive);
}

void QMI_ThroughSpaceCtrl::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    if (keepGuid)
        return;
    // Without a view layout the size is empty, and the rectangle gets no extent.
    const SizeF view = TlsViewLayout.Get() ? TlsViewLayout->pictureSize : SizeF{};
    rectEmitter.rectangle.SetCenteredRect(view.width, view.height, {view.width / 2, view.height / 2, 0});
    const D3DXVECTOR3& first = rectEmitter.rectangle.corners[0].value;
    const D3DXVECTOR3& last = rectEmitter.rectangle.corners[3].value;
    centre.value = {(first.x + last.x) / 2, (first.y + last.y) / 2, 0};
}

void QMI_ThroughSpaceCtrl::InitParticle(ParticleBody& particle)
{
    particle.AddRoutine(kinematic_);
    renderData.InitParticle(particle, age_);
    particle.position.z = receding ? 0.0f : 1.0f;
    // At 0.2 a second, a life of 5 s covers a depth of exactly 1, the whole flight. Change one
    // constant without the other and particles end midway or run past the far or near end.
    particle.velocity.z = receding ? kDepthSpeed : -kDepthSpeed;
}

ParticleList QMI_ThroughSpaceCtrl::Emit(float dt)
{
    const float visibility = timing.Current().Visibility();
    ParticleList made = EmitCounted(rectEmitter, rateCounter, dt * visibility);
    made.Truncate(Room());
    for (const ParticleRef& particle : made)
        InitParticle(*particle);
    // Receding particles start nearest, at depth 0, and go behind the older, farther ones in the
    // list; approaching ones start farthest, at depth 1, and go in front. Either way the list
    // stays ordered from far to near.
    if (receding) {
        for (const ParticleRef& particle : made)
            particles.PushBack(particle);
    } else {
        particles.PushFront(made);
    }
    return made;
}

void QMI_ThroughSpaceCtrl::Update(float time)
{
    // The turn has its own clock, so changing the flight speed leaves the rotation as it was.
    flightSpeed.Step(time);
    rotationSpeed.Step(time);
    renderData.Tick(time);
    const float dt = flightSpeed.dt;
    particles.Advance(dt);
    Advance(dt);
    turnAngle += reverseRotation.value != 0 ? -rotationSpeed.dt : rotationSpeed.dt;
    // The particles and the angle have moved on by now; without a mech there is just nothing to
    // draw into.
    if (!mech)
        return;
    if (QuadBatchMesh* set = mech->Set(0)) {
        const D3DXMATRIX turn = RotationAboutPivot(centre.value, turnAngle, {0, 0, 1});
        set->UpdateWorld(&turn);
    }
    WriteQuads();
}

void QMI_ThroughSpaceCtrl::WriteQuads()
{
    const FrameAnimation& sequence = renderData.FirstSequence();
    const unsigned count = static_cast<unsigned>(std::min(particles.size(), MostParticles()));
    mech->ReserveSet(0, count, SetVertices::RewrittenWhole);
    const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, count);
    if (vertices.empty())
        return;

    const float width = static_cast<float>(renderData.size.value);
    const float height = width * sequence.aspect;
    const QuadUVs uvs = renderData.MirroredUVs(sequence);
    const D3DXVECTOR3 c = centre.value;

    DX_V::PCT* out = vertices.data();
    DX_V::PCT* const end = out + vertices.size();
    for (const ParticleRef& held : particles) {
        // The list may hold more particles than the set has quads, and the rest are left out. The
        // test relies on the vertex count being a multiple of four.
        if (out == end)
            break;
        const ParticleBody& p = *held;
        const D3DXVECTOR3& at = p.position;
        // With its four corners on one point, a particle that is too near still fills its place in
        // the set but covers no area.
        D3DXVECTOR3 corners[4] = {at, at, at, at};
        if (at.z > kNearestDepth) {
            const D3DXMATRIX m = renderData.QuadOrientation(p, at - c);
            D3DXVECTOR3 a, b;
            const D3DXVECTOR3 across(width, 0, 0), down(0, height, 0);
            D3DXVec3TransformCoord(&a, &across, &m);
            D3DXVec3TransformCoord(&b, &down, &m);
            // Halved, the turned edges reach from the middle of the quad to its sides, so the
            // particle's position stays its centre.
            a *= 0.5f, b *= 0.5f;
            // Distances from the vanishing point grow as the depth shrinks: with the centre at x =
            // 500, a point at x = 600 and depth 0.5 lands at 700, and the quad is twice as wide.
            // At depth 1 it appears where it was emitted.
            const float s = 1 / at.z;
            corners[0] = (at - a + b - c) * s + c;
            corners[1] = (at - a - b - c) * s + c;
            corners[2] = (at + a + b - c) * s + c;
            corners[3] = (at + a - b - c) * s + c;
        }
        PutQuad(out, corners, renderData.QuadColour(renderData.AlphaAt(p)), uvs.Of(p));
        out += 4;
    }
}
