/*
 * Draws the picture again with an offset that Draw converts from pixels to fractions of the
 * picture's size. ReadRecord and Save must keep the same order: rectangle, vertical shift,
 * horizontal shift, then the base record with its own head and version.
 */
#include "effects/image/BackgroundCopy.h"

#include "core/render/Renderer.h"
#include "core/resources/ResourceLibrary.h"

LW_BackgroundCopy::LW_BackgroundCopy()
{
    effectLink = LW_HLSLEffectFile(75, kSharedLibrary);
}

void LW_BackgroundCopy::ReadRecord(IOF_Archive& archive, int)
{
    ReadMediaRectangle(archive, rectangle);
    archive->ReadInt(verticalShift.value);
    archive->ReadInt(horizontalShift.value);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_BackgroundCopy::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteMediaRectangle(archive, rectangle);
    archive->WriteInt(verticalShift.value);
    archive->WriteInt(horizontalShift.value);
    WriteRecord(archive);
}

void LW_BackgroundCopy::Draw(LW_ABRender& renderer)
{
    const unsigned width = renderer.GetWidth(), height = renderer.GetHeight();
    // A width of 0 gives no shift instead of a division by zero. 480 pixels of 1920 give 0.25, and
    // horizontalShift makes that 1.25.
    float x = width ? static_cast<float>(rectangle.extra[0].value) / static_cast<float>(width) : 0;
    float y = height ? static_cast<float>(rectangle.extra[1].value) / static_cast<float>(height) : 0;
    if (verticalShift.value)
        y += 1;
    if (horizontalShift.value)
        x += 1;
    SetFloats(offsetParam_, {x, y});
    DrawFullScreen(renderer);
}
