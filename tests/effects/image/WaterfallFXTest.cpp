/*
 * Checks an effect that lays moving noise and sliding bands of colour over a region. The number of
 * bands is fixed when the effect is loaded, the clock step then places and fades them, and drawing
 * puts them on the picture. That is why the tests set the band count before LoadEffect, step the
 * clock next and draw last. Pixels are judged by counting differences from a plain picture inside
 * and outside the region.
 */
#include "effects/image/WaterfallFX.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

namespace {

using testing::FloatNear;

constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

TEST(WaterfallRecord, HoldsItsFieldsBeforeTheDirection)
{
    // The effect's own fields sit in front of a nested direction record with amount and angle, and
    // the common effect record comes last.
    Bytes record = Bytes().Head("LW_WaterfallFX", 1).Int({40, 3, 500, 7, 200}).Link("noise.png", 4);
    record.Int({0x0080FF, 1}).Head("LW_DirectionBased", 1).Int({250, 90});
    record.Head("LW_FX_Constructor", 4).Int({1, 0}).Text(kMaskGuid).Text("").Hex("01").Link("", 0);
    record.Int({50}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0}).DefaultObjectBase();

    const auto waterfall = Loaded<LW_WaterfallFX>(record);
    // The fade is stored as what is taken away: 40 means 1 - 0.4 = 0.6. The threshold works the
    // same way in thousandths, 200 to 0.8.
    EXPECT_FLOAT_EQ(waterfall->bandFade.result, 0.6f);
    EXPECT_EQ(waterfall->bandCount.value, 3u);
    EXPECT_FLOAT_EQ(waterfall->noiseAmplitude.result, 0.05f);
    EXPECT_FLOAT_EQ(waterfall->spare.result, 7);
    EXPECT_FLOAT_EQ(waterfall->threshold.result, 0.8f);
    EXPECT_EQ(waterfall->noiseLink.value, (FileLinkKey{L"noise.png", 4}));
    EXPECT_EQ(waterfall->baseColour.value, 0x0080FFul);
    EXPECT_EQ(waterfall->disabled.value, 1);
    // An amount of 250 is the unit 1, and a speed of 1 is a fiftieth.
    EXPECT_FLOAT_EQ(waterfall->amount.result, 1);
    EXPECT_FLOAT_EQ(waterfall->speed.result, 0.02f);
    EXPECT_EQ(Saved(*waterfall), record);
}

/// A waterfall over the middle of a striped picture that covers the screen.
class Waterfall : public RendererTest {
protected:
    // LoadEffect is left to the tests, because it sizes the bands from the count each of them sets
    // first.
    Waterfall()
    {
        waterfall.effectLink = FileEffect(resources, BuiltEffect(L"waterfall"));
        waterfall.noiseLink = FileLibraryImage(resources, 77, NoisePng(64));
        layer.pictureLink = resources.AddImageData(
            FileLinkData(L"stripes.png", StripesPng(800, 600, 20, kOpaque | kRed, kOpaque | kBlue)));
        layer.RebuildPicture();
        layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
        // 400 x 300 around the middle covers x from 200 to 600 and y from 150 to 450. The bounds
        // in Changes repeat these numbers and must move with them.
        waterfall.region.SetCenteredRect(400, 300, {400, 300, 0});
    }

    Image Draw()
    {
        return Drawn([&] {
            layer.DrawObjects({}, 0);
            layer.DrawPicture(false);
            waterfall.Draw(layer);
        });
    }

    /// How many sampled pixels differ inside the region and outside it.
    std::pair<int, int> Changes(const Image& a, const Image& b) const
    {
        int inside = 0, outside = 0;
        for (unsigned y = 0; y < 600; y += 3) {
            for (unsigned x = 0; x < 800; x += 3) {
                // The condition picks the counter, and the one it picks is raised.
                if (a.Rgb(x, y) != b.Rgb(x, y))
                    ++(x >= 200 && x < 600 && y >= 150 && y < 450 ? inside : outside);
            }
        }
        return {inside, outside};
    }

