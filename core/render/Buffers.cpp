#include "core/render/Buffers.h"

bool GridIndices::Create(unsigned triangles)
{
    constexpr unsigned kTriangleSize = 3 * sizeof(uint16_t);
    *this = {};
    if (triangles > 0 && triangles <= UINT_MAX / kTriangleSize &&
        SUCCEEDED(CurrentDevice()->CreateIndexBuffer(triangles * kTriangleSize, D3DUSAGE_WRITEONLY,
                                                     D3DFMT_INDEX16, D3DPOOL_MANAGED, buffer.Put(), nullptr)))
        triangleCount = triangles;
    return triangleCount > 0;
}
