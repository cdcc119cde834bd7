/*
 * Checks two image effects, first alone as records and clocks, then inside a played scene. The
 * record tests feed in hand-built bytes and look at the stored values and at the results derived
 * from them. The scene tests add an effect, link it to a built effect file, call Play and then
 * read shader parameters or pixels. Changes made after Play go to the effect that a brush hands
 * out and need a FrameAt to reach the shader, because that object, not the added one, is what
 * runs.
 */
#include "effects/image/DayToNight.h"
#include "effects/image/HeatDistortion.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

TEST(DayToNight, ReadsAndWritesItsRecord)
{
    // The ints after the multiply colour are hue 240, saturation 50 and brightness 40, and the
    // floats hold the same colour worked out: the largest part is 0.4 and the smallest 0.4 * (1 -
    // 0.5) = 0.2, so blue is 0.4 and red and green are 0.2.
    const auto night = RoundTrip<LW_DayToNight>(Bytes()
                                                    .Head("LW_DayToNight", 1)
                                                    .Int({0x204080, 240, 50, 40})
                                                    .Float({0.2f, 0.2f, 0.4f, 1})
                                                    .Int({30})
                                                    .Raw(EffectRecordBytes()));
    EXPECT_EQ(night->multiplyColour.value, 0x204080u);
    EXPECT_EQ(std::tuple(night->softLightColour.hue.value, night->softLightColour.brightness.value,
                         night->softLightColour.blue),
              std::tuple(240u, 40u, 0.4f));
    EXPECT_FLOAT_EQ(night->desaturation.result, 0.3f);
}

TEST(HeatDistortion, ReadsAndWritesItsRecord)
{
    const auto heat = RoundTrip<LW_HeatDistortion>(
        Bytes().Head("LW_HeatDistortion", 1).Int({5, 100, 100}).Raw(EffectRecordBytes()));
    // Reading stores the value 5 but leaves the result at its default of 0.001. Cloning works the
    // result out, 5 * 0.001 = 0.005, so the derived speed is right only in the copy.
    EXPECT_EQ(std::tuple(heat->hazeSpeed.value, heat->hazeSpeed.result), std::tuple(5u, 0.001f))
        << "not notified";
    EXPECT_FLOAT_EQ(static_cast<LW_HeatDistortion&>(*heat->Clone()).hazeSpeed.result, 0.005f)
        << "until copied";
    EXPECT_FLOAT_EQ(heat->strength.result, 0.2f);
    EXPECT_FLOAT_EQ(heat->bumpScale.result, 0.1f);
    heat->bumpScale.SetValue(112);
    EXPECT_LT(heat->bumpScale.result, 0);
}

TEST(HeatDistortion, RunsTwoClocksThatNeverGoBack)
{
    LW_HeatDistortion heat;
    heat.speed.SetValue(2);
    // The bound is 1.05 and not 1 because adding up 0.1f ten times lands slightly above 1, and the
    // tenth step would be lost.
    for (float t = 0.1f; t < 1.05f; t += 0.1f)
        heat.StepClock(t);
    EXPECT_NEAR(heat.hazeSpeed.total, 0.001f, 1e-7f) << "0.001 a second";
    EXPECT_NEAR(heat.Phase(), 2.0f, 1e-5f);

    // A step back in time adds nothing to either total but still moves both last times to 0.5, so
    // the next forward step counts from there.
    heat.StepClock(0.5f);
    EXPECT_NEAR(heat.hazeSpeed.total, 0.001f, 1e-7f);
    EXPECT_NEAR(heat.Phase(), 2.0f, 1e-5f);
    EXPECT_EQ(std::tuple(heat.hazeSpeed.last, heat.speed.last), std::tuple(0.5f, 0.5f));
}

class NightAndHeatDraw : public EffectSceneTest {};