    LW_WaterfallFX waterfall;
};

TEST_F(Waterfall, BandsSlideAlongTheDirectionStaggered)
{
    // Two bands run half a cycle apart. With amount 1 and speed 1, time 0.25 puts the first at
    // 0.25 and the second at 0.25 + 0.5 = 0.75. Both are a quarter away from an end of the cycle,
    // so both have the same strength of 0.5 before the fade of 0.8.
    waterfall.bandCount.value = 2;
    waterfall.amount.SetValue(250);
    waterfall.speed.SetValue(50);
    waterfall.bandFade.SetValue(20);
    waterfall.LoadEffect({});
    waterfall.StepClock(0.1f);
    waterfall.StepClock(0.25f);
    ASSERT_EQ(waterfall.bands.size(), 2u);
    EXPECT_FLOAT_EQ(waterfall.Phase(), 0.25f);
    // At angle 0 the direction is (1, 0); a fifth is taken off the fade.
    EXPECT_THAT(waterfall.bands[0].shiftX, FloatNear(-0.25f, 1e-6f));
    EXPECT_THAT(waterfall.bands[0].translucency, FloatNear(0.5f * 0.8f, 1e-6f));
    EXPECT_THAT(waterfall.bands[1].shiftX, FloatNear(-0.75f, 1e-6f));
    EXPECT_THAT(waterfall.bands[1].translucency, FloatNear(0.5f * 0.8f, 1e-6f));
    EXPECT_THAT(waterfall.bands[1].shiftY, FloatNear(0, 1e-6f));
    // The noise slides at a tenth of the bands' pace.
    EXPECT_THAT(waterfall.noiseShift.x, FloatNear(-0.1f * 0.25f, 1e-6f));

    // Sized once: the runtime object keeps its bands.
    waterfall.bandCount.value = 5;
    waterfall.StepClock(0.3f);
    EXPECT_EQ(waterfall.bands.size(), 2u);
    // Loading again takes the new count but stops at 64, so a wild number in a document can't ask
    // for billions of bands.
    waterfall.bandCount.value = 4000000000u;
    waterfall.LoadEffect({});
    EXPECT_EQ(waterfall.bands.size(), 64u);
}

TEST_F(Waterfall, DrawsNoiseAndBandsOnlyInItsRegion)
{
    waterfall.LoadEffect({});
    ASSERT_TRUE(waterfall.effect);
    // The amplitude is changed after loading and still counts, unlike the band count.
    waterfall.noiseAmplitude.SetValue(500);
    waterfall.StepClock(0.2f);
    const Image plain = Drawn([&] { layer.DrawPicture(false); });

    const auto [noiseInside, noiseOutside] = Changes(plain, Draw());
    EXPECT_GT(noiseInside, 500) << "no band: only the noise";
    EXPECT_EQ(noiseOutside, 0);

    waterfall.noiseAmplitude.SetValue(0);
    // The noise is off now, so whatever changes comes from the bands. They need a second
    // LoadEffect to exist.
    waterfall.bandCount.value = 3;
    waterfall.baseColour.value = 0x00FF00;
    waterfall.threshold.SetValue(500);
    waterfall.LoadEffect({});
    waterfall.StepClock(0.5f);
    const Image waves = Draw();
    const auto [wavesInside, wavesOutside] = Changes(plain, waves);
    EXPECT_GT(wavesInside, 500);
    EXPECT_EQ(wavesOutside, 0);
    // The mask leaves out green. With a pure green base colour, red and blue must stay as they
    // were in the plain picture.
    EXPECT_EQ(waves.Rgb(400, 300) & 0xFF00FF, plain.Rgb(400, 300) & 0xFF00FF) << "green is only added";

    // Takes effect at the next draw, without loading again: the picture then comes out exactly as
    // it does with no waterfall.
    waterfall.disabled.value = 1;
    EXPECT_EQ(Changes(plain, Draw()), std::pair(0, 0));
}

} // namespace
