/*
 * Checks an electric arc drawn as a chain of sprites between two points. The record tests cover
 * loading, scaled values and saving; the arc tests call the generator directly and check lengths,
 * centres and directions. The fixture tests go through a render object, whose updates place the
 * segment sprites between an old arc and a target arc and flip them at intervals, and whose
 * rendering is checked by pixels. The fixture's settings have to be changed before Make, and the
 * object's own settings afterwards.
 */
#include "sprites/DischargeFX.h"
#include "sprites/FXObj.h"
#include "sprites/SpriteEntry.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tools/support/Png.h"

#include <cmath>

namespace {

TEST(DischargeRecord, ReadsItsPointsAndNotifiesItsScaledValues)
{
    // Supplies the bytes of the base properties at the end of the record, and is checked for its
    // own defaults below.
    const LW_DischargeFXConstructor defaults;
    const Bytes bytes = Bytes()
                            .Head("LW_DischargeFXConstructor", 1)
                            .Float({10, 20, 0, 300, 40, 0})
                            .Int({25, 0, 50, 20})
                            .Head("LW_GlowEffectCtrl", 1)
                            .Int({0x336699, 100})
                            .Head("LW_FXParticleSystemCtrl", 1)
                            .Text("quorvel.dll")
                            .Int({97}, 8)
                            .Raw(Written([&](IOF_Archive& a) { defaults.LW_BaseSpriteProp::Save(a); }));
    const auto discharge = Loaded<LW_DischargeFXConstructor>(bytes);
    EXPECT_THAT(discharge->startPoint.value, IsAt(10, 20));
    EXPECT_THAT(discharge->endPoint.value, IsAt(300, 40));
    // The scaled result has to be worked out again on loading, since the record holds just the
    // stored integer 25.
    EXPECT_FLOAT_EQ(discharge->jitter.result, 0.25f);
    EXPECT_EQ(discharge->style.value, 0);
    // The interval shrinks as the stored value grows: 0 gives 0.1 s, 50 gives 0.05 s and 100 gives
    // 0.
    EXPECT_FLOAT_EQ(discharge->flickerInterval.result, 0.05f);
    EXPECT_FLOAT_EQ(discharge->morphRate.result, 2.0f);
    EXPECT_EQ(discharge->glowColour.value, 0x336699ul);
    EXPECT_EQ(Saved(*discharge), bytes);

    EXPECT_EQ(defaults.effectLink.value, (FileLinkKey{L"quorvel.dll", 97}));
    EXPECT_EQ(std::tuple(defaults.size.value, defaults.blendMode.value, defaults.colour.value),
              std::tuple(50u, 1, 0xFFFFCCul));
    EXPECT_FLOAT_EQ(defaults.flickerInterval.result, 0.0f);
}

MATCHER_P2(IsNear3, expected, tolerance, "")
{
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    // A component that is not a number fails here, because each comparison with it is false.
    return std::abs(arg.x - expected.x) < tolerance && std::abs(arg.y - expected.y) < tolerance &&
           std::abs(arg.z - expected.z) < tolerance;
}

TEST(DischargeArc, OneSegmentIsTheBarAndNoJitterKeepsToTheLine)
{
    LW_DischargeFXConstructor discharge;
    discharge.startPoint.value = {100, 100, 0};
    discharge.endPoint.value = {400, 500, 0};
    // Jitter has not been set to 0 yet, but a lone segment is also the last step, which runs
    // straight to the end point.
    std::vector<ArcSegment> bar(1);
    discharge.GenerateArc(bar);
    // The points are 300 apart in x and 400 in y, hence a length of 500 and a direction of (0.6,
    // 0.8). The side is that direction turned a right angle, (y, -x).
    EXPECT_FLOAT_EQ(bar[0].length, 500);
    EXPECT_THAT(bar[0].centre, IsNear3(D3DXVECTOR3(250, 300, 0), 1e-3f));
    EXPECT_THAT(bar[0].direction, IsNear3(D3DXVECTOR3(0.6f, 0.8f, 0), 1e-6f));
    EXPECT_THAT(bar[0].side, IsNear3(D3DXVECTOR3(0.8f, -0.6f, 0), 1e-6f));

    discharge.jitter.SetValue(0);
    std::vector<ArcSegment> straight(5);
    discharge.GenerateArc(straight);
    for (size_t i = 0; i < straight.size(); ++i) {
        EXPECT_NEAR(straight[i].length, 100, 1e-3f) << i;
        // Five segments advance by (60, 80) each, so the centre for i = 2 is (100 + 60 * 2.5, 100
        // + 80 * 2.5) = (250, 300).
        EXPECT_THAT(straight[i].centre,
                    IsNear3(D3DXVECTOR3(100 + 60 * (i + 0.5f), 100 + 80 * (i + 0.5f), 0), 1e-2f));
    }

    discharge.jitter.SetValue(50);
    std::vector<ArcSegment> zigzag(8);
    discharge.GenerateArc(zigzag);
    // Half a length along the unit direction leads from the centre of the last segment to its far
    // end.
    const D3DXVECTOR3 end = zigzag.back().centre + zigzag.back().direction * (zigzag.back().length / 2);
    EXPECT_THAT(end, IsNear3(D3DXVECTOR3(400, 500, 0), 1e-2f)) << "the last step lands on the end";

    // Equal points leave no length to divide by, so the generator has to give zero vectors instead
    // of normalising.
    discharge.endPoint.value = discharge.startPoint.value;
    discharge.GenerateArc(zigzag);
    for (const ArcSegment& segment : zigzag) {
        EXPECT_EQ(segment.length, 0);
        EXPECT_THAT(segment.direction, IsNear3(D3DXVECTOR3(0, 0, 0), 1e-9f)) << "zero, not a number";
        EXPECT_THAT(segment.side, IsNear3(D3DXVECTOR3(0, 0, 0), 1e-9f));
    }
}

/// 64 x 64: in each half across the arc a clear picture with an opaque white band in its middle quarter.
SharedBytes ArcPng()
{
    // Rows 12 to 19 and 44 to 51 are opaque, 8 rows out of 32 in each half; the rest stays fully
    // transparent.
    Image arc{64, 64, std::vector<D3DCOLOR>(64 * 64, 0)};
    for (unsigned y = 0; y < 64; ++y)
        if (y % 32 >= 12 && y % 32 < 20)
            for (unsigned x = 0; x < 64; ++x)
                arc.pixels[y * 64 + x] = 0xFFFFFFFF;
    return SharedBytes(EncodePng(arc, true));
}

/// Four segments from (100, 300) to (700, 300) in the glow effect, with the arc picture above.
class DischargeTest : public RendererTest {
protected:
    DischargeTest()
    {
        // Filed under the ids the class itself looks for, so the tests need no links of their own.
        // This has to happen before an object is created.
        FileLibraryEffect(resources, LW_DischargeFXConstructor::kEffectId, BuiltEffect(L"glow"));
        FileLibraryImage(resources, LW_DischargeFXConstructor::kPictureId, ArcPng());
        discharge.startPoint.value = {100, 300, 0};
        discharge.endPoint.value = {700, 300, 0};
        // A straight arc makes the geometry exact: four segments, each 150 pixels long, with y at
        // 300.
        discharge.jitter.SetValue(0);
        discharge.count.value = 4;
        discharge.size.value = 10;
        discharge.colour.value = 0xFFFFFF;
        discharge.glowColour.value = 0x00FF00;
        discharge.blendMode.value = 0;
    }

