/*
 * Checks an explosion drawn as one square sprite by an effect with animated noise. The record
 * tests cover the current layout and the conversion of an old timeline, and the noise test follows
 * the seeded sequence pair by pair. The fixture tests create a render object, advance it with
 * Update and then render, because rendering is what hands the values to the effect that the tests
 * read back. Fade states are forced by putting a fixed timeline into the object's settings.
 */
#include "sprites/Explosion.h"
#include "core/timing/RandomTimeLine.h"
#include "sprites/FXObj.h"
#include "sprites/SpriteEntry.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/RuntimeRand.h"
#include "tools/support/Png.h"

#include <cmath>

namespace {

using testing::ElementsAre;

// Builds the part of the record that follows the explosion's own fields: position, size, effect
// link and base properties. The current and the old record both end in these bytes. The base
// properties come from a default object, so this part follows their layout by itself.
Bytes StatBase()
{
    const LW_ExplosionConstructor defaults;
    return Bytes()
        .Head("LW_StatBaseFXCtrl", 2)
        .Float({400, 300, 0})
        .Int({250, 250})
        .Head("LW_BaseFXCtrl", 1)
        .Head("LW_FXParticleSystemCtrl", 1)
        .Text("explosion.fxo")
        .Int({4}, 8)
        .Raw(Written([&](IOF_Archive& a) { defaults.LW_BaseSpriteProp::Save(a); }));
}

TEST(ExplosionRecord, VersionThreeAndTheTimelineOfVersionOne)
{
    const Bytes current =
        Bytes().Head("LW_ExplosionConstructor", 3).Int({30, 20, 10, 90, 100, 7, 1, 0x112233}).Raw(StatBase());
    const auto explosion = Loaded<LW_ExplosionConstructor>(current);
    // The first parameter is stored inverted, 1 - 30 / 100 = 0.7, while the third is a plain
    // hundredth, 10 / 100 = 0.1.
    EXPECT_FLOAT_EQ(explosion->noiseParam1.result, 0.7f);
    EXPECT_FLOAT_EQ(explosion->noiseParam3.result, 0.1f);
    EXPECT_EQ(std::tuple(explosion->direction.value, explosion->explosionSpeed.value,
                         explosion->noiseSeed.value, explosion->randomNoise.value, explosion->colour2.value),
              std::tuple(90u, 100u, 7u, 1, 0x112233ul));
    EXPECT_EQ(Saved(*explosion), current);
    const auto copy = explosion->Clone();
    // A clone must carry the scaled result as well as the stored value 100, or its clock would run
    // at the wrong rate.
    EXPECT_FLOAT_EQ(static_cast<LW_ExplosionConstructor&>(*copy).explosionSpeed.result, 0.5f);

    // Version 1 keeps its timeline inside the record, in units ten times finer: 3000 becomes a
    // shown time of 300, and the two closing 1000s together make a hidden time of 200. Minimum and
    // maximum come out equal, so the random timeline has fixed lengths.
    const auto old = Loaded<LW_ExplosionConstructor>(Bytes()
                                                         .Head("LW_ExplosionConstructor", 1)
                                                         .Int({21, 15, 42, 0, 50})
                                                         .Int({500, 3000, 500, 1000, 1000})
                                                         .Int({1, 0, 0})
                                                         .Raw(StatBase()));
    const auto* timeline = dynamic_cast<const QMI_RandomTimeLine*>(&old->timing.Current());
    // Stops the test here if the timeline is of another type, since the next check reads through
    // the pointer.
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(std::tuple(timeline->fadeIn.value, timeline->shownRange.minimum.value,
                         timeline->shownRange.maximum.value, timeline->fadeOut.value,
                         timeline->hiddenRange.minimum.value, timeline->hiddenRange.maximum.value),
              std::tuple(50u, 300u, 300u, 50u, 200u, 200u));
    EXPECT_EQ(old->timing.value, QMI_SmartTiming::Random);
}

TEST(ExplosionNoise, EachSeededStepTakesTheNextPairAndLeavesTheGeneratorThere)
{
    LW_ExplosionConstructor explosion;
    explosion.noiseSeed.value = 1;
    explosion.NewNoise();
    // The first pair drawn after seeding with 1 is 41 and 18467, each divided by 32767.
    EXPECT_FLOAT_EQ(explosion.noiseNew.x, 0.0012512589f);
    EXPECT_FLOAT_EQ(explosion.noiseNew.y, 0.56358534f);
    explosion.NewNoise();
    explosion.NewNoise();
    EXPECT_FLOAT_EQ(explosion.noiseNew.x, 0.58500934f);
    EXPECT_FLOAT_EQ(explosion.noiseNew.y, 0.47987303f);
    // Three steps use two draws each, so the model skips six and its next number must be what the
    // shared generator returns.
    Lcg model(1);
    for (int draw = 0; draw < 6; ++draw)
        model.Next();
    EXPECT_EQ(std::rand(), model.Next()) << "the seventh draw after srand(1)";

    // Continues from the three steps above up to step 100000, to show that the position in the
    // sequence holds over a long run.
    for (int step = 4; step <= 100000; ++step)
        explosion.NewNoise();
    Lcg distant(1);
    for (int draw = 0; draw < 2 * 99999; ++draw)
        distant.Next();
    // The two declarations are evaluated from left to right, so a is the x draw and b the y draw.
    const int a = distant.Next(), b = distant.Next();
    EXPECT_FLOAT_EQ(explosion.noiseNew.x, static_cast<float>(a) / 32767);
    EXPECT_FLOAT_EQ(explosion.noiseNew.y, static_cast<float>(b) / 32767);
    EXPECT_EQ(explosion.noiseState, distant.state);
    EXPECT_EQ(std::rand(), distant.Next());

    explosion.Reset();
    explosion.NewNoise();
    EXPECT_FLOAT_EQ(explosion.noiseNew.x, 0.0012512589f) << "a restart replays the seed";
}

/// A timeline in one state.
class Held final : public QMI_Timing {
public:
    Held(TimingState state, float visibility) { Enter(state, visibility); }
};

// Replaces the timeline in an object's settings with one that stands in the given state, and hands
// over its ownership. Size and reset follow at the next Update, while the phase values sent to the
// effect are picked up by the next rendering.
void Hold(QMI_RenderObjData& object, TimingState state, float visibility)
{
    object.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<Held>(state, visibility)));
}

