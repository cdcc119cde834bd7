/*
 * Checks the wave, move and two light effects on two levels. The plain tests construct effects or
 * load them from hand-written byte records, then compare fields, directions, shifts and brightness
 * without drawing. The WavesMoveLightDraw tests put a built shader into the source document's
 * resources, add an effect to the slide, call Play, and then look at shader parameters and pixels.
 * The shader has to be filed before Play, and parameters are read after a frame because drawing is
 * what sets them.
 */
#include "effects/image/LightFX.h"
#include "effects/image/MoveFX.h"
#include "effects/image/WavesFX.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"

#include <cmath>

namespace {

using testing::ElementsAre;
using testing::FloatNear;

TEST(WavesFX, TurnsItsDirectionsWithTheAngleAndTheFlag)
{
    LW_WavesFX waves;
    EXPECT_THAT(waves.direction, IsAt(1, 0));
    EXPECT_THAT(waves.normal, IsAt(0, 1));
    // With the flag at 1 the normal is the reverse of the direction instead of its perpendicular:
    // (-1, 0) against (1, 0) here, and (0, 1) against (0, -1) once the angle is 90.
    waves.normalFlag.SetValue(1);
    EXPECT_THAT(waves.normal, IsAt(-1, 0));
    waves.angle.SetValue(90);
    EXPECT_THAT(waves.direction, IsAt(0, -1));
    EXPECT_THAT(waves.normal, IsAt(0, 1));

    // The copy is taken with the flag at 1 and the angle at 90. If its parameters still reported
    // to the original, clearing the original's flag below could turn the copy's normal as well.
    const LW_WavesFX copy = waves;
    waves.normalFlag.SetValue(0);
    EXPECT_THAT(copy.normal, IsAt(0, 1)) << "a copy follows its own parameters";
    const_cast<LW_WavesFX&>(copy).angle.SetValue(0);
    EXPECT_THAT(copy.normal, IsAt(-1, 0));
}

TEST(WavesMoveLight, ReadAndWriteTheirRecords)
{
    const auto waves =
        RoundTrip<LW_WavesFX>(Bytes().Head("LW_WavesFX", 1).Int({100, 20, 90, 1}).Raw(EffectRecordBytes(25)));
    EXPECT_EQ(std::tuple(waves->amplitude.value, waves->frequency.value, waves->angle.value,
                         waves->normalFlag.value),
              std::tuple(100u, 20u, 90u, 1));
    // The direction is derived from the angle and is not in the record, so the clone has to work
    // out (0, -1) from its 90 degrees by itself.
    EXPECT_THAT(static_cast<LW_WavesFX&>(*waves->Clone()).direction, IsAt(0, -1));

    const Bytes direction = Bytes().Head("LW_DirectionBased", 1).Int({50, 0}).Raw(EffectRecordBytes(50));
    // Version 3 stores the kind and the second amount as they are used. Versions 2 and 1 number
    // the kinds differently: a stored 1 becomes 4 in version 2, and a stored 0 becomes 3 in
    // version 1.
    const auto move = RoundTrip<LW_MoveFX>(Bytes().Head("LW_MoveFX", 3).Int({2, 30}).Raw(direction));
    EXPECT_EQ(std::tuple(move->kind.value, move->secondAmount.value), std::tuple(2, 30u));
    const auto second = Loaded<LW_MoveFX>(Bytes().Head("LW_MoveFX", 2).Int({1, 30}).Raw(direction));
    EXPECT_EQ(std::tuple(second->kind.value, second->secondAmount.value), std::tuple(4, 30u)) << "noise";
    // A first-version record has no second amount of its own, yet the effect ends up with 50. The
    // result 0.01 shows the scale of 1/5000 that the shift tests below rely on.
    const auto first = Loaded<LW_MoveFX>(Bytes().Head("LW_MoveFX", 1).Int({0}).Raw(direction));
    EXPECT_EQ(std::tuple(first->kind.value, first->secondAmount.value), std::tuple(3, 50u)) << "sine";
    EXPECT_FLOAT_EQ(first->secondAmount.result, 0.01f);

    const auto light =
        RoundTrip<LW_LightFX>(Bytes().Head("LW_LightFX", 1).Int({60, 2}).Raw(EffectRecordBytes(40)));
    EXPECT_EQ(std::tuple(light->multiplier.value, light->brightnessMode.value), std::tuple(60u, 2));

    // The same four integers go under both version numbers, so the version alone decides whether
    // blend mode 3 stays 3 or becomes 4, and whether the link is empty or names the library's
    // effect.
    const Bytes fields = Bytes().Int({50, 1, 3, 0xC08040});
    const auto blend =
        RoundTrip<LW_LightFX_II>(Bytes().Head("LW_LightFX_II", 2).Raw(fields).Raw(EffectRecordBytes()));
    EXPECT_EQ(std::tuple(blend->blendAmount.value, blend->brightnessMode.value, blend->blendMode.value,
                         blend->blendColour.value),
              std::tuple(50u, 1, 3, 0xC08040u));
    EXPECT_TRUE(blend->effectLink.value.path.empty());
    const auto old =
        Loaded<LW_LightFX_II>(Bytes().Head("LW_LightFX_II", 1).Raw(fields).Raw(EffectRecordBytes()));
    EXPECT_EQ(old->blendMode.value, 4) << "the first version's 3 is the sum";
    EXPECT_EQ(old->effectLink.value, (FileLinkKey{L"quorvel.dll", 190}));
}

TEST(MoveFX, ShiftsBetweenItsAmountsAgainstItsDirection)
{
    // Here e is the shift before visibility and sign are applied. The first amount gives 0.01 and
    // the second, 20 / 5000, gives 0.004. Kind 3 swings by the sine from 0.01 at its top to -0.004
    // at its bottom. The unknown kind 7 rests halfway: (0.01 - 0.004) / 2 = 0.003, which at half
    // visibility makes a shift of -0.0015.
    const struct {
        int kind;
        float phase, e;
    } cases[] = {
        {0, 1, 0.01f},   {1, 1, -0.01f}, {-2, 1, -0.01f}, {3, kPi / 2, 0.01f}, {3, 3 * kPi / 2, -0.004f},
        {2, 0, -0.004f}, {7, 1, 0.003f}};
    for (const auto& c : cases) {
        LW_MoveFX move;
        move.kind.value = c.kind;
        move.secondAmount.SetValue(20);
        SetVisibility(move, 0.5f);
        // The phase is written directly and the clock stepped by zero, so the shift is computed
        // for exactly this phase.
        move.speed.total = c.phase;
        move.StepClock(0);
        EXPECT_NEAR(move.shift.x, -0.5f * c.e, 1e-6f) << c.kind << " at " << c.phase;
        EXPECT_NEAR(move.shift.y, 0, 1e-6f);
    }
}

TEST(LightFX, BrightnessFollowsItsMode)
{
    // Mode 0 follows (1 + sin phase) / 2: 0.5 at phase 0, and 0 at 15 pi / 2, where the sine is
    // -1. Mode 1 starts from 0 instead.
    const struct {
        int mode;
        float phase, brightness;
    } cases[] = {{1, 0, 0}, {1, 5 * kPi / 2, 1}, {0, 0, 0.5f}, {-1, 5 * kPi / 2, 1}, {0, 15 * kPi / 2, 0}};
    for (const auto& c : cases) {
        LW_LightFX light;
        light.brightnessMode.value = c.mode;
        light.speed.total = c.phase;
        EXPECT_NEAR(light.Brightness(), c.brightness, 1e-6f) << c.mode << " at " << c.phase;
    }

    // The modes of LW_LightFX_II sit one higher than those of LW_LightFX: its 1 starts at 0.5 and
    // its 2 at 0, as 0 and 1 do above. Its 0 and the unknown 7 hold full brightness.
    const struct {
        int mode;
        float phase, brightness;
    } blends[] = {{0, 1, 1}, {7, 1, 1}, {1, 0, 0.5f}, {2, 0, 0}, {2, 5 * kPi / 2, 1}};
    for (const auto& c : blends) {
        LW_LightFX_II light;
        light.brightnessMode.value = c.mode;
        light.speed.total = c.phase;
        EXPECT_NEAR(light.Brightness(), c.brightness, 1e-6f) << c.mode << " at " << c.phase;
    }
    // Mode 2 is held only to its range, sampled at phases from 0 to 4.8, and not to exact values.
    LW_LightFX flicker;
    flicker.brightnessMode.value = 2;
    for (float phase = 0; phase < 5; phase += 0.3f) {
        flicker.speed.total = phase;
        EXPECT_GE(flicker.Brightness(), 0);
        EXPECT_LE(flicker.Brightness(), 1);
    }
}

class WavesMoveLightDraw : public EffectSceneTest {
protected:
    static constexpr D3DCOLOR kGrey = 0x808080;
    // A COLORREF keeps red in the lowest byte, while a D3DCOLOR keeps it in the third, so this
    // value cannot be compared with a pixel without swapping red and blue.
    static constexpr COLORREF kBlend = 0xC08040; // red 0x40, green 0x80, blue 0xC0

