/*
 * Tests the point lists of a path, the polyline made from them and the walker that runs to and fro
 * along such a line. Points are read, written and shared between copies, while each path has its
 * own list and history. Rebuild turns the points into the polyline, smoothed or straight.
 */
#include "core/paths/SmartPath.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"
#include "tests/support/Recorder.h"

namespace {

SmartPath<DX_SmartPnt> PathThrough(std::initializer_list<D3DXVECTOR3> positions, bool smooth)
{
    SmartPath<DX_SmartPnt> path;
    path.smooth.value = smooth;
    for (const D3DXVECTOR3& position : positions)
        path.AddPoint(DX_SmartPnt(position), nullptr);
    // Comes last, when the smooth flag and all the points are in place.
    path.Rebuild();
    return path;
}

TEST(PathPoints, Records)
{
    PointList<DX_SmartPnt> plain;
    const Bytes plainBytes = Bytes().Int({2}).Float({1, 2, 3, 4, 5, 6});
    ReadAll(plainBytes, [&](IOF_Archive& archive) { archive.ReadPointVector(plain); });
    // A negative count reads as no points and leaves the two already there untouched.
    ReadAll(Bytes().Int({-1}), [&](IOF_Archive& archive) { archive.ReadPointVector(plain); });
    EXPECT_EQ(Written([&](IOF_Archive& archive) { archive.WritePointVector(plain); }), plainBytes);
    // A huge count without data behind it has to end in a DocumentError.
    EXPECT_THROW(
        ReadAll(Bytes().Int({0x7FFFFFFF}), [&](IOF_Archive& archive) { archive.ReadPointVector(plain); }),
        DocumentError);

    PointList<DX_CamPathPnt> camera;
    // The number before each point decides its layout: after 0 the point has four floats only,
    // after 1 an integer follows them. Writing uses the second form for both, with 100 for the
    // integer the first point lacked.
    ReadAll(Bytes().Int({2, 0}).Float({1, 2, 3, 4}).Int({1}).Float({5, 6, 7, 8}).Int({150}),
            [&](IOF_Archive& archive) { ReadCamPathPoints(archive, camera); });
    EXPECT_EQ(Written([&](IOF_Archive& archive) { WritePoints(archive, camera); }),
              Bytes().Int({2, 1}).Float({1, 2, 3, 4}).Int({100, 1}).Float({5, 6, 7, 8}).Int({150}));

    PointList<DX_BSplinePnt> spline;
    // The 77 is accepted on reading and comes back as 1 on writing.
    ReadAll(Bytes().Int({1, 77}).Float({1, 2, 3, 4, 5, 6, 7, 8, 9}),
            [&](IOF_Archive& archive) { ReadBSplinePoints(archive, spline); });
    EXPECT_THAT(spline.at(0)->outHandle.value, IsAt(4, 5));
    EXPECT_EQ(Written([&](IOF_Archive& archive) { WritePoints(archive, spline); }),
              Bytes().Int({1, 1}).Float({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(SmartPath, ACopySharesThePointsButNotTheListOrItsHistory)
{
    auto original = std::make_unique<SmartPath<DX_SmartPnt>>(PathThrough({{1, 2, 0}}, false));
    SmartPath<DX_SmartPnt> copy(*original);
    EXPECT_EQ(copy.GetPoint(0), original->GetPoint(0));

    const Recorder control(copy);
    copy.undo.PushHistory();
    copy.RemoveAt(0, nullptr);
    EXPECT_EQ(control.calls, 1);
    EXPECT_EQ(original->Count(), 1);

    original.reset();
    // The removed point must still be alive, although the original path that shared it has been
    // destroyed.
    copy.undo.Undo();
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_THAT(copy.GetPoint(0)->value, IsAt(1, 2));
}

TEST(SmartPath, SmoothsThreePointsOrMore)
{
    // Two points are too few to smooth, so the line keeps its z of 5; the smoothed curve below has
    // a z of 0.
    EXPECT_EQ(PathThrough({{0, 0, 5}, {1, 1, 5}}, true).polyline.at(1).z, 5);
    EXPECT_EQ(PathThrough({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false).polyline.size(), 3u);
    EXPECT_EQ(PathThrough({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, true).polyline.size(), 101u);

    const std::vector<D3DXVECTOR3> curve = PathThrough({{0, 0, 5}, {10, 10, 5}, {20, 0, 5}}, true).polyline;
    ASSERT_EQ(curve.size(), 100u);
    EXPECT_EQ(curve[50].z, 0);
    // The second derivatives of y come out as 0, -24 and -24.
    for (const auto& [index, y] : {std::pair{0, 0.0f}, {25, 6.5f}, {50, 10.0f}, {75, 8.0f}})
        EXPECT_THAT(curve[index], IsAt(index / 5, y));
}

TEST(PingPongWalker, TurnsBackAtBothEnds)
{
    // The segments measure 10, 0 and 10, so there and back is 40, and the empty one must be passed
    // over.
    const D3DXVECTOR3 line[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const struct {
        float step, x, y, dx, dy;
    } steps[] = {
        {4, 4, 0, 1, 0}, {10, 10, 4, 0, 1}, {8, 10, 8, 0, -1}, {21, 3, 0, 1, 0}, {4'000'002, 5, 0, 1, 0}};

    PingPongWalker walker;
    // The distance adds up over the steps: 4, 14, 22, 43. 22 is 2 past the end, so the walker is
    // on its way back at y = 8; 43 is 3 into the next round. The last step is 100000 whole rounds
    // and 2 more, giving 5.
    for (const auto& s : steps) {
        walker.distance += s.step;
        EXPECT_THAT(walker.Next(line), IsAt(s.x, s.y)) << s.step;
        EXPECT_THAT(walker.direction, IsAt(s.dx, s.dy)) << s.step;
    }
}

TEST(PingPongWalker, HoldsStillWithoutALengthToWalk)
{
    const D3DXVECTOR3 same[] = {{3, 4, 0}, {3, 4, 0}, {3, 4, 0}};
    for (size_t count : {3, 2, 1}) {
        // Segment 2 does not exist in any of these lists, as three points have only segments 0 and
        // 1, so the walker must cope with a stale index too.
        PingPongWalker walker{.distance = 5, .segment = 2};
        EXPECT_THAT(walker.Next({same, count}), IsAt(3, 4));
    }
    // Without any points the answer is the origin.
    EXPECT_THAT(PingPongWalker().Next({}), IsAt(0, 0));
}

} // namespace
