/*
 * Checks two effects that bend or stretch the picture about a line through a centre. Both share a
 * line record with a direction and a centre, which follows their own fields. The tests without a
 * scene pin down how stored limits, visibility and phase turn into a swing or a stretch. The scene
 * tests then check that these numbers reach the shader and move pixels as expected.
 */
#include "effects/image/PerspectiveFX.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"

#include <cmath>

namespace {

TEST(PerspectiveFX, ReadsEveryVersionOfItsRecord)
{
    const Bytes line = LineRecordBytes(90, 400, 300);
    // The fields are limit A, perspective, waveform and limit B. Limits count in steps of 0.002,
    // so 100 is 0.2 and 50 is 0.1, and the perspective is multiplied by 10.
    const auto newest =
        RoundTrip<LW_PerspectiveFX>(Bytes().Head("LW_PerspectiveFX", 3).Int({100, 2, 4, 50}).Raw(line));
    EXPECT_EQ(std::tuple(newest->limitA.result, newest->perspective.result, newest->waveform.value,
                         newest->limitB.result),
              std::tuple(0.2f, 20.0f, 4, 0.1f));
    EXPECT_EQ(std::tuple(newest->lineDirection.value, newest->centre.value.x), std::tuple(90u, 400.0f));

    LW_PerspectiveFX second;
    // Version 2 has no limit B. A value that isn't the default is set first, to show that reading
    // leaves it alone.
    second.limitB.SetValue(7);
    ReadAll(Bytes().Head("LW_PerspectiveFX", 2).Int({100, 2, 4}).Raw(line),
            [&](IOF_Archive& archive) { second.ReadRecord(archive, archive.ReadHead()); });
    EXPECT_EQ(std::tuple(second.waveform.value, second.limitB.value), std::tuple(4, 7u)) << "B as it was";

    const struct {
        int mode;
        unsigned a, b;
    } modes[] = {{0, 100, 0}, {1, 0, 100}, {2, 100, 100}};
    // In version 1 the third int is a mode and not a waveform. The waveform becomes 3 whatever the
    // mode, and the mode decides which limits receive the one stored amount: 0 gives it to A, 1 to
    // B and 2 to both, with zero in the other.
    for (const auto& m : modes) {
        const auto first =
            Loaded<LW_PerspectiveFX>(Bytes().Head("LW_PerspectiveFX", 1).Int({100, 2, m.mode}).Raw(line));
        EXPECT_EQ(std::tuple(first->waveform.value, first->limitA.value, first->limitB.value),
                  std::tuple(3, m.a, m.b))
            << "mode " << m.mode;
        // The limit that the mode fills in must have its result worked out too: 100 * 0.002 = 0.2.
        EXPECT_FLOAT_EQ(first->limitB.result, m.b * 0.002f);
    }
}

TEST(StretchFX, ReadsAndWritesItsRecord)
{
    const auto stretch = RoundTrip<LW_StretchFX>(
        Bytes().Head("LW_StretchFX", 1).Int({3, 40, 20}).Raw(LineRecordBytes(0, 1, 2)));
    EXPECT_EQ(std::tuple(stretch->waveform.value, stretch->limitB.value, stretch->limitC.value),
              std::tuple(3, 40u, 20u));
    // Limits count in hundredths here, 40 to 0.4, unlike the 0.002 steps of the perspective
    // effect.
    EXPECT_FLOAT_EQ(stretch->limitB.result, 0.4f);
    EXPECT_FLOAT_EQ(LW_StretchFX().speed.result, 0.05f);
    EXPECT_FLOAT_EQ(LW_PerspectiveFX().speed.result, 0.02f);
}

TEST(PerspectiveFX, SwingsByTheVisibility)
{
    const float v = 0.6f;
    const struct {
        int waveform;
        unsigned a, b;
        // Theta and m are the expected angle and limit. Waveform 0 takes limit A and the
        // visibility as its angle; waveform 1 takes limit B and the negated angle. For 0.6 and 0.2
        // the amplitude is (0.8253 - 1) * 0.2 = -0.0349 in both cases, as the cosine ignores the
        // sign, while the perspective part is 0.5646 * 30 * 0.2 * 10 = 33.88 and changes sign.
        float theta, m;
    } cases[] = {{0, 0, 0, 0, 0}, {0, 100, 50, v, 0.2f}, {1, 50, 100, -v, 0.2f}, {1, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        LW_PerspectiveFX effect;
        effect.waveform.value = c.waveform;
        effect.limitA.SetValue(c.a);
        effect.limitB.SetValue(c.b);
        effect.perspective.SetValue(3);
        SetVisibility(effect, v);
        const LW_PerspectiveFX::Swing swing = effect.CurrentSwing();
        EXPECT_NEAR(swing.amplitude, (std::abs(std::cos(c.theta)) - 1) * c.m, 1e-6f) << c.waveform << c.a;
        EXPECT_NEAR(swing.perspectiveAmplitude, std::sin(c.theta) * 30 * c.m * 10, 1e-5f)
            << c.waveform << c.a;
    }
}

TEST(StretchFX, SwingsBetweenItsLimitsByTheVisibility)
{
    const struct {
        int waveform;
        float phase, stretch;
    } cases[] = {{0, 1, -0.1f}, {1, 1, 0.2f}, {-3, 1, 0.2f}, {2, 0, -0.1f}, {3, kPi / 2, 0.2f}};
    for (const auto& c : cases) {
        LW_StretchFX effect;
        effect.waveform.value = c.waveform;
        effect.limitB.SetValue(40);
        effect.limitC.SetValue(20);
        SetVisibility(effect, 0.5f);
        // The phase is put in directly, and a step to time 0 then works out the stretch without
        // moving it.
        effect.speed.total = c.phase;
        effect.StepClock(0);
        EXPECT_NEAR(effect.currentStretch, c.stretch, 1e-6f) << c.waveform;
    }
}

class LineEffectsDraw : public EffectSceneTest {
protected:
    template <class T>
    T& AddOverAll(const wchar_t* effectName)
    {
        T& effect = Add(std::make_unique<T>());
        effect.effectLink = FileEffect(*source.resources, BuiltEffect(effectName));
        SetRegion(effect, {0, 0, 800, 600});
        effect.centre.value = {400, 300, 0};
        return effect;
    }
};

TEST_F(LineEffectsDraw, SetTheirLines)
{
    auto& perspective = AddOverAll<LW_PerspectiveFX>(L"perspective");
    perspective.limitA.SetValue(100);
    perspective.perspective.SetValue(1);
    Play();

    using testing::ElementsAre;
    using testing::FloatNear;
    EXPECT_THAT(Parameter("Center", 2), ElementsAre(0.5f, 0.5f));
    // Ln and Lt are lines a * x + b * y + c = 0 in shares of the picture. Both pass through the
    // centre: 0.5 - 0.5 = 0 for Ln and 0.5 / 600 - 0.5 / 600 = 0 for Lt, which is scaled by 1 /
    // 600.
    EXPECT_THAT(Parameter("Ln", 3),
                ElementsAre(FloatNear(0, 1e-6f), FloatNear(1, 1e-6f), FloatNear(-0.5f, 1e-6f)));
    EXPECT_THAT(Parameter("Lt", 3), ElementsAre(FloatNear(1 / 600.0f, 1e-7f), FloatNear(0, 1e-7f),
                                                FloatNear(-0.5f / 600, 1e-7f)));
    EXPECT_THAT(Parameter("t", 2), ElementsAre(FloatNear(0, 1e-6f), -1.0f));
    EXPECT_THAT(Parameter("n", 2), ElementsAre(1.0f, FloatNear(0, 1e-6f)));
    EXPECT_THAT(Parameter("amplitude", 1),
                ElementsAre(FloatNear((std::abs(std::cos(1.0f)) - 1) * 0.2f, 1e-6f)));
    EXPECT_THAT(Parameter("p_amplitude", 1), ElementsAre(FloatNear(std::sin(1.0f) * 10 * 0.2f * 10, 1e-5f)));
}

TEST_F(LineEffectsDraw, AStretchMovesALineAcrossItsAxis)
{
    Image picture{800, 600, std::vector<D3DCOLOR>(800 * 600, kOpaque | kWhite)};
    // A black band 8 rows high around y = 400, 100 pixels below the axis at y = 300.
    std::fill(picture.pixels.begin() + 396 * 800, picture.pixels.begin() + 404 * 800, kOpaque | kBlack);
    SetPicture(picture);
    auto& stretch = AddOverAll<LW_StretchFX>(L"stretch");
    stretch.waveform.value = 1;
    // 50 is a stretch of 0.5, so a row shows the picture from half its distance to the axis. Row
    // 500 shows row 400, the band, and row 400 shows row 350, white.
    stretch.limitB.SetValue(50);
    const Image frame = Play();

    EXPECT_THAT(frame.At(400, 400), IsColour(kWhite));
    EXPECT_THAT(frame.At(400, 500), IsColour(kBlack)) << "twice as far from the axis";
    EXPECT_THAT(frame.At(100, 500), IsColour(kBlack));
    EXPECT_THAT(frame.At(400, 300), IsColour(kWhite));
}

} // namespace
