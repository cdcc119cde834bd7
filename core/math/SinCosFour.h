#pragma once

#include "core/math/SinCos.h"

#include <emmintrin.h>

// SinCos of four floats at once, lane by lane the same operations on the same doubles as SinCos, so that each
// lane's results are bit for bit SinCos's. The loops that turn many quads use it.

namespace sincos_detail {

// The polynomials of two angles, their quadrants low in `quadrant`; the caller has checked that both lie
// within their reach. Each result holds its two floats low.
inline void PolynomialsTwo(__m128d x, __m128& sines, __m128& cosines, __m128i& quadrant)
{
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d quadrants = _mm_mul_pd(x, _mm_set1_pd(kTwoOverPi));
    // Rounded half away from zero: the half takes the sign of the quadrants.
    const __m128d half = _mm_or_pd(_mm_set1_pd(0.5), _mm_and_pd(quadrants, sign));
    quadrant = _mm_cvttpd_epi32(_mm_add_pd(quadrants, half));
    const __m128d k = _mm_cvtepi32_pd(quadrant);
    const __m128d r = _mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(k, _mm_set1_pd(kHalfPiHigh))),
                                 _mm_mul_pd(k, _mm_set1_pd(kHalfPiLow)));
    const __m128d r2 = _mm_mul_pd(r, r);
    const auto step = [&](__m128d inner, double c) {
        return _mm_add_pd(_mm_set1_pd(c), _mm_mul_pd(r2, inner));
    };
    __m128d s = _mm_set1_pd(-1.0 / 39916800);
    s = step(s, 1.0 / 362880);
    s = step(s, -1.0 / 5040);
    s = step(s, 1.0 / 120);
    s = step(s, -1.0 / 6);
    s = _mm_mul_pd(r, step(s, 1));
    __m128d c = _mm_set1_pd(-1.0 / 3628800);
    c = step(c, 1.0 / 40320);
    c = step(c, -1.0 / 720);
    c = step(c, 1.0 / 24);
    c = step(c, -0.5);
    c = step(c, 1);
    sines = _mm_cvtpd_ps(s);
    cosines = _mm_cvtpd_ps(c);
}

} // namespace sincos_detail

/// SinCos of each lane; false, leaving the results unset, when a lane lies where SinCos leaves its
/// polynomials for the C library (beyond 1e5 in size, or not a number).
inline bool SinCosFour(__m128 radians, __m128& sines, __m128& cosines)
{
    // Unturned quads are the common case, as SinCos knows: four zeros keep their signs as their sines, which
    // the polynomials would give too.
    if (_mm_movemask_ps(_mm_cmpeq_ps(radians, _mm_setzero_ps())) == 0xF) {
        sines = radians;
        cosines = _mm_set1_ps(1.0f);
        return true;
    }
    const __m128d low = _mm_cvtps_pd(radians), high = _mm_cvtps_pd(_mm_movehl_ps(radians, radians));
    const __m128d reach = _mm_set1_pd(1e5), magnitude = _mm_set1_pd(-0.0);
    // SinCos's own test, !(|x| < 1e5), which a NaN fails too.
    const __m128d inside = _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(magnitude, low), reach),
                                      _mm_cmplt_pd(_mm_andnot_pd(magnitude, high), reach));
    if (_mm_movemask_pd(inside) != 3)
        return false;
    __m128 lowSines, lowCosines, highSines, highCosines;
    __m128i lowQuadrants, highQuadrants;
    sincos_detail::PolynomialsTwo(low, lowSines, lowCosines, lowQuadrants);
    sincos_detail::PolynomialsTwo(high, highSines, highCosines, highQuadrants);
    const __m128 sf = _mm_movelh_ps(lowSines, highSines), cf = _mm_movelh_ps(lowCosines, highCosines);
    // Quadrants 0 to 3 give (s, c), (c, -s), (-s, -c), (-c, s); the rounding to float is even in the sign.
    const __m128i q = _mm_and_si128(_mm_unpacklo_epi64(lowQuadrants, highQuadrants), _mm_set1_epi32(3));
    const __m128 odd =
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(q, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
    const __m128 negateSine = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(q, _mm_set1_epi32(2)), 30));
    const __m128 negateCosine = _mm_castsi128_ps(
        _mm_slli_epi32(_mm_and_si128(_mm_add_epi32(q, _mm_set1_epi32(1)), _mm_set1_epi32(2)), 30));
    sines = _mm_xor_ps(_mm_or_ps(_mm_and_ps(odd, cf), _mm_andnot_ps(odd, sf)), negateSine);
    cosines = _mm_xor_ps(_mm_or_ps(_mm_and_ps(odd, sf), _mm_andnot_ps(odd, cf)), negateCosine);
    return true;
}
