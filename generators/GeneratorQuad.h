#pragma once

#include "core/params/ColorParams.h"
#include "core/render/Vertex.h"

#include <array>
#include <cmath>

#include <emmintrin.h>

class MediaQuad;

/// The four corners of a generator's quad: bottom left, top left, bottom right, top right on the y-down view,
/// drawn as the triangles (0, 1, 2) and (2, 1, 3).
struct GeneratorQuad {
    std::array<DX_V::PCT, 4> v;
};

// The makers give white corners and texture coordinates (0, 1), (0, 0), (1, 1), (1, 0) unless they say.

/// White corners with the default texture coordinates.
inline GeneratorQuad QuadOfCorners(const D3DXVECTOR3& q0, const D3DXVECTOR3& q1, const D3DXVECTOR3& q2,
                                   const D3DXVECTOR3& q3)
{
    constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
    return {{{{q0.x, q0.y, q0.z, kWhite, 0, 1},
              {q1.x, q1.y, q1.z, kWhite, 0, 0},
              {q2.x, q2.y, q2.z, kWhite, 1, 1},
              {q3.x, q3.y, q3.z, kWhite, 1, 0}}}};
}

/// A w x h quad about its centre c.
inline GeneratorQuad MakeCenteredQuad(float w, float h, const D3DXVECTOR3& c)
{
    return QuadOfCorners({c.x - w / 2, c.y + h / 2, c.z}, {c.x - w / 2, c.y - h / 2, c.z},
                         {c.x + w / 2, c.y + h / 2, c.z}, {c.x + w / 2, c.y - h / 2, c.z});
}
/// Gives all four corners the colour.
inline void PaintQuad(GeneratorQuad& quad, D3DCOLOR colour)
{
    for (DX_V::PCT& corner : quad.v)
        corner.colour = colour;
}

/// A w x h quad whose top-left corner is p.
GeneratorQuad MakeCornerQuad(float w, float h, const D3DXVECTOR3& p);
/// The quad about c whose sides are the axes x and y, scaled by s.
inline GeneratorQuad MakeAxisQuad(const D3DXVECTOR3& c, const D3DXVECTOR3& x, const D3DXVECTOR3& y, float s)
{
    const D3DXVECTOR3 halfX = x * s / 2, halfY = y * s / 2;
    return QuadOfCorners(c - halfX + halfY, c - halfX - halfY, c + halfX + halfY, c + halfX - halfY);
}
/// Where a band from p to p + v, of `length` = |v|, ends and the unit vector across it; a band without a
/// direction has none and ends at p.
struct SegmentAxis {
    SegmentAxis(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v)
    {
        // Without a finite length there is no direction to widen across.
        const bool directed = length != 0 && std::isfinite(length);
        const D3DXVECTOR3 d = directed ? v / length : D3DXVECTOR3{0, 0, 0};
        across = {-d.y, d.x, 0};
        end = directed ? p + v : p;
    }

    /// The band's corners in quad order, widening from one width at p to the other at its end.
    void Corners(const D3DXVECTOR3& p, float startWidth, float endWidth, D3DXVECTOR3 (&q)[4]) const
    {
        const D3DXVECTOR3 start = across * startWidth / 2, finish = across * endWidth / 2;
        q[0] = p + start;
        q[1] = p - start;
        q[2] = end + finish;
        q[3] = end - finish;
    }

    D3DXVECTOR3 across, end;
};
/// A band from p to p + v, of `length` = |v|, widening from one width to the other. The texture
/// coordinates are left for the caller. A band without a direction collapses onto p.
GeneratorQuad MakeSegmentQuad(float length, const D3DXVECTOR3& p, const D3DXVECTOR3& v, float startWidth,
                              float endWidth);
/// The quad over the corners of a MediaQuad.
GeneratorQuad MakeQuadFromMediaQuad(const MediaQuad& quad);

/// A fraction as a byte: 0 up to 0, 255 from 1, rounded between; a NaN gives 0.
inline unsigned ChannelByte(float value)
{
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<unsigned>(value * 255.0f + 0.5f);
}

/// ChannelByte of four fractions, lane by lane.
inline __m128i ChannelBytes(__m128 value)
{
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128i rounded =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(value, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const __m128i full = _mm_castps_si128(_mm_cmpge_ps(value, one));
    const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(value, _mm_setzero_ps()));
    const __m128i between = _mm_andnot_si128(full, _mm_and_si128(above, rounded));
    return _mm_or_si128(between, _mm_and_si128(full, _mm_set1_epi32(255)));
}

/// 0xAARRGGBB of the colour's RGB, with the opacity in place of its own alpha; it saturates, a NaN gives 0.
inline D3DCOLOR PackOpacity(const TransparentColor& colour, float opacity)
{
    // A byte b over 255 packs as b again, so the colour's bytes go through as they stand.
    const unsigned long c = colour.color.value;
    return ChannelByte(opacity) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

/// PackColour of one colour for any number of alphas, with what the colour alone gives worked out once.
class ColourPacking {
public:
    explicit ColourPacking(const TransparentColor& colour)
        : rgb_(PackOpacity(colour, 0)), alphaByte_(static_cast<float>(colour.Alpha()))
    {
    }
    D3DCOLOR operator()(float alpha) const { return ChannelByte(alpha * alphaByte_ / 255.0f) << 24 | rgb_; }
    /// The colours of four alphas, lane by lane, as the colours' bits.
    __m128 Four(__m128 alpha) const
    {
        const __m128i bytes =
            ChannelBytes(_mm_div_ps(_mm_mul_ps(alpha, _mm_set1_ps(alphaByte_)), _mm_set1_ps(255.0f)));
        return _mm_castsi128_ps(
            _mm_or_si128(_mm_slli_epi32(bytes, 24), _mm_set1_epi32(static_cast<int>(rgb_))));
    }

private:
    D3DCOLOR rgb_;
    float alphaByte_;
};

/// 0xAARRGGBB of the colour, with its own alpha byte scaled by `alpha`; each channel saturates, and a NaN
/// gives 0.
inline D3DCOLOR PackColour(const TransparentColor& colour, float alpha)
{
    return ColourPacking(colour)(alpha);
}
