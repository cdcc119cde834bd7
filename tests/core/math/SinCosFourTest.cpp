/*
 * Puts angles through SinCosFour four at a time and compares each lane with what SinCos gives for
 * that angle alone. A second test checks that it returns false when a lane lies outside its reach.
 */
#include "core/math/SinCosFour.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(SinCosFour, EachLaneIsSinCosBitForBit)
{
    // Four zeros of either sign, quadrant edges of either sign and the ends of the reach, then a sweep.
    std::vector<float> angles = {0.0f,       -0.0f,       -0.0f,       0.0f,       0.0f,
                                 -0.0f,      0.7853982f,  -0.7853982f, 1.5707964f, -1.5707964f,
                                 3.1415927f, -3.1415927f, 4.712389f,   -4.712389f, 99999.99f,
                                 -99999.99f, 1e-30f,      -1e-30f,     1e-45f,     2.3561945f};
    for (float angle = -700.0f; angle < 700.0f; angle += 0.3711f)
        angles.push_back(angle);
    // Cuts the tail to a multiple of four, as the unaligned load below would otherwise read past
    // the end of the vector.
    angles.resize(angles.size() / 4 * 4);
    for (size_t i = 0; i < angles.size(); i += 4) {
        __m128 sines, cosines;
        ASSERT_TRUE(SinCosFour(_mm_loadu_ps(&angles[i]), sines, cosines)) << angles[i];
        float sine[4], cosine[4];
        _mm_storeu_ps(sine, sines);
        _mm_storeu_ps(cosine, cosines);
        for (size_t j = 0; j < 4; ++j) {
            const SinCosF one = SinCos(angles[i + j]);
            // Compared as bits because == would let 0 and -0 pass as the same.
            EXPECT_EQ(std::bit_cast<uint32_t>(sine[j]), std::bit_cast<uint32_t>(one.sine)) << angles[i + j];
            EXPECT_EQ(std::bit_cast<uint32_t>(cosine[j]), std::bit_cast<uint32_t>(one.cosine))
                << angles[i + j];
        }
    }
}

TEST(SinCosFour, LeavesToTheLibraryWhatSinCosLeavesToIt)
{
    for (float outside :
         {1e5f, -1e5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        __m128 sines, cosines;
        // One lane out of reach among three ordinary ones is enough to refuse the group. 1e5 is
        // already outside, while 99999.99 above is still accepted.
        EXPECT_FALSE(SinCosFour(_mm_setr_ps(0, 1, outside, 2), sines, cosines)) << outside;
    }
}

} // namespace
