/*
 * Builds quads from a corner, a band or a MediaQuad, each by handing four positions to
 * QuadOfCorners in its corner order.
 */
#include "generators/GeneratorQuad.h"

#include "core/params/ShapeParams.h"

GeneratorQuad MakeCornerQuad(float w, float h, const D3DXVECTOR3& p)
{
    return QuadOfCorners({p.x, p.y + h, p.z}, p, {p.x + w, p.y + h, p.z}, {p.x + w, p.y, p.z});
}

GeneratorQuad MakeSegmentQuad(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float startWidth,
                              float endWidth)
{
    D3DXVECTOR3 q[4];
    SegmentAxis(length, p, v).Corners(p, startWidth, endWidth, q);
    GeneratorQuad quad = QuadOfCorners(q[0], q[1], q[2], q[3]);
    for (DX_V::PCT& corner : quad.v)
        corner.u = corner.v = 0;
    return quad;
}

GeneratorQuad MakeQuadFromMediaQuad(const MediaQuad& quad)
{
    const auto& c = quad.corners;
    // Swaps within each pair, since a quad takes the bottom corner first: source 1 and 0 become
    // corners 0 and 1.
    return QuadOfCorners(c[1].value, c[0].value, c[3].value, c[2].value);
}