/// A default explosion at (400, 300) with the explosion effect, a white gradient and a grey noise.
class ExplosionTest : public RendererTest {
protected:
    ExplosionTest()
    {
        explosion.effectLink = FileEffect(resources, BuiltEffect(L"explosion"));
        explosion.image = resources.AddImageData(FileLinkData(L"gradient.png", SolidPng(64, 4, kWhite)));
        explosion.secondImage =
            resources.AddImageData(FileLinkData(L"noise.png", SolidPng(64, 64, 0xC0C0C0)));
        explosion.position.value = {400, 300, 0};
        // Colours are stored with red in the lowest byte, so this is red 255, green 128, blue 0.
        explosion.colour.value = 0x0080FF; // orange
        // A fixed seed gives known noise pairs, which the shift values are checked against.
        explosion.noiseSeed.value = 1;
    }

    std::unique_ptr<LW_FXObj> Make() const
    {
        return std::unique_ptr<LW_FXObj>(static_cast<LW_FXObj*>(explosion.CreateRenderObject().release()));
    }

    static LW_ExplosionConstructor& Settings(LW_FXObj& object)
    {
        return static_cast<LW_ExplosionConstructor&>(object.Settings());
    }

    // Reads back what the last rendering gave the effect, so render first.
    static std::vector<float> Floats(ID3DXEffect* effect, const char* name, unsigned count)
    {
        std::vector<float> values(count);
        effect->GetFloatArray(name, values.data(), count);
        return values;
    }

    Image Rendered(LW_ABObj& object)
    {
        int waiting = 0;
        return Drawn([&] { object.Render(layer, &waiting); });
    }

    LW_ExplosionConstructor explosion;
};

TEST_F(ExplosionTest, GrowsAsItFadesInAndCollapsesWhileHidden)
{
    const auto object = Make();
    object->Update(0.1f);
    const SpriteEntry& sprite = object->sprites.at(0);
    EXPECT_EQ(std::pair(sprite.halfW, sprite.halfH), std::pair(125.0f, 125.0f));
    Settings(*object).size.value = 251;
    object->Update(0.2f);
    // An odd size is halved as a whole number: 251 / 2 gives 125, not 125.5.
    EXPECT_EQ(sprite.halfW, 125) << "a whole half of the size";

    Hold(Settings(*object), TimingState::FadingIn, 0.5f);
    object->Update(0.3f);
    // The fade in shows in the size alone; the alpha stays full.
    EXPECT_EQ(sprite.alpha, 1.0f);
    EXPECT_FLOAT_EQ(sprite.halfW, 125 * 0.625f);
    Rendered(*object);
    ID3DXEffect* effect = Settings(*object).effect.Get();
    EXPECT_THAT(Floats(effect, "phase_1st", 1), ElementsAre(1.0f));

    Hold(Settings(*object), TimingState::Hidden, 0);
    object->Update(0.4f);
    EXPECT_EQ(sprite.halfW, 0);
    // Hiding starts the explosion over: the square has no size, its clock returns to 0 and the
    // noise count to 1, its value before any step.
    EXPECT_EQ(Settings(*object).noiseDraws, 1);
    EXPECT_EQ(Settings(*object).explosionSpeed.total, 0);
}

