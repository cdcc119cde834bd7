/*
 * Checks a water effect that ripples the picture below it. The record tests compare stored numbers
 * with their results and the saved bytes with the ones read. The drawing tests skip the scene and
 * drive a layer and the effect by hand: the clock is stepped, a frame is drawn, and the shader's
 * parameters or the pixels are read back. Parameters are handed over while drawing, so each read
 * follows a Draw.
 */
#include "effects/image/WaterFX.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

TEST(WaterRecord, HoldsNineFieldsBeforeTheImageEffect)
{
    // Every field has its own scale: the surface counts in ten-thousandths, 5000 to 0.5, the bump
    // amount in thousandths, 40 to 0.04, the shadows in hundredths and the light height in tenths.
    Bytes record =
        Bytes().Head("LW_WaterFX", 1).Int({5000, 40, 60, 80, 90, 50, 30, 0x102030}).Link("b.png", 3);
    record.Head("LW_FX_Constructor", 4)
        .Int({50, 0})
        .Text(kMaskGuid)
        .Text("")
        .Hex("01")
        .Link("quorvel.dll", 90);
    record.Int({30}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0}).DefaultObjectBase();

    const auto water = Loaded<LW_WaterFX>(record);
    EXPECT_FLOAT_EQ(water->surface.result, 0.5f);
    EXPECT_FLOAT_EQ(water->bumpAmount.result, 0.04f);
    EXPECT_FLOAT_EQ(water->drift2.result, 0.015f);
    EXPECT_FLOAT_EQ(water->drift1.result, 0.041f);
    EXPECT_EQ(water->angle.value, 90u);
    EXPECT_FLOAT_EQ(water->shadows.result, 0.5f);
    EXPECT_FLOAT_EQ(water->lightHeight.result, 3);
    EXPECT_EQ(water->colour.value, 0x102030ul);
    EXPECT_EQ(water->bumpLink.value, (FileLinkKey{L"b.png", 3}));
    EXPECT_EQ(Saved(*water), record);

    // The copy that runs follows the angle that was read.
    const auto clone = water->Clone();
    EXPECT_THAT(static_cast<LW_WaterFX&>(*clone).direction, IsAt(0, 1));
}

TEST(WaterRecord, ConstructsWithTheLibrarysEffectAndBumpMap)
{
    const LW_WaterFX water;
    EXPECT_EQ(water.effectLink.value, (FileLinkKey{L"quorvel.dll", 90}));
    EXPECT_EQ(water.bumpLink.value, (FileLinkKey{L"quorvel.dll", 89}));
    EXPECT_EQ(std::tuple(water.speed.value, water.speed.result), std::tuple(50u, 1.0f));
    EXPECT_FLOAT_EQ(water.zoom.result, 0.6f);
    // The constructor already works the direction out from its default angle of 40 degrees, so a
    // new object is usable without a clone or a clock step.
    EXPECT_THAT(water.direction, IsAt(std::cos(Radians(40)), std::sin(Radians(40))));
}

/// A water effect over a striped picture that covers the screen.
class Water : public RendererTest {
protected:
    // The effect and the bump map are filed under 90 and 89, the ids the constructor links to, and
    // that has to happen before LoadEffect looks them up.
    Water()
    {
        FileLibraryEffect(resources, 90, BuiltEffect(L"water"));
        FileLibraryImage(resources, 89, NoisePng(64));
        layer.pictureLink = resources.AddImageData(
            FileLinkData(L"stripes.png", StripesPng(800, 600, 20, kOpaque | kRed, kOpaque | kBlue)));
        layer.RebuildPicture();
        layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
        water.LoadEffect({});
    }

    Image Draw()
    {
        // The water goes last because it works on the picture already drawn beneath it.
        return Drawn([&] {
            layer.DrawObjects({}, 0);
            layer.DrawPicture(false);
            water.Draw(layer);
        });
    }

    std::vector<float> Read(const char* name, unsigned count) const
    {
        std::vector<float> values(count);
        water.effect->GetFloatArray(name, values.data(), count);
        return values;
    }

    LW_WaterFX water;
};

