/*
 * Keeps a quad the size of its picture, rewriting whole vertices whenever the size changes.
 * ResetTexCoords has to make the buffer before the other methods can write to it.
 */
#include "core/render/PictureQuad.h"

#include "core/render/QuadGeometry.h"
#include "core/resources/DocResManager.h"

void PictureQuad::ResetTexCoords()
{
    CreateQuad();
    SetPositions(picture_.width, picture_.height);
}

// Leaves the remembered picture alone, so a later ResetTexCoords returns to that picture's size.
void PictureQuad::SetPositions(unsigned width, unsigned height)
{
    std::array<DX_V::PT, 4> corners;
    std::ranges::transform(QuadGeometry(SizeOf(width, height)).corners, corners.begin(),
                           [](const QuadGeometry::Corner& c) {
                               return DX_V::PT{c.x, c.y, 0, c.u, c.v};
                           });
    vertices.Write(corners);
}

void PictureQuad::SetTexture(const TextureInfo& picture)
{
    picture_ = picture;
    SetPositions(picture.width, picture.height);
}

// A resource manager must be current.
void PictureQuad::SetTextureFromLink(const LW_ImageFileLink& link)
{
    SetTexture(TlsDocResManager->GetTexture(link).GetFirstFrame());
}
