/*
 * Checks a picture layer with a fire band along its bottom and a heat haze over the finished
 * frame. The record tests build byte streams by hand, load them, compare the fields, and in part
 * save them again to compare bytes. The drawing tests share a fixture that files library images
 * and effects, activates the layer, and then renders frames at chosen times to compare pixels.
 * Media must be filed before activation, and the layer's clock is advanced before a frame is
 * drawn.
 */
#include "effects/lights/FlameLight.h"
#include "core/resources/TextureLoader.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/effects/lights/LayerFrames.h"
#include "tests/support/Bytes.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/LightImages.h"
#include "tools/support/Png.h"

namespace {

constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

/// The layer's own fields up to the haze values.
Bytes FlameFields(int version)
{
    // These load as fireShown 0, heatHaze 2 and fireOffset 10, all different from the defaults 1,
    // 1 and 0, so a field that was skipped shows up.
    Bytes bytes = Bytes().Head("LW_FlameLight", version).Int({0, 2, 10});
    // Version 1 has one more integer here, the fire speed. Later versions carry the speed inside
    // the fire record instead, so writing it for them would shift everything that follows.
    if (version == 1)
        bytes.Int({75});
    // Haze speed 40, strength 30 and bump scale 100 become 0.04, 0.06 and 0.1 once loaded.
    return bytes.Link("quorvel.dll", 62).Link("quorvel.dll", 63).Int({40, 30, 100});
}

/// A whole fire record with speed 80, a hot colour of its own and the flame's images.
Bytes FireRecord()
{
    Bytes bytes = Bytes().Head("LW_FireFX", 3).Int({0xFF8000, 0x0000FF, 0});
    bytes.Link("quorvel.dll", 7).Link("quorvel.dll", 8).Int({100, 15, 100});
    // The nested record holds the speed, the mask key and the link to the fire effect, which the
    // second-version test reads back as 80, the GUID and library id 92.
    bytes.Head("LW_FX_Constructor", 4)
        .Int({80, 0})
        .Text(kMaskGuid)
        .Text("")
        .Hex("01")
        .Link("quorvel.dll", 92);
    bytes.Int({50}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0});
    return bytes.DefaultObjectBase();
}

Bytes PlainBase()
{
    return Bytes().Head("LW_2D_Light", 2).Link("sky.png", 4);
}

TEST(FlameRecord, TheFirstVersionKeptTheFireSpeedAndTwoImagesOfItsOwn)
{
    // The two image links sit between the fields and the base record, so the reader has to consume
    // them for the base to start at the right byte. Neither ends up in the fire, whose pattern and
    // noise links stay at library ids 7 and 8.
    const auto flame =
        Loaded<LW_FlameLight>(Bytes(FlameFields(1)).Link("a.png", 1).Link("b.png", 2).Raw(PlainBase()));
    EXPECT_EQ(std::tuple(flame->fireShown.value, flame->heatHaze.value, flame->fireOffset.value),
              std::tuple(0, 2, 10u));
    EXPECT_EQ(flame->fire.speed.value, 75u);
    // The result is the stored number times 0.02: 75 gives 1.5, and 80 in the next test gives 1.6.
    EXPECT_FLOAT_EQ(flame->fire.speed.result, 1.5f) << "a stored speed takes effect at once";
    EXPECT_EQ(flame->fire.patternLink.value, (FileLinkKey{L"quorvel.dll", 7}));
    EXPECT_EQ(flame->fire.noiseLink.value, (FileLinkKey{L"quorvel.dll", 8}));
    EXPECT_EQ(flame->haze.speed.value, 40u);
    EXPECT_FLOAT_EQ(flame->haze.speed.result, 0.04f);
    EXPECT_FLOAT_EQ(flame->haze.strength.result, 0.06f);
    EXPECT_FLOAT_EQ(flame->haze.bumpScale.result, 0.1f);
    EXPECT_EQ(flame->pictureLink.value, (FileLinkKey{L"sky.png", 4}));
}

