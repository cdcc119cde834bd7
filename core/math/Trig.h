#pragma once

#include <cmath>

// The C runtime's float sine and cosine cost some 45 ns a call on this platform; the particle steps take
// them for every particle and frame. These reduce the angle in double and sum short series there, so the
// results are the correctly rounded float values in all but the rarest cases.

namespace trig_detail {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoOverPi = 0.63661977236758134;
// Beyond this the reduction below loses digits; the runtime takes over.
constexpr double kLargest = 1e9;

inline double SineSeries(double r, double r2)
{
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 +
                                      r2 * (1.0 / 362880 +
                                            r2 * (-1.0 / 39916800 +
                                                  r2 * (1.0 / 6227020800 + r2 * (-1.0 / 1307674368000))))))));
}

inline double CosineSeries(double r2)
{
    return 1 + r2 * (-0.5 +
                     r2 * (1.0 / 24 +
                           r2 * (-1.0 / 720 +
                                 r2 * (1.0 / 40320 +
                                       r2 * (-1.0 / 3628800 +
                                             r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200 +
                                                                           r2 * (1.0 / 20922789888000))))))));
}

/// Sine and cosine of |r| <= pi/4.
inline void Series(double r, double& s, double& c)
{
    const double r2 = r * r;
    s = SineSeries(r, r2);
    c = CosineSeries(r2);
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
