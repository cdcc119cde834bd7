#pragma once

#include "core/render/Mesh.h"
#include "core/render/QuadGeometry.h"

/// A vertex with the bump map's coordinates and those of the reflected picture.
struct LakeVertex {
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX2;
    float x, y, z;
    float bumpU, bumpV;
    float u, v;
};
static_assert(sizeof(LakeVertex) == 28, "the stream's stride");

/// The lake's two triangles. The vertices are kept here too, because a write-only buffer cannot be read.
class LakeMesh : public LW_SimpleMesh<LakeVertex> {
public:
    static constexpr unsigned kVertexCount = 6;

    /// Makes the buffer anew; its contents come from SetQuad and SetWaveScale.
    bool Create() { return CreateVertexBuffer(kVertexCount, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED); }
    bool CreateVertexBuffer(unsigned vertexCount, DWORD usage, D3DPOOL pool);
    /// Positions and picture coordinates from the quad's corners.
    void SetQuad(const QuadGeometry& quad);
    /// The bump map's coordinates run from 0.01 to the scale across the lake.
    void SetWaveScale(float scale);

    const std::array<LakeVertex, kVertexCount>& Vertices() const { return vertices_; }

private:
    std::array<LakeVertex, kVertexCount> vertices_{};
};