TEST_F(Water, HandsTheSurfaceTermsToTheShader)
{
    // Read goes through this pointer, so the test stops here if loading failed.
    ASSERT_TRUE(water.effect);
    ASSERT_TRUE(water.bumpTexture);
    water.StepClock(0);
    Draw();
    EXPECT_THAT(Read("P1", 3), ElementsAre(FloatNear(-0.998f, 1e-5f), -1, FloatNear(-0.998f, 1e-5f)));
    EXPECT_THAT(Read("P2", 3), ElementsAre(1, FloatNear(1.0327f, 1e-4f), 1));
    EXPECT_THAT(Read("BampTrans", 4), ElementsAre(testing::FloatEq(0.02f), 0, 0, testing::FloatEq(0.02f)));
    EXPECT_THAT(Read("Color", 3), ElementsAre(1, 1, 1));
    // This is the vector (1, 2, 0) brought to length 1: 1 / 2.2361 = 0.4472 and 2 / 2.2361 =
    // 0.8944.
    EXPECT_THAT(Read("Vhalf", 3), ElementsAre(FloatNear(0.4472136f, 1e-6f), FloatNear(0.8944272f, 1e-6f), 0));

    water.angle.SetValue(90);
    // The clock step takes over the new angle as well as the time. At the default speed the phase
    // is then 0.1, and the shader's time is twice that.
    water.StepClock(0.1f);
    Draw();
    EXPECT_THAT(water.direction, IsAt(0, 1));
    // The direction comes scaled by 45, and with it the rounding of its zero component.
    EXPECT_THAT(Read("Direction1", 2), ElementsAre(FloatNear(0, 1e-5f), FloatNear(-0.5f / 0.011f, 1e-3f)));
    EXPECT_THAT(Read("Direction2", 2), ElementsAre(FloatNear(0, 1e-6f), FloatNear(-0.0025f, 1e-6f)));
    EXPECT_THAT(Read("Time", 1), ElementsAre(FloatNear(0.2f, 1e-6f)));
    // The bump map turns by 4.5 radians per unit of phase, 0.45 here, and keeps its scale of 0.02.
    // At phase 0 the same matrix was plain 0.02 on the diagonal.
    const float a = 0.1f * 4.5f;
    EXPECT_THAT(Read("BampTrans", 4),
                ElementsAre(FloatNear(0.02f * std::cos(a), 1e-6f), FloatNear(-0.02f * std::sin(a), 1e-6f),
                            FloatNear(0.02f * std::sin(a), 1e-6f), FloatNear(0.02f * std::cos(a), 1e-6f)));
}

TEST_F(Water, SurfaceValuesWithoutFiniteTermsActAsTheirNeighbours)
{
    // The factor is the value / 10000, held between 0.0001 and 2. Exactly 0 and exactly 1 are
    // moved aside by 0.0001, since the terms have no finite value there; 20001 would be 2.0001 and
    // is capped, as is a huge value.
    const std::pair<unsigned, float> cases[] = {{0, 0.0001f}, {10000, 0.9999f}, {20001, 2}, {4000000000u, 2}};
    for (const auto& [value, factor] : cases) {
        water.surface.SetValue(value);
        EXPECT_FLOAT_EQ(water.SurfaceFactor(), factor) << value;
        Draw();
        for (float term : Read("P2", 3))
            EXPECT_TRUE(std::isfinite(term)) << value;
    }
}

TEST_F(Water, RipplesTheStripes)
{
    water.StepClock(0.3f);
    const Image plain = Drawn([&] { layer.DrawPicture(false); });
    const Image rippled = Draw();
    int changed = 0;
    for (unsigned y = 0; y < 600; y += 3) {
        for (unsigned x = 0; x < 800; x += 3)
            changed += plain.Rgb(x, y) != rippled.Rgb(x, y);
    }
    // 200 rows of 267 samples make 53400 in all. The lower bound proves that something moved, and
    // the upper one that the picture wasn't replaced altogether.
    EXPECT_GT(changed, 2000);
    EXPECT_LT(changed, 50000);
}

} // namespace
