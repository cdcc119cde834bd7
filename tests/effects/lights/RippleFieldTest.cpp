/*
 * Tests the water simulation on the CPU: a grid of points from which a triangle strip and
 * refracted texture coordinates are made. ResizeField comes first, since it fixes the numbers of
 * points and indices. Drops then push velocities down, Relax spreads them, and FillVertices turns
 * the heights into vertices for a given eye. Results are checked against closed formulas, a strip
 * written by hand and a plain model fed with the same random numbers. The point at a row and
 * column keeps its height at 2 * (row * columns + column) and its velocity right after it.
 */
#include "effects/lights/RippleField.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace {

/// The grid of the player's default water on a 16:9 picture.
RippleField DefaultField()
{
    RippleField field;
    field.BuildRefractionTable();
    field.ResizeField(53.333332f, 30, 1, 1);
    return field;
}

/// A grid of exactly this many points, one unit apart.
RippleField FieldOf(unsigned columns, unsigned rows)
{
    // A resolution of 1 stands for 128 columns, so columns / 128 asks for the wanted number, and
    // the ratio of height to width gives the rows.
    RippleField field;
    // The row factor keeps rounding from taking a row away.
    field.ResizeField(static_cast<float>(columns), static_cast<float>(rows), 1.0001f,
                      static_cast<float>(columns) / 128.0f);
    EXPECT_EQ(field.Columns(), columns);
    EXPECT_EQ(field.Rows(), rows);
    return field;
}

TEST(RippleField, RoundsHalvesToEven)
{
    // 0.49999997 rules out adding 0.5 and cutting off the fraction: as a float, that sum is
    // already 1.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},     {2.5f, 2},        {-0.5f, 0},
                                           {-1.5f, -2}, {254.5f, 254}, {0.49999997f, 0}, {3.7f, 4}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(RippleField, RefractionTableBendsByTheWaterIndex)
{
    // Read before a field of this test has built the table; the pointer must still be the same
    // after two fields have.
    const RefractionEntry* table = SharedRefractionTable();
    // The shade is the top byte of (255 - i) cubed, moved into alpha: 255 cubed is 0xFD02FF and
    // gives 0xFD, 254 cubed is 0xFA0BF8 and gives 0xFA.
    EXPECT_EQ(table[0].shade, 0xFD000000u);
    EXPECT_EQ(table[1].shade, ((254u * 254 * 254) & 0xFFFF0000u) << 8);
    EXPECT_EQ(table[255].shade, 0u);
    for (int i : {0, 128, 255}) {
        // Snell's law in closed form: the ratio is -1/n, the offset n cos(refracted) - cos(incident).
        const double n = 1.333f, a = i / 256.0;
        // Entry i stands for an incident cosine of i / 256. For i = 0 the ratio is about -0.7502
        // and the offset sqrt(n * n - 1), about 0.8814.
        EXPECT_NEAR(table[i].ratio, -1 / n, 1e-5) << i;
        EXPECT_NEAR(table[i].offset, n * std::sqrt(1 - (1 - a * a) / (n * n)) - a, 1e-5) << i;
    }

    RippleField first, second;
    first.BuildRefractionTable();
    second.BuildRefractionTable();
    EXPECT_EQ(SharedRefractionTable(), table);
}

TEST(RippleField, DefaultGridIsWoundIntoOneSpiralStrip)
{
    const RippleField field = DefaultField();
    // 53.33 by 30 is 16:9, and 128 x 9 / 16 gives 72 rows. The strip has two indices for each
    // point.
    EXPECT_EQ(field.Columns(), 128u);
    EXPECT_EQ(field.Rows(), 72u);
    EXPECT_EQ(field.PointCount(), 9216u);
    EXPECT_EQ(field.IndexCount(), 18432u);
    EXPECT_EQ(field.Heights().size(), 2 * 9216u);

    // The extra element holds a number above the highest point, so a write past the end of the
    // span would show.
    std::vector<uint16_t> indices(field.IndexCount() + 1, 0xBEEF);
    field.FillSpiral(std::span(indices).first(field.IndexCount()));
    EXPECT_EQ(indices.back(), 0xBEEF);
    indices.pop_back();
    const std::set<uint16_t> used(indices.begin(), indices.end());
    EXPECT_EQ(used.size(), 9216u);
    EXPECT_LT(*used.rbegin(), 9216u);
}

TEST(RippleField, SpiralOfFourByFourRunsRoundTheEdgeThenTheMiddle)
{
    const RippleField field = FieldOf(4, 4);
    std::vector<uint16_t> indices(field.IndexCount());
    field.FillSpiral(indices);
    // The top band is 0 4 1 5 2 6 3 7; the right, bottom and left edges follow, and a repeated
    // index such as 7 7 or 14 14 turns the corner. The middle square is 5 9 6 10. The closing 10 9
    // 9 5 adds only triangles with a repeated corner, which cover nothing, and brings the count to
    // 32.
    EXPECT_THAT(indices, testing::ElementsAre(0, 4, 1, 5, 2, 6, 3, 7, 7, 6, 11, 10, 15, 14, 14, 10, 13, 9, 12,
                                              8, 8, 9, 4, 5, 5, 9, 6, 10, 10, 9, 9, 5));
}

TEST(RippleField, SizesStayEvenAtLeastFourAndWithinSixteenBitIndices)
{
    // In the moderate cases the rows are columns x height / width x row factor, then brought to an
    // even number of at least 4. A width of 30000 gives 128 x 30 / 30000 = 0.128 rows and so 4.
    // With 4 columns the most rows are 65536 / 4 = 16384.
    const struct {
        float width, height, rowFactor, resolution;
        unsigned columns, rows;
    } cases[] = {
        {30, 30, 1, 4 / 128.0f, 4, 4},       {30, 30, 1, 7 / 128.0f, 6, 6}, // odd sizes round down
        {30000, 30, 1, 1, 128, 4},                                          // a very wide picture
        {0.001f, 30, 1, 1, 4, 16384},                                       // a very tall one
        {53.333332f, 30, 4e7f, 1, 4, 16384},                                // a huge row factor
        {53.333332f, 30, 1, 4e7f, 6, 9216},                                 // a huge resolution
        {53.333332f, 30, 1, 0, 4, 4},        {0, 30, 1, 1, 4, 16384},
    };
    for (const auto& c : cases) {
        RippleField field;
        field.ResizeField(c.width, c.height, c.rowFactor, c.resolution);
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << ", " << c.rowFactor << ", " << c.resolution);
        EXPECT_EQ(field.Columns(), c.columns);
        EXPECT_EQ(field.Rows(), c.rows);
        EXPECT_LE(field.PointCount(), 65536u);
        std::vector<uint16_t> indices(field.IndexCount());
        field.FillSpiral(indices);
        // The strip must touch every point, also in the narrowest and longest grids.
        EXPECT_EQ(std::set<uint16_t>(indices.begin(), indices.end()).size(), field.PointCount());
    }
}