    // Returns the name as a std::string, so that EXPECT_EQ against a literal compares the text and
    // not two pointers. An effect whose technique has no name gives an empty string.
    std::string TechniqueOf(size_t fromBottom = 0) const
    {
        ID3DXEffect* effect = Brush(fromBottom).Effect().effect.Get();
        D3DXTECHNIQUE_DESC desc{};
        effect->GetTechniqueDesc(effect->GetCurrentTechnique(), &desc);
        return desc.Name ? desc.Name : "";
    }
};

TEST_F(WavesMoveLightDraw, WavesSetTheirParametersAndBendAnEdge)
{
    SetPicture(SplitPicture(kBlack, kWhite, 400));
    FileLibraryEffect(*source.resources, 77, BuiltEffect(L"waves"));
    Add(std::make_unique<LW_WavesFX>()).angle.value = 90;
    Image frame = Play();
    EXPECT_THAT(Parameter("frequency", 1), ElementsAre(FloatNear(38.46f, 0.01f)));
    // The shader receives y with the opposite sign: at 90 degrees the effect's own direction is
    // (0, -1), as the first test shows.
    EXPECT_THAT(Parameter("direction", 2), ElementsAre(FloatNear(0, 1e-6f), 1.0f));
    EXPECT_THAT(Parameter("direction_n", 2), ElementsAre(1.0f, FloatNear(0, 1e-6f)));
    EXPECT_THAT(Parameter("amplitude", 1), ElementsAre(0.0125f));
    EXPECT_THAT(Parameter("time", 1), ElementsAre(FloatNear(Brush().Effect().Phase() * 0.08f, 1e-6f)));

    // Looks 5 pixels to either side of the edge at x = 400 in every fourth row. A row counts once
    // if either pixel has the other side's colour, so the result lies between 0 and 150.
    const auto bentRows = [](const Image& image) {
        unsigned bent = 0;
        for (unsigned y = 0; y < 600; y += 4)
            bent += image.Rgb(395, y) != kBlack || image.Rgb(405, y) != kWhite;
        return bent;
    };
    EXPECT_GT(bentRows(frame), 20u);
    // With no amplitude the same shader has to leave the edge straight, which proves that the bent
    // rows came from the waves.
    static_cast<LW_WavesFX&>(Brush().Effect()).amplitude.SetValue(0);
    EXPECT_EQ(bentRows(FrameAt(1)), 0u);
}

TEST_F(WavesMoveLightDraw, MoveShiftsThePicture)
{
    SetPicture(SplitPicture(kRed, kBlue, 400));
    FileLibraryEffect(*source.resources, 91, BuiltEffect(L"move"));
    auto& move = Add(std::make_unique<LW_MoveFX>());
    move.amount.SetValue(500); // 0.1 of the picture
    const Image frame = Play();
    // The offset is added where the picture is sampled, so a negative x moves the picture right.
    // The edge goes from 400 to 480, which leaves 430 red and 490 blue.
    EXPECT_THAT(Parameter("Direction", 2), ElementsAre(FloatNear(-0.1f, 1e-6f), FloatNear(0, 1e-6f)));
    EXPECT_THAT(frame.At(430, 300), IsColour(kRed)) << "moved 80 pixels right";
    EXPECT_THAT(frame.At(490, 300), IsColour(kBlue));
}

TEST_F(WavesMoveLightDraw, LightBrightensThePicture)
{
    SetPicture(SplitPicture(kGrey, kGrey, 0));
    FileLibraryEffect(*source.resources, 76, BuiltEffect(L"light"));
    Add(std::make_unique<LW_LightFX>());
    const Image frame = Play();
    // Brightness depends on the phase reached during Play, so it is read afterwards. The lower
    // bound makes sure that the frame differs visibly from plain grey.
    const float b = static_cast<const LW_LightFX&>(Brush().Effect()).Brightness();
    EXPECT_GT(b, 0.05f);
    // At full brightness this gives 128 * 1.4 + 0.5, cut to 179. The product with 0x010101 repeats
    // the level in all three channels.
    const auto level = static_cast<unsigned>(std::min(255.0f, 128 * (1 + 0.4f * b) + 0.5f));
    EXPECT_THAT(frame.At(400, 300), IsColour(level * 0x010101));
}

TEST_F(WavesMoveLightDraw, EachBlendModeBlendsTheColourOverThePicture)
{
    SetPicture(SplitPicture(kGrey, kGrey, 0));
    const LW_HLSLEffectFile blends = FileEffect(*source.resources, BuiltEffect(L"light_blend"));
    const float picture = 128 / 255.0f;
    const float colour[] = {0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f};
    // Modes 3 and 4 give equal pixels, so only the technique's name tells them apart. Mode 7 falls
    // back to the normal technique but still asks for the background, as each mode above 0 does.
    const struct {
        int mode;
        const char* technique;
        float (*blend)(float picture, float colour);
    } cases[] = {
        {0, "Blend_Normal", [](float, float c) { return c; }},
        {1, "Blend_Screen", [](float p, float c) { return 1 - (1 - p) * (1 - c); }},
        {2, "Blend_ColorDodge", [](float p, float c) { return std::min(1.0f, p / (1 - c)); }},
        {3, "Linear_Dodge", [](float p, float c) { return std::min(1.0f, p + c); }},
        {4, "Blend_Sum", [](float p, float c) { return std::min(1.0f, p + c); }},
        {7, "Blend_Normal", [](float, float c) { return c; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without this the light of the previous round would stay at the bottom, and TechniqueOf()
        // would report that one.
        slide.drawnDocs.clear();
        auto& light = Add(std::make_unique<LW_LightFX_II>());
        light.effectLink = blends;
        light.blendMode.value = c.mode;
        light.blendAmount.SetValue(100);
        light.blendColour.value = kBlend;
        const Image frame = Play();
        EXPECT_EQ(TechniqueOf(), c.technique);
        EXPECT_EQ(Brush().NeedsBackground(), c.mode > 0);
        // At the full amount the pixel is the formula's result alone. Screen in the red channel: 1
        // - (1 - 0.502) * (1 - 0.251) = 0.627, times 255 and rounded is 160.
        D3DCOLOR expected = 0;
        for (int channel = 0; channel < 3; ++channel)
            expected |= static_cast<D3DCOLOR>(c.blend(picture, colour[channel]) * 255 + 0.5f)
                        << (16 - 8 * channel);
        EXPECT_THAT(frame.At(400, 300), IsColour(expected));
    }
}

TEST_F(WavesMoveLightDraw, TheFirstLightBlendRecordsSumWhereTheNewerDodge)
{
    FileLibraryEffect(*source.resources, 190, BuiltEffect(L"light_blend"));
    const Bytes fields = Bytes().Int({50, 0, 3, 0xC08040});
    for (const auto& [version, technique] : {std::pair(1, "Blend_Sum"), {2, "Linear_Dodge"}}) {
        slide.drawnDocs.clear();
        auto light = Loaded<LW_LightFX_II>(
            Bytes().Head("LW_LightFX_II", version).Raw(fields).Raw(EffectRecordBytes()));
        // Both versions get the same link by hand, because a second-version record may leave it
        // empty and the technique could then not be read.
        light->effectLink = LW_HLSLEffectFile(190, L"quorvel.dll");
        Add(std::move(light));
        Play();
        EXPECT_EQ(TechniqueOf(), technique) << version;
    }
    EXPECT_THAT(Parameter("BlendColor", 4),
                ElementsAre(FloatNear(0.25f, 0.01f), FloatNear(0.5f, 0.01f), FloatNear(0.75f, 0.01f), 0.5f))
        << "half the amount at full visibility";
    // The alpha is the amount times the visibility: 0.5 * 1 before, 0.5 * 0.5 = 0.25 now. The
    // colour's three channels are not part of this.
    SetVisibility(Brush().Effect(), 0.5f);
    FrameAt(1);
    EXPECT_THAT(Parameter("BlendColor", 4)[3], FloatNear(0.25f, 1e-6f));
}

} // namespace
