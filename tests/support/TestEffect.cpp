/*
 * Stores the draw path ahead of the base's record, and uses it in Draw to choose between the
 * base's two ways of drawing.
 */
#include "tests/support/TestEffect.h"

void TestEffect::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadInt(path);
    // The base's record follows with a head of its own.
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void TestEffect::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(path);
    WriteRecord(archive);
}

void TestEffect::Draw(LW_ABRender& renderer)
{
    ++draws;
    if (path == Region) {
        SetCommonParams(renderer);
        DrawRegion(renderer);
    } else {
        DrawFullScreen(renderer);
    }
}
