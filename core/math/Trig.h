#pragma once

#include <cmath>
#include <cstddef>
#include <emmintrin.h>

// The C runtime's float sine and cosine cost some 45 ns a call on this platform; the particle steps take
// them for every particle and frame. These reduce the angle in double and sum short series there, so the
// results are the correctly rounded float values in all but the rarest cases.

namespace trig_detail {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.63661977236758134;
// Beyond this the reduction below loses digits; the runtime takes over.
constexpr double kLargest = 1e9;

// The series' coefficients from the innermost term out; each step is r2 x (coefficient + what is inside).
// The sine has a term fewer than the cosine.
inline constexpr double kSineTerms[7] = {
    -1.0 / 1307674368000, 1.0 / 6227020800, -1.0 / 39916800, 1.0 / 362880, -1.0 / 5040, 1.0 / 120, -1.0 / 6};
inline constexpr double kCosineTerms[8] = {
    1.0 / 20922789888000, -1.0 / 87178291200, 1.0 / 479001600, -1.0 / 3628800,
    1.0 / 40320,          -1.0 / 720,         1.0 / 24,        -0.5};

inline double SineSeries(double r, double r2)
{
    double t = r2 * kSineTerms[0];
    for (int step = 1; step < 7; ++step)
        t = r2 * (kSineTerms[step] + t);
    return r * (1 + t);
}

inline double CosineSeries(double r2)
{
    double t = r2 * kCosineTerms[0];
    for (int step = 1; step < 8; ++step)
        t = r2 * (kCosineTerms[step] + t);
    return 1 + t;
}

/// Sine and cosine of |r| <= pi/4.
inline void Series(double r, double& s, double& c)
{
    const double r2 = r * r;
    s = SineSeries(r, r2);
    c = CosineSeries(r2);
}

/// Two angles' reduction, as SinCos makes it, in double lanes: r, r squared and the quadrants, each lane's
/// across its double. False, with nothing made, when either angle lies beyond the reduction's reach.
[[gnu::always_inline]] inline bool ReduceTwo(const float* angles, __m128d& r, __m128d& r2, __m128i& quadrants)
{
    const __m128d x = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(angles))));
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    if (_mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(kLargest))) != 3)
        return false;
    const __m128d scaled = _mm_mul_pd(x, _mm_set1_pd(kTwoOverPi));
    const __m128d nudge = _mm_or_pd(_mm_and_pd(_mm_cmplt_pd(scaled, _mm_setzero_pd()), _mm_set1_pd(-0.5)),
                                    _mm_andnot_pd(_mm_cmplt_pd(scaled, _mm_setzero_pd()), _mm_set1_pd(0.5)));
    const __m128i quadrant = _mm_cvttpd_epi32(_mm_add_pd(scaled, nudge));
    r = _mm_sub_pd(x, _mm_mul_pd(_mm_cvtepi32_pd(quadrant), _mm_set1_pd(kHalfPi)));
    r2 = _mm_mul_pd(r, r);
    quadrants = _mm_shuffle_epi32(quadrant, _MM_SHUFFLE(1, 1, 0, 0));
    return true;
}

/// A mask across each lane's double where its quadrant holds every bit of `value`.
[[gnu::always_inline]] inline __m128d QuadrantBit(int value, __m128i quadrants)
{
    const __m128i wanted = _mm_set1_epi32(value);
    return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(quadrants, wanted), wanted));
}

} // namespace trig_detail

/// Both at once, for an angle in radians.
inline void SinCos(float angle, float& sine, float& cosine)
{
    using namespace trig_detail;
    const double x = angle;
    if (!(std::abs(x) < kLargest)) {
        sine = std::sin(angle);
        cosine = std::cos(angle);
        return;
    }
    // Rounded by hand: the runtime's rounding functions are slower than all the rest.
    const double scaled = x * kTwoOverPi;
    const int quadrant = static_cast<int>(scaled + (scaled < 0 ? -0.5 : 0.5));
    double s, c;
    Series(x - quadrant * kHalfPi, s, c);
    switch (quadrant & 3) {
    case 0:
        sine = static_cast<float>(s), cosine = static_cast<float>(c);
        break;
    case 1:
        sine = static_cast<float>(c), cosine = static_cast<float>(-s);
        break;
    case 2:
        sine = static_cast<float>(-s), cosine = static_cast<float>(-c);
        break;
    default:
        sine = static_cast<float>(-c), cosine = static_cast<float>(s);
        break;
    }
}

/// Sums one series only.
inline float FastCos(float angle)
{
    using namespace trig_detail;
    const double x = angle;
    if (!(std::abs(x) < kLargest))
        return std::cos(angle);
    const double scaled = x * kTwoOverPi;
    const int quadrant = static_cast<int>(scaled + (scaled < 0 ? -0.5 : 0.5));
    const double r = x - quadrant * kHalfPi;
    const double r2 = r * r;
    if ((quadrant & 1) == 0) {
        const double c = CosineSeries(r2);
        return static_cast<float>((quadrant & 2) == 0 ? c : -c);
    }
    const double s = SineSeries(r, r2);
    return static_cast<float>((quadrant & 2) == 0 ? -s : s);
}

