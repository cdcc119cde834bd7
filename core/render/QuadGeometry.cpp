/*
 * Works out where a picture lies in a box and turns rectangles into quads of four corners.
 * FitPictureRect does the fitting, and the corner order set by the constructor is what Bounds
 * relies on to get the rectangle back.
 */
#include "core/render/QuadGeometry.h"

#include "core/DrawContext.h"

RectF FitPictureRect(SizeF box, SizeF picture, PicturePosition mode)
{
    const bool keepsAspect = mode == PicturePosition::Fit || mode == PicturePosition::Fill;
    if (!keepsAspect || !box.HasArea() || !picture.HasArea())
        return {0, 0, box.width, box.height};

    const float aspect = picture.height / picture.width;
    const bool taller = aspect > box.height / box.width;
    // Fit takes the full height for a picture taller than the box, Fill for one that is not. In an
    // 800 x 600 box, Fit puts a 400 x 600 picture at x = 200, while Fill makes a 1200 x 600 one
    // overhang from x = -200.
    if (taller == (mode == PicturePosition::Fit)) {
        const float width = box.height / aspect;
        return {(box.width - width) / 2, 0, width, box.height};
    }
    const float height = aspect * box.width;
    return {0, (box.height - height) / 2, box.width, height};
}

QuadGeometry::QuadGeometry(const RectF& rect)
{
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    corners = {{{rect.x, bottom, 1, 0, 1},
                {rect.x, rect.y, 1, 0, 0},
                {right, bottom, 1, 1, 1},
                {right, rect.y, 1, 1, 0}}};
}

RectF QuadGeometry::Bounds() const
{
    // Holds only while the quad is an upright rectangle.
    return {corners[0].x, corners[1].y, corners[3].x - corners[0].x, corners[2].y - corners[1].y};
}

void QuadGeometry::SetToBackBuffer()
{
    *this = QuadGeometry(SizeOf(CurrentBackBufferWidth(), CurrentBackBufferHeight()));
}

void QuadGeometry::ScaleToBackBuffer(SizeF view)
{
    if (!view.HasArea())
        return;
    const SizeF backBuffer = SizeOf(CurrentBackBufferWidth(), CurrentBackBufferHeight());
    // Texture coordinates stay; from an 800 x 600 view to a 1600 x 1200 back buffer, (400, 300)
    // becomes (800, 600).
    for (Corner& corner : corners) {
        corner.x *= backBuffer.width / view.width;
        corner.y *= backBuffer.height / view.height;
    }
}

QuadGeometry FitImageQuad(const TextureInfo& picture, SizeF box)
{
    return QuadGeometry(FitPictureRect(box, SizeOf(picture.width, picture.height), PicturePosition::Fit));
}