TEST_F(ExplosionTest, HandsTheEffectItsNineValuesAndStepsTheNoiseOnceAWholeUnit)
{
    explosion.direction.SetValue(0);
    const auto object = Make();
    LW_ExplosionConstructor& settings = Settings(*object);
    EXPECT_EQ(settings.noiseDraws, 2) << "one step on loading";
    // The view clock runs at 2 a second of local time (speed 100), the explosion clock at 0.25 of that.
    for (int frame = 1; frame <= 6; ++frame)
        object->Update(0.1f * static_cast<float>(frame));
    EXPECT_FLOAT_EQ(settings.total, 1.2f);
    Hold(settings, TimingState::FadingOut, 0.25f);
    Rendered(*object);
    ID3DXEffect* effect = settings.effect.Get();
    EXPECT_THAT(Floats(effect, "noise_params", 3),
                testing::Pointwise(testing::FloatNear(1e-6f), {0.79f, 0.15f, 0.42f}));
    // The clock at 1.2 is 0.2 into its second unit; the effect gets that fraction and what remains
    // of the unit, 0.8.
    const auto time = Floats(effect, "time", 2);
    EXPECT_NEAR(time[0], 0.2f, 1e-5f);
    EXPECT_NEAR(time[1], 0.8f, 1e-5f);
    // At a visibility of 0.25 the fade out is three quarters done, so the pair is 1 - 0.25 and
    // 0.25.
    EXPECT_THAT(Floats(effect, "phase_3rd", 2), ElementsAre(0.75f, 0.25f));
    EXPECT_THAT(Floats(effect, "phase_1st", 1), ElementsAre(0.0f));
    EXPECT_EQ(settings.noiseDraws, 3) << "a step at the first whole unit";
    const float drift = settings.explosionSpeed.total;
    // The explosion's own clock adds up a quarter of the view clock: 1.2 * 0.25 = 0.3.
    EXPECT_NEAR(drift, 0.3f, 1e-5f);
    const auto shift = Floats(effect, "noise_shift", 4);
    EXPECT_NEAR(shift[0], 0.0012512589f - drift, 1e-5f) << "the old pair, drifting along -x";
    EXPECT_NEAR(shift[1], 0.56358534f, 1e-5f);
    // The new pair is the third and fourth draw, 6334 and 26500. With direction 0 the drift is
    // taken off x in both pairs and y stays as drawn.
    EXPECT_NEAR(shift[2], 6334 / 32767.0f - drift, 1e-5f);
    EXPECT_NEAR(shift[3], 26500 / 32767.0f, 1e-5f);
    EXPECT_THAT(Floats(effect, "color1", 3), ElementsAre(1.0f, 128 / 255.0f, 0.0f));

    // The clock has not moved, so drawing again must not use up another pair: steps depend on time
    // and not on the number of frames drawn.
    Rendered(*object);
    EXPECT_EQ(settings.noiseDraws, 3) << "not again within the unit";
}

TEST_F(ExplosionTest, LightsItsSquareAndNothingWithoutItsEffect)
{
    const auto object = Make();
    object->Update(0.1f);
    const Image frame = Rendered(*object);
    EXPECT_GT(frame.Rgb(400, 300) >> 16 & 0xFF, 100u) << "orange in the middle";
    // 120 pixels above the centre is still inside the half size of 125, so it is the effect and
    // not the sprite's border that leaves this point black.
    EXPECT_THAT(frame.Rgb(400, 180), IsColour(kBlack)) << "frayed away at the edge";
    EXPECT_THAT(frame.Rgb(100, 100), IsColour(kBlack));
    // 130 pixels to the right is just outside the square, which ends at x 525.
    EXPECT_THAT(frame.Rgb(530, 300), IsColour(kBlack));

    // Without an effect the object must still be created, updated and rendered, and simply leave
    // the view black.
    explosion.effectLink = {};
    const auto effectless = Make();
    effectless->Update(0.1f);
    EXPECT_THAT(Rendered(*effectless).Rgb(400, 300), IsColour(kBlack));
    EXPECT_EQ(LW_ExplosionConstructor().noiseSeed.value, 0u);
    EXPECT_EQ(LW_ExplosionConstructor().randomNoise.value, 0);
}

} // namespace
