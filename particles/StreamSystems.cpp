/*
 * Sends a steady stream from one edge of a quadrilateral to the opposite one. Emit turns visible
 * time into a count, then picks a start on one edge and an aim on the other for each particle and
 * sends it along the line between them. The smoke variant keeps this emission and changes the
 * default region.
 */
#include "particles/StreamSystems.h"

#include "core/DrawContext.h"
#include "core/math/Scalar.h"
#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

void LW_StreamPtclSys::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rateCounter.rate.value);
    ReadMediaQuad(archive, region);
    archive->ReadUInt(lifetime.value);
    // The writer stores the speed twice; the second one counts.
    for (int pair = 0; pair < 2; ++pair) {
        archive->ReadUInt(speed.value);
        archive->ReadUInt(speed.jitter.value);
    }
    archive->ReadUInt(targetSpread.value);
    ReadBaseRecord(archive);
}

void LW_StreamPtclSys::Save(IOF_Archive& archive) const
{
    WriteStreamRecord(archive);
}

void LW_StreamPtclSys::WriteStreamRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    rateCounter.rate.Write(archive);
    WriteMediaQuad(archive, region);
    lifetime.Write(archive);
    speed.Write(archive);
    // ReadRecord expects two pairs of speed and jitter; with one dropped, the fields behind it
    // would be read from the wrong place.
    speed.Write(archive);
    targetSpread.Write(archive);
    WriteRecord(archive);
}

void LW_StreamPtclSys::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    if (!keepGuid) {
        const SizeF view = TlsViewLayout->pictureSize;
        // A view of 1000 by 500 gives a region of 800 by 400 about (500, 250).
        region.SetCenteredRect(view.width * 0.8f, view.height * 0.8f, {view.width / 2, view.height / 2, 0});
    }
}

ParticleList LW_StreamPtclSys::Emit(float dt)
{
    const int count = static_cast<int>(
        std::min<size_t>(std::max(rateCounter.Count(timing.Current().Visibility() * dt), 0), Room()));
    const D3DXVECTOR3& c0 = region.corners[0].value;
    const D3DXVECTOR3& c1 = region.corners[1].value;
    const D3DXVECTOR3& c2 = region.corners[2].value;
    const D3DXVECTOR3& c3 = region.corners[3].value;
    const float spread = targetSpread.result;
    const float jitter = speed.jitter.result;
    for (int i = 0; i < count; ++i) {
        const float along = RandomFraction();
        const D3DXVECTOR3 start = c2 + (c0 - c2) * along;
        // The aim strays from the start's own share of the edge by up to the spread: 0.4 with a
        // spread of 0.1 aims between 0.3 and 0.5. It is not clamped, so near a corner it can pass
        // the end of the edge.
        const float aim = along + (RandomFraction() * 2 * spread - spread);
        const D3DXVECTOR3 way = c3 + (c1 - c3) * aim - start;
        const float length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
        // A start that falls on its own aim has no direction; the zero vector avoids a division by
        // 0 and leaves the particle without velocity.
        const D3DXVECTOR3 direction = length > 0 ? way / length : D3DXVECTOR3(0, 0, 0);

        ParticleBody& particle = *particles.AddParticle(start);
        renderData.InitParticle(particle, SharedLife(lifetime.result));
        particle.AddRoutine(kinematic_);
        // The factor runs from the jitter's result up to 1: a result of 0.8 gives 80 to 100 % of
        // the speed.
        particle.velocity = direction * ((RandomFraction() * (1 - jitter) + jitter) * speed.result);
        // Spreads the particles over the step: four in 0.04 s are moved on by 0, 0.01, 0.02 and
        // 0.03 s, so they don't leave the edge in rows. It has to come after the routine and the
        // velocity are set.
        particle.Step(static_cast<float>(i) * dt / static_cast<float>(count));
    }
    return EmitNone();
}

void LW_PtclSmoke2::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(smoke2Value1.value);
    archive->ReadUInt(smoke2Value2.value);
    archive->ReadInt(smoke2Option);
    LW_StreamPtclSys::ReadRecord(archive, archive.ReadHead());
}

void LW_PtclSmoke2::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteUInt(smoke2Value1.value);
    archive->WriteUInt(smoke2Value2.value);
    archive->WriteInt(smoke2Option);
    WriteStreamRecord(archive);
}

void LW_PtclSmoke2::Attach(QMI_ParticleSystemMech& runtime)
{
    LW_StreamPtclSys::Attach(runtime);
    // Swaps the ends of the default region that the base has just laid out, so it must follow the
    // base call. With keepGuid set the region is left alone, or a stored one would be turned over
    // at each attach.
    if (!keepGuid) {
        auto& corners = region.corners;
        std::swap(corners[0].value, corners[1].value);
        std::swap(corners[2].value, corners[3].value);
    }
}
