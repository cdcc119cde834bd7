#pragma once

#include "core/math/Transform.h"
#include "core/render/QuadGeometry.h"

/// A screen's 2D camera: how the picture fitted into the view must be stretched to match the picture
/// position. Objects read it, through the picture layout, to map screen points into the picture.
class ScreenCamera {
public:
    ScreenCamera();

    /// Also sets the device's transforms. A view or picture without area leaves the matrices as they are.
    void SetPicture(SizeF viewSize, const TextureInfo& picture, PicturePosition newMode, bool offscreenView);
    /// A translation by (ox, oy), then a scaling by (u, v).
    void SetStretch(float ox, float oy, float u, float v);

    D3DXMATRIX fittedPlacement = Identity();
    D3DXMATRIX stretch = Identity();
    D3DXMATRIX world = Identity();
    D3DXMATRIX view;
    D3DXMATRIX projection = Identity();
    /// The inverse of the stretch factors.
    D3DXVECTOR2 scale{1, 1};
    D3DXVECTOR2 offset{0, 0};
    const float viewScale = 1;
    const D3DXVECTOR2 viewShift{0, 0};
    PicturePosition mode = PicturePosition::Fit;
    unsigned pictureWidth = 0;
    unsigned pictureHeight = 0;
    /// Back-buffer size over fitted size.
    D3DXVECTOR2 backBufferFactors{1, 1};
    float pixelsPerViewPixel = 1;
    RECT fittedRect{};
};
