#pragma once

#include "core/document/Archive.h"
#include "core/params/MediaParamT.h"

#include <array>

class MediaQuad : public MediaParam {
public:
    MediaQuad() { SetCenteredRect(0, 0, {0, 0, 0}); }

    /// Notifies no control.
    void SetCenteredRect(float width, float height, const D3DXVECTOR3& centre);

    /// In strip order: top-left, bottom-left, top-right, bottom-right.
    std::array<MediaParamTB<D3DXVECTOR3>, 4> corners;
};

void ReadMediaQuad(IOF_Archive& archive, MediaQuad& quad);
void WriteMediaQuad(IOF_Archive& archive, const MediaQuad& quad);

/// Edges in picture pixels.
class MediaRectangle : public MediaParam {
public:
    /// Whether a screen point lies inside or on an edge, under the current picture layout.
    bool HitTest(float x, float y) const;

    MediaParamT<int> left;
    MediaParamT<int> right;
    MediaParamT<int> top;
    MediaParamT<int> bottom;
    /// Kept with the rectangle for its owner, who gives them their meaning.
    std::array<MediaParamTB<int>, 2> extra;
};

void ReadMediaRectangle(IOF_Archive& archive, MediaRectangle& rectangle);
void WriteMediaRectangle(IOF_Archive& archive, const MediaRectangle& rectangle);
