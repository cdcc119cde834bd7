/*
 * Loads, saves and places the generators that stand between the textured base and the concrete
 * ones. Records are nested: a class handles its own fields first, then hands over to its base,
 * whose head with its own version follows directly, so ReadRecord and Save must keep the same
 * order. The Build methods run the base's first; two of them then set a default placement, unless
 * keepGuid is set.
 */
#include "generators/PlacementGenerators.h"

#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"
#include "generators/ParticlesObj.h"

void LW_StaticGenerator::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(position.value);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_StaticGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WriteVector3(position.value);
    LW_TexParticleGenerator::Save(archive);
}

void LW_StaticGenerator::Build(LW_ParticlesObj& object)
{
    LW_TexParticleGenerator::Build(object);
    if (keepGuid)
        return;
    // Without a view layout the size is empty and the position becomes the origin; a picture of
    // 800 by 600 gives (400, 300, 0).
    const SizeF view = TlsViewLayout.Get() ? TlsViewLayout->pictureSize : SizeF{};
    position.SetValue({view.width / 2, view.height / 2, 0});
    // With the flag set, a later Build leaves the position as it is.
    keepGuid = true;
}

void LW_ParticleRctRgnGenerator::ReadRecord(IOF_Archive& archive, int)
{
    ReadMediaQuad(archive, region);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_ParticleRctRgnGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteMediaQuad(archive, region);
    LW_TexParticleGenerator::Save(archive);
}

void LW_ParticleRctRgnGenerator::Build(LW_ParticlesObj& object)
{
    LW_TexParticleGenerator::Build(object);
    if (keepGuid)
        return;
    const ViewportInfo& view = GetViewportInfo();
    const auto width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    region.SetCenteredRect(width, height, {width / 2, height / 2, 0});
}

void LW_SingleRectGN::ReadRecord(IOF_Archive& archive, int version)
{
    ReadMediaQuad(archive, region);
    // Records before version 2 hold two more floats here; unless they are consumed, the base's
    // head is read from the wrong place.
    if (version < 2) {
        float dropped;
        archive->ReadFloat(dropped);
        archive->ReadFloat(dropped);
    }
    LW_StaticGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_SingleRectGN::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    WriteMediaQuad(archive, region);
    LW_StaticGenerator::Save(archive);
}

void LW_SingleRectGN::Build(LW_ParticlesObj& object)
{
    LW_StaticGenerator::Build(object);
    // The layer and its count come first, as SetQuad ignores a quad past the count.
    object.SetLayerCount(1);
    object.SetQuadCount(0, 1);
    WriteRegionQuad();
}

void LW_SingleRectGN::WriteRegionQuad()
{
    if (!renderObject || !renderObject->LockLayer(0))
        return;
    GeneratorQuad quad = MakeQuadFromMediaQuad(region);
    auto& q = quad.v;
    // Corners 0 and 1 share one texture column and 2 and 3 the other, so this swaps the columns.
    if (mirrorH.value != 0) {
        std::swap(q[0].u, q[2].u);
        std::swap(q[1].u, q[3].u);
    }
    // Corners 0 and 2 share a row, so swapping across the diagonals flips the rows too: v of 1, 0,
    // 1, 0 becomes 0, 1, 0, 1.
    if (mirrorV.value != 0) {
        std::swap(q[0].v, q[3].v);
        std::swap(q[1].v, q[2].v);
    }
    const D3DCOLOR packed = PackColour(colour, 1.0f);
    for (DX_V::PCT& corner : q)
        corner.colour = packed;
    renderObject->SetQuad(0, 0, quad);
    renderObject->UnlockLayer(0);
}

void LW_StringGenerator::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadVector3(start.value);
    archive.ReadVector3(end.value);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_StringGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WriteVector3(start.value);
    archive.WriteVector3(end.value);
    LW_TexParticleGenerator::Save(archive);
}

void LW_PathGenerator::ReadRecord(IOF_Archive& archive, int)
{
    archive.ReadPointVector(path.points);
    LW_TexParticleGenerator::ReadRecord(archive, archive.ReadHead());
}

void LW_PathGenerator::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive.WritePointVector(path.points);
    LW_TexParticleGenerator::Save(archive);
}
