/*
 * Draws one placed quad and keeps its fade and its turn current. Attaching writes the corners and
 * texture coordinates into set 0; after that, an update of the static object touches the vertex
 * colours and the set's world matrix, so a turn costs no rewriting of positions. Records nest: the
 * static object stores its own fields ahead of the plain quad's record, which has a head of its
 * own.
 */
#include "particles/SingleParticle.h"

#include "core/math/Transform.h"
#include "particles/ParticleSystemMech.h"

void QMI_SingleParticle::ReadRecord(IOF_Archive& archive, int)
{
    ReadMediaQuad(archive, quad);
    QMI_ParticleSystemCtrl::ReadBaseRecord(archive);
}

void QMI_SingleParticle::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteMediaQuad(archive, quad);
    WriteRecord(archive);
}

void QMI_SingleParticle::Attach(QMI_ParticleSystemMech& runtime)
{
    QMI_ParticleSystemCtrl::Attach(runtime);
    runtime.AddSets(1);
    runtime.PrepareSet(0, 1, renderData.FirstSequence(), renderData);
    // WriteQuad gives up when there is no set, so the set has to be added first.
    WriteQuad();
}

void QMI_SingleParticle::WriteQuad()
{
    if (!mech || mech->SetCount() == 0)
        return;
    {
        // The inner block ends the lock before WriteQuadUVs turns to the same set.
        const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 1);
        if (vertices.size() < 4)
            return;
        // Vertices run left bottom, left top, right bottom, right top, as every particle quad does.
        constexpr int kCornerOf[4] = {1, 0, 3, 2};
        for (int vertex = 0; vertex < 4; ++vertex) {
            const D3DXVECTOR3& corner = quad.corners[kCornerOf[vertex]].value;
            vertices[vertex].x = corner.x, vertices[vertex].y = corner.y, vertices[vertex].z = corner.z;
        }
    }
    mech->WriteQuadUVs(0, renderData.FirstSequence(), renderData);
}

void QMI_StaticObject::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadUInt(rotationSpeed.value);
    archive->ReadInt(rotationDirection.value);
    QMI_SingleParticle::ReadRecord(archive, archive.ReadHead());
}

void QMI_StaticObject::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, kVersion);
    rotationSpeed.Write(archive);
    archive->WriteInt(rotationDirection.value);
    QMI_SingleParticle::Save(archive);
}

D3DXVECTOR3 QMI_StaticObject::Pivot() const
{
    // Corners 0 and 3 lie on a diagonal, so their mean is the middle: (100, 50) and (300, 250)
    // give (200, 150).
    const D3DXVECTOR3& first = quad.corners[0].value;
    const D3DXVECTOR3& last = quad.corners[3].value;
    return {(first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f, 0};
}

void QMI_StaticObject::Update(float time)
{
    renderData.Tick(time);
    if (mech && mech->SetCount() != 0) {
        const QMI_ParticleSystemMech::VertexLock vertices = mech->LockSet(0, 1);
        if (vertices.size() >= 4)
            mech->SetQuadColour(timing.Current().Visibility(), vertices.data());
    }
    if (rotationSpeed.value != 0) {
        rotationSpeed.Step(time);
        angle += rotationDirection.value == 0 ? rotationSpeed.dt : -rotationSpeed.dt;
    } else {
        // A speed of 0 puts the quad back as it was placed instead of leaving it at the angle last
        // reached.
        angle = 0;
    }
    if (QuadBatchMesh* set = mech ? mech->Set(0) : nullptr) {
        const D3DXMATRIX turn = RotationAboutPivot(Pivot(), angle, {0, 0, 1});
        set->UpdateWorld(&turn);
    }
}
