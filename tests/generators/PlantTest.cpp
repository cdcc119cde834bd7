/*
 * Tests two generators that draw one rectangle through an effect of their own: a swaying plant and
 * an animation of still frames. The record tests cover loading, saving and truncated input.
 * SingleRectEffects then builds each generator with a compiled effect, moves its clock with
 * Update, draws, and reads back both the effect's parameters and the pixels. AnimationScene plays
 * the animation inside a whole document instead. Update takes the absolute time rather than the
 * time since the last call, so successive calls pass growing values.
 */
#include "generators/Plant.h"
#include "generators/ParticlesObj.h"
#include "generators/StaticAnimation.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/support/DeviceTest.h"

namespace {

using testing::ElementsAre;

/// A single rectangle 100 x 100 about (400, 300) after the own fields given.
Bytes& SingleRect(Bytes& bytes)
{
    // The corners run down the left side and then the right, which makes corners[3] the bottom
    // right at (450, 350).
    bytes.Head("LW_SingleRectGN", 2).Float({350, 250, 0, 350, 350, 0, 450, 250, 0, 450, 350, 0});
    return TexRecord(bytes.Head("LW_StaticGenerator", 1).Float({400, 300, 0}));
}

// Loading keeps the stored sway speed of 50 but leaves its result at 0.02. Clone works the result
// out afresh as 50 * 0.02 = 1, so a loaded plant and its copy differ here until something
// recomputes the original.
TEST(PlantRecord, KeepsTheSwaySpeedAsStoredUntilCopied)
{
    Bytes bytes;
    SingleRect(bytes.Head("LW_Plant", 1).Int({50, 20, 100, 250}));
    const auto plant = Loaded<LW_Plant>(bytes);
    EXPECT_EQ(plant->swaySpeed.value, 50u);
    EXPECT_FLOAT_EQ(plant->swaySpeed.result, 0.02f);
    EXPECT_FLOAT_EQ(static_cast<LW_Plant&>(*plant->Clone()).swaySpeed.result, 1);
    EXPECT_FLOAT_EQ(plant->frequency.result, 2);
    EXPECT_FLOAT_EQ(plant->windMagnitude.result, 0.2f);
    EXPECT_FLOAT_EQ(plant->bendMagnitude.result, 0.5f);
    EXPECT_EQ(plant->region.corners[3].value, D3DXVECTOR3(450, 350, 0));
    EXPECT_EQ(Saved(*plant), bytes);
    const GuardedBytes cut(ByteSpan(bytes).first(bytes.size() - 1));
    EXPECT_THROW(Loaded<LW_Plant>(cut), DocumentError);
}

TEST(StaticAnimationRecord, ReadsItsSpeedAndDirection)
{
    Bytes bytes;
    SingleRect(bytes.Head("LW_StaticAnimation", 1).Int({100, 1}));
    const auto animation = Loaded<LW_StaticAnimation>(bytes);
    EXPECT_EQ(std::tuple(animation->frameSpeed.value, animation->reverse.value), std::tuple(100u, 1));
    // Loading replaces the effect that the constructor sets, which the next line reads from a
    // fresh object.
    EXPECT_EQ(animation->effect.value, (FileLinkKey{L"", 0})) << "the record names its own effect";
    EXPECT_EQ(LW_StaticAnimation().effect.value, (FileLinkKey{L"quorvel.dll", 116}));
    EXPECT_EQ(Saved(*animation), bytes);
    const GuardedBytes cut(ByteSpan(bytes).first(bytes.size() - 1));
    EXPECT_THROW(Loaded<LW_StaticAnimation>(cut), DocumentError);
}

// Holds one object at a time, so a second Make ends the life of the first object and of references
// into it.
class SingleRectEffects : public RendererTest {
protected:
    // Works for a generator with region, images and effect members. Without delays only the first
    // of the frames is used, so the list must not be empty; with delays the whole list becomes one
    // animated image, even when it holds a single frame.
    template <class Generator>
    LW_ParticlesObj& Make(std::unique_ptr<Generator> generator, const wchar_t* effectPath,
                          std::vector<FileLinkData> frames, std::vector<float> delays = {})
    {
        generator->region.SetCenteredRect(100, 100, {400, 300, 0});
        generator->images = {delays.empty() ? resources.AddImageData(frames[0])
                                            : resources.AddAnimatedImageData(frames, delays)};
        generator->effect =
            LW_HLSLEffectFile(resources.AddLinkData(FileLinkData(effectPath, ReadInput(effectPath))).value);
        // Images and effect have to be in place before this, because the tests use the generator's
        // fx as soon as Make returns.
        object_ = std::make_unique<LW_ParticlesObj>(std::move(generator));
        return *object_;
    }

