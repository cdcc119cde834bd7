/*
 * Tests four image effects that work about a centre point, first as plain objects and then in
 * played documents. The plain tests cover constructed values, records read and written, and the
 * clock step that turns a phase into an amplitude or an angle. The drawing tests read back the
 * parameters that the compiled effects received and compare pixels. Many settings hold a stored
 * integer in value and the number used for drawing in result, and SetValue() is how the tests
 * change both together.
 */
#include "effects/image/BendFX.h"
#include "effects/image/ExpandFX.h"
#include "effects/image/RadialWaveFX.h"
#include "effects/image/RotationFX.h"
#include "tests/effects/image/EffectRecords.h"
#include "tests/support/EffectScene.h"

#include <cmath>

namespace {

using testing::ElementsAre;
using testing::FloatNear;

/// At a phase, with the clock not moving.
template <class Effect>
void StepAt(Effect& effect, float phase)
{
    // The step is given the clock's own last time, so no time passes and the phase put in here
    // stays exact.
    effect.speed.total = phase;
    effect.StepClock(effect.speed.last);
}

TEST(ExpandFX, ConstructsWithItsLinkAndSpeed)
{
    const LW_ExpandFX expand;
    EXPECT_EQ(expand.effectLink.value, (FileLinkKey{L"quorvel.dll", 102}));
    EXPECT_EQ(std::tuple(expand.speed.value, expand.speed.result), std::tuple(50u, 1.0f));
    EXPECT_EQ(std::tuple(expand.timing.flags, expand.classTag), std::tuple(1, 1));
    EXPECT_EQ(std::tuple(expand.amplitudeOut.result, expand.amplitudeIn.result), std::tuple(0.25f, 0.0f));

    const LW_RadialWaveFX waves;
    EXPECT_EQ(waves.effectLink.value, (FileLinkKey{L"quorvel.dll", 103}));
    // The scale's stored 50 comes out as 75, and in the record test below 30 comes out as 55: both
    // are 25 more than the stored value.
    EXPECT_EQ(std::tuple(waves.speed.result, waves.amplitude.result, waves.backgroundScale.result),
              std::tuple(50.0f, 0.0125f, 75.0f));
    EXPECT_FLOAT_EQ(waves.wavelength.result, 0.006f);

    const LW_RotationFX rotation;
    // There is no link from construction, so the drawing test has to assign one before this effect
    // can draw.
    EXPECT_TRUE(rotation.effectLink.value.path.empty());
    EXPECT_FLOAT_EQ(rotation.speed.result, 0.005f);
    EXPECT_EQ(std::tuple(rotation.timing.mode.value, rotation.timing.flags, rotation.classTag),
              std::tuple(2, 1, 6));

    const LW_BendFX bend;
    EXPECT_FLOAT_EQ(bend.speed.result, 0.02f);
    EXPECT_EQ(std::tuple(bend.timing.flags, bend.classTag), std::tuple(0, 0));
}

TEST(CentralEffects, ReadAndWriteTheirRecords)
{
    // One nested record serves all four classes, because each puts its own fields in front of it.
    const Bytes central = CentralRecordBytes(100, 50, EffectRecordBytes(50, "quorvel.dll", 102));

    // The integers are the outward amplitude, the inward amplitude and the waveform. Amplitudes
    // are stored in 200ths: 60 gives 0.3.
    const auto expand = RoundTrip<LW_ExpandFX>(Bytes().Head("LW_ExpandFX", 2).Int({60, 20, 1}).Raw(central));
    EXPECT_EQ(std::tuple(expand->amplitudeOut.value, expand->amplitudeIn.value, expand->waveform.value),
              std::tuple(60u, 20u, 1));
    EXPECT_FLOAT_EQ(expand->amplitudeOut.result, 0.3f);
    EXPECT_EQ(expand->centre.value, D3DXVECTOR3(100, 50, 0));
    // Version 1 has the same three integers, but its stored 1 loads as waveform 3.
    EXPECT_EQ(
        Loaded<LW_ExpandFX>(Bytes().Head("LW_ExpandFX", 1).Int({60, 20, 1}).Raw(central))->waveform.value, 3)
        << "the first version's sine";

    const auto waves =
        RoundTrip<LW_RadialWaveFX>(Bytes().Head("LW_RadialWaveFX", 3).Int({10, 20, 30, 1}).Raw(central));
    EXPECT_EQ(std::tuple(waves->amplitude.value, waves->wavelength.value, waves->backgroundScale.result,
                         waves->direction.value),
              std::tuple(10u, 20u, 55.0f, 1));
    // Version 1 has no fields of its own ahead of the nested record, so the values from
    // construction must survive loading.
    const auto first = Loaded<LW_RadialWaveFX>(Bytes().Head("LW_RadialWaveFX", 1).Raw(central));
    EXPECT_EQ(std::tuple(first->amplitude.value, first->wavelength.value, first->backgroundScale.value,
                         first->direction.value),
              std::tuple(50u, 50u, 50u, 0))
        << "construction values";

    const auto rotation =
        RoundTrip<LW_RotationFX>(Bytes().Head("LW_RotationFX", 1).Int({500, 30, 1}).Raw(central));
    // The ratio is stored in thousandths, so 500 gives 0.5.
    EXPECT_EQ(
        std::tuple(rotation->ellipseRatio.result, rotation->ellipseAngle.value, rotation->direction.value),
        std::tuple(0.5f, 30u, 1));

    const auto bend = RoundTrip<LW_BendFX>(Bytes().Head("LW_BendFX", 2).Int({100, 50, 10, 2}).Raw(central));
    EXPECT_EQ(std::tuple(bend->limitA.value, bend->limitB.value, bend->bend.value, bend->waveform.value),
              std::tuple(100u, 50u, 10u, 2));
    EXPECT_FLOAT_EQ(bend->bend.result, 0.2f);
    // As with the expansion, an old record's waveform is translated: here a stored 1 loads as 4.
    EXPECT_EQ(
        Loaded<LW_BendFX>(Bytes().Head("LW_BendFX", 1).Int({100, 50, 10, 1}).Raw(central))->waveform.value, 4)
        << "the first version's noise";
}

TEST(ExpandFX, SwingsBetweenItsAmplitudes)
{
    // Waveform 0 rests at the outward amplitude and 1 at the negated inward one, both times the
    // visibility: 50 / 200 * 0.5 = 0.125 and -(20 / 200) * 0.5 = -0.05. Waveform 2 starts from the
    // inward end at phase 0, and 3, the sine, reaches the outward end at a quarter turn. The
    // unknown -4 ends where 1 does.
    const struct {
        int waveform;
        unsigned out, in;
        float phase, visibility, amplitude;
    } cases[] = {
        {0, 50, 20, 1, 0.5f, 0.125f}, {1, 50, 20, 1, 0.5f, -0.05f},   {0, 0, 20, 1, 1, 0},
        {2, 50, 20, 0, 1, -0.1f},     {3, 50, 20, kPi / 2, 1, 0.25f}, {-4, 50, 20, 1, 1, -0.1f},
    };
    for (const auto& c : cases) {
        LW_ExpandFX expand;
        expand.waveform.value = c.waveform;
        expand.amplitudeOut.SetValue(c.out);
        expand.amplitudeIn.SetValue(c.in);
        // Set before the step, since the step already multiplies the visibility into
        // currentAmplitude.
        SetVisibility(expand, c.visibility);
        StepAt(expand, c.phase);
        EXPECT_NEAR(expand.currentAmplitude, c.amplitude, 1e-6f) << c.waveform;
    }
}

TEST(BendFX, TakesTheOtherEndsForTheStillWaveforms)
{
    const struct {
        int waveform;
        float phase, angle;
    } cases[] = {{0, 1, -0.2f}, {1, 1, 0.2f}, {-1, 1, 0.2f}, {2, 0, -0.1f}, {3, kPi / 2, 0.2f}};
    // Limits are stored in 500ths, so limit A is 0.2 and limit B is 0.1. Waveform 0 rests at minus
    // limit A, while 1 and the unknown -1 rest at plus limit A. Waveform 2 starts from minus limit
    // B at phase 0, and the sine peaks at plus limit A.
    for (const auto& c : cases) {
        LW_BendFX bend;
        bend.waveform.value = c.waveform;
        bend.limitA.SetValue(100);
        bend.limitB.SetValue(50);
        // At half visibility the full angles are still expected; for this effect the visibility
        // comes in when the parameters are set, as the drawing test below shows.
        SetVisibility(bend, 0.5f);
        StepAt(bend, c.phase);
        EXPECT_NEAR(bend.currentAngle, c.angle, 1e-6f) << c.waveform << ": no visibility in the step";
    }
}

TEST(RotationFX, TurnsByItsPhaseAlongItsEllipse)
{
    LW_RotationFX rotation;
    rotation.ellipseAngle.value = 30;
    const float angle = 0.4f;
    // Ratio 1000 is a circle, where the ellipse's angle of 30 makes no difference. The matrix
    // divides by the ratio, so 0 has to act as 1 too.
    for (unsigned ratio : {1000u, 0u}) {
        rotation.ellipseRatio.SetValue(ratio);
        StepAt(rotation, angle);
        const D3DXMATRIX m = rotation.CoordinateTransform();
        EXPECT_THAT((std::array{m._11, m._12, m._21, m._22}),
                    ElementsAre(FloatNear(std::cos(angle), 1e-6f), FloatNear(std::sin(angle), 1e-6f),
                                FloatNear(-std::sin(angle), 1e-6f), FloatNear(std::cos(angle), 1e-6f)))
            << "a plain rotation at ratio " << ratio;
    }

    rotation.direction.value = 1;
    StepAt(rotation, angle);
    // Any direction sign is already in the stored angle; CoordinateTransform() below uses it
    // without another step.
    EXPECT_FLOAT_EQ(rotation.rotationAngle, -angle);

    rotation.ellipseRatio.SetValue(500);
    rotation.ellipseAngle.value = 0;
    const D3DXMATRIX m = rotation.CoordinateTransform();
    // The ratio scales one sine term and divides the other: sin(-0.4) is about -0.389, so _12 is
    // about -0.195 and _21 about 0.779.
    EXPECT_FLOAT_EQ(m._12, std::sin(-angle) * 0.5f);
    EXPECT_FLOAT_EQ(m._21, -std::sin(-angle) / 0.5f);
}

class CentralEffectsDraw : public EffectSceneTest {};

TEST_F(CentralEffectsDraw, SetTheirParameters)
{
    // Filed under the numbers that the constructors link to, so the expansion and the waves need
    // no link of their own here.
    FileLibraryEffect(*source.resources, 102, BuiltEffect(L"expand"));
    FileLibraryEffect(*source.resources, 103, BuiltEffect(L"radial_wave"));
    auto expand = std::make_unique<LW_ExpandFX>();
    expand->waveform.value = 1;
    // Waveform 1 rests at the inward end, so this 20 is the amplitude in use: -0.1.
    expand->amplitudeIn.SetValue(20);
    expand->centre.value = {200, 150, 0};
    Add(std::move(expand));
    Add(std::make_unique<LW_RadialWaveFX>()).centre.value = {400, 150, 0};
    auto rotation = std::make_unique<LW_RotationFX>();
    rotation->effectLink = FileEffect(*source.resources, BuiltEffect(L"rotation"));
    rotation->centre.value = {400, 300, 0};
    Add(std::move(rotation));
    Play();

    // The last argument picks the object in the order of adding. The centre is divided by the
    // picture's size: 200 / 800 and 150 / 600 are both 0.25.
    EXPECT_THAT(Parameter("Center", 2, 0), ElementsAre(0.25f, 0.25f));
    // The shader takes the two directions apart: an inward amplitude of -0.1 arrives as 0 outwards
    // and 0.1 inwards.
    EXPECT_THAT(Parameter("amplitude", 2, 0), ElementsAre(0.0f, FloatNear(0.1f, 1e-6f)));

    // The stored percentage becomes a fraction, 75 to 0.75.
    EXPECT_THAT(Parameter("bg_scale_factor", 2, 1), ElementsAre(1.0f, 0.75f));
    EXPECT_THAT(Parameter("center", 2, 1), ElementsAre(0.5f, 0.25f));
    // The shader wants waves per unit, the reciprocal of the wavelength: 1 / 0.006 is about 166.7.
    EXPECT_THAT(Parameter("frequency", 1, 1), ElementsAre(FloatNear(1 / 0.006f, 1e-3f)));
    const float phase = Brush(1).Effect().Phase();
    // At phase 0 the time check below would hold for any factor.
    EXPECT_GT(phase, 0);
    EXPECT_THAT(Parameter("time", 1, 1), ElementsAre(FloatNear(-0.08f * phase, 1e-6f)));

    // The centre goes in negated, as a shift that puts it at the origin: 400 / 800 and 300 / 600
    // give -0.5 each.
    EXPECT_THAT(Parameter("offset", 2, 2), ElementsAre(-0.5f, -0.5f));
    EXPECT_THAT(Parameter("mix_color", 4, 2), ElementsAre(1, 1, 1, 1));
    const float turned = static_cast<LW_RotationFX&>(Brush(2).Effect()).rotationAngle;
    EXPECT_THAT(Parameter("coord_transf", 4, 2),
                ElementsAre(FloatNear(std::cos(turned), 1e-6f), FloatNear(std::sin(turned), 1e-6f),
                            FloatNear(-std::sin(turned), 1e-6f), FloatNear(std::cos(turned), 1e-6f)))
        << "a plain rotation at the constructed ratio of 0";
    // Only the difference between two frames is compared, so the angle already reached doesn't
    // matter. Going on to 0.7 counts as 0.2 seconds, which is 0.001 radians.
    const float before = static_cast<LW_RotationFX&>(Brush(2).Effect()).rotationAngle;
    FrameAt(0.7f);
    EXPECT_NEAR(static_cast<LW_RotationFX&>(Brush(2).Effect()).rotationAngle - before, 0.2f * 0.005f, 1e-6f)
        << "0.005 radians a second";
}

TEST_F(CentralEffectsDraw, BendSetsItsAngleByTheVisibilityAndBendsOnlyItsRegion)
{
    const Image picture = SplitPicture(kBlack, kWhite, 400);
    SetPicture(picture);
    auto& added = Add(std::make_unique<LW_BendFX>());
    added.effectLink = FileEffect(*source.resources, BuiltEffect(L"bend"));
    added.centre.value = {400, 300, 0};
    added.limitA.SetValue(250); // waveform 0 holds minus limit A: -0.5
    added.bend.SetValue(10);
    // The region is the upper half of the picture, with the centre on its lower edge.
    SetRegion(added, {0, 0, 800, 300});
    Play();
    auto& bend = static_cast<LW_BendFX&>(Brush().Effect());
    // The clock time is the same in each pass and waveform 0 doesn't depend on the phase, so the
    // visibility alone changes the angle: -0.5 * 0.5 = -0.25.
    for (const auto& [visibility, angle] : {std::pair(1.0f, -0.5f), {0.5f, -0.25f}, {0.0f, 0.0f}}) {
        SetVisibility(bend, visibility);
        const Image frame = FrameAt(0.5f);
        EXPECT_THAT(Parameter("Center", 2), ElementsAre(0.5f, 0.5f));
        EXPECT_THAT(Parameter("Angle", 1), ElementsAre(FloatNear(angle, 1e-6f))) << visibility;
        EXPECT_THAT(Parameter("Bend", 1), ElementsAre(FloatNear(0.2f, 1e-6f)));

        // The split turns inside the region; below it the picture stays as it is. The pixels beside the split
        // blend its two sides even undistorted.
        const auto changed = [&](unsigned y) {
            // Counts the pixels of row y that differ from the source picture, leaving out columns
            // 398 to 401 around the split.
            unsigned count = 0;
            for (unsigned x = 0; x < 800; ++x)
                if (x < 398 || x > 401)
                    count +=
                        !testing::Value(frame.At(x, y), IsColour(picture.pixels[y * 800 + x] & 0xFFFFFF));
            return count;
        };
        // Row 150 is in the middle of the region and row 450 is well below it. At visibility 0 the
        // angle is 0, so even the inner row has to match the source exactly.
        if (visibility > 0)
            EXPECT_GT(changed(150), 10u) << visibility;
        else
            EXPECT_EQ(changed(150), 0u);
        EXPECT_EQ(changed(450), 0u) << visibility;
    }
}

TEST_F(CentralEffectsDraw, RadialWavesRunOutwardsOnlyForDirectionZero)
{
    FileLibraryEffect(*source.resources, 103, BuiltEffect(L"radial_wave"));
    Add(std::make_unique<LW_RadialWaveFX>());
    Play();
    auto& waves = static_cast<LW_RadialWaveFX&>(Brush().Effect());
    // Direction 0 alone negates the time; the unknown values -1 and 2 act like 1.
    for (const auto& [direction, sign] : {std::pair(0, -1.0f), {1, 1.0f}, {-1, 1.0f}, {2, 1.0f}}) {
        waves.direction.value = direction;
        FrameAt(0.7f);
        const float phase = waves.Phase();
        // A phase of 0 would make both signs equal and let a wrong direction pass, so the test
        // stops here in that case.
        ASSERT_GT(phase, 0);
        EXPECT_THAT(Parameter("time", 1), ElementsAre(FloatNear(sign * 0.08f * phase, 1e-6f))) << direction;
    }
}

TEST_F(CentralEffectsDraw, ExpansionMovesARingOutwards)
{
    // A black ring of radius 96 to 104 about the middle.
    Image picture{800, 600, std::vector<D3DCOLOR>(800 * 600, kOpaque | kWhite)};
    for (unsigned y = 0; y < 600; ++y)
        for (unsigned x = 0; x < 800; ++x) {
            // Measured from pixel centres, hence the added half, so the ring is symmetric about
            // (400, 300).
            const float r = std::hypot(x + 0.5f - 400, y + 0.5f - 300);
            if (r >= 96 && r <= 104)
                picture.pixels[y * 800 + x] = kOpaque | kBlack;
        }
    SetPicture(picture);
    FileLibraryEffect(*source.resources, 102, BuiltEffect(L"expand"));
    // Runs with the constructed amplitudes and waveform, so a change to those moves the ring that
    // is expected below.
    Add(std::make_unique<LW_ExpandFX>()).centre.value = {400, 300, 0};
    const Image frame = Play();

    // These points lie at radius 100, the middle of the source ring.
    for (const auto& [x, y] : {std::pair(400u, 200u), {500, 300}, {400, 400}})
        EXPECT_THAT(frame.At(x, y), IsColour(kWhite)) << "the ring has left " << x << ", " << y;
    // The four points lie at radius 121 on all four sides, for example 300 - 121 = 179, so the
    // ring must have grown evenly about the centre.
    for (const auto& [x, y] : {std::pair(400u, 179u), {521, 300}, {279, 300}, {400, 421}})
        EXPECT_THAT(frame.At(x, y), IsColour(kBlack)) << "and lies at " << x << ", " << y;
    // Far from the ring, at a radius of about 390, the picture stays white.
    EXPECT_THAT(frame.At(700, 50), IsColour(kWhite));
}

} // namespace
