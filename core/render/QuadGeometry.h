#pragma once

#include "core/render/Texture.h"

#include <array>

struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const RectF&) const = default;
};

struct SizeF {
    float width = 0;
    float height = 0;

    bool HasArea() const { return width > 0 && height > 0; }
    bool operator==(const SizeF&) const = default;
};

inline SizeF SizeOf(unsigned width, unsigned height)
{
    return {static_cast<float>(width), static_cast<float>(height)};
}

enum class PicturePosition {
    Stretch,
    Fit,
    Fill,
    /// A renderer's own view: stretched, and without the camera's zoom.
    Offscreen,
};

/// Where a picture lies in a box. When either has no area, that is the whole box.
RectF FitPictureRect(SizeF box, SizeF picture, PicturePosition mode);

/// A quad in pixels before it is written to a vertex buffer.
struct QuadGeometry {
    struct Corner {
        float x, y, w, u, v;
    };

    explicit QuadGeometry(const RectF& rect = {});
    explicit QuadGeometry(SizeF size) : QuadGeometry(RectF{0, 0, size.width, size.height}) {}

    RectF Bounds() const;
    void SetToBackBuffer();
    /// From a view of the given size to the back buffer. A view without area changes nothing.
    void ScaleToBackBuffer(SizeF view);

    /// In strip order: bottom-left, top-left, bottom-right, top-right.
    std::array<Corner, 4> corners;
};

/// The picture centred in the box with its aspect kept.
QuadGeometry FitImageQuad(const TextureInfo& picture, SizeF box);
