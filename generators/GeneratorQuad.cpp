#include "generators/GeneratorQuad.h"

#include "core/params/ShapeParams.h"

#include <cmath>

GeneratorQuad MakeCornerQuad(float w, float h, const D3DXVECTOR3& p)
{
    return QuadOfCorners({p.x, p.y + h, p.z}, p, {p.x + w, p.y + h, p.z}, {p.x + w, p.y, p.z});
}

GeneratorQuad MakeSegmentQuad(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float startWidth,
                              float endWidth)
{
    // Without a finite length there is no direction to widen across.
    const bool directed = length != 0 && std::isfinite(length);
    const D3DXVECTOR3 d = directed ? v / length : D3DXVECTOR3{0, 0, 0};
    const D3DXVECTOR3 across{-d.y, d.x, 0};
    const D3DXVECTOR3 end = directed ? p + v : p;
    GeneratorQuad quad = QuadOfCorners(p + across * startWidth / 2, p - across * startWidth / 2,
                                       end + across * endWidth / 2, end - across * endWidth / 2);
    for (DX_V::PCT& corner : quad.v)
        corner.u = corner.v = 0;
    return quad;
}

GeneratorQuad MakeQuadFromMediaQuad(const MediaQuad& quad)
{
    const auto& c = quad.corners;
    return QuadOfCorners(c[1].value, c[0].value, c[3].value, c[2].value);
}
