#pragma once

#include "core/render/Vertex.h"

#include <array>

class MediaQuad;
struct TransparentColor;

/// The four corners of a generator's quad: bottom left, top left, bottom right, top right on the y-down view,
/// drawn as the triangles (0, 1, 2) and (2, 1, 3).
struct GeneratorQuad {
    std::array<DX_V::PCT, 4> v;
};

// The makers give white corners and texture coordinates (0, 1), (0, 0), (1, 1), (1, 0) unless they say.

/// A w x h quad about its centre c.
GeneratorQuad MakeCenteredQuad(float w, float h, const D3DXVECTOR3& c);
/// A w x h quad whose top-left corner is p.
GeneratorQuad MakeCornerQuad(float w, float h, const D3DXVECTOR3& p);
/// The quad about c whose sides are the axes x and y, scaled by s.
GeneratorQuad MakeAxisQuad(const D3DXVECTOR3& c, const D3DXVECTOR3& x, const D3DXVECTOR3& y, float s);
/// A band from p to p + v, of `length` = |v|, widening from one width to the other. The texture
/// coordinates are left for the caller. A band without a direction collapses onto p.
GeneratorQuad MakeSegmentQuad(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float startWidth,
                              float endWidth);
/// The quad over the corners of a MediaQuad.
GeneratorQuad MakeQuadFromMediaQuad(const MediaQuad& quad);

/// 0xAARRGGBB of the colour, with its own alpha byte scaled by `alpha`; each channel saturates, and a NaN
/// gives 0.
D3DCOLOR PackColour(const TransparentColor& colour, float alpha);
