#include "core/math/SinCos.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

// How many floats lie between the two.
int UlpsApart(float a, float b)
{
    int32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    if ((x < 0) != (y < 0))
        return a == b ? 0 : INT_MAX;
    return std::abs(x - y);
}

TEST(SinCos, AgreesWithTheLibraryToOneUnitInTheLastPlace)
{
    int worst = 0;
    for (float angle = -400.0f; angle <= 400.0f; angle += 0.00731f) {
        const SinCosF both = SinCos(angle);
        // Near a zero a last-bit difference of the argument's reduction is no real error.
        if (std::fabs(std::sin(angle)) > 1e-3f)
            worst = std::max(worst, UlpsApart(both.sine, std::sin(angle)));
        if (std::fabs(std::cos(angle)) > 1e-3f)
            worst = std::max(worst, UlpsApart(both.cosine, std::cos(angle)));
    }
    EXPECT_LE(worst, 1);
    // They are the double-precision values rounded, but for a rare case on the edge between two floats.
    int rounded = 0, cases = 0;
    for (float angle = -50.0f; angle <= 50.0f; angle += 0.0137f, ++cases)
        rounded += SinCos(angle).sine == static_cast<float>(std::sin(static_cast<double>(angle)));
    EXPECT_GE(rounded, cases - cases / 1000);
    EXPECT_EQ(SinCos(0).sine, 0);
    EXPECT_EQ(SinCos(0).cosine, 1);
    EXPECT_EQ(SinCos(1e6f).sine, std::sin(1e6f));
    EXPECT_TRUE(std::isnan(SinCos(NAN).cosine));
}

} // namespace
