/*
 * Checks a brush that tiles a picture over the view and an effect that moves the picture behind
 * it. The record and clock tests work on bare objects. The drawing tests file the effects under
 * the library ids that the constructors link to by default, so those ids and the ones filed here
 * must stay equal. After Play they change the running effect through its brush, ask for a frame
 * and compare the shader's matrix or the pixels.
 */
#include "effects/image/PatternBrush.h"
#include "effects/image/BackgroundCopy.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

// After the link come vertical flip, horizontal flip, angle, tile scale and the two offsets. The
// flips differ (1 and 0) so that swapping them in the reader would show.
Bytes PatternFields()
{
    return Bytes().Link("C:\\Patterns\\p.png", 5).Int({1, 0, 30, 200, 10, 20});
}

TEST(PatternBrush, ConstructsWithItsDefaults)
{
    const LW_PatternBrush brush;
    EXPECT_EQ(brush.effectLink.value, (FileLinkKey{L"quorvel.dll", 78}));
    // Speed counts in fiftieths: the default of 50 means the phase runs one unit a second, which
    // the frame times further down rely on.
    EXPECT_EQ(std::tuple(brush.speed.value, brush.speed.result), std::tuple(50u, 1.0f));
    EXPECT_EQ(std::tuple(brush.timing.mode.value, brush.timing.flags, brush.classTag), std::tuple(1, 1, 6));
    EXPECT_EQ(std::tuple(brush.tileScale.result, brush.offsetX.result, brush.offsetY.result),
              std::tuple(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(LW_BackgroundCopy().effectLink.value, (FileLinkKey{L"quorvel.dll", 75}));
}

TEST(PatternBrush, ReadsAndWritesItsRecordsUnderEitherName)
{
    const Bytes effect = EffectRecordBytes(50, "quorvel.dll", 78);
    const Bytes record = Bytes().Head("LW_PatternBrush", 1).Raw(PatternFields()).Raw(effect);
    const auto brush = RoundTrip<LW_PatternBrush>(record);
    EXPECT_EQ(brush->patternLink.value, (FileLinkKey{L"C:\\Patterns\\p.png", 5}));
    EXPECT_EQ(std::tuple(brush->verticalFlip.value, brush->horizontalFlip.value, brush->patternAngle.value),
              std::tuple(1, 0, 30u));
    EXPECT_EQ(std::tuple(brush->tileScale.value, brush->offsetX.value, brush->offsetY.value),
              std::tuple(200u, 10u, 20u));
    // Offsets are hundredths with the sign turned, 10 to -0.1, while the tile scale is plain
    // hundredths, 200 to 2.
    EXPECT_FLOAT_EQ(brush->offsetX.result, -0.1f);
    EXPECT_FLOAT_EQ(brush->tileScale.result, 2.0f);

    // The second class wraps the complete record of the first, head included, behind its own head.
    // Its clone must be of the same class, or the outer head would be missing when it is saved.
    const auto named = RoundTrip<LW_PatternBrushC>(Bytes().Head("LW_PatternBrushC", 1).Raw(record));
    EXPECT_EQ(named->patternAngle.value, 30u);
    EXPECT_EQ(Saved(*named->Clone()), Bytes().Head("LW_PatternBrushC", 1).Raw(record))
        << "its clone keeps the name";

    // Four ints come before the two extra ones, 80 and -20. The vertical shift is stored ahead of
    // the horizontal one, the same order as the flips of the pattern.
    const auto copy = RoundTrip<LW_BackgroundCopy>(
        Bytes().Head("LW_BackgroundCopy", 1).Int({1, 2, 3, 4, 80, -20, 1, 0}).Raw(EffectRecordBytes()));
    EXPECT_EQ(std::tuple(copy->rectangle.extra[0].value, copy->rectangle.extra[1].value,
                         copy->verticalShift.value, copy->horizontalShift.value),
              std::tuple(80, -20, 1, 0));
}

TEST(PatternBrush, StepsThroughFramesThatHaveADelay)
{
    LW_PatternBrush brush;
    brush.pattern.frames.resize(3);
    brush.pattern.durations = {0.1f, 0.2f};
    // A frame's delay counts from the phase at which it was shown, not from an exact timetable.
    // Frame 1 appears at 0.15, so its 0.2 lasts until 0.35: it still shows at 0.3 and has gone by
    // 0.4. Frame 0 then starts at 0.4 and holds at 0.45, where a fixed cycle of 0.3 would already
    // be in frame 1.
    const std::pair<float, unsigned> steps[] = {{0.05f, 0}, {0.09f, 0}, {0.15f, 1}, {0.3f, 1}, {0.4f, 0},
                                                {0.45f, 0}, {0.55f, 1}, {0.7f, 1},  {0.8f, 0}};
    for (const auto& [time, frame] : steps) {
        brush.StepClock(time);
        EXPECT_EQ(brush.frameIndex, frame) << "at " << time << ": the third frame has no delay";
    }

    brush.Reset();
    brush.StepClock(0.01f);
    // The start of the frame is a point on the phase, so both must restart together. Otherwise an
    // old start would lie ahead of the new phase and hold up the next frame.
    EXPECT_EQ(brush.frameStart, brush.Phase()) << "the frame starts again with the phase";

    // A single frame with no delays given must stay put and not look for a delay that isn't there.
    LW_PatternBrush still;
    still.pattern.frames.resize(1);
    for (float time = 0; time < 3; time += 0.15f)
        still.StepClock(time);
    EXPECT_EQ(still.frameIndex, 0u);
}

class PatternDraw : public EffectSceneTest {
protected:
    /// 100 x 50 in four cells: black and white above, white and black below.
    static SharedBytes Checker()
    {
        Image tile{100, 50, std::vector<D3DCOLOR>(100 * 50)};
        for (unsigned y = 0; y < 50; ++y)
            for (unsigned x = 0; x < 100; ++x)
                tile.pixels[y * 100 + x] = kOpaque | ((x < 50) == (y < 25) ? kBlack : kWhite);
        return SharedBytes(EncodePng(tile));
    }

    // Sets no effect link: the brush finds its effect through the default link to id 78, which is
    // filed here first. Tests that change the brush while it plays must take it from Brush() and
    // not from the reference returned here.
    LW_PatternBrush& AddPattern()
    {
        FileLibraryEffect(*source.resources, 78, BuiltEffect(L"pattern"));
        auto& brush = Add(std::make_unique<LW_PatternBrush>());
        brush.patternLink =
            source.resources->AddImageData(FileLinkData(L"C:\\Patterns\\checker.png", Checker()));
        return brush;
    }
};

TEST_F(PatternDraw, TilesThePatternOverTheView)
{
    AddPattern();
    Image frame = Play();
    EXPECT_THAT(Parameter("scale", 2), ElementsAre(2, 1));
    // The diagonal holds the number of tiles across the view: 800 / 100 = 8 and 600 / 50 = 12.
    EXPECT_THAT(Parameter("coord_transf", 4), ElementsAre(8, 0, 0, 12));
    EXPECT_THAT(Parameter("mix_color", 4), ElementsAre(1, 1, 1, 1));

    // 8 tiles across and 12 down; mirrored both ways the checker looks the same.
    const auto expectTiles = [&] {
        // The last three points repeat the first tile far from the corner: 425, 312 is 25, 12
        // within its tile, 775, 587 is 75, 37 and 725, 587 is 25, 37. A tile size that is slightly
        // off would show there.
        for (const auto& [x, y, colour] : {std::tuple(25u, 12u, kBlack),
                                           {75, 12, kWhite},
                                           {25, 37, kWhite},
                                           {75, 37, kBlack},
                                           {425, 312, kBlack},
                                           {775, 587, kBlack},
                                           {725, 587, kWhite}})
            EXPECT_THAT(frame.At(x, y), IsColour(colour)) << x << ", " << y;
    };
    expectTiles();

    auto& brush = static_cast<LW_PatternBrush&>(Brush().Effect());
    brush.horizontalFlip.value = 1;
    frame = FrameAt(1);
    // Each flip turns the sign of one scale. The colours aren't compared after this one, as a
    // single flip swaps black and white.
    EXPECT_THAT(Parameter("coord_transf", 4), ElementsAre(-8, 0, 0, 12));
    brush.verticalFlip.value = 1;
    frame = FrameAt(1.5f);
    EXPECT_THAT(Parameter("coord_transf", 4), ElementsAre(-8, 0, 0, -12));
    expectTiles();

    brush.tileScale.SetValue(0);
    FrameAt(2);
    EXPECT_THAT(Parameter("coord_transf", 4), ElementsAre(-8, 0, 0, -12)) << "a tile scale of 0 acts as 1";
}

TEST_F(PatternDraw, TurnsThePatternAsARowVectorRotation)
{
    AddPattern();
    Play();
    auto& brush = static_cast<LW_PatternBrush&>(Brush().Effect());
    // 8 tiles across and 12 down, turned by a: (8 cos a, 8 sin a, -12 sin a, 12 cos a).
    const struct {
        unsigned angle;
        float m11, m12, m21, m22;
    } cases[] = {
        {30, 6.9282032f, 4, -6, 10.392305f}, {90, 0, 8, -12, 0}, {300, 4, -6.9282032f, 10.392305f, 6}};
    for (const auto& c : cases) {
        // The angle is in degrees and a new frame is enough to apply it. For 30 the terms are 8 *
        // 0.866 = 6.928, 8 * 0.5 = 4, -12 * 0.5 = -6 and 12 * 0.866 = 10.392. An angle of 300 has
        // a negative sine, which turns the signs of the middle two.
        brush.patternAngle.value = c.angle;
        FrameAt(1);
        EXPECT_THAT(Parameter("coord_transf", 4),
                    ElementsAre(FloatNear(c.m11, 1e-4f), FloatNear(c.m12, 1e-4f), FloatNear(c.m21, 1e-4f),
                                FloatNear(c.m22, 1e-4f)))
            << c.angle;
    }
}

TEST_F(PatternDraw, APatternWithoutSizeDrawsNothing)
{
    SetPicture(SplitPicture(kRed, kRed, 0));
    FileLibraryEffect(*source.resources, 78, BuiltEffect(L"pattern"));
    // The key is set without filing any data for it, so the pattern has no size to tile with. The
    // red picture must come through untouched.
    Add(std::make_unique<LW_PatternBrush>()).patternLink.value = {L"C:\\missing.png", 1};
    EXPECT_THAT(Play().At(400, 300), IsColour(kRed));
}

TEST_F(PatternDraw, ABackgroundCopyMovesThePicture)
{
    SetPicture(SplitPicture(kRed, kBlue, 400));
    FileLibraryEffect(*source.resources, 75, BuiltEffect(L"background_copy"));
    // 80 pixels of 800 give the offset 0.1. Pixel 310 then shows what was at 390, still red, and
    // 330 what was at 410, blue.
    Add(std::make_unique<LW_BackgroundCopy>()).rectangle.extra[0].value = 80;
    Image frame = Play();
    EXPECT_THAT(Parameter("offset", 2), ElementsAre(0.1f, 0));
    EXPECT_THAT(frame.At(310, 300), IsColour(kRed));
    EXPECT_THAT(frame.At(330, 300), IsColour(kBlue)) << "the edge came 80 pixels nearer";

    static_cast<LW_BackgroundCopy&>(Brush().Effect()).horizontalShift.value = 1;
    frame = FrameAt(1);
    // The shift of 1 counts in whole pictures and is added to the pixel offset: 1 + 80 / 800 =
    // 1.1.
    EXPECT_THAT(Parameter("offset", 2), ElementsAre(1.1f, 0));
}

} // namespace
