/*
 * Checks that placement generators survive loading and saving and end up where they should on
 * screen. The record tests build bytes by hand, load them through Concrete, compare fields and
 * then save again. Records run from the most derived class to its base, so a wrong size in one
 * part shows up as a wrong position in the next. The Placement tests hand generators to an
 * LW_ParticlesObj, which settles their place as it is constructed, and read them back through
 * Generator().
 */
#include "generators/OriginGenerator.h"
#include "tests/generators/Concrete.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/support/DeviceTest.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;

// Appends to what the caller has already written, so the derived class's own head and fields must
// go in first.
Bytes& StaticRecord(Bytes& bytes, float x, float y)
{
    return TexRecord(bytes.Head("LW_StaticGenerator", 1).Float({x, y, 0}));
}

template <class T>
void ExpectRoundTrip(const Bytes& bytes)
{
    // Saving writes the newest version, so the bytes passed in must be of that version too.
    EXPECT_EQ(Saved(*Loaded<Concrete<T>>(bytes)), bytes);
    // Cuts once well inside the record and once a single byte short of its end; 90 bytes would be
    // cut to 30 and 89.
    for (size_t cut : {bytes.size() / 3, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<Concrete<T>>(guarded), DocumentError) << cut << " of " << bytes.size();
    }
}

