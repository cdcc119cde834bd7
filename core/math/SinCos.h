#pragma once

#include <cmath>

struct SinCosF {
    float sine;
    float cosine;
};

namespace sincos_detail {

constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 in two parts, so that x - k pi/2 keeps its precision.
constexpr double kHalfPiHigh = 1.5707963267341256141, kHalfPiLow = 6.0771005065061922e-11;

} // namespace sincos_detail

/// Sine and cosine of a float angle in radians, rounded from double-precision polynomials: they agree with
/// the C library's to the last bit or one off, at a fraction of the cost of calling it twice. Per-quad
/// rotations use it.
inline SinCosF SinCos(float radians)
{
    // Unturned quads are the common case.
    if (radians == 0)
        return {radians, 1};
    const double x = radians;
    // Far out the reduction below loses its precision; the library's own reduction does better there.
    if (!(std::fabs(x) < 1e5))
        return {std::sin(radians), std::cos(radians)};
    using namespace sincos_detail;
    const double quadrants = x * kTwoOverPi;
    const int quadrant = static_cast<int>(quadrants + (quadrants < 0 ? -0.5 : 0.5));
    const double k = quadrant;
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double r2 = r * r;
    const double s =
        r * (1 + r2 * (-1.0 / 6 +
                       r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800))))));
    const double c =
        1 + r2 * (-0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800)))));
    switch (quadrant & 3) {
    case 0:
        return {static_cast<float>(s), static_cast<float>(c)};
    case 1:
        return {static_cast<float>(c), static_cast<float>(-s)};
    case 2:
        return {static_cast<float>(-s), static_cast<float>(-c)};
    default:
        return {static_cast<float>(-c), static_cast<float>(s)};
    }
}
