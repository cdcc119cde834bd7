/*
 * Checks the rotation, vector, noise and sine helpers against values worked out by hand or by a
 * second route. Tests of random directions seed std::rand and rely on the draws that follow. The
 * noise tests compare cached and paired evaluation with the plain call and demand equal doubles,
 * so a stale lattice cell shows up as a failure.
 */
#include "core/math/Noise.h"
#include "core/math/Transform.h"
#include "core/math/Trig.h"
#include "core/math/Vector.h"
#include "tests/support/Matchers.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

TEST(Transform, RotatesAboutAPivot)
{
    // The point lies 2 to the right of the pivot, so a quarter turn about z puts it 2 above, at
    // (10, 7).
    EXPECT_THAT(Transformed({12, 5, 0}, RotationAboutPivot({10, 5, 0}, 90, {0, 0, 1})), IsAt(10, 7));
}

TEST(Transform, RotationZFromToCarriesItsSecondArgumentOntoItsFirst)
{
    const D3DXMATRIX quarter = RotationZFromTo({1, 0, 0}, {0, 5, 0});
    // Vectors are rows here: (0, 1) times this matrix gives (_21, _22), which is (1, 0). The
    // length of 5 plays no part.
    EXPECT_EQ(std::tuple(quarter._11, quarter._12, quarter._21), std::tuple(0.0f, -1.0f, 1.0f));
    EXPECT_THAT(Transformed({1, 0, 0}, RotationZFromTo({3, 4, 0}, {1, 0, 0})), IsAt(0.6, 0.8));
    // Opposite directions give the identity, not a half turn, and so does a vector without length.
    EXPECT_TRUE(RotationZFromTo({2, 0, 0}, {-1, 0, 0}) == Identity());
    EXPECT_TRUE(RotationZFromTo({0, 0, 0}, {1, 0, 0}) == Identity());
}

TEST(Vector, NormalisedGivesZeroWhereNoLengthIsPositive)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [given, expected] : {
             std::pair(D3DXVECTOR3(3, 0, -4), D3DXVECTOR3(0.6f, 0, -0.8f)),
             std::pair(D3DXVECTOR3(0, 1e-3f, 0), D3DXVECTOR3(0, 1, 0)),
             std::pair(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)),
             // Squares that vanish in floats: no direction, rather than the short vector itself.
             std::pair(D3DXVECTOR3(1e-30f, -1e-30f, 0), D3DXVECTOR3(0, 0, 0)),
             std::pair(D3DXVECTOR3(nan, 1, 0), D3DXVECTOR3(0, 0, 0)),
         }) {
        const D3DXVECTOR3 unit = Normalised(given);
        EXPECT_EQ(std::tuple(unit.x, unit.y, unit.z), std::tuple(expected.x, expected.y, expected.z))
            << given.x << ", " << given.y << ", " << given.z;
    }
}

TEST(Transform, RandomDirectionsTurnAsD3DXDoes)
{
    // Both ends of the fan are 90 degrees, so the draw cannot matter. The result at -3 shows that
    // these angles turn clockwise.
    EXPECT_THAT(RandomDirectionInFan(3, 90, 90), IsAt(0, -3));

    // The runtime's generator gives 41 and then 18467 after this seed. The first draw sets the
    // angle about z, 20 + 60 * 41 / 32767 = 20.075 degrees, the second the one about y, 33.815 -
    // 30 = 3.815 degrees. Drawing in the other order would fail.
    std::srand(1);
    const D3DXVECTOR3 direction = RandomDirectionInCone(100, 20, 80);
    D3DXMATRIX aboutZ, aboutY;
    D3DXMatrixRotationZ(&aboutZ, -D3DXToRadian(20 + 60 * 41 / 32767.0f));
    D3DXMatrixRotationY(&aboutY, D3DXToRadian(60 * 18467 / 32767.0f - 30));
    const D3DXVECTOR3 expected = Transformed({100, 0, 0}, aboutZ * aboutY);
    EXPECT_THAT(direction, IsAt(expected.x, expected.y));
    // The matcher was given only x and y, so z is compared separately.
    EXPECT_NEAR(direction.z, expected.z, 0.01);
}

TEST(Noise, MatchesValuesWorkedOutApart)
{
    EXPECT_EQ(IntegerNoise(0), 1 - 1376312589 / 1073741824.0);
    EXPECT_NEAR(IntegerNoise(-7), 0.01840312313288, 1e-12);
    // 15 / 5 = 3 falls exactly on a lattice point, so nothing is interpolated and the values are
    // equal.
    EXPECT_EQ(ValueNoise1D(1, 15, 5, 0.5), IntegerNoise(3));
    EXPECT_EQ(ValueNoise1D(0, 15, 5, 0.5), 0);
    EXPECT_NEAR(ValueNoise1D(3, 7.3, 2, 0.5), 0.42807504735539, 1e-12);
    EXPECT_NEAR(SmoothNoise2D(3, 4), -0.24242212995887, 1e-12);
    EXPECT_NEAR(OctaveNoise2D({.persistence = 0.5, .frequency = 0.3, .octaves = 2, .offset = 5}, 1.5, 8),
                0.07951061790668, 1e-12);
}

} // namespace