TEST(RippleField, DropsLandInsideTheBorder)
{
    RippleField field = FieldOf(4, 4);
    std::srand(7);
    std::set<std::pair<int, int>> landed;
    for (int drop = 0; drop < 64; ++drop) {
        // Cleared before each drop, so that the one point at -0.125 is the centre of this drop and
        // not a sum of several. In a 4 x 4 grid only the four inner points leave room for the 3 x
        // 3 stamp.
        std::ranges::fill(field.Heights(), 0.0f);
        field.AddRandomDrop();
        const auto heights = field.Heights();
        for (int point = 0; point < 16; ++point) {
            if (heights[2 * point + 1] == -0.125f)
                landed.insert({point / 4, point % 4});
        }
    }
    EXPECT_THAT(landed, testing::ElementsAre(testing::Pair(1, 1), testing::Pair(1, 2), testing::Pair(2, 1),
                                             testing::Pair(2, 2)));

    // Column first, then row; the neighbours get a half and a quarter.
    field = FieldOf(20, 12);
    std::srand(3);
    // Takes by hand the numbers that the field will draw. The centre keeps one point away from the
    // border, so columns 1 to 18 and rows 1 to 10 of the 20 x 12 grid are possible.
    const int column = std::rand() % 18 + 1, row = std::rand() % 10 + 1;
    std::srand(3);
    field.AddRandomDrop();
    const auto velocity = [&](int r, int c) { return field.Heights()[2 * (r * 20 + c) + 1]; };
    // With a strength of 0.5 the centre gets a quarter of it, 0.125, the points beside it an
    // eighth and the corners a sixteenth.
    EXPECT_EQ(velocity(row, column), -0.125f);
    EXPECT_EQ(velocity(row - 1, column), -0.0625f);
    EXPECT_EQ(velocity(row + 1, column + 1), -0.03125f);
    EXPECT_EQ(velocity(row, column + 2), 0.0f);
}

/// The relaxation written out point by point, for comparison.
struct RippleModel {
    RippleModel(int columns, int rows)
        : c(columns), r(rows), h(rows, std::vector<float>(columns)), v(rows, std::vector<float>(columns))
    {
    }

