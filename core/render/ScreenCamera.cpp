#include "core/render/ScreenCamera.h"

#include "core/DrawContext.h"
#include "core/math/Scalar.h"

ScreenCamera::ScreenCamera()
{
    const D3DXVECTOR3 eye(0, 0, -1), target(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
}

void ScreenCamera::SetPicture(SizeF viewSize, const TextureInfo& picture, PicturePosition newMode,
                              bool offscreenView)
{
    mode = newMode;
    pictureWidth = picture.width;
    pictureHeight = picture.height;

    const SizeF pictureSize = SizeOf(picture.width, picture.height);
    const SizeF target =
        offscreenView ? viewSize : SizeOf(CurrentBackBufferWidth(), CurrentBackBufferHeight());
    if (!viewSize.HasArea() || !pictureSize.HasArea() || !target.HasArea())
        return;

    const RectF fitted = FitPictureRect(viewSize, pictureSize, PicturePosition::Fit);
    fittedRect = {Truncate(fitted.x), Truncate(fitted.y), Truncate(fitted.x + fitted.width),
                  Truncate(fitted.y + fitted.height)};
    pixelsPerViewPixel = fitted.width == viewSize.width ? pictureSize.width / viewSize.width
                                                        : pictureSize.height / viewSize.height;
    fittedPlacement =
        Scaling(1 / pixelsPerViewPixel, 1 / pixelsPerViewPixel) * Translation(fitted.x, fitted.y);
    projection = PixelProjection(viewSize.width, viewSize.height);

    CurrentDevice()->SetTransform(D3DTS_WORLD, &world);
    CurrentDevice()->SetTransform(D3DTS_VIEW, &view);
    CurrentDevice()->SetTransform(D3DTS_PROJECTION, &projection);

    // Scaling the view to the back buffer scales the fitted rectangle alike, so the ratios hold for both.
    backBufferFactors = {viewSize.width / fitted.width, viewSize.height / fitted.height};
    D3DXVECTOR2 factors = backBufferFactors;
    if (mode == PicturePosition::Fit)
        factors = {1, 1};
    else if (mode == PicturePosition::Fill)
        factors.x = factors.y = fitted.x != 0 ? factors.x : factors.y;

    SetStretch(0.5f * (1 - factors.x) * pictureSize.width / factors.x,
               0.5f * (1 - factors.y) * pictureSize.height / factors.y, factors.x, factors.y);
}

void ScreenCamera::SetStretch(float ox, float oy, float u, float v)
{
    if (!(u > 0 && v > 0))
        return;
    scale = {1 / u, 1 / v};
    offset = {ox, oy};
    stretch = Translation(ox, oy) * Scaling(u, v);
}
