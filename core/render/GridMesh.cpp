/*
 * Builds grids of textured vertices joined by 16-bit triangle-list indices. Create makes both
 * buffers and records the size, after which FillBilinear writes the vertices in the same row-major
 * order that the indices count in. ShareBuffers lets a second grid draw from the same buffers.
 */
#include "core/render/GridMesh.h"

namespace {

// Step 0 gives the first end and step equal to steps the last; steps must not be 0.
DX_V::PT Between(const DX_V::PT& from, const DX_V::PT& to, unsigned step, unsigned steps)
{
    const auto mix = [&](float a, float b) {
        return a + (b - a) * static_cast<float>(step) / static_cast<float>(steps);
    };
    return {mix(from.x, to.x), mix(from.y, to.y), mix(from.z, to.z), mix(from.u, to.u), mix(from.v, to.v)};
}

} // namespace

GridIndices CreateGridIndexBuffer(unsigned verticesPerRow, unsigned verticesPerColumn)
{
    GridIndices grid;
    // The product is taken in 64 bits so that a huge grid cannot wrap round to a small count and
    // pass.
    if (verticesPerRow < 2 || verticesPerColumn < 2 ||
        uint64_t{verticesPerRow} * verticesPerColumn > GridIndices::kMostVertices)
        return {};
    grid.Create(2 * (verticesPerRow - 1) * (verticesPerColumn - 1));

    const auto indices = grid.Lock();
    if (indices.empty())
        return {};
    auto out = indices.begin();
    for (unsigned row = 0; row + 1 < verticesPerColumn; ++row) {
        for (unsigned column = 0; column + 1 < verticesPerRow; ++column) {
            // With 3 vertices a row, the cell at row 1, column 0 has here = 3 and below = 6,
            // giving triangles 3, 4, 6 and 6, 4, 7, which wind the same way.
            const unsigned here = row * verticesPerRow + column;
            const unsigned below = here + verticesPerRow;
            for (unsigned index : {here, here + 1, below, below, here + 1, below + 1})
                *out++ = static_cast<uint16_t>(index);
        }
    }
    return grid;
}

bool GridMesh::Create(unsigned columns, unsigned rows)
{
    indices = CreateGridIndexBuffer(columns + 1, rows + 1);
    // The indices come first: only a size they accepted reaches this product, so it cannot
    // overflow.
    const bool made = CreateVertexBuffer(indices.buffer ? (columns + 1) * (rows + 1) : 0);
    // Set after CreateVertexBuffer, which resets the count to 0.
    primitiveCount = indices.triangleCount;
    columns_ = made ? columns : 0;
    rows_ = made ? rows : 0;
    return made;
}

// The frame's own matrices, bounds and children stay as they are.
void GridMesh::ShareBuffers(const GridMesh& other)
{
    vertices = other.vertices;
    indices = other.indices;
    primitiveType = other.primitiveType;
    primitiveCount = other.primitiveCount;
    texture = other.texture;
    columns_ = other.columns_;
    rows_ = other.rows_;
}

void GridMesh::FillBilinear(const DX_V::PT& a, const DX_V::PT& b, const DX_V::PT& c, const DX_V::PT& d)
{
    const auto grid = vertices.Lock();
    if (grid.empty())
        return;

    auto out = grid.begin();
    for (unsigned row = 0; row <= rows_; ++row) {
        // In row 1 of 2, left lies halfway between a and c, and right halfway between b and d.
        const DX_V::PT left = Between(a, c, row, rows_);
        const DX_V::PT right = Between(b, d, row, rows_);
        for (unsigned column = 0; column <= columns_; ++column)
            *out++ = Between(left, right, column, columns_);
    }
}
