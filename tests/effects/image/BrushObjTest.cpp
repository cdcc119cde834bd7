/*
 * Plays a slide with an image effect on it and checks the pixels, the shader parameters and the
 * state that the effect object keeps. A test adds effects to the source document; Frame() then
 * plays that source into a second document and renders it. Brush() looks into the played document,
 * so it is valid only after Frame(), and changes to the source need another Frame() to show.
 */
#include "effects/image/BrushObj.h"
#include "core/resources/TextureLoader.h"
#include "tests/support/EffectScene.h"
#include "tests/support/TestEffect.h"
#include "tools/support/Png.h"

namespace {

constexpr D3DCOLOR kCyan = 0x00FFFF; // the fixture effect's inverse of red

/// A slide of a red picture that covers the screen, and the fixture effect that inverts it.
class BrushObj : public DeviceTest {
protected:
    // The slide owns the effect; the returned reference ends when drawnDocs is cleared.
    TestEffect& Add(int path, int mainFX = 0)
    {
        auto& effect =
            static_cast<TestEffect&>(*slide.drawnDocs.emplace_back(std::make_unique<TestEffect>(path)));
        effect.effectLink = brush;
        effect.mainFX.value = mainFX;
        return effect;
    }

    /// The left half opaque, the right half clear.
    static TextureRef HalfMask()
    {
        // The pixels start at zero, alpha included, so filling the first 32 of each 64 leaves the
        // right half clear.
        Image mask{64, 64, std::vector<D3DCOLOR>(64 * 64)};
        for (unsigned y = 0; y < 64; ++y)
            std::fill_n(mask.pixels.begin() + y * 64, 32, kOpaque | kWhite);
        return TextureInfoFromMemory(SharedBytes(EncodePng(mask, true))).texture;
    }

    Image Frame()
    {
        document = Played(source, PicturePosition::Fit);
        return FrameAt(document, 0.5f);
    }

    LW_BrushObj& Brush(size_t index = 0) const
    {
        return static_cast<LW_BrushObj&>(*document.root->slides[0]->drawn[index]);
    }

    // Declared ahead of slide and brush, which are both made from it.
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kRed, 800, 600);
    LW_HLSLEffectFile brush = FileEffect(*source.resources, FixtureEffect(L"brush"));
    SceneDocument document;
};

TEST_F(BrushObj, SetsTheScaleOfThePictureAndItsZoom)
{
    TestEffect& effect = Add(TestEffect::Region);
    effect.zoom.SetValue(100);
    Frame();
    float scale[4] = {};
    // The same compiled effect is read again after the next frame, so it is fetched once.
    ID3DXEffect& compiled = *Brush().Effect().effect.Get();
    compiled.GetFloatArray("Scale", scale, 4);
    // A zoom of 100 gives a factor of 2. The first pair is the 4:3 aspect and 1, divided by it:
    // 0.667 and 0.5. The second pair holds the reciprocals, 1.5 and 2.
    EXPECT_THAT(scale, testing::ElementsAre(testing::FloatNear(4 / 3.0f / 2, 1e-5f), 0.5f,
                                            testing::FloatNear(2 * 0.75f, 1e-5f), 2.0f));

    Brush().Effect().zoom.SetValue(50);
    Brush().Effect().zoom.SetValue(0);
    FrameAt(document, 1);
    compiled.GetFloatArray("Scale", scale, 4);
    EXPECT_THAT(scale, testing::ElementsAre(testing::FloatNear(4 / 3.0f, 1e-5f), 1.0f, 0.75f, 1.0f))
        << "a zoom of 0 acts as 1";
}