    std::unique_ptr<LW_GlowingObj> Make() const
    {
        return std::unique_ptr<LW_GlowingObj>(
            static_cast<LW_GlowingObj*>(discharge.CreateRenderObject().release()));
    }

    static LW_DischargeFXConstructor& Settings(LW_GlowingObj& object)
    {
        // The cast holds because Make creates the object from settings of this very type.
        return static_cast<LW_DischargeFXConstructor&>(object.Settings());
    }

    LW_DischargeFXConstructor discharge;
};

TEST_F(DischargeTest, EachSegmentShowsItsPartOfThePictureAndFlickersByItsInterval)
{
    const auto object = Make();
    object->Update(0.02f);
    // The outer 0.195 of the picture at either side is an end cap. The first segment keeps the
    // left cap, the last keeps the right one, and the inner two show just the middle, so no caps
    // appear along the arc.
    const float us[4][2] = {{0, 0.805f}, {0.195f, 0.805f}, {0.195f, 0.805f}, {0.195f, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const SpriteEntry& segment = object->sprites[i];
        EXPECT_EQ(std::pair(segment.uMin, segment.uMax), std::pair(us[i][0], us[i][1])) << i;
        EXPECT_NEAR(segment.halfW, 75, 1e-3f);
        EXPECT_EQ(segment.halfH, 5);
        // One half of the picture across the arc; the absolute value lets v run in either
        // direction.
        EXPECT_EQ(std::abs(segment.vMax - segment.vMin), 0.5f);
    }

    // At value 100 the interval is 0: every frame flips.
    const SpriteEntry& first = object->sprites[0];
    for (int frame = 2; frame < 6; ++frame) {
        object->Update(0.02f * static_cast<float>(frame));
        // The timer holds the clock time of the last flip, so being equal to the current time
        // means the segment flipped in this frame.
        EXPECT_FLOAT_EQ(first.timer, Settings(*object).last) << frame;
    }
    // The last flip was at 0.1 s. With the new interval, 0.14 s is too early and 0.2 s is due.
    Settings(*object).flickerInterval.SetValue(0); // 0.1 s
    const float flipped = first.timer;
    object->Update(0.14f);
    EXPECT_EQ(first.timer, flipped) << "0.04 s later";
    object->Update(0.2f);
    EXPECT_FLOAT_EQ(first.timer, 0.2f);
}

TEST_F(DischargeTest, AZigzagAfterATenthOfViewTimeAndSegmentsPastTheArcsAreSkipped)
{
    // Without jitter a new target would be the same straight line, and the change could not be
    // seen.
    discharge.jitter.SetValue(50);
    const auto object = Make();
    LW_DischargeFXConstructor& settings = Settings(*object);
    // A copy, because the update that starts a new zigzag replaces the target.
    const std::vector<ArcSegment> before = settings.arcTo;
    object->Update(0.02f);
    EXPECT_EQ(settings.arcTime, 0);
    // Stops at the first frame that starts a new zigzag; a further one would replace the arcs
    // compared below.
    for (int frame = 2; frame <= 10 && settings.arcTime == 0; ++frame)
        object->Update(0.02f * static_cast<float>(frame));
    EXPECT_GT(settings.arcTime, 0.1f);
    EXPECT_EQ(settings.arcFrom[2].centre, before[2].centre) << "the old target is the new start";
    EXPECT_NE(settings.arcTo[2].centre, before[2].centre);

    // Leaves one arc shorter than the row of four sprites. The update must not index past it, yet
    // the cursor still counts all four segments.
    settings.arcFrom.resize(2);
    object->Update(1);
    EXPECT_EQ(settings.segmentCursor, 4);
}

TEST_F(DischargeTest, LightsTheLineAndItsGlowBesideIt)
{
    // A plain white shape takes on the glow colour, so the glow can be told from the white band as
    // green.
    discharge.secondImage = resources.AddImageData(FileLinkData(L"shape.png", SolidPng(16, 16, kWhite)));
    discharge.size.value = 20; // the band lies on y 297.5 to 302.5, the glow shape on 290 to 310
    const auto object = Make();
    object->Update(0.02f);
    int waiting = 0;
    const Image frame = Drawn([&] { object->Render(layer, &waiting); });
    // One column in each segment: they meet at x 250, 400 and 550.
    for (unsigned x : {150u, 300u, 450u, 650u}) {
        EXPECT_THAT(frame.Rgb(x, 300), IsColour(kWhite)) << x;
        EXPECT_THAT(frame.Rgb(x, 293), IsColour(kGreen)) << x;
        EXPECT_THAT(frame.Rgb(x, 307), IsColour(kGreen)) << x;
        EXPECT_THAT(frame.Rgb(x, 280), IsColour(kBlack)) << x;
    }
    EXPECT_THAT(frame.Rgb(50, 300), IsColour(kBlack)) << "before the start";
}

TEST_F(DischargeTest, UnplacedItSpansTheViewAndAtMostAThousandSegments)
{
    resources.viewport.width = 800;
    resources.viewport.height = 600;
    // Marks the arc as unplaced, so the fixture's points give way to ones 100 pixels in from the
    // corners of this 800 x 600 view. Both the flag and the viewport must be set before Make.
    discharge.keepGuid = false;
    discharge.style.value = 0;
    const auto object = Make();
    EXPECT_THAT(Settings(*object).startPoint.value, IsAt(100, 100));
    EXPECT_THAT(Settings(*object).endPoint.value, IsAt(700, 500));
    EXPECT_EQ(Settings(*object).image.value, (FileLinkKey{L"quorvel.dll", 98}));

    discharge.count.value = 100000;
    const auto capped = Make();
    // The sprites and both arcs have to stop at the same number, or sprites and segments would no
    // longer pair up.
    EXPECT_EQ(
        std::tuple(capped->sprites.size(), Settings(*capped).arcFrom.size(), Settings(*capped).arcTo.size()),
        std::tuple(size_t{1024}, size_t{1024}, size_t{1024}));
    EXPECT_EQ(Settings(*capped).GetSpriteCount(), 1024);
    EXPECT_EQ(Settings(*capped).count.value, 100000u) << "the stored count stays";
    capped->Update(0.02f);
    // The end cap must follow the capped number. Measured against the stored 100000, segment 1024
    // would count as an inner one and end at 0.805.
    EXPECT_EQ(capped->sprites.back().uMax, 1.0f) << "the last segment drawn is the arc's end";
}

TEST_F(DischargeTest, ARecordWithACountBeyondTheCapIsSavedAsItWasRead)
{
    discharge.count.value = 5000;
    const std::vector<uint8_t> bytes = Saved(discharge);
    const auto loaded = Loaded<LW_DischargeFXConstructor>(bytes);
    EXPECT_EQ(loaded->count.value, 5000u);
    EXPECT_EQ(Saved(*loaded), bytes);
    // Neither loading nor cloning may write the capped number back, or saving would alter the
    // user's record.
    EXPECT_EQ(Saved(*loaded->Clone()), bytes);
}

} // namespace
