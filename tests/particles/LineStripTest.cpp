/*
 * Checks the arithmetic of line strips without a device: the envelope factor along a line, the
 * four vertices written for a segment, and the ageing of the head. Each quad writer takes the
 * previous point, the full width and the current point, fills the vertices and also changes the
 * current point, so the tests look at both. The expected coordinates follow from points with
 * simple directions.
 */
#include "particles/LineStrip.h"

#include <gmock/gmock.h>

namespace {

ParticleEnvelope Envelope(unsigned growInEnd, unsigned fadeOutStart, unsigned startFactor, unsigned endFactor)
{
    ParticleEnvelope envelope;
    envelope.growInEnd.SetValue(growInEnd);
    envelope.fadeOutStart.SetValue(fadeOutStart);
    envelope.startFactor.SetValue(startFactor);
    envelope.endFactor.SetValue(endFactor);
    return envelope;
}

TEST(LineEnvelope, RampsInAndOutAndGuardsRampsOfNoLength)
{
    struct Case {
        unsigned growInEnd, fadeOutStart, startFactor, endFactor;
        float u, expected;
    };
    // Percentages first, then u and the factor. With a grow-in end of 20 and a start factor of 50,
    // u = 0.1 is halfway up the ramp: 0.5 + 0.5 x 0.5 = 0.75. With a fade-out from 60, u = 0.8 is
    // halfway down to an end factor of 0, hence 0.5.
    const Case cases[] = {
        {0, 100, 0, 0, 0.0f, 1},
        {0, 100, 0, 0, 0.5f, 1},
        {0, 100, 0, 0, 1.0f, 1},
        {20, 100, 0, 0, 0.1f, 0.5f},
        {20, 100, 50, 0, 0.0f, 0.5f},
        {20, 100, 50, 0, 0.1f, 0.75f},
        {0, 60, 0, 0, 0.8f, 0.5f},
        {0, 60, 0, 20, 1.0f, 0.2f},
        {20, 60, 0, 0, 0.4f, 1},
        // A grow-in end of 0 meets only a u below it: the start factor, with no division by 0.
        {0, 100, 30, 0, -0.5f, 0.3f}, // a fade-out from 100 % meets a u past 1: the end factor.
        {0, 100, 0, 40, 1.5f, 0.4f},
        {0, 150, 0, 40, 1.6f, 0.4f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(
            EnvelopeFactor(Envelope(c.growInEnd, c.fadeOutStart, c.startFactor, c.endFactor), c.u),
            c.expected)
            << c.growInEnd << " " << c.fadeOutStart << " " << c.startFactor << " " << c.endFactor << " at "
            << c.u;
    }
}

StripPoint Point(float x, float y, float dx, float dy)
{
    StripPoint point;
    point.position = {x, y, 0};
    point.direction = {dx, dy, 0};
    // Green and blue keep their defaults, so a vertex made from this point should come out as
    // half-transparent red.
    point.r = 1, point.a = 0.5f;
    return point;
}

MATCHER_P4(IsVertex, x, y, u, v, "")
{
    *result_listener << "at " << arg.x << ", " << arg.y << " u " << arg.u << " v " << arg.v;
    // Positions may be off by rounding, while u and v are compared exactly because the tests use
    // values that pass through unchanged.
    return std::abs(arg.x - x) < 1e-4f && std::abs(arg.y - y) < 1e-4f && arg.u == u && arg.v == v;
}

TEST(StripQuads, StraightSegmentSpansTheWidthWithUFromSideAToSideB)
{
    StripPoint previous = Point(0, 0, 1, 0);
    // PlaceSides takes half the width, the quad writers the full one: 5 here goes with the 10
    // below.
    previous.PlaceSides(5);
    previous.v = 2;
    StripPoint current = Point(10, 0, 1, 0);
    current.v = 1;
    DX_V::PCT quad[4];
    WriteStripQuadMitred(quad, previous, 10, current);
    // The normal of (1, 0) is (0, 1): side A lies below on a y-down screen.
    EXPECT_THAT(quad, testing::ElementsAre(IsVertex(10, 5, 1.0f, 1.0f), IsVertex(0, 5, 1.0f, 2.0f),
                                           IsVertex(10, -5, 0.0f, 1.0f), IsVertex(0, -5, 0.0f, 2.0f)));
    // The alpha of 0.5 becomes 128, or 0x80, in the top byte.
    EXPECT_EQ(quad[0].colour, 0x80FF0000u);
    // The writer placed the sides of the current point itself; the test did that for the previous
    // point alone.
    EXPECT_EQ(current.sidesDone, 1);
}

TEST(StripQuads, MitresARightAngleAndCapsABendAcrossTheSegment)
{
    DX_V::PCT quad[4];
    // At a right-angled corner the direction halves the turn: e = -sin 45 degrees, w / 2 / (1 - 0.5) = w.
    StripPoint corner = Point(10, 0, 0.70710678f, 0.70710678f);
    // The two corner vertices are 10 away from the corner rather than 5, which keeps the strip's
    // width through the turn.
    WriteStripQuadMitred(quad, Point(0, 0, 1, 0), 10, corner);
    EXPECT_NEAR(std::hypot(quad[0].x - 10, quad[0].y), 10, 1e-3);
    EXPECT_NEAR(std::hypot(quad[2].x - 10, quad[2].y), 10, 1e-3);

    // A direction across the segment, as at a reversal of the path: 1 - e x e is 0; the mitre stops at 4 w.
    StripPoint across = Point(10, 0, 0, 1);
    WriteStripQuadMitred(quad, Point(0, 0, 1, 0), 10, across);
    // The cap of 4 x 10 = 40 goes to either side of x = 10. The normal of (0, 1) is (-1, 0), so
    // side A gets -30 and side B 50.
    EXPECT_THAT(quad[0], IsVertex(-30, 0, 1.0f, 0.0f));
    EXPECT_THAT(quad[2], IsVertex(50, 0, 0.0f, 0.0f));
}

TEST(StripQuads, ASegmentOfNoLengthRepeatsThePreviousPoint)
{
    StripPoint previous = Point(3, 4, 1, 0);
    previous.PlaceSides(2);
    previous.v = 7;
    StripPoint same = Point(3, 4, 0, 1);
    same.v = 1;
    DX_V::PCT quad[4];
    WriteStripQuadMitred(quad, previous, 50, same);
    // The current point takes over v = 7 from the previous one in place of its own 1.
    EXPECT_EQ(same.v, 7);
    // The sides stay 2 away, as placed on the previous point; the new width of 50 would have put
    // them 25 away.
    EXPECT_THAT(quad, testing::ElementsAre(IsVertex(3, 6, 1.0f, 7.0f), IsVertex(3, 6, 1.0f, 7.0f),
                                           IsVertex(3, 2, 0.0f, 7.0f), IsVertex(3, 2, 0.0f, 7.0f)));

    StripPoint again = Point(3, 4, 0, 1);
    WriteStripQuadSegmentDirection(quad, previous, 50, again);
    // Two equal points have no direction between them, so the previous point's direction is
    // carried on.
    EXPECT_EQ(again.direction, previous.direction);
}

TEST(StripQuads, SegmentDirectionTurnsThePointAndOwnDirectionKeepsIt)
{
    DX_V::PCT quad[4];
    StripPoint turned = Point(0, 10, 1, 0);
    WriteStripQuadSegmentDirection(quad, Point(0, 0, 1, 0), 4, turned);
    // The step from (0, 0) to (0, 10) replaces the point's own (1, 0). Its normal is (-1, 0), and
    // half of the width 4 puts side A at x = -2.
    EXPECT_EQ(turned.direction, D3DXVECTOR3(0, 1, 0));
    EXPECT_THAT(quad[0], IsVertex(-2, 10, 1.0f, 0.0f));

    StripPoint kept = Point(0, 10, 1, 0);
    WriteStripQuadOwnDirection(quad, Point(0, 0, 1, 0), 4, kept);
    EXPECT_EQ(kept.direction, D3DXVECTOR3(1, 0, 0));
    // With its own direction (1, 0) the normal stays (0, 1), so side A lies 2 below the point
    // although the segment runs downwards.
    EXPECT_THAT(quad[0], IsVertex(0, 12, 1.0f, 0.0f));
}

TEST(LineHead, AgesAndNeverDies)
{
    IPR_HeadAge age(1);
    ParticleBody head({0, 0, 0});
    // Age 5 is far past the lifetime of 1, yet Apply still returns true and the lifetime stays
    // readable.
    EXPECT_TRUE(age.Apply(5, head));
    EXPECT_EQ(head.age, 5);
    EXPECT_EQ(age.GetLifetime(), 1);
}

} // namespace
