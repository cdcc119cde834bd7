#include "generators/GeneratorQuad.h"

#include "core/params/ColorParams.h"
#include "core/params/ShapeParams.h"

#include <cmath>

namespace {

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

GeneratorQuad Corners(const D3DXVECTOR3& q0, const D3DXVECTOR3& q1, const D3DXVECTOR3& q2,
                      const D3DXVECTOR3& q3)
{
    return {{{{q0.x, q0.y, q0.z, kWhite, 0, 1},
              {q1.x, q1.y, q1.z, kWhite, 0, 0},
              {q2.x, q2.y, q2.z, kWhite, 1, 1},
              {q3.x, q3.y, q3.z, kWhite, 1, 0}}}};
}

unsigned ChannelByte(float value)
{
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<unsigned>(value * 255.0f + 0.5f);
}

} // namespace

GeneratorQuad MakeCenteredQuad(float w, float h, const D3DXVECTOR3& c)
{
    return Corners({c.x - w / 2, c.y + h / 2, c.z}, {c.x - w / 2, c.y - h / 2, c.z},
                   {c.x + w / 2, c.y + h / 2, c.z}, {c.x + w / 2, c.y - h / 2, c.z});
}

GeneratorQuad MakeCornerQuad(float w, float h, const D3DXVECTOR3& p)
{
    return Corners({p.x, p.y + h, p.z}, p, {p.x + w, p.y + h, p.z}, {p.x + w, p.y, p.z});
}

GeneratorQuad MakeAxisQuad(const D3DXVECTOR3& c, const D3DXVECTOR3& x, const D3DXVECTOR3& y, float s)
{
    const D3DXVECTOR3 halfX = x * s / 2, halfY = y * s / 2;
    return Corners(c - halfX + halfY, c - halfX - halfY, c + halfX + halfY, c + halfX - halfY);
}

GeneratorQuad MakeSegmentQuad(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float startWidth,
                              float endWidth)
{
    // Without a finite length there is no direction to widen across.
    const bool directed = length != 0 && std::isfinite(length);
    const D3DXVECTOR3 d = directed ? v / length : D3DXVECTOR3{0, 0, 0};
    const D3DXVECTOR3 across{-d.y, d.x, 0};
    const D3DXVECTOR3 end = directed ? p + v : p;
    GeneratorQuad quad = Corners(p + across * startWidth / 2, p - across * startWidth / 2,
                                 end + across * endWidth / 2, end - across * endWidth / 2);
    for (DX_V::PCT& corner : quad.v)
        corner.u = corner.v = 0;
    return quad;
}

GeneratorQuad MakeQuadFromMediaQuad(const MediaQuad& quad)
{
    const auto& c = quad.corners;
    return Corners(c[1].value, c[0].value, c[3].value, c[2].value);
}

D3DCOLOR PackColour(const TransparentColor& colour, float alpha)
{
    const unsigned long c = colour.color.value;
    const unsigned red = ChannelByte(static_cast<float>(c & 0xFF) / 255.0f);
    const unsigned green = ChannelByte(static_cast<float>(c >> 8 & 0xFF) / 255.0f);
    const unsigned blue = ChannelByte(static_cast<float>(c >> 16 & 0xFF) / 255.0f);
    const unsigned a = ChannelByte(alpha * static_cast<float>(colour.Alpha()) / 255.0f);
    return a << 24 | red << 16 | green << 8 | blue;
}