TEST(PlacementRecords, EachBaseReadsAndWritesItsPlacement)
{
    Bytes point;
    StaticRecord(point, 10, 20);
    EXPECT_EQ(Loaded<Concrete<LW_StaticGenerator>>(point)->position.value, D3DXVECTOR3(10, 20, 0));
    ExpectRoundTrip<LW_StaticGenerator>(point);

    Bytes region;
    // Twelve floats make four corners, running down the left side and then the right: (1, 2), (1,
    // 8), (9, 2), (9, 8). Index 3 is therefore the bottom right.
    TexRecord(region.Head("LW_ParticleRctRgnGenerator", 1).Float({1, 2, 0, 1, 8, 0, 9, 2, 0, 9, 8, 0}));
    EXPECT_EQ(Loaded<Concrete<LW_ParticleRctRgnGenerator>>(region)->region.corners[3].value,
              D3DXVECTOR3(9, 8, 0));
    ExpectRoundTrip<LW_ParticleRctRgnGenerator>(region);

    Bytes string;
    TexRecord(string.Head("LW_StringGenerator", 1).Float({1, 2, 3, 4, 5, 6}));
    const auto fromString = Loaded<Concrete<LW_StringGenerator>>(string);
    EXPECT_EQ(fromString->start.value, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(fromString->end.value, D3DXVECTOR3(4, 5, 6));
    ExpectRoundTrip<LW_StringGenerator>(string);

    Bytes path;
    // The point count comes before the points, so 2 calls for six floats.
    TexRecord(path.Head("LW_PathGenerator", 1).Int({2}).Float({1, 2, 0, 3, 4, 0}));
    const auto fromPath = Loaded<Concrete<LW_PathGenerator>>(path);
    ASSERT_EQ(fromPath->path.Count(), 2);
    EXPECT_EQ(fromPath->path.GetPoint(1)->value, D3DXVECTOR3(3, 4, 0));
    ExpectRoundTrip<LW_PathGenerator>(path);
}

TEST(PlacementRecords, TheSingleRectangleOfVersionOneDropsTwoFloats)
{
    const std::initializer_list<float> corners{0, 0, 0, 0, 4, 0, 6, 0, 0, 6, 4, 0};
    Bytes newest;
    StaticRecord(newest.Head("LW_SingleRectGN", 2).Float(corners), 5, 5);
    ExpectRoundTrip<LW_SingleRectGN>(newest);
    Bytes first;
    // The two sevens sit between the corners and the base record. If loading did not consume them,
    // the position below would not come out as (5, 5).
    StaticRecord(first.Head("LW_SingleRectGN", 1).Float(corners).Float({7, 7}), 5, 5);
    const auto old = Loaded<Concrete<LW_SingleRectGN>>(first);
    EXPECT_EQ(old->region.corners[2].value, D3DXVECTOR3(6, 0, 0));
    EXPECT_EQ(old->position.value, D3DXVECTOR3(5, 5, 0));
    EXPECT_EQ(Saved(*old), newest);
}

TEST(PlacementRecords, TheOriginGeneratorOfVersionOneHasNoSpread)
{
    Bytes newest;
    StaticRecord(newest.Head("LW_ParticleOriginGenerator", 2).Int({25, 10, 30, 90, 15, 100}), 1, 2);
    const auto generator = Loaded<Concrete<LW_ParticleOriginGenerator>>(newest);
    EXPECT_EQ(generator->originLife.result, 1.0f);
    EXPECT_EQ(std::tuple(generator->originRate.value, generator->originExtra.value,
                         generator->direction.value, generator->direction.spread.value),
              std::tuple(10u, 30u, 90u, 15u));
    EXPECT_FLOAT_EQ(generator->direction.direction.y, 1);
    EXPECT_FLOAT_EQ(generator->originClock.result, 2);
    ExpectRoundTrip<LW_ParticleOriginGenerator>(newest);

    Bytes first;
    // The same fields as above without the 15, the spread, which stands just before the last
    // number. It must load as 0 without shifting the base record.
    StaticRecord(first.Head("LW_ParticleOriginGenerator", 1).Int({25, 10, 30, 90, 100}), 1, 2);
    const auto old = Loaded<Concrete<LW_ParticleOriginGenerator>>(first);
    EXPECT_EQ(old->direction.spread.value, 0u);
    EXPECT_EQ(old->position.value, D3DXVECTOR3(1, 2, 0));
}

class Placement : public RendererTest {};

// With keepGuid false, the point moves to the middle of the 800 x 600 view and the region grows to
// cover it. Only the point generator has its flag set afterwards; the region's stays false.
TEST_F(Placement, StaticAndRegionGeneratorsTakeTheViewOnlyWhenNotKeepingTheirPlace)
{
    auto point = std::make_unique<Concrete<LW_StaticGenerator>>();
    point->keepGuid = false;
    auto region = std::make_unique<Concrete<LW_ParticleRctRgnGenerator>>();
    region->keepGuid = false;
    const LW_ParticlesObj pointObject(std::move(point)), regionObject(std::move(region));
    const auto& placedPoint = static_cast<const LW_StaticGenerator&>(pointObject.Generator());
    EXPECT_EQ(placedPoint.position.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_TRUE(placedPoint.keepGuid);
    const auto& placedRegion = static_cast<const LW_ParticleRctRgnGenerator&>(regionObject.Generator());
    EXPECT_EQ(placedRegion.region.corners[0].value, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(placedRegion.region.corners[3].value, D3DXVECTOR3(800, 600, 0));
    EXPECT_FALSE(placedRegion.keepGuid);

    auto kept = std::make_unique<Concrete<LW_StaticGenerator>>();
    // This generator leaves keepGuid at its default, and its position must come through
    // construction untouched.
    kept->position.value = {5, 6, 0};
    const LW_ParticlesObj keptObject(std::move(kept));
    EXPECT_EQ(static_cast<const LW_StaticGenerator&>(keptObject.Generator()).position.value,
              D3DXVECTOR3(5, 6, 0));
}

TEST_F(Placement, ASingleRectangleShowsItsImageMirroredAsItsFlagsSay)
{
    // Red, green over blue, yellow.
    Image quadrants{2, 2, {kOpaque | kRed, kOpaque | kGreen, kOpaque | kBlue, kOpaque | kYellow}};
    const LW_ImageFileLink image =
        resources.AddImageData(FileLinkData(L"quadrants.png", SharedBytes(EncodePng(quadrants))));
    // The vertical flag swaps the rows and the horizontal one the columns. A value of 7 mirrors
    // just as 1 does, so what counts is being nonzero.
    const struct {
        int mirrorV, mirrorH;
        std::array<D3DCOLOR, 4> expected; // top left, top right, bottom left, bottom right
    } cases[] = {{0, 0, {kRed, kGreen, kBlue, kYellow}},
                 {0, 7, {kGreen, kRed, kYellow, kBlue}},
                 {1, 0, {kBlue, kYellow, kRed, kGreen}},
                 {1, 1, {kYellow, kBlue, kGreen, kRed}}};
    for (const auto& c : cases) {
        auto generator = std::make_unique<Concrete<LW_SingleRectGN>>();
        generator->images = {image};
        // Covers 300 to 500 across and 200 to 400 down, so each sampled point is the middle of one
        // quadrant, and (250, 300) lies 50 pixels outside.
        generator->region.SetCenteredRect(200, 200, {400, 300, 0});
        generator->mirrorV.value = c.mirrorV;
        generator->mirrorH.value = c.mirrorH;
        LW_ParticlesObj object(std::move(generator));
        auto& built = static_cast<LW_SingleRectGN&>(object.Generator());
        ASSERT_EQ(object.Layer(0).quadCount, 1u);
        const Image frame = Drawn([&] { built.MaskPass(layer, object, built.frames[0].CurrentFrame()); });
        EXPECT_THAT(
            (std::array{frame.Rgb(350, 250), frame.Rgb(450, 250), frame.Rgb(350, 350), frame.Rgb(450, 350)}),
            ElementsAre(IsColour(c.expected[0]), IsColour(c.expected[1]), IsColour(c.expected[2]),
                        IsColour(c.expected[3])))
            << c.mirrorV << ", " << c.mirrorH;
        EXPECT_THAT(frame.Rgb(250, 300), IsColour(kBlack));
    }
}

} // namespace