TEST(FlameRecord, TheSecondVersionHoldsAWholeFire)
{
    // A record marked 3 has the same layout as version 2 and must load alike.
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        const Bytes record = Bytes(FlameFields(version)).Raw(FireRecord()).Raw(PlainBase());
        const auto flame = Loaded<LW_FlameLight>(record);
        EXPECT_EQ(flame->fire.speed.value, 80u);
        EXPECT_FLOAT_EQ(flame->fire.speed.result, 1.6f);
        EXPECT_EQ(flame->fire.hotColour.value, 0xFF8000ul);
        EXPECT_EQ(flame->fire.effectLink.value, (FileLinkKey{L"quorvel.dll", 92}));
        EXPECT_EQ(GuidToText(flame->fire.maskKey.id), L"{00000000-0000-0000-C000-000000000046}");
        EXPECT_FLOAT_EQ(flame->haze.speed.result, 0.04f);

        LW_2D_Light plain;
        plain.pictureLink = flame->pictureLink;
        // Saving writes version 2 whichever version was read. The base is compared with what a
        // plain layer saves, not with the hand-built bytes, because only its picture link matters
        // here.
        EXPECT_EQ(Saved(*flame), Bytes(FlameFields(2)).Raw(FireRecord()).Raw(Saved(plain)));
    }
}

TEST(FlameRecord, TheStoredFireKeepsItsFadingTimeline)
{
    LW_FlameLight source;
    // Both the timing and its mode are set, so losing either one in the round trip fails the test.
    source.fire.timing.SetValue(QMI_SmartTiming::Random);
    source.fire.timing.mode.value = QMI_SmartTiming::FadeOpacity;
    const std::vector<uint8_t> bytes = Saved(source);
    const auto flame = Loaded<LW_FlameLight>(bytes);
    EXPECT_EQ(std::tuple(flame->fire.timing.value, flame->fire.timing.mode.value),
              std::tuple(QMI_SmartTiming::Random, QMI_SmartTiming::FadeOpacity));
    EXPECT_EQ(Saved(*flame), bytes);
}

TEST(FlameRecord, DefaultsAsDocumentsExpectThem)
{
    const LW_FlameLight flame;
    EXPECT_EQ(std::tuple(flame.fireShown.value, flame.heatHaze.value, flame.fireOffset.value),
              std::tuple(1, 1, 0u));
    EXPECT_EQ(flame.haze.bumpImage.value, (FileLinkKey{L"quorvel.dll", 62}));
    EXPECT_EQ(flame.haze.effectLink.value, (FileLinkKey{L"quorvel.dll", 63}));
    // By the scale of the stored values above, where 40 gives 0.04, this is a haze speed of 50;
    // the strength of 0.05 likewise corresponds to 25.
    EXPECT_FLOAT_EQ(flame.haze.speed.result, 0.05f);
    EXPECT_FLOAT_EQ(flame.haze.strength.result, 0.05f);
    EXPECT_FLOAT_EQ(flame.haze.bumpScale.result, 0.208f);
    EXPECT_EQ(flame.fire.effectLink.value, (FileLinkKey{L"quorvel.dll", 92}));
    EXPECT_EQ(flame.fire.patternLink.value, (FileLinkKey{L"quorvel.dll", 7}));
    EXPECT_TRUE(flame.NeedsOffscreen());
}

// Holds a flame layer over an 800 by 600 striped picture, with the fire's effect and images
// already filed. The haze effect is left to Activate, so that a test can go without it.
class Flame : public DeviceTest {
protected:
    Flame()
    {
        FileLibraryEffect(resources, 92, BuiltEffect(L"fire"));
        FileLibraryImage(resources, 7, GradientPng(64, 64));
        FileLibraryImage(resources, 8, NoisePng(64));
        FileLibraryImage(resources, 62, Encoded(BumpPattern(128)));
        layer.pictureLink = resources.AddImageData(
            FileLinkData(L"stripes.png", StripesPng(800, 600, 40, 0xFF2040C0, 0xFFFFFFFF)));
    }

    void Activate(bool withHaze = true)
    {
        // The effect has to be in the library before the layer is activated; otherwise activation
        // switches the haze off. The global Activate needs its qualifier because this method hides
        // the name.
        if (withHaze)
            FileLibraryEffect(resources, 63, BuiltEffect(L"heat_haze"));
        ::Activate(layer);
    }

    /// A slide's frame without objects, over a target that the nested draw leaves yellow.
    Image Frame(float time, bool nested = false)
    {
        layer.UpdateCamera(time);
        return Drawn([&] { DrawSlideFrame(layer, nested); });
    }

    /// How many pixels of the rows differ between two frames.
    static long Differing(const Image& a, const Image& b, unsigned top, unsigned bottom)
    {
        // The row range is half-open: top is counted, bottom is not.
        long count = 0;
        for (unsigned y = top; y < bottom; ++y) {
            for (unsigned x = 0; x < a.width; ++x)
                count += a.Rgb(x, y) != b.Rgb(x, y);
        }
        return count;
    }

