#pragma once

#include "core/render/Mesh.h"
#include "core/render/Texture.h"

/// Two triangles for each cell of a grid of vertices in row-major order. Empty for a grid that has no cell
/// or more vertices than the indices can address.
GridIndices CreateGridIndexBuffer(unsigned verticesPerRow, unsigned verticesPerColumn);

class GridMesh : public LW_IndexedMesh<DX_V::PT> {
public:
    /// A size that CreateGridIndexBuffer refuses leaves an empty mesh that draws nothing.
    bool Create(unsigned columns, unsigned rows);

    /// Spreads the vertices between the corners: a and b end the first row, c and d the last.
    void FillBilinear(const DX_V::PT& a, const DX_V::PT& b, const DX_V::PT& c, const DX_V::PT& d);

    /// Shares the other grid's buffers and takes its size, as a copy does.
    void ShareBuffers(const GridMesh& other);

    void BindStreams() const { LW_IndexedMesh::BindStreams(texture.Get()); }

    unsigned Columns() const { return columns_; }
    unsigned Rows() const { return rows_; }

    TextureRef texture;

private:
    unsigned columns_ = 0;
    unsigned rows_ = 0;
};
