/*
 * Checks the records of LW_ButterflyConstructor and the flight that AC_Butterfly computes. A
 * butterfly works on the constructor and the two wings it was given: Apply reads the time step
 * from the constructor, advances heading, speeds and wing beat, and leaves its results in its own
 * fields, the wings and the frame passed in. The tests therefore set fields and dt, call Apply and
 * look at all of these. The last test replays whole flights from a trace file and compares the
 * state after each step.
 */
#include "sprites/objects3d/Butterfly.h"
#include "core/resources/ResourceLibrary.h"
#include "sprites/Rotations.h"
#include "tests/sprites/objects3d/Media3D.h"
#include "tests/support/ScopedView.h"

#include <filesystem>
#include <fstream>

namespace {

// The butterfly's own part comes first: body links, two integers and, from version 2, the wing
// scale. The base record with count, size and the wing links follows. Version 1 has no scale, and
// the test expects 1 for it.
Bytes ButterflyRecord(int version)
{
    Bytes bytes = Bytes().Head("LW_ButterflyConstructor", version).Link("body.png", 3).Link("body.x", 4);
    bytes.Int({70, 30});
    if (version > 1)
        bytes.Float({1.5f});
    return bytes.Raw(Obj3DBase(2, 80, "wing.png", 5, "wing.x", 6));
}

TEST(Butterfly, ReadsBothVersions)
{
    ScopedView view(800, 600);
    for (int version : {1, 2}) {
        const auto butterfly = Loaded<LW_ButterflyConstructor>(ButterflyRecord(version));
        EXPECT_EQ(butterfly->bodyImage.value, (FileLinkKey{L"body.png", 3}));
        EXPECT_EQ(butterfly->bodyMesh.value, (FileLinkKey{L"body.x", 4}));
        EXPECT_EQ(butterfly->storedParam1.value, 70u);
        EXPECT_FLOAT_EQ(butterfly->storedParam2.result, 30.0f) << "read with notification";
        EXPECT_EQ(butterfly->wingScale, version > 1 ? 1.5f : 1.0f);
        EXPECT_EQ(butterfly->count.value, 2u);
        EXPECT_EQ(butterfly->size.value, 80u);
        EXPECT_EQ(butterfly->image.value, (FileLinkKey{L"wing.png", 5}));
        EXPECT_EQ(butterfly->mesh.value, (FileLinkKey{L"wing.x", 6}));
    }
    EXPECT_EQ(Saved(*Loaded<LW_ButterflyConstructor>(ButterflyRecord(2))), ButterflyRecord(2));

    const LW_ButterflyConstructor fresh;
    EXPECT_EQ(fresh.mesh.value, (FileLinkKey{kSharedLibrary, 69}));
    EXPECT_EQ(fresh.bodyMesh.value, (FileLinkKey{kSharedLibrary, 68}));
    EXPECT_EQ(fresh.bodyImage.value, (FileLinkKey{kSharedLibrary, 6}));
    EXPECT_TRUE(fresh.image.GetPath().empty());
    EXPECT_TRUE(fresh.viewFlag);
    EXPECT_EQ(fresh.size.value, 100u);
}

// The view is declared first, so it is in place when the constructor object is built and goes
// last. Butterflies made in one test share ctrl and both wings, so a later Apply overwrites the
// wings of an earlier butterfly.
class Flight : public testing::Test {
protected:
    ScopedView view{800, 600};
    LW_ButterflyConstructor ctrl;
    AC_ButterflyWing wing1, wing2;
};

TEST_F(Flight, StartsAtARandomPointWithARandomHeading)
{
    std::srand(1);
    const AC_Butterfly butterfly(ctrl, wing1, wing2);
    // The draws of seed 1 are used in a fixed order: 41 and 18467 for the point, as in
    // RandomPointInRect, then 6334 for the heading, 6334 / 32767 * 360 = 69.59 degrees.
    EXPECT_FLOAT_EQ(butterfly.position.x, 1.0010071f);
    EXPECT_FLOAT_EQ(butterfly.position.y, 338.15121f);
    EXPECT_FLOAT_EQ(butterfly.heading, 69.589523f);
    EXPECT_EQ(butterfly.headingTarget, butterfly.heading);
    EXPECT_EQ(butterfly.scale._11, 1.0f);
}

TEST_F(Flight, TurnsBackAtTheEdges)
{
    // Each case lies 10 pixels beyond one edge: top, bottom, left, right. Heading 0 flies right
    // and 180 or -180 left, so from 90 the butterfly turns down to 0 past the left edge and to
    // -180 past the right one, both at a negative rate. Past the top or bottom the heading target
    // stays at 90 and the vertical speed target changes instead.
    const struct {
        float x, y;
        int requestedMode;
        float vSpeedTarget, vSpeedRate, headingTarget, headingRate, hSpeedTarget, hSpeedRate;
    } cases[] = {
        {400, -10, 1, 100, 250, 90, 350, 50, 350},
        {400, 610, 0, -190, -250, 90, 350, 50, 350},
        {-10, 300, 0, 50, 250, 0, -350, 300, 350},
        {810, 300, 0, 50, 250, -180, -350, 300, 350},
    };
    LW_Frame frame;
    for (const auto& c : cases) {
        AC_Butterfly butterfly(ctrl, wing1, wing2);
        butterfly.position = {c.x, c.y, 0};
        butterfly.heading = butterfly.headingTarget = 90;
        // With a step of 0 nothing moves, so Apply only chooses targets and rates, and these can
        // be compared exactly.
        ctrl.dt = ctrl.total = 0;
        butterfly.Apply(frame);
        EXPECT_EQ(butterfly.requestedMode, c.requestedMode) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.vSpeedTarget, c.vSpeedTarget) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.vSpeedRate, c.vSpeedRate) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.headingTarget, c.headingTarget) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.headingRate, c.headingRate) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.hSpeedTarget, c.hSpeedTarget) << c.x << "," << c.y;
        EXPECT_EQ(butterfly.hSpeedRate, c.hSpeedRate) << c.x << "," << c.y;
    }
}