/// SinCos of each angle, two at a time in SSE2 lanes: the same double operations in the same order, so the
/// same floats, without one long chain per angle.
inline void SinCosEach(const float* angles, size_t count, float* sines, float* cosines)
{
    using namespace trig_detail;
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __m128d r, r2;
        __m128i q;
        if (!ReduceTwo(angles + i, r, r2, q)) {
            SinCos(angles[i], sines[i], cosines[i]);
            SinCos(angles[i + 1], sines[i + 1], cosines[i + 1]);
            continue;
        }
        // SineSeries and CosineSeries, step by step.
        __m128d s = _mm_mul_pd(r2, _mm_set1_pd(kSineTerms[0]));
        for (int step = 1; step < 7; ++step)
            s = _mm_mul_pd(r2, _mm_add_pd(_mm_set1_pd(kSineTerms[step]), s));
        s = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(1), s));
        __m128d c = _mm_mul_pd(r2, _mm_set1_pd(kCosineTerms[0]));
        for (int step = 1; step < 8; ++step)
            c = _mm_mul_pd(r2, _mm_add_pd(_mm_set1_pd(kCosineTerms[step]), c));
        c = _mm_add_pd(_mm_set1_pd(1), c);

        // The quadrant's swap and signs.
        const __m128d swap = QuadrantBit(1, q);
        const __m128d sineNegative = QuadrantBit(2, q);
        const __m128d cosineNegative = QuadrantBit(2, _mm_add_epi32(q, _mm_set1_epi32(1)));
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128d sine = _mm_or_pd(_mm_and_pd(swap, c), _mm_andnot_pd(swap, s));
        const __m128d cosine = _mm_or_pd(_mm_and_pd(swap, s), _mm_andnot_pd(swap, c));
        const __m128 sineOut = _mm_cvtpd_ps(_mm_xor_pd(sine, _mm_and_pd(sineNegative, sign)));
        const __m128 cosineOut = _mm_cvtpd_ps(_mm_xor_pd(cosine, _mm_and_pd(cosineNegative, sign)));
        _mm_storel_pi(reinterpret_cast<__m64*>(sines + i), sineOut);
        _mm_storel_pi(reinterpret_cast<__m64*>(cosines + i), cosineOut);
    }
    for (; i < count; ++i)
        SinCos(angles[i], sines[i], cosines[i]);
}

/// FastCos of each angle, two at a time in SSE2 lanes: each lane sums the one series its quadrant needs,
/// with that series' coefficients, so the same floats as SinCosEach's cosines at about half the work.
inline void CosEach(const float* angles, size_t count, float* cosines)
{
    using namespace trig_detail;
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        __m128d r, r2;
        __m128i q;
        if (!ReduceTwo(angles + i, r, r2, q)) {
            cosines[i] = FastCos(angles[i]);
            cosines[i + 1] = FastCos(angles[i + 1]);
            continue;
        }
        // An odd quadrant's cosine is a sine.
        const __m128d sine = QuadrantBit(1, q);
        // The sine has a term fewer: its lanes start at the cosine's second step, from nothing.
        const auto coefficient = [&sine](int step) {
            return _mm_or_pd(_mm_and_pd(sine, _mm_set1_pd(kSineTerms[step - 1])),
                             _mm_andnot_pd(sine, _mm_set1_pd(kCosineTerms[step])));
        };
        __m128d t = _mm_mul_pd(r2, _mm_set1_pd(kCosineTerms[0]));
        // The sine lanes' first term: r2 x (coefficient + 0).
        t = _mm_mul_pd(r2, _mm_add_pd(coefficient(1), _mm_andnot_pd(sine, t)));
        for (int step = 2; step < 8; ++step)
            t = _mm_mul_pd(r2, _mm_add_pd(coefficient(step), t));
        // 1 + t, times r for a sine: times 1 changes nothing.
        const __m128d factor = _mm_or_pd(_mm_and_pd(sine, r), _mm_andnot_pd(sine, _mm_set1_pd(1)));
        const __m128d series = _mm_mul_pd(factor, _mm_add_pd(_mm_set1_pd(1), t));
        const __m128d negative = QuadrantBit(2, _mm_add_epi32(q, _mm_set1_epi32(1)));
        const __m128 out = _mm_cvtpd_ps(_mm_xor_pd(series, _mm_and_pd(negative, _mm_set1_pd(-0.0))));
        _mm_storel_pi(reinterpret_cast<__m64*>(cosines + i), out);
    }
    for (; i < count; ++i)
        cosines[i] = FastCos(angles[i]);
}