    // The column has to be drawn before the row, or the same seed would put the model's drop
    // elsewhere than the field's.
    void Drop(float strength)
    {
        const int x = std::rand() % (c - 2) + 1;
        const int y = std::rand() % (r - 2) + 1;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                v[y + dy][x + dx] -= strength * (dx == 0 && dy == 0   ? 0.25f
                                                 : dx == 0 || dy == 0 ? 0.125f
                                                                      : 0.0625f);
        }
    }

    // The first sweep computes velocities from inner heights that have not moved yet; only the
    // second moves them. Updating both in one sweep would let a point see neighbours that are
    // already a pass ahead. With a factor of 1 the new heights add up to zero, apart from
    // rounding, because the mean of height plus velocity is taken off.
    void Pass(float damping, float factor)
    {
        float sum = 0;
        for (int y = 0; y < r; ++y) {
            for (int x = 0; x < c; ++x) {
                // Borders are zeroed as the sweep reaches them, so the order of the loops is part
                // of the result. An inner point sees a border above it or directly to its left at
                // 0, while one directly to its right or below still holds minus the mean of the
                // pass before.
                if (y == 0 || x == 0 || y == r - 1 || x == c - 1) {
                    h[y][x] = v[y][x] = 0;
                    continue;
                }
                const float diagonal = h[y - 1][x - 1] + h[y - 1][x + 1] + h[y + 1][x - 1] + h[y + 1][x + 1];
                const float edge = h[y - 1][x] + h[y + 1][x] + h[y][x - 1] + h[y][x + 1];
                // The weights are 1/12 for a diagonal neighbour and 1/6 for a direct one; 4/12 +
                // 4/6 = 1, so the average of level water is its own level.
                const float average = diagonal * 0.083333336f + edge * 0.16666667f;
                v[y][x] = (average - h[y][x]) * 0.25f + damping * v[y][x];
                sum += h[y][x] + v[y][x];
            }
        }
        // The divisor counts the border points as well, though they add nothing to the sum. They
        // end the pass at minus the mean.
        const float mean = sum / static_cast<float>(c * r);
        for (int y = 0; y < r; ++y) {
            for (int x = 0; x < c; ++x)
                h[y][x] += v[y][x] * factor - mean;
        }
    }

    int c, r;
    std::vector<std::vector<float>> h, v;
};

TEST(RippleField, RelaxesAsTheModelAfterASeededDrop)
{
    RippleField field = FieldOf(20, 12);
    field.damping = 0.9882f;
    field.heightFactor = 1.5f;
    RippleModel model(20, 12);
    // Both sides are seeded with the same number just before their drop, so the drops fall on the
    // same point.
    std::srand(11);
    field.AddRandomDrop();
    std::srand(11);
    model.Drop(0.5f);

    float largest = 0;
    for (int step = 0; step < 50; ++step) {
        field.Relax();
        // One Relax equals four passes of the model.
        for (int pass = 0; pass < 4; ++pass)
            model.Pass(0.9882f, 1.5f);
        const auto heights = field.Heights();
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The tolerance leaves room for float additions made in another order.
                ASSERT_NEAR(heights[2 * (y * 20 + x)], model.h[y][x], 1e-5) << step << ": " << y << ", " << x;
                ASSERT_NEAR(heights[2 * (y * 20 + x) + 1], model.v[y][x], 1e-5)
                    << step << ": " << y << ", " << x;
                largest = std::max(largest, std::abs(model.h[y][x]));
            }
        }
    }
    EXPECT_GT(largest, 0.01f) << "the drop made no waves";
}

TEST(RippleField, EachPassKeepsTheLevelWithTheBordersAtMinusTheMean)
{
    RippleField field = DefaultField();
    std::srand(5);
    for (int pass = 0; pass < 40; ++pass) {
        // New drops at passes 0, 10, 20 and 30 keep the water moving.
        if (pass % 10 == 0)
            field.AddRandomDrop();
        field.RelaxPass();
        double sum = 0, magnitude = 0;
        const auto heights = field.Heights();
        for (size_t i = 0; i < heights.size(); i += 2) {
            sum += heights[i];
            magnitude += std::abs(heights[i]);
        }
        // Within what a float sum of 9216 terms rounds away.
        EXPECT_NEAR(sum, 0, magnitude * 1e-3) << pass;
        // Water at rest would pass the border check without proving anything, so the mean has to
        // differ from 0. The points are the first corner, the end of the first row, the start of
        // the second row and the last corner.
        ASSERT_NE(field.Mean(), 0) << pass;
        for (unsigned border : {0u, 127u, 128u, 9215u})
            EXPECT_EQ(heights[2 * border], -field.Mean()) << pass;
    }
}

