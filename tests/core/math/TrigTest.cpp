/*
 * Gathers special values, quadrant edges and random angles into one list, runs the array functions
 * SinCosEach and CosEach over it and compares each result, and FastCos, with the scalar SinCos.
 * The comparison goes through Bits, so that the sign of a zero counts but the kind of NaN does
 * not.
 */
#include "core/math/Trig.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

/// The float's bits; every NaN alike, as the runtime's NaNs differ in sign from call to call.
uint32_t Bits(float value)
{
    if (std::isnan(value))
        return 0x7FC00000;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(Trig, SinCosEachCosEachAndFastCosGiveSinCosToTheBitForEveryAngle)
{
    std::vector<float> angles = {0.0f,
                                 -0.0f,
                                 1e-30f,
                                 -1e-30f,
                                 1e9f,
                                 -1e9f,
                                 2e9f,
                                 1e30f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min()};
    // Each quadrant's edges, where the reduction's rounding decides.
    for (int quadrant = -40; quadrant <= 40; ++quadrant) {
        // Halfway between two multiples of a quarter turn, where the nearest multiple changes:
        // quadrant 0 gives pi / 4, about 0.7854. The product is formed in double and rounded to
        // float once.
        const auto edge = static_cast<float>((quadrant + 0.5) * 1.5707963267948966);
        // Adds the edge and the three floats above it; the line after the loop adds the one below.
        // k is a float too, as it shares the declaration, but counts to 4 exactly.
        for (float at = edge, k = 0; k < 4; ++k, at = std::nextafter(at, 1e10f))
            angles.push_back(at);
        angles.push_back(std::nextafter(edge, -1e10f));
    }
    // The fixed seed gives the same angles on each run, so a failure can be repeated.
    std::mt19937 draw(53);
    std::uniform_real_distribution<float> closeBy(-50, 50), farOff(-1e8f, 1e8f);
    for (int i = 0; i < 200000; ++i)
        angles.push_back(i % 4 == 3 ? farOff(draw) : closeBy(draw));
    // An odd count, so that the last angle goes alone.
    angles.push_back(0.25f);

    // Sized beforehand, since the array functions write through bare pointers.
    std::vector<float> sines(angles.size()), cosines(angles.size());
    SinCosEach(angles.data(), angles.size(), sines.data(), cosines.data());
    std::vector<float> alone(angles.size());
    CosEach(angles.data(), angles.size(), alone.data());
    int differ = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        float sine, cosine;
        SinCos(angles[i], sine, cosine);
        if (Bits(sine) != Bits(sines[i]) || Bits(cosine) != Bits(cosines[i]) ||
            Bits(FastCos(angles[i])) != Bits(cosine) || Bits(alone[i]) != Bits(cosine)) {
            // Prints the first five mismatches only but counts them all for the final check.
            if (++differ <= 5)
                ADD_FAILURE() << "angle " << angles[i] << ": " << sines[i] << ", " << cosines[i] << ", "
                              << alone[i] << " against " << sine << ", " << cosine;
        }
    }
    EXPECT_EQ(differ, 0);
}

} // namespace
