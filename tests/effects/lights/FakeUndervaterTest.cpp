/*
 * Tests the underwater layer and the effect it owns. Record tests load both stored versions. The
 * Underwater test draws the effect alone and reads its shader parameters. The UnderwaterSlide
 * tests compare played slides under the plain and the underwater layer, including runs without the
 * shader, without offscreen targets and nested in another drawing. The drawing tests also check
 * that the back buffer is the target again and that the view state stack is empty.
 */
#include "effects/lights/FakeUndervater.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/TestObject.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

// Builds a complete effect record. The nested constructor part carries the speed 10 and the main
// effect 1 that the second-version test looks for, followed by the mask's key and the link to the
// shader.
Bytes UnderwaterRecord()
{
    Bytes bytes = Bytes().Head("LW_UnderwaterFX", 1).Int({80, 30});
    bytes.Head("LW_FX_Constructor", 4)
        .Int({10, 1})
        .Text(kMaskGuid)
        .Text("")
        .Hex("01")
        .Link("quorvel.dll", 88);
    return bytes.Int({50}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0}).DefaultObjectBase();
}

Bytes PlainLayer()
{
    return Bytes()
        .Head("LW_2D_Light", 3)
        .Link("sky.png", 8)
        .Head("LWM_Camera", 3)
        .Int({0, 0, 0, 0, 120, 50})
        .Link("quorvel.dll", 6);
}

TEST(FakeUndervaterRecord, FirstVersionHalvesTheSpeed)
{
    // The stored speed is halved as an integer, so the odd 51 gives 25 and 1 gives 0. Such a
    // record holds no effect link, and the layer supplies the library's number 88.
    const std::pair<unsigned, float> cases[] = {{50, 25}, {51, 25}, {1, 0}, {0, 0}};
    for (const auto& [stored, speed] : cases) {
        const auto layer = Loaded<FakeUndervater>(
            Bytes().Head("FakeUndervater", 1).Int({stored}).Head("LW_2D_Light", 2).Link("sky.png", 8));
        EXPECT_EQ(layer->effect.speed.value, stored >> 1);
        EXPECT_EQ(layer->effect.speed.result, speed) << stored;
        EXPECT_EQ(layer->effect.effectLink.value, (FileLinkKey{L"quorvel.dll", 88}));
        EXPECT_EQ(layer->pictureLink.value, (FileLinkKey{L"sky.png", 8}));
    }
}

TEST(FakeUndervaterRecord, SecondVersionHoldsAWholeUnderwaterEffect)
{
    const Bytes record = Bytes().Head("FakeUndervater", 2).Raw(UnderwaterRecord()).Raw(PlainLayer());
    const auto layer = Loaded<FakeUndervater>(record);
    EXPECT_EQ(layer->effect.speed.result, 10);
    EXPECT_EQ(layer->effect.mainFX.value, 1);
    EXPECT_FLOAT_EQ(layer->effect.amplitude.result, 0.01f);
    EXPECT_FLOAT_EQ(layer->effect.frequency.result, 0.061f);
    // Saving has to reproduce the record byte for byte, which also covers the fields that are not
    // compared singly above.
    EXPECT_EQ(Saved(*layer), record);
}

/// A layer over a striped picture that covers the screen, with the library's underwater effect.
class Underwater : public RendererTest {
protected:
    // The default effect links to number 88, so the shader has to be filed before LoadEffect runs.
    Underwater() { FileLibraryEffect(resources, 88, BuiltEffect(L"underwater")); }
};

TEST_F(Underwater, SetsTheWavesByTheViewAndThePhase)
{
    LW_UnderwaterFX effect;
    effect.LoadEffect({});
    ASSERT_TRUE(effect.effect);
    // A tenth of a second at the default speed of 25 makes a phase of 2.5, and the shader's time
    // is that phase times 0.08.
    effect.StepClock(0.1f);
    effect.timing.Current().Update(0);
    Drawn([&] { effect.Draw(layer); });
    float frequency[2] = {}, amplitude = 0, time = 0;
    effect.effect->GetFloatArray("frequency", frequency, 2);
    effect.effect->GetFloat("amplitude", &amplitude);
    effect.effect->GetFloat("time", &time);
    // The two frequencies stand in the ratio 4 to 3, like the sides of the 800 x 600 view, so the
    // waves are equally long in both directions.
    EXPECT_THAT(frequency, ElementsAre(FloatNear(13.20f, 0.01f), FloatNear(9.90f, 0.01f)));
    EXPECT_FLOAT_EQ(amplitude, 0.00625f);
    EXPECT_FLOAT_EQ(time, 2.5f * 0.08f);
}