    LW_FlameLight layer;
};

TEST_F(Flame, TheFireBandCoversTheLowestPartOfThePicture)
{
    Activate();
    // Fetches the corners again on every call, so the second call sees the band as laid out after
    // the offset changed.
    const auto band = [&] {
        const auto& corners = layer.fireQuad.Corners();
        return std::tuple(corners[0].y, corners[2].y, corners[3].x, corners[2].v);
    };
    EXPECT_EQ(band(), std::tuple(0.35f * 600, 600.0f, 800.0f, 0.95f));
    // An offset of 100 lowers both edges by half the picture height: the top goes from 210 to 510
    // and the bottom from 600 to 900, below the picture. The quad moves when OnPictureChanged lays
    // it out again.
    layer.fireOffset.value = 100;
    layer.OnPictureChanged();
    const auto [top, bottom, right, v] = band();
    EXPECT_FLOAT_EQ(top, 0.85f * 600);
    EXPECT_FLOAT_EQ(bottom, 1.5f * 600);
}

TEST_F(Flame, TheFireDrawsBelowAndLeavesThePictureAboveTheBand)
{
    Activate();
    layer.heatHaze.value = 0;
    const Image burning = Frame(1);
    layer.fireShown.value = 0;
    const Image plain = Frame(1.1f);
    // The band starts at row 210. Rows 205 to 214 are left out of both counts, so filtering at its
    // edge cannot decide the result.
    EXPECT_EQ(Differing(burning, plain, 0, 205), 0) << "above 0.35 of the height";
    EXPECT_GT(Differing(burning, plain, 215, 600), 800 * 385 / 10);
}

TEST_F(Flame, TheHazeRedrawsTheFinishedFrame)
{
    Activate();
    layer.fireShown.value = 0;
    // The default strength would move pixels only slightly. At 400 enough stripe edges shift to
    // pass the threshold of 24000 pixels, a twentieth of the frame.
    layer.haze.strength.SetValue(400);
    ASSERT_TRUE(layer.NeedsOffscreen());
    const Image hazy = Frame(1);
    layer.heatHaze.value = 0;
    const Image clear = Frame(1.1f);
    EXPECT_GT(Differing(hazy, clear, 0, 600), 800 * 600 / 20);
}

TEST_F(Flame, WithoutOffscreenTargetsItDrawsNoHazeOverTheFire)
{
    CountingDevice device;
    // The fault must be set before activation, so that creating the off-screen targets fails and
    // the pair stays empty, as asserted below.
    device.Faults().renderTargets = true;
    Activate();
    ASSERT_FALSE(layer.OffscreenPair().Current());
    const Image hazeless = [&] {
        layer.heatHaze.value = 0;
        // Both frames use time 1, so the flames are in the same state and any difference would
        // come from the haze.
        return Frame(1);
    }();
    layer.heatHaze.value = 1;
    EXPECT_EQ(Differing(Frame(1), hazeless, 0, 600), 0) << "the fire stays";
}

TEST_F(Flame, ItsHazeDriftsWithTheSlideTime)
{
    Activate();
    // Steps of 0.1 second keep the haze clock from clamping them, which one jump to 1 would not.
    // The bound of 1.05 admits the step at about 1.0 despite rounding.
    for (float now = 0; now < 1.05f; now += 0.1f)
        layer.UpdateCamera(now);
    // The offsets reach the effect when the haze is drawn, so a frame has to be finished before
    // they are read.
    Drawn([&] { layer.FinishFrame(true); });
    float offset[2];
    layer.haze.Effect()->GetFloatArray("Offset", offset, 2);
    EXPECT_NEAR(offset[0], 0.05f, 1e-5f);
    EXPECT_NEAR(offset[1], -0.05f, 1e-5f);
}

TEST_F(Flame, WithoutHazeItFinishesWithTheBordersOnly)
{
    // Fitted into 800 by 600, a 1000 by 500 picture becomes 800 by 400, leaving borders of 100
    // rows above and below. Row 20 lies in the upper one.
    layer.pictureLink = resources.AddImageData(FileLinkData(L"wide.png", SolidPng(1000, 500, kGreen)));
    Activate();
    layer.fireShown.value = 0;
    layer.heatHaze.value = 3;
    EXPECT_FALSE(layer.NeedsOffscreen());
    EXPECT_THAT(Frame(1, true).At(400, 20), IsColour(kYellow)) << "nested: no borders";
    const Image framed = Frame(1.1f);
    EXPECT_THAT(framed.At(400, 20), IsColour(kBlack));
    EXPECT_THAT(framed.At(400, 300), IsColour(kGreen));
}