TEST_F(Flight, OnlyTheSidewaysPartOfTheForwardSpeedMovesIt)
{
    LW_Frame frame;
    AC_Butterfly butterfly(ctrl, wing1, wing2);
    butterfly.position = {400, 300, 0};
    // Vertical motion is switched off so that only the forward speed can act.
    butterfly.vSpeed = butterfly.vSpeedTarget = 0;
    ctrl.dt = 0.1f;
    for (float heading : {0.0f, 180.0f, 90.0f}) {
        butterfly.heading = butterfly.headingTarget = heading;
        const float x = butterfly.position.x;
        butterfly.Apply(frame);
        const float moved = butterfly.position.x - x;
        // The shift is speed * dt * cos(heading). The forward speed of 50 over 0.1 s gives 5 to
        // the right at 0 degrees, 5 to the left at 180 and nothing at 90. The position carries
        // over between the turns, hence the fresh start value of x in each.
        EXPECT_NEAR(moved, heading == 0 ? 5 : heading == 180 ? -5 : 0, 1e-4) << heading;
    }
}

TEST_F(Flight, TheWingsBeatBetweenTheirLimitsAndTheSecondIsMirrored)
{
    LW_Frame frame;
    AC_Butterfly butterfly(ctrl, wing1, wing2);
    ctrl.dt = 0.05f;
    butterfly.Apply(frame);
    // One step of 0.05 s brings the flap to 35. The second step carries it past its upper limit,
    // where the rate changes sign.
    EXPECT_FLOAT_EQ(butterfly.flap, 0.05f * 7 * 100);
    EXPECT_TRUE(wing1.cullFlag);
    EXPECT_FALSE(wing2.cullFlag);
    // Negating the x axis mirrors the wing and thereby reverses the winding of its triangles, so
    // the two wings need opposite cull flags to show the same side.
    EXPECT_FLOAT_EQ(wing2.matrix._11, -wing1.matrix._11);
    butterfly.Apply(frame);
    EXPECT_EQ(butterfly.flapRate, -160.0f) << "past the upper limit it beats down";
}

// The order of the model's traced values after the four flags.
constexpr const char* kTraced[] = {
    "position.x", "position.y",   "heading",    "headingTarget", "headingRate", "roll",         "rollTarget",
    "rollRate",   "flap",         "flapRate",   "flapMax",       "vSpeed",      "vSpeedTarget", "vSpeedRate",
    "hSpeed",     "hSpeedTarget", "hSpeedRate", "lastDecision",  "world._11",   "world._12",    "world._13",
    "world._14",  "world._21",    "world._22",  "world._23",     "world._24",   "world._31",    "world._32",
    "world._33",  "world._34",    "world._41",  "world._42",     "world._43",   "world._44",    "wing1._11",
    "wing1._12",  "wing2._11",    "wing2._12"};

