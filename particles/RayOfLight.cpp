/*
 * Keeps a set number of light beams drifting across a four-cornered region. A beam is a particle
 * whose position.x is its place across the region, from 0 to 1 within it, whose alphaSeed is its
 * fade and whose sizeSeed is its width at the top. Attach shapes the region and has to come before
 * anything is drawn; Update then steps the beams and has WriteGeometry turn their places into
 * vertices, while Emit tops up their number.
 */
#include "particles/RayOfLight.h"

#include "core/math/Scalar.h"
#include "core/math/Vector.h"
#include "core/resources/DocResManager.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

namespace {

/// Uniform between the base times the jitter factor and the base.
float Drawn(const QMI_JitterParam& param)
{
    // With a base of 4 and a jitter of 0.25 the result lies between 1 and 4; a jitter of 1 gives
    // the base itself.
    const float j = param.jitter.result;
    return (RandomFraction() * (1 - j) + j) * param.result;
}

void Put(DX_V::PCT& vertex, const D3DXVECTOR3& at, D3DCOLOR colour, float u, float v)
{
    vertex = {at.x, at.y, at.z, colour, u, v};
}

} // namespace

LW_RayOfLight::LW_RayOfLight() : kinematic_(std::make_unique<IPR_Kinematic>()) {}

void LW_RayOfLight::ReadRecord(IOF_Archive& archive, int)
{
    ReadMediaQuad(archive, region);
    archive->ReadUInt(rayCount.value);
    rayLife.Read(archive);
    rayWidth.Read(archive);
    rayDrift.Read(archive);
    bottomSpread.Read(archive);
    topFade.Read(archive);
    bottomFade.Read(archive);
    edgeFade.Read(archive);
    archive->ReadInt(rayOption.value);
    ReadBaseRecord(archive);
}

void LW_RayOfLight::Save(IOF_Archive& archive) const
{
    // ReadRecord takes the fields in this same order, so a change here needs the same change
    // there.
    archive.WriteHead(kClassName, 1);
    WriteMediaQuad(archive, region);
    archive->WriteUInt(rayCount.value);
    rayLife.Write(archive);
    rayWidth.Write(archive);
    rayDrift.Write(archive);
    bottomSpread.Write(archive);
    topFade.Write(archive);
    bottomFade.Write(archive);
    edgeFade.Write(archive);
    archive->WriteInt(rayOption.value);
    WriteRecord(archive);
}

void LW_RayOfLight::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    if (!keepGuid) {
        const ViewportInfo& view = GetViewportInfo();
        const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
        region.SetCenteredRect(width * 0.8f, height * 0.8f, {width / 2, height / 2, 0});
    }
    // The light enters through a top edge 60 % as wide as the bottom one, whatever the stored region.
    D3DXVECTOR3& c0 = region.corners[0].value;
    D3DXVECTOR3& c2 = region.corners[2].value;
    const float c3x = region.corners[3].value.x;
    // Both ends must be worked out before c0.x is overwritten. A left end of 100 and a right end
    // of 900 give a middle of 500 and a half of 240, so the top runs from 260 to 740.
    const float mid = (c3x + c0.x) / 2, half = (c3x - c0.x) * 0.3f;
    c0.x = mid - half;
    c2.x = mid + half;
}

void LW_RayOfLight::Update(float time)
{
    systemSpeed.Step(time);
    const float dt = systemSpeed.dt;
    // Advance steps the beams again, so their times pass at twice the frame's.
    particles.Advance(dt);
    Advance(dt);
    WriteGeometry();
}

ParticleList LW_RayOfLight::Emit(float)
{
    for (size_t want = RayCount(); particles.size() < want;)
        AddRay();
    return {};
}

void LW_RayOfLight::AddRay()
{
    ParticleBody& ray = *particles.AddParticle({RandomFraction(), 0, 0});
    const float life = Drawn(rayLife);
    ray.AddRoutine(RoutinePool<IPR_ConstantAge>::Make(life));
    ray.AddRoutine(RoutinePool<IPR_Increment>::Make(2, 0.0f, 1.0f, 2 / life));
    ray.AddRoutine(RoutinePool<IPR_Increment>::Make(2, life / 2, 1.0f, -2 / life));
    ray.AddRoutine(kinematic_);
    ray.alphaSeed = 0;
    ray.sizeSeed = Drawn(rayWidth);
    const float sign = std::rand() % 2 == 0 ? 1.0f : -1.0f;
    ray.velocity = {sign * Drawn(rayDrift), 0, 0};
}

