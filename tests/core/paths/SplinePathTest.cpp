/*
 * Checks how a path of points becomes samples and how a walker moves along them. The path tests
 * add points, sample the curve and read the samples both ways. The walker tests skip the curve and
 * hand-write three samples, so that each expected position can be worked out by hand. The walker
 * reads the fixture's own vector rather than a copy, which lets a test change the samples under
 * it.
 */
#include "core/paths/SplinePath.h"
#include "tests/support/Matchers.h"

namespace {

TEST(SplinePath, NewPointsGetHandlesThatKeepTheCurveSmooth)
{
    SplinePath path;
    for (const D3DXVECTOR3& position : {D3DXVECTOR3(0, 0, 0), {100, 0, 0}, {100, 100, 0}})
        path.AddPoint(DX_SmartPnt(position), nullptr);
    EXPECT_THAT(path.GetPoint(0)->outHandle.value, IsAt(33, 0));
    EXPECT_THAT(path.GetPoint(1)->inHandle.value, IsAt(-33, 0));
    // The middle point's out handle mirrors its in handle and keeps pointing right, although the
    // next point lies below.
    EXPECT_THAT(path.GetPoint(1)->outHandle.value, IsAt(33, 0));
    EXPECT_THAT(path.GetPoint(2)->inHandle.value, IsAt(0, -33));

    path.Rebuild();
    // Two segments of 20 steps each, plus the closing sample.
    ASSERT_EQ(path.samples.size(), 41u);
    // Sample 30 is halfway along the second curve, with control points (100, 0), (133, 0), (100,
    // 67), (100, 100): x = (100 + 399 + 300 + 100) / 8 = 112.375.
    EXPECT_THAT(path.samples[30].position, IsAt(112.375, 37.625));
    EXPECT_EQ(path.samples[39].endDistance, path.totalLength);
    EXPECT_EQ(path.samples[40].length, 0);

    const std::vector<PathSample> backwards = path.Tessellate(20, true);
    ASSERT_EQ(backwards.size(), 41u);
    for (size_t i = 0; i < backwards.size(); ++i) {
        const PathSample& twin = path.samples[40 - i];
        EXPECT_THAT(backwards[i].position, IsAt(twin.position.x, twin.position.y));
        EXPECT_THAT(backwards[i].direction, IsAt(-twin.direction.x, -twin.direction.y));
    }

    path.RemoveAt(2, nullptr);
    EXPECT_EQ(path.Tessellate(20, false).size(), 21u);
    EXPECT_FLOAT_EQ(path.totalLength, 100);
}

/// Ten to the right, then twenty down.
class Walker : public testing::Test {
protected:
    // Each sample holds position, direction, the length to the next sample and the distance at
    // which that stretch ends. It must be declared before the walker that is built on it.
    std::vector<PathSample> samples = {
        {{0, 0, 0}, {1, 0, 0}, 10, 10}, {{10, 0, 0}, {1, 0, 0}, 20, 30}, {{10, 20, 0}, {0, 1, 0}, 0, 0}};
    PathWalker walker{samples};
    D3DXVECTOR3 position{-1, -1, 0};
    D3DXVECTOR3 direction{-1, -1, 0};
};

TEST_F(Walker, AdvancesFromTheStartOfItsSegment)
{
    EXPECT_TRUE(walker.Advance(10, position, direction));
    // A step that uses up a segment exactly lands on the start of the next one.
    EXPECT_EQ(std::pair(walker.segment, walker.distance), std::pair(1, 0.0f));
    EXPECT_TRUE(walker.Advance(5, position, direction));
    EXPECT_THAT(position, IsAt(10, 5));
    EXPECT_THAT(direction, IsAt(0, 1));
    // 5 + 20 overshoots the segment's 20, so the walker stops at the last sample and reports the
    // end.
    EXPECT_FALSE(walker.Advance(20, position, direction));
    EXPECT_THAT(position, IsAt(10, 20));
}

TEST_F(Walker, StepsSampleBySample)
{
    float step = 14;
    EXPECT_EQ(walker.CountSegmentsAhead(0), 0);
    EXPECT_EQ(walker.CountSegmentsAhead(step), 2);
    // The step is passed by reference and loses what was walked: 14 spends 10 on the first
    // segment, and the remaining 4 end inside the second.
    EXPECT_TRUE(walker.StepSegment(step, position, direction));
    EXPECT_THAT(position, IsAt(10, 0));
    EXPECT_FALSE(walker.StepSegment(step, position, direction));
    EXPECT_THAT(position, IsAt(10, 4));
    EXPECT_EQ(step, 0);
}

TEST_F(Walker, SeeksAndWalksBesideThePath)
{
    const struct {
        // The sideways shift blends the directions of the two samples around the target. At 20,
        // halfway between "right" and "down", the shift of 2 becomes (1, -1), so (10, 10) turns
        // into (11, 9).
        float target, x, y;
        bool onPath;
    } cases[] = {{5, 5, -2, true}, {20, 11, 9, true},   {30, 12, 20, true},
                 {0, 0, -2, true}, {31, 12, 20, false}, {-1, 12, 20, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(walker.SeekOffset(c.target, 2, position, direction), c.onPath) << c.target;
        EXPECT_THAT(position, IsAt(c.x, c.y)) << c.target;
    }

    walker.SeekOffset(5, 0, position, direction);
    EXPECT_TRUE(walker.AdvanceOffset(10, 0, position, direction));
    EXPECT_THAT(position, IsAt(10, 5));
    // The direction is the whole difference between the segment's ends, not a unit vector.
    EXPECT_THAT(direction, IsAt(0, 20));
    // The offset comes first here; index 99 is held to the last sample.
    walker.AtSampleOffset(2, 99, position, direction);
    EXPECT_THAT(position, IsAt(12, 20));
}

TEST_F(Walker, CopesWithAPathThatShrinksUnderIt)
{
    walker.Advance(99, position, direction);
    // The walker still stands on a segment that no longer exists, and the new samples have neither
    // length nor direction, so the offset of 1 shifts nothing.
    samples = {{{3, 4, 0}}, {{3, 4, 0}}};
    EXPECT_FALSE(walker.AdvanceOffset(0, 1, position, direction));
    EXPECT_THAT(position, IsAt(3, 4));
    float step = 0;
    walker.StepSegment(step, position, direction);
    EXPECT_THAT(direction, IsAt(0, 0)) << "a segment without length";

    samples.resize(1);
    position = {7, 7, 0};
    // One sample makes no segment. Each call must return false for the next to run, and none may
    // touch the position.
    EXPECT_FALSE(walker.Advance(1, position, direction) || walker.SeekOffset(0, 0, position, direction) ||
                 walker.AdvanceOffset(1, 0, position, direction) ||
                 walker.AtSampleOffset(0, 0, position, direction));
    EXPECT_THAT(position, IsAt(7, 7));
}

} // namespace
