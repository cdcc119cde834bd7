/*
 * Lays out and stores quads and rectangles, and tests screen points against a rectangle. The
 * readers fill the values directly and so notify no control, and each takes its fields in the
 * order its writer emits them.
 */
#include "core/params/ShapeParams.h"

#include "core/DrawContext.h"
#include "core/render/PictureLayout.h"

void MediaQuad::SetCenteredRect(float width, float height, const D3DXVECTOR3& centre)
{
    const float dx = width / 2;
    const float dy = height / 2;
    // The corners go down the left side, then down the right. A 4 by 2 quad around the origin gets
    // (-2, -1), (-2, 1), (2, -1) and (2, 1), and all four share the centre's z.
    corners[0].value = {centre.x - dx, centre.y - dy, centre.z};
    corners[1].value = {centre.x - dx, centre.y + dy, centre.z};
    corners[2].value = {centre.x + dx, centre.y - dy, centre.z};
    corners[3].value = {centre.x + dx, centre.y + dy, centre.z};
}

void ReadMediaQuad(IOF_Archive& archive, MediaQuad& quad)
{
    for (auto& corner : quad.corners)
        archive.ReadVector3(corner.value);
}

void WriteMediaQuad(IOF_Archive& archive, const MediaQuad& quad)
{
    for (const auto& corner : quad.corners)
        archive.WriteVector3(corner.value);
}

bool MediaRectangle::HitTest(float x, float y) const
{
    // The edges are in picture pixels, so the point must be converted before comparing. The layout
    // has to be the one the rectangle is shown under, or the hit lands elsewhere.
    const D3DXVECTOR2 point = TlsViewLayout->ScreenToPicture({x, y});
    // Edges are not reordered: with left greater than right, or top greater than bottom, no point
    // hits.
    return point.x >= static_cast<float>(left.value) && point.x <= static_cast<float>(right.value) &&
           point.y >= static_cast<float>(top.value) && point.y <= static_cast<float>(bottom.value);
}

void ReadMediaRectangle(IOF_Archive& archive, MediaRectangle& rectangle)
{
    // The record order is left, right, top, bottom, which differs from the usual left, top, right,
    // bottom. The two extra values follow.
    for (auto* edge : {&rectangle.left, &rectangle.right, &rectangle.top, &rectangle.bottom})
        archive->ReadInt(edge->value);
    for (auto& extra : rectangle.extra)
        archive->ReadInt(extra.value);
}

void WriteMediaRectangle(IOF_Archive& archive, const MediaRectangle& rectangle)
{
    for (const auto* edge : {&rectangle.left, &rectangle.right, &rectangle.top, &rectangle.bottom})
        archive->WriteInt(edge->value);
    for (const auto& extra : rectangle.extra)
        archive->WriteInt(extra.value);
}
