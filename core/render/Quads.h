#pragma once

#include "core/math/Scalar.h"
#include "core/render/Mesh.h"
#include "core/render/QuadGeometry.h"

#include <cstring>

/// A document's 0x00BBGGRR as a vertex colour's 0x00RRGGBB.
constexpr D3DCOLOR RgbFromColorRef(COLORREF colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

/// Four coloured vertices. They are kept here as well, because a write-only buffer cannot be read back.
template <class V>
class QuadMesh : public LW_SimpleMesh<V> {
public:
    bool CreateBuffer() { return this->CreateQuad(); }

    /// Alphas are clamped to [0, 1]; the colours stay.
    void SetCornerAlphas(float bottomLeft, float bottomRight, float topLeft, float topRight)
    {
        const float alphas[] = {bottomLeft, topLeft, bottomRight, topRight};
        bool changed = false;
        for (size_t i = 0; i < corners_.size(); ++i) {
            const D3DCOLOR alpha = static_cast<D3DCOLOR>(Saturate(alphas[i]) * 255) << 24;
            const D3DCOLOR colour = alpha | (corners_[i].colour & kRgbMask);
            changed |= std::exchange(corners_[i].colour, colour) != colour;
        }
        if (changed)
            Upload();
    }

    void SetAlpha(float alpha) { SetCornerAlphas(alpha, alpha, alpha, alpha); }

    /// Makes the buffer anew and writes whole vertices, in strip order.
    bool SetQuad(const std::array<V, 4>& corners)
    {
        corners_ = corners;
        const bool made = CreateBuffer();
        Upload();
        return made;
    }

    /// Moves the corners of the existing buffer; the rest of each vertex stays.
    void SetQuadPositions(const std::array<D3DXVECTOR3, 4>& positions)
    {
        for (size_t i = 0; i < positions.size(); ++i) {
            corners_[i].x = positions[i].x;
            corners_[i].y = positions[i].y;
            corners_[i].z = positions[i].z;
        }
        Upload();
    }

    const std::array<V, 4>& Corners() const { return corners_; }

protected:
    static constexpr D3DCOLOR kRgbMask = 0x00FFFFFF;

    template <class MakeVertex>
    void Build(const QuadGeometry& geometry, MakeVertex make)
    {
        std::ranges::transform(geometry.corners, corners_.begin(), make);
        CreateBuffer();
        Upload();
    }

    void Upload() const { this->vertices.Write(corners_); }

    /// Locking a buffer while drawing waits for the device to catch up, so corners that stay as they are
    /// are not written again.
    void Rewrite(const std::array<V, 4>& corners)
    {
        if (std::memcmp(corners.data(), corners_.data(), sizeof corners_) == 0)
            return;
        corners_ = corners;
        Upload();
    }

    std::array<V, 4> corners_{};
};

class ScreenQuad : public QuadMesh<DX_V::ScreenC> {
public:
    void Set(const QuadGeometry& geometry, D3DCOLOR colour);
    /// Moves the corners of the existing buffer; the colours stay.
    void WritePositions(const QuadGeometry& geometry);
    /// Blends with the factors already set, and leaves blending on.
    void Draw() const;
};

class TexturedScreenQuad : public QuadMesh<DX_V::ScreenCT> {
public:
    void Set(TextureRef texture, const QuadGeometry& geometry);
    void SetUntextured(const QuadGeometry& geometry) { Set({}, geometry); }
    /// Writes positions and texture coordinates into the existing buffer; the colours stay.
    void WriteVertices(const QuadGeometry& geometry);
    /// Keeps the buffer.
    void SetTexture(TextureRef texture) { texture_ = std::move(texture); }
    const TextureRef& Texture() const { return texture_; }
    /// The splash picture on a centred square of two thirds of the back buffer's height.
    void SetSplash();
    void BindStreams() const;

private:
    TextureRef texture_;
};

/// A textured quad in picture space.
using TexturedQuad = QuadMesh<DX_V::PT>;

/// A coloured quad in picture space.
class ColourQuad : public QuadMesh<DX_V::PC> {
public:
    void Set(const RectF& rect, D3DCOLOR colour);
    void SetPositions(const std::array<D3DXVECTOR3, 4>& positions) { SetQuadPositions(positions); }
    /// Moves the quad onto a rectangle in picture space; the colours stay.
    void WriteRect(const RectF& rect);
    /// The alphas stay.
    void SetRGB(D3DCOLOR colour);
    /// Blends with the factors already set, and leaves blending on.
    void Draw() const;
};