// Returns the values in the order of kTraced: 18 fields of the butterfly, 16 of the body's world
// matrix and 4 of the wings, 38 in all. The names, this list and the columns of the trace have to
// change together; a value left out would not fail to compile but stay 0 or shift its neighbours.
std::array<float, std::size(kTraced)> Traced(const AC_Butterfly& b, const LW_Frame& body)
{
    std::array<float, std::size(kTraced)> values{
        b.position.x,   b.position.y, b.heading, b.headingTarget, b.headingRate, b.roll,
        b.rollTarget,   b.rollRate,   b.flap,    b.flapRate,      b.flapMax,     b.vSpeed,
        b.vSpeedTarget, b.vSpeedRate, b.hSpeed,  b.hSpeedTarget,  b.hSpeedRate,  b.lastDecision};
    // The matrix goes row by row: i = 6 reads m[1][2], that is _23, into slot 24.
    for (int i = 0; i < 16; ++i)
        values[18 + i] = body.world.m[i / 4][i % 4];
    values[34] = b.wing1.matrix._11;
    values[35] = b.wing1.matrix._12;
    values[36] = b.wing2.matrix._11;
    values[37] = b.wing2.matrix._12;
    return values;
}

// Two seeded flights against the reference model of the flight law: banking, wing beat, gliding, the turns
// at the edges and the decisions, over steps of many sizes.
TEST_F(Flight, FollowsTheReferenceModel)
{
    std::ifstream in{std::filesystem::path(LW_BUILD_DIR L"/tests/sprites/model/butterfly_trace.txt")};
    ASSERT_TRUE(in) << "the model's trace";
    // These fractions give a rectangle from 160 to 640 across and 150 to 450 down. Neither they
    // nor the body's local transform below are read from the trace, so they must match the values
    // it was made with.
    ctrl.left = 0.2f;
    ctrl.right = 0.8f;
    ctrl.top = 0.25f;
    ctrl.bottom = 0.75f;
    LW_Frame body;
    body.local = UniformScaling(0.5f) * RotationY(90);
    int flights = 0;
    // A flight starts with its word, seed, start point, heading and frame count. Each frame then
    // holds dt, total, four flags and the traced values, and a closing word with one number ends
    // the flight.
    for (std::string word; in >> word && word == "flight"; ++flights) {
        unsigned seed = 0;
        float x = 0, y = 0, heading = 0;
        int frames = 0;
        in >> seed >> x >> y >> heading >> frames;
        // Construction draws random numbers for the start, so the seed is set only afterwards and
        // the start is overwritten from the trace. Seeding earlier would shift all later draws.
        AC_Butterfly butterfly(ctrl, wing1, wing2);
        butterfly.position = {x, y, 0};
        butterfly.heading = butterfly.headingTarget = heading;
        std::srand(seed);
        for (int f = 0; f < frames; ++f) {
            std::array<int, 4> flags{};
            std::array<float, std::size(kTraced)> expected{};
            in >> ctrl.dt >> ctrl.total;
            for (int& flag : flags)
                in >> flag;
            for (float& value : expected)
                in >> value;
            // A file that ends early or holds a malformed number stops here, before zeros left in
            // the arrays are taken for the model's values.
            ASSERT_TRUE(in) << "frame " << f;
            butterfly.Apply(body);
            const std::string at = "flight " + std::to_string(seed) + ", frame " + std::to_string(f);
            ASSERT_EQ((std::array{butterfly.mode, butterfly.requestedMode, int{wing1.cullFlag},
                                  int{wing2.cullFlag}}),
                      flags)
                << at << ": mode, requested mode, culling of the wings";
            const auto actual = Traced(butterfly, body);
            // The tolerance is 1e-5 for values up to 1 and grows with larger ones: an x of 400 may
            // differ by 0.004. The test stops at the first difference, because the state carries
            // over and later frames would only repeat it.
            for (size_t i = 0; i < actual.size(); ++i)
                ASSERT_LE(std::abs(actual[i] - expected[i]), 1e-5f * std::max(1.0f, std::abs(expected[i])))
                    << at << ": " << kTraced[i] << " is " << actual[i] << ", the model has " << expected[i];
        }
        int next = -1;
        in >> word >> next;
        // The next number of rand() shows that the flight made exactly as many draws as the model,
        // even where an extra one left no mark on the compared values.
        EXPECT_EQ(std::rand(), next) << "the draws of flight " << seed;
    }
    // The loop also ends quietly on an empty file or an unexpected word, so the count makes sure
    // that both flights were flown.
    EXPECT_EQ(flights, 2);
}

} // namespace
