/*
 * Fills and draws coloured or textured quads whose vertices are also held in memory. The Set
 * methods make a new buffer, while the writing methods change the held corners and upload them to
 * the existing one, so Set has to come first. Because colours are read back from the held corners,
 * alphas set in between survive a move.
 */
#include "core/render/Quads.h"

#include "core/render/DeviceUtil.h"
#include "core/resources/TextureLoader.h"

namespace {

template <class V>
void DrawBlendedColours(const LW_SimpleMesh<V>& quad)
{
    CurrentDevice()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Has to live until the draw below is done.
    const DiffuseColourScope diffuse;
    quad.vertices.Bind();
    quad.DrawPrimitives();
}

} // namespace

void ScreenQuad::Set(const QuadGeometry& geometry, D3DCOLOR colour)
{
    Build(geometry, [=](const QuadGeometry::Corner& c) { return DX_V::ScreenC{c.x, c.y, 0, c.w, colour}; });
}

void ScreenQuad::WritePositions(const QuadGeometry& geometry)
{
    std::array<DX_V::ScreenC, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const QuadGeometry::Corner& c = geometry.corners[i];
        corners[i] = {c.x, c.y, 0, c.w, corners_[i].colour};
    }
    // Uploads only if some byte of the corners differs, so calling this each frame with the same
    // geometry costs no lock.
    Rewrite(corners);
}

void ScreenQuad::Draw() const
{
    DrawBlendedColours(*this);
}

void TexturedScreenQuad::Set(TextureRef texture, const QuadGeometry& geometry)
{
    texture_ = std::move(texture);
    Build(geometry, [](const QuadGeometry::Corner& c) {
        // Opaque white at first; SetAlpha can lower the alpha later, and WriteVertices keeps it.
        return DX_V::ScreenCT{c.x, c.y, 0, c.w, 0xFFFFFFFF, c.u, c.v};
    });
}

void TexturedScreenQuad::WriteVertices(const QuadGeometry& geometry)
{
    std::array<DX_V::ScreenCT, 4> corners;
    for (size_t i = 0; i < corners.size(); ++i) {
        const QuadGeometry::Corner& c = geometry.corners[i];
        corners[i] = {c.x, c.y, 0, c.w, corners_[i].colour, c.u, c.v};
    }
    Rewrite(corners);
}

void TexturedScreenQuad::SetSplash()
{
    TextureRef picture;
    LoadOwnTexture(kSplashImageId, false, picture);

    const SizeF screen = SizeOf(CurrentBackBufferWidth(), CurrentBackBufferHeight());
    // On a 1920 x 1080 back buffer the side is 720 and the square starts at (600, 180).
    const float side = 2 * screen.height / 3;
    Set(picture, QuadGeometry(RectF{(screen.width - side) / 2, (screen.height - side) / 2, side, side}));
}

void TexturedScreenQuad::BindStreams() const
{
    CurrentDevice()->SetTexture(0, texture_.Get());
    vertices.Bind();
}

void ColourQuad::Set(const RectF& rect, D3DCOLOR colour)
{
    Build(QuadGeometry(rect), [=](const QuadGeometry::Corner& c) { return DX_V::PC{c.x, c.y, 0, colour}; });
}

void ColourQuad::WriteRect(const RectF& rect)
{
    const QuadGeometry geometry(rect);
    for (size_t i = 0; i < corners_.size(); ++i)
        corners_[i] = {geometry.corners[i].x, geometry.corners[i].y, 0, corners_[i].colour};
    // Uploads even when nothing moved, unlike the screen quads, which compare first.
    Upload();
}

void ColourQuad::SetRGB(D3DCOLOR colour)
{
    // A corner of 0x80FFFFFF given 0xFF102030 becomes 0x80102030, so a fade in progress is not
    // disturbed.
    for (DX_V::PC& corner : corners_)
        corner.colour = (corner.colour & ~kRgbMask) | (colour & kRgbMask);
    Upload();
}

void ColourQuad::Draw() const
{
    DrawBlendedColours(*this);
}
