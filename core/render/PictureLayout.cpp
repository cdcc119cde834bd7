/*
 * Keeps the matrices that carry picture pixels onto the render target and sets them on the device.
 * Arrange comes first, since SetZoom centres on the visible size it stored, and SetParallax in
 * turn scales the focus offset that SetZoom stored. ComposeWorld joins zoom and parallax to an
 * object's matrix, while the borders are drawn without either. BlackenBorders makes the band
 * buffers that DrawBorders later moves and draws.
 */
#include "core/render/PictureLayout.h"

#include "core/render/DeviceUtil.h"

#include <cmath>

void PictureLayout::Arrange(const RectF& viewRect, SizeF visible, PicturePosition newMode)
{
    mode = newMode;
    const D3DSURFACE_DESC target = GetRenderTargetDesc();
    if (const SizeF size = SizeOf(target.Width, target.Height); size.HasArea())
        projection = PixelProjection(size.width, size.height);

    const SizeF box{viewRect.width, viewRect.height};
    // Mode and projection have already changed by now; the sizes, the placement and the view
    // matrices keep their old values.
    if (!box.HasArea() || !visible.HasArea())
        return;
    visibleSize = visible;
    viewBox = box;

    const RectF rect = FitPictureRect(box, visible, mode);
    // A visible size of 1600 x 900 fitted into an 800 x 600 box gets scale 0.5 and offset (0, 75).
    placement =
        Scaling(rect.width / visible.width, rect.height / visible.height) * Translation(rect.x, rect.y);
    view = placement * Translation(viewRect.x, viewRect.y);
    D3DXMatrixInverse(&inverseView, nullptr, &view);
}

void PictureLayout::ApplyCameraView(const QuadGeometry& viewQuad, const TextureInfo& picture, SizeF visible,
                                    PicturePosition newMode, bool offscreenView)
{
    // Runs first because the screen camera below takes viewBox and mode from it.
    Arrange(viewQuad.Bounds(), visible, newMode);
    pictureSize = SizeOf(picture.width, picture.height);
    screenCamera.SetPicture({std::trunc(viewBox.width), std::trunc(viewBox.height)}, picture, mode,
                            offscreenView);
}

void PictureLayout::SetZoom(SizeF picture, const D3DXVECTOR3& focus, float scale, bool on)
{
    zoomOn = on;
    // With 1600 x 900 visible, focus (400, 300) and scale 2, the focus goes to (800, 450) and the
    // point (500, 300) to (1000, 450).
    zoom = Translation(-focus.x, -focus.y) * Scaling(scale, scale) *
           Translation(visibleSize.width / 2, visibleSize.height / 2);
    focusOffset = {picture.width / 2 - focus.x, picture.height / 2 - focus.y, 0};
}

void PictureLayout::SetParallax(float share)
{
    // Stays in force until the next call; a later SetZoom does not recompute it.
    depthOffset = Translation(focusOffset.x * share, focusOffset.y * share);
}

D3DXMATRIX PictureLayout::ComposeWorld(const D3DXMATRIX& world) const
{
    // Without zoom the parallax is left out too.
    if (!zoomOn)
        return world;
    return mode == PicturePosition::Offscreen ? world * depthOffset : world * zoom * depthOffset;
}

void PictureLayout::ApplyWorld(const D3DXMATRIX& world) const
{
    const D3DXMATRIX composed = ComposeWorld(world);
    CurrentDevice()->SetTransform(D3DTS_WORLD, &composed);
}

void PictureLayout::ApplyViewAndProjection() const
{
    CurrentDevice()->SetTransform(D3DTS_VIEW, &view);
    CurrentDevice()->SetTransform(D3DTS_PROJECTION, &projection);
}

// Undoes the view but not the zoom or the parallax.
D3DXVECTOR2 PictureLayout::ScreenToPicture(const D3DXVECTOR2& point) const
{
    D3DXVECTOR2 result;
    return *D3DXVec2TransformCoord(&result, &point, &inverseView);
}

void PictureLayout::BlackenBorders()
{
    for (ColourQuad& band : borders_)
        band.Set({}, 0xFF000000);
    // Set has collapsed the bands to empty rectangles, so the remembered size is cleared to have
    // them placed again.
    borderedSize_ = {};
}

void PictureLayout::DrawBorders()
{
    // Placed here and not in Arrange, which runs twice a frame around an off-screen pass.
    if (borderedSize_ != visibleSize)
        PlaceBorders();

    ApplyViewAndProjection();
    // The bands are already in picture space, and a plain world matrix keeps them at the picture's
    // edges under any zoom.
    const D3DXMATRIX identity = Identity();
    CurrentDevice()->SetTransform(D3DTS_WORLD, &identity);

    const DiffuseColourScope diffuse;
    for (const ColourQuad& band : borders_) {
        band.vertices.Bind();
        band.DrawPrimitives();
    }
}

void PictureLayout::PlaceBorders()
{
    constexpr float kReach = 1000;
    // Around 1600 x 900 the bands span -1000 to 2600 across and -1000 to 1900 down, overlapping at
    // the corners.
    const auto [w, h] = borderedSize_ = visibleSize;
    const float left = -kReach, top = -kReach, right = w + kReach, bottom = h + kReach;

    // Every triangle turns clockwise on screen, to survive the default culling.
    borders_[0].SetPositions({{{right, top, 0}, {right, 0, 0}, {left, top, 0}, {left, 0, 0}}});
    borders_[1].SetPositions({{{left, top, 0}, {0, top, 0}, {left, bottom, 0}, {0, bottom, 0}}});
    borders_[2].SetPositions({{{left, bottom, 0}, {left, h, 0}, {right, bottom, 0}, {right, h, 0}}});
    borders_[3].SetPositions({{{right, bottom, 0}, {w, bottom, 0}, {right, top, 0}, {w, top, 0}}});
}