TEST_F(NightAndHeatDraw, SetTheirParameters)
{
    auto& night = Add(std::make_unique<LW_DayToNight>());
    night.effectLink = FileEffect(*source.resources, BuiltEffect(L"day_to_night"));
    auto& heat = Add(std::make_unique<LW_HeatDistortion>());
    heat.effectLink = FileEffect(*source.resources, BuiltEffect(L"heat_distortion"));
    Play();

    EXPECT_THAT(Parameter("mul_color", 4, 0), ElementsAre(0, 0, 0, 1));
    EXPECT_THAT(Parameter("Disaturate", 1, 0), ElementsAre(0));
    // The shader gets the square root of the visibility: 0.5 becomes 0.7071, while 0 and 1 stay as
    // they are.
    for (const auto& [visibility, fade] : {std::pair(0.0f, 0.0f), {0.5f, 0.70710677f}, {1.0f, 1.0f}}) {
        SetVisibility(Brush(0).Effect(), visibility);
        FrameAt(0.5f);
        EXPECT_THAT(Parameter("Fade", 1, 0), ElementsAre(FloatNear(fade, 1e-6f))) << visibility;
    }

    EXPECT_THAT(Parameter("stenght", 1, 1), ElementsAre(0));
    // 0.75 is 600 / 800, the height of the view over its width.
    EXPECT_THAT(Parameter("bump_scale", 2, 1), ElementsAre(1.0f, 0.75f));
    const auto& running = static_cast<const LW_HeatDistortion&>(Brush(1).Effect());
    EXPECT_THAT(Parameter("Offset", 2, 1), ElementsAre(running.hazeSpeed.total, -running.hazeSpeed.total));
    EXPECT_FALSE(running.bump) << "no image 62 in the document";
}

TEST_F(NightAndHeatDraw, NightHandsOnItsSoftLightColourAsRedGreenBlue)
{
    auto& night = Add(std::make_unique<LW_DayToNight>());
    night.effectLink = FileEffect(*source.resources, BuiltEffect(L"day_to_night"));
    night.softLightColour.saturation.SetValue(100);
    night.softLightColour.brightness.SetValue(100);
    Play();
    auto& playing = static_cast<LW_DayToNight&>(Brush().Effect());
    // Hues worked out by hand: orange, and a sky blue.
    for (const auto& [hue, red, green, blue] :
         {std::tuple(30u, 1.0f, 0.5f, 0.0f), {200, 0.0f, 0.6667f, 1.0f}}) {
        // With full saturation and brightness, hue 200 lies 20 of the 60 degrees from cyan to
        // blue, so green has dropped by a third to 0.6667. Hue 30 is halfway from red to yellow,
        // which gives green 0.5.
        playing.softLightColour.hue.SetValue(hue);
        FrameAt(0.6f);
        EXPECT_THAT(Parameter("soft_light_color", 4),
                    ElementsAre(FloatNear(red, 1e-3f), FloatNear(green, 1e-3f), FloatNear(blue, 1e-3f), 1.0f))
            << hue;
    }
}

TEST_F(NightAndHeatDraw, NightDarkensItsRegionToTheMultiplyColour)
{
    auto& night = Add(std::make_unique<LW_DayToNight>());
    night.effectLink = FileEffect(*source.resources, BuiltEffect(L"day_to_night"));
    // The picture is white, so multiplying by 0x80 / 0xFF gives 0x80 in each channel.
    night.multiplyColour.value = 0x808080;
    night.softLightColour.brightness.SetValue(50); // grey: soft light that leaves the colour
    SetRegion(night, {0, 0, 400, 600});
    const Image frame = Play();
    EXPECT_THAT(frame.At(200, 300), IsColour(0x808080));
    EXPECT_THAT(frame.At(600, 300), IsColour(kWhite));
}

TEST_F(NightAndHeatDraw, HeatShiftsAnEdgeInsideItsRegion)
{
    // The edge starts at x = 400. A shift of 40 makes x = 370 show what was at 410, white, and x =
    // 350 what was at 390, black.
    SetPicture(SplitPicture(kBlack, kWhite, 400));
    // Red full and green half: the bump moves the picture along x only.
    FileLibraryImage(*source.resources, LW_HeatDistortion::kBumpImageId, SolidPng(16, 16, 0xFF8080));
    auto& heat = Add(std::make_unique<LW_HeatDistortion>());
    heat.effectLink = FileEffect(*source.resources, BuiltEffect(L"heat_distortion"));
    heat.strength.SetValue(500); // 0.05 of the width: 40 pixels
    // Only the upper half is covered, so the samples at y = 450 must still show the edge at 400.
    SetRegion(heat, {0, 0, 800, 300});
    const Image frame = Play();

    EXPECT_TRUE(static_cast<const LW_HeatDistortion&>(Brush().Effect()).bump);
    EXPECT_THAT(frame.At(370, 150), IsColour(kWhite)) << "moved";
    EXPECT_THAT(frame.At(350, 150), IsColour(kBlack));
    EXPECT_THAT(frame.At(370, 450), IsColour(kBlack)) << "outside the region";
    EXPECT_THAT(frame.At(410, 450), IsColour(kWhite));
}

} // namespace
