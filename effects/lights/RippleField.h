#pragma once

#include "core/Platform.h"

#include <span>
#include <vector>

/// How a ray towards the eye bends at the water, by the cosine of its angle to the normal.
struct RefractionEntry {
    float offset;
    float ratio;
    /// Black, with an alpha that falls as the ray steepens.
    D3DCOLOR shade;
};

struct RippleVertex {
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    /// x, height, y.
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(RippleVertex) == 36);

/// To the nearest integer in the current rounding mode: halves go to even.
int RoundToInt(float value);

/// The 256 entries that every grid shares; built on first use and never freed.
const RefractionEntry* SharedRefractionTable();

/// The water surface apart from the device: a height field that drops disturb and that relaxes into
/// spreading rings, and the vertices that show a texture through it.
class RippleField {
public:
    static constexpr unsigned kFewestSide = 4;
    static constexpr unsigned kMostPoints = 0x10000;

    void BuildRefractionTable();
    /// The columns follow the resolution (128 for each unit), the rows the aspect and the row factor. Both
    /// stay even and at least 4, with at most 65536 points. The water calms.
    void ResizeField(float width, float height, float rowFactor, float resolution);
    /// Into a random interior point.
    void AddRandomDrop();
    /// Four relaxation passes.
    void Relax();
    void RelaxPass();
    /// One vertex for each point, row by row, as seen from the eye; `out` holds PointCount() of them.
    void FillVertices(std::span<RippleVertex> out, const D3DXVECTOR3& eye) const;
    /// The strip that winds over the grid from the outside in; `out` holds IndexCount() indices.
    void FillSpiral(std::span<uint16_t> out) const;

    unsigned Columns() const { return columns_; }
    unsigned Rows() const { return rows_; }
    unsigned PointCount() const { return pointCount_; }
    unsigned IndexCount() const { return indexCount_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    float Mean() const { return mean_; }
    /// Height and velocity of each point, row by row.
    std::span<float> Heights() { return heights_; }
    std::span<const float> Heights() const { return heights_; }

    float heightFactor = 1.0f;
    float dropStrength = 0.5f;
    float damping = 0.99f;
    float refractionDepth = 0.2f;

private:
    float width_ = 0;
    float height_ = 0;
    float inverseWidth_ = 1;
    float inverseHeight_ = 1;
    float mean_ = 0;
    unsigned indexCount_ = 0;
    unsigned pointCount_ = 0;
    std::vector<float> heights_;
    const RefractionEntry* table_ = nullptr;
    unsigned columns_ = kFewestSide;
    unsigned rows_ = kFewestSide;
};
