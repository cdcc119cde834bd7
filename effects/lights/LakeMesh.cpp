/*
 * Builds a lake from two triangles whose positions and two sets of texture coordinates are edited
 * in an array and then copied whole to the vertex buffer.
 */
#include "effects/lights/LakeMesh.h"

namespace {

// The corners of QuadGeometry, bottom-left, top-left, bottom-right, top-right, in the order of the two
// triangles.
constexpr int kCorners[LakeMesh::kVertexCount] = {1, 0, 2, 1, 2, 3};

} // namespace

bool LakeMesh::CreateVertexBuffer(unsigned vertexCount, DWORD usage, D3DPOOL pool)
{
    primitiveType = D3DPT_TRIANGLELIST;
    primitiveCount = 2;
    return vertices.Create(vertexCount, usage, pool);
}

void LakeMesh::SetQuad(const QuadGeometry& quad)
{
    for (unsigned i = 0; i < kVertexCount; ++i) {
        const QuadGeometry::Corner& corner = quad.corners[kCorners[i]];
        LakeVertex& vertex = vertices_[i];
        vertex.x = corner.x;
        vertex.y = corner.y;
        vertex.z = 0;
        vertex.u = corner.u;
        vertex.v = corner.v;
    }
    vertices.Write(vertices_);
}

void LakeMesh::SetWaveScale(float scale)
{
    // These pairs follow the corner order of kCorners: top-left, bottom-left, bottom-right, then
    // top-left, bottom-right, top-right. Changing one table without the other would twist the
    // waves.
    constexpr float kLow = 0.01f;
    const std::pair<float, float> coordinates[kVertexCount] = {{kLow, kLow}, {kLow, scale},  {scale, scale},
                                                               {kLow, kLow}, {scale, scale}, {scale, kLow}};
    for (unsigned i = 0; i < kVertexCount; ++i)
        std::tie(vertices_[i].bumpU, vertices_[i].bumpV) = coordinates[i];
    // The whole array is written, so what SetQuad stored goes along unchanged.
    vertices.Write(vertices_);
}