/// Slides of a striped picture with a white rectangle in the middle, under the plain or the underwater layer.
class UnderwaterSlide : public DeviceTest {
protected:
    // The height sets the picture's shape: 600 fills the screen, while 300 leaves borders above
    // and below. Without the effect the layer is still an underwater one, but its shader cannot be
    // found.
    SceneDocument PlayedWith(bool underwater, bool withEffect = true, unsigned height = 600)
    {
        SceneDocument source = EmptyDocument();
        LW_SlideContainer& slide = AddSlide(source, kBlack);
        if (underwater)
            slide.mainLayer = LW_SafePtr<LW_2D_Light>(std::make_unique<FakeUndervater>());
        slide.mainLayer->pictureLink = source.resources->AddImageData(
            FileLinkData(L"stripes.png", StripesPng(800, height, 20, kRed, kBlue)));
        slide.drawnDocs.push_back(std::make_unique<TestObject>(kWhite, RectF{300, 200, 200, 200}));
        if (withEffect)
            FileLibraryEffect(*source.resources, 88, BuiltEffect(L"underwater"));
        return Played(source, PicturePosition::Fit);
    }
};

TEST_F(UnderwaterSlide, WobblesThePictureAndItsObjectsAlike)
{
    SceneDocument plain = PlayedWith(false), underwater = PlayedWith(true);
    const Image still = FrameAt(plain, 0.5f), wobbled = FrameAt(underwater, 0.5f);
    // Both frames show the same moment, so any difference comes from the effect. The first count
    // samples the whole frame; the second takes the 8 columns around the object's left edge at x =
    // 300, between its top and bottom.
    int picture = 0, edge = 0;
    for (unsigned y = 0; y < 600; y += 3) {
        for (unsigned x = 0; x < 800; x += 3)
            picture += still.At(x, y) != wobbled.At(x, y);
        for (unsigned x = 296; x < 304; ++x)
            edge += still.At(x, y) != wobbled.At(x, y) && y > 200 && y < 400;
    }
    EXPECT_GT(picture, 2000);
    EXPECT_GT(edge, 10) << "the object's left edge";
    // The middle lies 100 pixels inside the object, too far from its edges for the waves to
    // uncover the picture.
    EXPECT_THAT(wobbled.At(400, 300), IsColour(kWhite));
    EXPECT_TRUE(DrawsToBackBuffer());
    EXPECT_TRUE(GetViewStateStack().empty());

    // Activation does not restart the phase: time running back adds nothing, and then it goes on.
    auto& layer = static_cast<FakeUndervater&>(*underwater.root->slides[0]->mainLayer);
    const float phase = layer.effect.Phase();
    layer.UpdateCamera(0);
    layer.UpdateCamera(0.1f);
    EXPECT_FLOAT_EQ(layer.effect.Phase(), phase + 2.5f);
}

TEST_F(UnderwaterSlide, WithoutItsEffectShowsTheCompositePlainly)
{
    SceneDocument plain = PlayedWith(false), underwater = PlayedWith(true, false);
    const Image expected = FrameAt(plain, 0.5f), frame = FrameAt(underwater, 0.5f);
    // The points cover stripes near the corners and the white object in the middle, so the object
    // must be part of the composite.
    for (const auto& [x, y] : {std::pair(10u, 10u), {30, 300}, {400, 300}, {790, 590}})
        EXPECT_EQ(frame.Rgb(x, y), expected.Rgb(x, y)) << x << ", " << y;
}

TEST_F(UnderwaterSlide, WithoutOffscreenTargetsWarpsThePlainPicture)
{
    SceneDocument underwater = PlayedWith(true);
    underwater.root->Update(0.5f);
    // The update comes first so that the slide is already active when its device resources are
    // dropped. The frame is then drawn for the same moment.
    underwater.root->Invalidate();
    const Image frame = FrameAt(underwater, 0.5f);
    // Of the 160 samples in this row the object can cover 40, which leaves about 60 for each
    // stripe colour. An empty or single-coloured frame fails one of the counts.
    int red = 0, blue = 0;
    for (unsigned x = 0; x < 800; x += 5) {
        red += frame.Rgb(x, 300) == kRed;
        blue += frame.Rgb(x, 300) == kBlue;
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(blue, 40);
    EXPECT_TRUE(DrawsToBackBuffer());
    EXPECT_TRUE(GetViewStateStack().empty());
}

TEST_F(UnderwaterSlide, NestedItDrawsNoBorders)
{
    SceneDocument underwater = PlayedWith(true, true, 300);
    underwater.root->Update(0.5f);
    LW_SlideContainer& slide = *underwater.root->slides[0];
    for (bool nested : {false, true}) {
        const Image frame = Drawn([&] {
            // Yellow occurs in neither the picture nor the borders, so a pixel that is still
            // yellow was not drawn.
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaque | kYellow, 1, 0);
            slide.Draw(nested);
        });
        EXPECT_THAT(frame.At(400, 50), IsColour(nested ? kYellow : kBlack));
        // Screen row 400 is row 250 of the picture, inside the object's 200 to 400, so the object
        // moves along with the picture.
        EXPECT_THAT(frame.At(400, 400), IsColour(kWhite)) << "the picture lies from 150 to 450";
    }
}

} // namespace