    static FileLinkData Png(const wchar_t* name, D3DCOLOR colour)
    {
        return FileLinkData(name, SolidPng(4, 4, colour));
    }

    std::unique_ptr<LW_ParticlesObj> object_;
};

// Both effects are read from the build directory, so they must have been built before these tests
// run.
constexpr const wchar_t* kPlantEffect = LW_BUILD_DIR "/res/effects/plant.fxo";
constexpr const wchar_t* kAnimationEffect = LW_BUILD_DIR "/res/effects/static_animation.fxo";

TEST_F(SingleRectEffects, APlantHandsItsClockAndWavesToTheEffect)
{
    auto plant = std::make_unique<LW_Plant>();
    // A value of 50 gives a result of 1, so the plant's Time advances by one for each second of
    // updates.
    plant->swaySpeed.SetValue(50);
    LW_ParticlesObj& object = Make(std::move(plant), kPlantEffect, {Png(L"plant.png", kGreen)});
    auto& built = static_cast<LW_Plant&>(object.Generator());
    ID3DXEffect& fx = *built.fx.Get();
    const auto read = [&](const char* name) {
        // Starting at -1 keeps a parameter that was not read from passing for one of the zeros
        // expected below.
        float value = -1;
        fx.GetFloat(name, &value);
        return value;
    };

    object.Update(0.1f);
    Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_EQ(fx.GetCurrentTechnique(), fx.GetTechniqueByName("Main"));
    EXPECT_FLOAT_EQ(read("Time"), 0.1f);
    EXPECT_EQ(std::tuple(read("Frequency"), read("WMagnitude"), read("BMagnitude")),
              std::tuple(0.0f, 0.0f, 0.0f));
    D3DXVECTOR4 colour;
    fx.GetVector("color", &colour);
    EXPECT_EQ(colour, D3DXVECTOR4(1, 1, 1, 1));
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kGreen));
    EXPECT_THAT(frame.Rgb(300, 300), IsColour(kBlack));

    // A jump counts for 0.2 s at most.
    object.Update(2.1f);
    // Changed after the update, so the new value can reach the effect only through the draw. Each
    // unit counts a tenth: 30 arrives as 3.
    built.frequency.SetValue(30);
    ScriptedTimeline& timeline = Script(built);
    // In this mode the timeline's 0.25 becomes the alpha handed over in the fourth component of
    // the colour.
    built.timing.mode.value = QMI_SmartTiming::FadeOpacity;
    timeline.Set(TimingState::FadingIn, 0.25f);
    Drawn([&] { object.Draw(layer); });
    // The clock stood at 0.1, and the jump of 2 s added 0.2.
    EXPECT_FLOAT_EQ(read("Time"), 0.3f);
    EXPECT_FLOAT_EQ(read("Frequency"), 3);
    fx.GetVector("color", &colour);
    EXPECT_EQ(colour.w, 0.25f);
}

