#pragma once

#include "core/render/Quads.h"
#include "core/render/ScreenCamera.h"

/// Where the picture lies on a screen's render target. Objects are placed in picture space: picture pixels,
/// origin top-left, y down. Drawing code takes the current layout from TlsViewLayout.
class PictureLayout {
public:
    PictureLayout() = default;
    PictureLayout(const PictureLayout&) = delete;
    PictureLayout& operator=(const PictureLayout&) = delete;

    /// Fits the visible part of the picture into the view. A size without area keeps the last good placement.
    void Arrange(const RectF& viewRect, SizeF visible, PicturePosition newMode);
    /// The picture camera's entry: arranges this layout and the screen camera.
    void ApplyCameraView(const QuadGeometry& viewQuad, const TextureInfo& picture, SizeF visible,
                         PicturePosition newMode, bool offscreenView);
    /// Puts the focus, a point of the picture, in the middle of the view.
    void SetZoom(SizeF picture, const D3DXVECTOR3& focus, float scale, bool on);
    /// The share of the camera's pan by which what is drawn next moves further than the picture.
    void SetParallax(float share);

    /// An object's world matrix with the camera's zoom and the parallax applied.
    D3DXMATRIX ComposeWorld(const D3DXMATRIX& world) const;
    void ApplyWorld(const D3DXMATRIX& world) const;
    void ApplyViewAndProjection() const;
    D3DXVECTOR2 ScreenToPicture(const D3DXVECTOR2& point) const;

    /// Makes the four bands that hide whatever lies outside the picture.
    void BlackenBorders();
    void DrawBorders();

    D3DXMATRIX projection = Identity();
    D3DXMATRIX view = Identity();
    /// The view without the offset of the view rectangle.
    D3DXMATRIX placement = Identity();
    D3DXMATRIX inverseView = Identity();
    D3DXMATRIX zoom = Identity();
    D3DXMATRIX depthOffset = Identity();
    /// From the camera's focus to the middle of the picture.
    D3DXVECTOR3 focusOffset{0, 0, 0};
    SizeF visibleSize;
    SizeF pictureSize;
    SizeF viewBox;
    bool zoomOn = false;
    PicturePosition mode = PicturePosition::Fit;
    ScreenCamera screenCamera;

private:
    void PlaceBorders();

    std::array<ColourQuad, 4> borders_;
    SizeF borderedSize_; // what the bands were last placed around
};