TEST_F(Flame, WithoutItsEffectTheHazeIsOffAndTheFireStillBurns)
{
    Activate(false);
    // The default of 1 has been turned to 0 by activation, which is also why no off-screen target
    // is needed.
    EXPECT_EQ(layer.heatHaze.value, 0);
    EXPECT_FALSE(layer.NeedsOffscreen());
    const Image burning = Frame(1);
    layer.fireShown.value = 0;
    EXPECT_GT(Differing(burning, Frame(1.1f), 215, 600), 800 * 385 / 10);
}

TEST_F(Flame, AFireElsewhereThatSharesItsEffectLeavesTheFlameItsOwnLook)
{
    Activate();
    layer.heatHaze.value = 0;
    const Image own = Frame(1);

    // A masked-out blue fire in a corner, drawn through the same effect.
    const Image clear{8, 8, std::vector<D3DCOLOR>(64)};
    LW_FireFX other;
    other.coolColour.value = other.hotColour.value = 0xFF0000;
    for (size_t i = 0; i < 4; ++i)
        other.region.corners[i].value = {i < 2 ? 0.0f : 100.0f, i % 2 ? 100.0f : 0.0f, 0};
    other.LoadEffect(TextureInfoFromMemory(SharedBytes(EncodePng(clear, true))).texture);
    // Without a shared effect object the comparison below would pass without testing anything.
    ASSERT_EQ(other.effect.Get(), layer.fire.effect.Get());
    // Drawing the other fire puts its blue colours into the shared effect. The flame must set its
    // own values again when it draws, or the next frame would differ.
    Drawn([&] { other.Draw(layer); });

    EXPECT_EQ(Differing(own, Frame(1), 0, 600), 0);
}

TEST_F(Flame, ADeviceResetWithTheLayerCurrentSucceeds)
{
    Activate();
    const Image before = Frame(1);
    // Direct3D 9 refuses a reset while default-pool resources are alive, so the layer and the
    // resource manager let go of theirs first. PrepareDeviceStates then sets the layer up again
    // for the new state.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    layer.PrepareDeviceStates();
    EXPECT_THAT(Frame(1).At(20, 20), IsColour(before.At(20, 20)));
}

TEST_F(Flame, ASavedDocumentBurnsWithTheEffectsItsWriterStored)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kBlue, 800, 600);
    auto flame = std::make_unique<LW_FlameLight>();
    // The link is copied before the new layer takes the place of the one that holds it.
    flame->pictureLink = slide.mainLayer->pictureLink;
    slide.mainLayer = std::move(flame);
    LW_DocResManager& stored = *source.resources;
    FileLibraryEffect(stored, 92, BuiltEffect(L"fire"));
    FileLibraryEffect(stored, 63, BuiltEffect(L"heat_haze"));
    FileLibraryImage(stored, 7, GradientPng(64, 64));
    FileLibraryImage(stored, 8, NoisePng(64));
    FileLibraryImage(stored, 62, Encoded(BumpPattern(128)));

    SceneDocument played = Played(source, PicturePosition::Fit);
    auto* layer = dynamic_cast<LW_FlameLight*>(played.root->slides[0]->mainLayer.Get());
    ASSERT_NE(layer, nullptr);
    // The fixture files no haze effect of its own here, so a haze that is still on proves that it
    // was loaded from the document.
    EXPECT_EQ(layer->heatHaze.value, 1) << "the haze effect came with the document";
    const Image frame = FrameAt(played, 1);
    EXPECT_THAT(frame.At(400, 100), IsColour(kBlue));
    // Row 590 is inside the fire band, while row 100 above is clear of its top at 210.
    EXPECT_THAT(frame.At(400, 590), testing::Not(IsColour(kBlue)));
}

TEST_F(Flame, ItCoversThePicture)
{
    Activate();
    std::vector<RectF> rects;
    EXPECT_TRUE(layer.AddScreenRect(rects));
    EXPECT_THAT(rects, testing::ElementsAre(RectF{0, 0, 800, 600}));
}

} // namespace