TEST_F(SingleRectEffects, AStaticAnimationPlaysBackwardsAndFadesWithItsTimeline)
{
    auto animation = std::make_unique<LW_StaticAnimation>();
    animation->frameSpeed.SetValue(100);
    animation->reverse.value = 1;
    LW_ParticlesObj& object =
        Make(std::move(animation), kAnimationEffect,
             {Png(L"a.png", kRed), Png(L"b.png", kGreen), Png(L"c.png", kBlue)}, {0.1f, 0.1f, 0.1f});
    auto& built = static_cast<LW_StaticAnimation&>(object.Generator());
    // Each frame shows for three updates of 0.04 s.
    std::vector<unsigned> shown{built.frames[0].index};
    // Played backwards from frame 0, the index wraps to 2 and then counts down. Switches on the
    // third, sixth and ninth update give 0, 2, 1, 0.
    for (int frame = 1; frame <= 10; ++frame) {
        object.Update(static_cast<float>(frame) * 0.04f);
        // Only changes are recorded, so the list holds the order of the frames and not how long
        // each one lasted.
        if (built.frames[0].index != shown.back())
            shown.push_back(built.frames[0].index);
    }
    EXPECT_THAT(shown, ElementsAre(0, 2, 1, 0));

    ID3DXEffect& fx = *built.fx.Get();
    const Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_EQ(fx.GetCurrentTechnique(), fx.GetTechniqueByName("Blend_Normal"));
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(std::array{kRed, kGreen, kBlue}[built.frames[0].index]));
    Script(built).Set(TimingState::Hidden, 0);
    const Image hidden = Drawn([&] { object.Draw(layer); });
    D3DXVECTOR4 colour;
    // Effect parameter names are case-sensitive: this effect has Color where the plant's has
    // color.
    fx.GetVector("Color", &colour);
    EXPECT_EQ(colour, D3DXVECTOR4(1, 1, 1, 0));
    EXPECT_THAT(hidden.Rgb(400, 300), IsColour(kBlack));
}

TEST_F(SingleRectEffects, OneFrameNeverSwitchesAndNoEffectDrawsNothing)
{
    auto animation = std::make_unique<LW_StaticAnimation>();
    animation->frameSpeed.SetValue(100);
    LW_ParticlesObj& object = Make(std::move(animation), kAnimationEffect, {Png(L"a.png", kRed)}, {0.1f});
    auto& built = static_cast<LW_StaticAnimation&>(object.Generator());
    // Twelve updates reach 0.48 s, well past the single frame's 0.1 s, yet the index has nowhere
    // to go.
    for (int frame = 1; frame <= 12; ++frame)
        object.Update(static_cast<float>(frame) * 0.04f);
    EXPECT_EQ(built.frames[0].index, 0u);
    // The image and the region are still there, so black shows that drawing depends on the effect.
    built.fx.Reset();
    EXPECT_THAT(Drawn([&] { object.Draw(layer); }).Rgb(400, 300), IsColour(kBlack));
}

class AnimationScene : public DeviceTest {};

// Each frame lasts 0.3 s, so 0.1 and 0.2 fall in the red one and 0.4 in the yellow one.
TEST_F(AnimationScene, ShowsTheSecondFrameAfterTheFirstsDuration)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kBlack, 800, 600);
    auto animation = std::make_unique<LW_StaticAnimation>();
    animation->frameSpeed.SetValue(100);
    animation->region.SetCenteredRect(200, 200, {400, 300, 0});
    animation->images = {source.resources->AddAnimatedImageData(
        {FileLinkData(L"a.png", SolidPng(4, 4, kRed)), FileLinkData(L"b.png", SolidPng(4, 4, kYellow))},
        {0.3f, 0.3f})};
    animation->effect = LW_HLSLEffectFile(
        source.resources->AddLinkData(FileLinkData(kAnimationEffect, ReadInput(kAnimationEffect))).value);
    slide.drawnDocs.push_back(std::move(animation));
    SceneDocument document = Played(source, PicturePosition::Fit);
    EXPECT_THAT(FrameAt(document, 0.1f).Rgb(400, 300), IsColour(kRed));
    EXPECT_THAT(FrameAt(document, 0.2f).Rgb(400, 300), IsColour(kRed));
    // Rendered only to move the clock on; its colour is not checked.
    FrameAt(document, 0.35f);
    EXPECT_THAT(FrameAt(document, 0.4f).Rgb(400, 300), IsColour(kYellow));
}

} // namespace