TEST_F(BrushObj, DrawsOverTheWholePictureWhereTheMaskLetsIt)
{
    TestEffect& masked = Add(TestEffect::FullScreen);
    source.resources->AddGuidTexture(masked.maskKey, HalfMask());
    Image frame = Frame();
    EXPECT_THAT(frame.At(100, 300), IsColour(kCyan));
    EXPECT_THAT(frame.At(700, 300), IsColour(kRed));
    EXPECT_EQ(Brush().GetKind(), ObjectKind::ImageEffect);
    EXPECT_FALSE(Brush().NeedsBackground());

    // Destroys the effect that masked refers to, so that reference must not be used from here on.
    slide.drawnDocs.clear();
    Add(TestEffect::FullScreen);
    frame = Frame();
    EXPECT_THAT(frame.At(100, 300), IsColour(kCyan)) << "without a mask";
    EXPECT_THAT(frame.At(700, 300), IsColour(kCyan));
}

TEST_F(BrushObj, DrawsInItsRegionOrWithMainFxOverTheComposite)
{
    // The region spans x 100 to 300 and y 100 to 200. The first four outer points lie 50 pixels
    // beyond one side each, so a region off by that much on any side is noticed.
    SetRegion(Add(TestEffect::Region), {100, 100, 200, 100});
    Image frame = Frame();
    EXPECT_THAT(frame.At(200, 150), IsColour(kCyan));
    for (const auto& [x, y] : {std::pair(50u, 150u), {350, 150}, {200, 50}, {200, 250}, {700, 500}})
        EXPECT_THAT(frame.At(x, y), IsColour(kRed)) << x << ", " << y;

    slide.drawnDocs.clear();
    // With mainFX at 1 the region no longer limits the result: (700, 500) lies outside it and is
    // inverted too.
    SetRegion(Add(TestEffect::Region, 1), {100, 100, 200, 100});
    frame = Frame();
    EXPECT_TRUE(Brush().NeedsBackground());
    for (const auto& [x, y] : {std::pair(200u, 150u), {700, 500}})
        EXPECT_THAT(frame.At(x, y), IsColour(kCyan)) << x << ", " << y;
    Brush().SetActive(false);
    EXPECT_FALSE(Brush().NeedsBackground());
}

TEST_F(BrushObj, WithoutAnEffectDrawsNothingAndTakesNoBackground)
{
    TestEffect& effect = Add(TestEffect::FullScreen, 1);
    // Replaces the link that Add() set. As mainFX is 1, a background would otherwise be asked for,
    // so the false below is due to the effect that could not be found.
    effect.effectLink.value = {L"quorvel.dll", 9999};
    const Image frame = Frame();
    EXPECT_FALSE(Brush().NeedsBackground());
    EXPECT_EQ(static_cast<TestEffect&>(Brush().Effect()).draws, 0);
    EXPECT_THAT(frame.At(100, 300), IsColour(kRed));
    EXPECT_THAT(frame.At(700, 300), IsColour(kRed));
}

TEST_F(BrushObj, ASavedDocumentCarriesItsMaskAt512Pixels)
{
    TestEffect& effect = Add(TestEffect::FullScreen);
    // The mask is given as a texture and not filed under its key, so the lookup below shows that
    // playing the source stored it, enlarged from 64 to 512 pixels.
    effect.maskTexture = HalfMask();
    const Image frame = Frame();
    const TextureRef stored = document.resources->GetGuidTexture(effect.maskKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::tuple(stored.Desc().Width, stored.Desc().Height), std::tuple(512u, 512u));
    // The played effect uses the very texture that is stored, not a second copy.
    EXPECT_EQ(Brush().Effect().maskTexture.Get(), stored.Get());
    EXPECT_THAT(frame.At(100, 300), IsColour(kCyan));
    EXPECT_THAT(frame.At(700, 300), IsColour(kRed));
}

TEST_F(BrushObj, ASlideStartRestartsThePhase)
{
    Add(TestEffect::FullScreen).speed.SetValue(2);
    Frame();
    FrameAt(document, 0.6f);
    EXPECT_FLOAT_EQ(Brush().Effect().Phase(), 0.6f) << "a fifth of a second, then a tenth, at speed 2";
    // Read without drawing another frame, so the 0 comes from Reset() itself.
    Brush().Reset();
    EXPECT_EQ(Brush().Effect().Phase(), 0.0f);
}

} // namespace