float LW_RayOfLight::EdgeFactor(float place) const
{
    // With a fade of 0.2, place 0.05 gives 0.25 and place 0.9 gives 0.5. With a fade of 0, places
    // from 0 to 1 meet neither test, so nothing is divided by 0.
    const float m = edgeFade.result;
    if (place < m)
        return place / m;
    if (place > 1 - m)
        return (1 - place) / m;
    return 1;
}

void LW_RayOfLight::WriteGeometry()
{
    if (!mech)
        return;
    const unsigned rays = static_cast<unsigned>(std::min<size_t>(particles.size(), kMostRays));
    mech->ReserveSet(0, 3 * rays, SetVertices::RewrittenWhole);
    const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 3 * rays);
    if (vertices.empty())
        return;

    const D3DXVECTOR3& c0 = region.corners[0].value;
    const D3DXVECTOR3& c1 = region.corners[1].value;
    const D3DXVECTOR3& c2 = region.corners[2].value;
    const D3DXVECTOR3& c3 = region.corners[3].value;
    const D3DXVECTOR3 top = Normalised(c2 - c0), bottom = Normalised(c3 - c1);
    const float k = bottomSpread.result, f1 = topFade.result, f2 = bottomFade.result;
    const FrameAnimation& sequence = renderData.FirstSequence();
    const float U = sequence.uScale, V = sequence.vScale;
    const float v1 = V * f1, v2 = V * (1 - f2);
    // Drops the alpha byte and keeps the colour, so the ends fade out without turning dark.
    const D3DCOLOR clear = renderData.QuadColour(1) & 0xFFFFFF;

    DX_V::PCT* out = vertices.data();
    for (size_t i = 0; i < vertices.size() / 12; ++i, out += 12) {
        const ParticleBody& ray = *particles[i];
        const float l = ray.position.x;
        const D3DCOLOR lit = renderData.QuadColour(ray.alphaSeed * EdgeFactor(l));
        // Place 0 is the right side and 1 the left: with the top from 260 to 740, place 0.25 is at
        // 620.
        const D3DXVECTOR3 T = c2 + (c0 - c2) * l;
        const D3DXVECTOR3 B = c3 + (c1 - c3) * l;
        const D3DXVECTOR3 P1 = T + (B - T) * f1;
        const D3DXVECTOR3 P2 = B + (T - B) * f2;
        const D3DXVECTOR3 a1 = top * (ray.sizeSeed / 2);
        const D3DXVECTOR3 a2 = bottom * (ray.sizeSeed / 2) * k;
        // Half-widths along the beam's slanting sides: a width of 20, a spread of 2 and a top fade
        // of 0.25 give 10 at the top, 20 at the bottom and 12.5 here.
        const D3DXVECTOR3 h1 = a1 + (a2 - a1) * f1;
        const D3DXVECTOR3 h2 = a2 + (a1 - a2) * f2;
        // The core, then the top end fading out towards the top edge, then the bottom end towards the bottom.
        Put(out[0], P2 - h2, lit, 0, v2);
        Put(out[1], P1 - h1, lit, 0, v1);
        Put(out[2], P2 + h2, lit, U, v2);
        Put(out[3], P1 + h1, lit, U, v1);
        // Repeats the core's upper corners with the same colour and v, so light and picture run on
        // without a seam.
        Put(out[4], P1 - h1, lit, 0, v1);
        Put(out[5], T - a1, clear, 0, 0);
        Put(out[6], P1 + h1, lit, U, v1);
        Put(out[7], T + a1, clear, U, 0);
        Put(out[8], B - a2, clear, 0, V);
        Put(out[9], P2 - h2, lit, 0, v2);
        Put(out[10], B + a2, clear, U, V);
        Put(out[11], P2 + h2, lit, U, v2);
    }
}