TEST(RippleField, StrongestWavesAndWeakestDampingStayFinite)
{
    const struct {
        unsigned columns, rows;
        int steps;
    } cases[] = {{6, 4, 20000}, {128, 72, 2000}};
    for (const auto& c : cases) {
        RippleField field = FieldOf(c.columns, c.rows);
        // The highest factor and damping that the water layer hands to its grid. At four passes a
        // step, 20000 steps give even a slow growth time to run out of the float range.
        field.heightFactor = 10;
        field.damping = 0.999f;
        std::srand(1);
        for (int step = 0; step < c.steps; ++step) {
            if (step % 120 == 0)
                field.AddRandomDrop();
            field.Relax();
        }
        for (float value : field.Heights())
            ASSERT_TRUE(std::isfinite(value)) << c.columns << " x " << c.rows;
    }
}

TEST(RippleField, CalmWaterShowsTheTextureWhole)
{
    RippleField field = DefaultField();
    std::vector<RippleVertex> vertices(field.PointCount());
    // The eye stands 120 units above the middle of the water, as with the layer's default camera.
    field.FillVertices(vertices, {0, 120, 0});

    const RippleVertex& first = vertices.front();
    const RippleVertex& last = vertices.back();
    EXPECT_FLOAT_EQ(first.position.x, -53.333332f / 2);
    EXPECT_FLOAT_EQ(first.position.z, -15);
    EXPECT_FLOAT_EQ(last.position.x, 53.333332f / 2);
    EXPECT_FLOAT_EQ(last.position.z, 15);
    EXPECT_EQ(first.normal, D3DXVECTOR3(0, 1, 0));
    // Seen from straight above, the middle of the texture lies under the middle of the grid.
    const RippleVertex& middle = vertices[36 * 128 + 64];
    // With even sizes no point lies exactly in the middle: column 64 is at 64 / 127 = 0.504 and
    // row 36 at 36 / 71 = 0.507, hence the tolerance.
    EXPECT_NEAR(middle.u, 0.5f, 0.01f);
    EXPECT_NEAR(middle.v, 0.5f, 0.01f);
    // Looking straight down, the cosine is close to 1, which picks the last entry, with a shade of
    // 0.
    EXPECT_EQ(middle.colour, SharedRefractionTable()[255].shade);
    for (const RippleVertex& vertex : vertices) {
        ASSERT_TRUE(std::isfinite(vertex.u) && std::isfinite(vertex.v));
        // Mirrored addressing takes what the edges reach beyond.
        ASSERT_TRUE(std::abs(vertex.u - 0.5f) < 0.51f && std::abs(vertex.v - 0.5f) < 0.51f);
    }
    EXPECT_LT(first.u, middle.u);
    EXPECT_LT(first.v, middle.v);
}

TEST(RippleField, RaysThatMissTheSphereOrFaceAwayStayInTheTable)
{
    // Corners this far out lie outside the sphere below the water, and their rays miss it.
    RippleField field;
    // An eighth of 128 gives 16 columns, so points 40 and 41 lie in the third row, and the rows
    // next to it are points 16 to 31 and 48 to 63.
    field.ResizeField(200, 120, 1, 0.125f);
    // A NaN answers false to both less-than and greater-than, and 1e30 overflows a float once it
    // is squared. Neither may lead to an index outside the table.
    field.Heights()[2 * 40] = std::nanf("");
    field.Heights()[2 * 41] = 1e30f;
    std::vector<RippleVertex> vertices(field.PointCount());
    for (const D3DXVECTOR3& eye : {D3DXVECTOR3(0, 120, 0), D3DXVECTOR3(0, -500, 0)}) {
        field.FillVertices(vertices, eye);
        for (size_t i = 0; i < vertices.size(); ++i) {
            // Points next to the broken heights have no normal to speak of.
            if (i >= 16 && i < 64)
                continue;
            ASSERT_TRUE(std::isfinite(vertices[i].u) && std::isfinite(vertices[i].v)) << i;
        }
        // No normal, or seen from below: the table's first entry.
        EXPECT_EQ(vertices[41].colour, 0xFD000000u);
    }
    // These are the vertices of the last round, with the eye below the water: its cosine is
    // negative and has to be held at entry 0.
    EXPECT_EQ(vertices[0].colour, 0xFD000000u);
    EXPECT_EQ(vertices[100].colour, 0xFD000000u);
}

} // namespace
