/*
 * Moves a single sprite back and forth along a path of points. Attach prepares the polyline, a
 * walker at its start and one set holding one quad; Update then advances the walker and rewrites
 * that quad in place, with no particles emitted. Saved records nest: each class puts its own
 * fields before its base's, and reading follows the same order.
 */
#include "particles/ParticlePathCtrl.h"

#include "core/render/PictureLayout.h"
#include "particles/ParticleSystemMech.h"

void QMI_ParticlePathCtrl::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadPointVector(path.points);
    QMI_ParticleSystemCtrl::ReadBaseRecord(archive);
}

void QMI_ParticlePathCtrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WritePointVector(path.points);
    WriteRecord(archive);
}

void QMI_ParticlePathCtrl::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    if (!keepGuid) {
        const SizeF view = TlsViewLayout.Get() ? TlsViewLayout->pictureSize : SizeF{};
        // Emptied from the back, so that the two default points are the only ones: a view of 1200
        // by 600 gives (400, 300) and (800, 300).
        while (path.Count() > 0)
            path.RemoveAt(path.Count() - 1, nullptr);
        path.AddPoint(DX_SmartPnt({view.width / 3, view.height / 2, 0}), nullptr);
        path.AddPoint(DX_SmartPnt({2 * view.width / 3, view.height / 2, 0}), nullptr);
    }
    path.Rebuild();
    path.walk = {};
}

void QMI_SigleObjectPath::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(speed.value);
    archive->ReadInt(orientation.value);
    // The nested record begins with a head that the base's ReadRecord does not read itself, so it
    // must be consumed here, before the points.
    QMI_ParticlePathCtrl::ReadRecord(archive, archive.ReadHead());
}

void QMI_SigleObjectPath::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    speed.Write(archive);
    archive->WriteInt(orientation.value);
    QMI_ParticlePathCtrl::Save(archive);
}

void QMI_SigleObjectPath::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticlePathCtrl::Attach(runtime);
    runtime.AddSets(1);
    runtime.PrepareSet(0, 1, renderData.FirstSequence(), renderData);
}

namespace {

/// The sprite's axes: u runs along the first, v along the second.
void AxesFor(int orientation, const D3DXVECTOR3& d, D3DXVECTOR3& u, D3DXVECTOR3& v)
{
    u = {1, 0, 0};
    v = {0, 1, 0};
    switch (orientation) {
    case QMI_SigleObjectPath::AlongPath:
        // Both axes take the length of d, so a direction not of unit length would also scale the
        // sprite.
        u = d;
        v = {d.y, -d.x, 0};
        break;
    case QMI_SigleObjectPath::MirrorLeftwards:
        if (d.x < 0)
            u = {-1, 0, 0};
        break;
    case QMI_SigleObjectPath::MirrorDownwards:
        if (d.y > 0)
            v = {0, -1, 0};
        break;
    default:
        break;
    }
}

} // namespace

void QMI_SigleObjectPath::Update(float time)
{
    systemSpeed.Step(time);
    renderData.Tick(time);
    if (!mech || mech->SetCount() == 0)
        return;
    const FrameAnimation& sequence = renderData.FirstSequence();
    {
        const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 1);
        // Leaving here keeps the walker where it was: it advances only on calls that have a quad
        // to write.
        if (vertices.size() < 4)
            return;
        path.walk.distance += speed.result;
        const D3DXVECTOR3 p = path.walk.Next(path.polyline);
        D3DXVECTOR3 u, v;
        AxesFor(orientation.value, path.walk.direction, u, v);
        // The size is a percentage of the image here, taken in whole pixels before the division.
        const float w = static_cast<float>(sequence.imageWidth * renderData.size.value) / 100;
        const float h = static_cast<float>(sequence.imageHeight * renderData.size.value) / 100;
        const D3DXVECTOR3 hu = u * (w / 2), hv = v * (h / 2);
        // The corner order of BuildQuads: a plain 20 by 10 sprite at (100, 50) gives (90, 55),
        // (90, 45), (110, 55), (110, 45).
        const D3DXVECTOR3 corners[4] = {p - hu + hv, p - hu - hv, p + hu + hv, p + hu - hv};
        for (int vertex = 0; vertex < 4; ++vertex) {
            vertices[vertex].x = corners[vertex].x;
            vertices[vertex].y = corners[vertex].y;
            vertices[vertex].z = corners[vertex].z;
        }
        mech->SetQuadColour(1.0f, vertices.data());
    }
    mech->WriteQuadUVs(0, sequence, renderData);
}