namespace {

TEST(Noise, ALatticeCacheChangesNoResult)
{
    const OctaveNoiseParams params{0.5, 3, 1, 3, 1683};
    NoiseLattice lattices[3];
    // One cache serves t and -t in turn, and the second call offers two lattices for three
    // octaves, so cells are replaced often and one octave has no lattice.
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.0137;
        ASSERT_EQ(OctaveNoise2D(params, t, 0, lattices, 3), OctaveNoise2D(params, t, 0)) << t;
        ASSERT_EQ(OctaveNoise2D(params, -t, 0.5, lattices, 2), OctaveNoise2D(params, -t, 0.5)) << t;
    }
    // Two at once, with their own settings: some with fewer lattices than octaves, or other octaves.
    std::mt19937 draw(53);
    std::uniform_real_distribution<double> unit(0, 1);
    NoiseLattice pairs[2][3];
    for (int i = 0; i < 3000; ++i) {
        // The settings change on each round while the pairs live on, so cells cached under earlier
        // settings must not be taken for current ones.
        const OctaveNoiseParams first{0.5, 0.5 + unit(draw) * 8, 1, 3, 2 + i % 40000};
        const OctaveNoiseParams second{i % 7 == 0 ? 0.25 : 0.5, unit(draw) * 8, 1, i % 11 == 0 ? 2 : 3, 1683};
        const OctaveNoiseParams* both[2] = {&first, &second};
        const double x[2] = {i * 0.0137, i % 13 == 0 ? -i * 0.02 : i * 0.011};
        const double y[2] = {0, i % 5 == 0 ? 0.75 : 0};
        const int count = i % 17 == 0 ? 2 : 3;
        NoiseLattice* lattices[2] = {pairs[0], pairs[1]};
        NoiseLattice apart[2][3];
        // Copied before the paired call, so that the single calls start from the same cache
        // contents as the pair did.
        std::copy(pairs[0], pairs[0] + 3, apart[0]);
        std::copy(pairs[1], pairs[1] + 3, apart[1]);
        double sums[2];
        OctaveNoise2DTwo(both, x, y, lattices, count, sums);
        for (int k = 0; k < 2; ++k)
            ASSERT_EQ(sums[k], OctaveNoise2D(*both[k], x[k], y[k], apart[k], count)) << i << ", " << k;
    }
    // Clocks beyond the reach of an int, where the cells saturate, and a clock that is not a number.
    const double distant[][2] = {{3e9, 0.5}, {0.25, -5e9}, {1e300, 7}, {std::nan(""), 2}};
    for (const auto& clocks : distant) {
        const OctaveNoiseParams settings{0.5, 3, 1, 3, 1683};
        const OctaveNoiseParams* both[2] = {&settings, &params};
        const double y[2] = {0, 0};
        NoiseLattice paired[2][3], apart[2][3];
        NoiseLattice* lattices[2] = {paired[0], paired[1]};
        double sums[2];
        OctaveNoise2DTwo(both, clocks, y, lattices, 3, sums);
        for (int k = 0; k < 2; ++k) {
            const double alone = OctaveNoise2D(*both[k], clocks[k], 0, apart[k], 3);
            // NaN is unequal to itself, so two NaN results need their own test to count as
            // agreement.
            ASSERT_TRUE(sums[k] == alone || (std::isnan(sums[k]) && std::isnan(alone))) << clocks[k];
        }
    }
    // Clocks walking on through the rows, back through them, and across the columns.
    NoiseLattice up[3], down[3], across[3];
    for (int i = 0; i < 2000; ++i) {
        const double t = i * 0.0137;
        ASSERT_EQ(OctaveNoise2D(params, t, 0.25, up, 3), OctaveNoise2D(params, t, 0.25)) << t;
        ASSERT_EQ(OctaveNoise2D(params, -t, 0.25, down, 3), OctaveNoise2D(params, -t, 0.25)) << t;
        ASSERT_EQ(OctaveNoise2D(params, 0.25, t, across, 3), OctaveNoise2D(params, 0.25, t)) << t;
    }
}

TEST(Trig, MatchesTheRoundedDoubleFunctions)
{
    int differing = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float angle = static_cast<float>(i) * 0.00731f;
        float sine, cosine;
        SinCos(angle, sine, cosine);
        const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
        const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
        // Floats just below 1 lie about 6e-8 apart, so this allows one step there but not two.
        ASSERT_LE(std::abs(sine - s), 1e-7f) << angle;
        ASSERT_LE(std::abs(cosine - c), 1e-7f) << angle;
        ASSERT_EQ(FastCos(angle), cosine) << angle;
        differing += (sine != s) + (cosine != c);
    }
    // Out of 400001 angles with two results each, fewer than 20 may miss the correctly rounded
    // value.
    EXPECT_LT(differing, 20);
    // At these sizes the result must equal the library's float cosine exactly.
    for (float distant : {3e8f, -1e12f})
        EXPECT_EQ(FastCos(distant), std::cos(distant)) << distant;
    EXPECT_TRUE(std::isnan(FastCos(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(FastCos(std::numeric_limits<float>::infinity())));
}

} // namespace
