/*
 * Checks the cloud effect from two sides: the record it reads, copies and writes back, and what it
 * hands to its shader and leaves on the screen. The drawing tests share a fixture that files the
 * effect and a gradient image, puts a blue picture on the layer and draws the cloud over it. They
 * call LoadEffect before looking at shader values or pixels, and again after changing an image
 * link.
 */
#include "effects/image/CloudFX.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;

// A new effect makes up its own mask id, so finding this fixed one in both written records shows
// that reading took it over and that the copy kept it.
constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";

TEST(CloudRecord, CarriesTheSecondImageAndStoredValuesThrough)
{
    Bytes record =
        Bytes().Head("LW_CloudFX", 1).Int({0x808080, 0xFFFFFF}).Link("sky.png", 1).Link("second.png", 2);
    record.Int({50, 25, 100, 4, 30, 1, 7, 9});
    record.Head("LW_DirectionBased", 1).Int({0, 45});
    record.Head("LW_FX_Constructor", 4).Int({1, 0}).Text(kMaskGuid).Text("").Hex("01").Link("c.fxo", 0);
    record.Int({50}).Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0, 0}).DefaultObjectBase();

    const auto cloud = Loaded<LW_CloudFX>(record);
    EXPECT_EQ(std::tuple(cloud->colourK1.value, cloud->colourK2.value), std::tuple(0x808080ul, 0xFFFFFFul));
    EXPECT_EQ(cloud->cloudImage.value, (FileLinkKey{L"sky.png", 1}));
    EXPECT_FLOAT_EQ(cloud->threshold.result, 2);
    EXPECT_FLOAT_EQ(cloud->density.result, 0.5f);
    EXPECT_FLOAT_EQ(cloud->plane.depthFactor.result, 3);
    EXPECT_EQ(cloud->plane.flip.value, 1);
    EXPECT_EQ(cloud->angle.value, 45u);
    EXPECT_FLOAT_EQ(cloud->zoom.result, 0.4f);
    EXPECT_FLOAT_EQ(cloud->speed.result, 0.001f);
    EXPECT_EQ(Saved(*cloud), record);

    const auto clone = cloud->Clone();
    const auto& copy = static_cast<const LW_CloudFX&>(*clone);
    EXPECT_EQ(copy.secondImage.value, (FileLinkKey{L"second.png", 2}));
    // The last two integers, 7 and 9, become 1.7 and 0.09: each has its own conversion, and the
    // copy must hold the results as well as the values.
    EXPECT_FLOAT_EQ(copy.plane.storedValue1.result, 1.7f);
    EXPECT_FLOAT_EQ(copy.plane.storedValue2.result, 0.09f);
    EXPECT_EQ(Saved(*clone), record);
}

/// Clouds of a gradient image in the middle of a blue picture that covers the screen.
class Cloud : public RendererTest {
protected:
    Cloud()
    {
        cloud.effectLink = FileEffect(resources, BuiltEffect(L"cloud"));
        cloud.cloudImage = FileLibraryImage(resources, 77, GradientPng(64, 64));
        cloud.colourK2.value = 0xFFFFFF;
        layer.pictureLink = resources.AddImageData(FileLinkData(L"blue.png", SolidPng(800, 600, kBlue)));
        layer.RebuildPicture();
        layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
        cloud.region.SetCenteredRect(400, 300, {400, 300, 0});
    }

    Image Draw()
    {
        return Drawn([&] {
            layer.DrawObjects({}, 0);
            layer.DrawPicture(false);
            cloud.Draw(layer);
        });
    }

    std::vector<float> Read(const char* name, unsigned count) const
    {
        std::vector<float> values(count);
        cloud.effect->GetFloatArray(name, values.data(), count);
        return values;
    }

    LW_CloudFX cloud;
};

TEST_F(Cloud, HandsItsConstructionValuesToTheShader)
{
    cloud.LoadEffect({});
    ASSERT_TRUE(cloud.effect);
    ASSERT_TRUE(cloud.cloudSet.CurrentFrame());
    // A value of 1000 is a speed of 1, so a tenth of a second gives a velocity of -0.1 along x,
    // against the direction of angle 0.
    cloud.speed.SetValue(1000);
    cloud.StepClock(0.1f);
    Draw();
    EXPECT_THAT(Read("Threshold", 1), ElementsAre(1));
    EXPECT_THAT(Read("Density", 1), ElementsAre(0));
    EXPECT_THAT(Read("PX_Transform", 1), ElementsAre(0));
    EXPECT_THAT(Read("PY_TransformH", 1), ElementsAre(1));
    EXPECT_THAT(Read("PY_TransformZ", 1), ElementsAre(0));
    EXPECT_THAT(Read("tex_shift", 4), ElementsAre(1, 1, 0, 0));
    // Both parts hold 1 / zoom, where the value 50 is a zoom of 50 / 125 = 0.4. The x part also
    // carries 4 / 3, the aspect that region and view share here.
    EXPECT_THAT(Read("Scale", 2), ElementsAre(FloatNear(4 / 3.0f / 0.4f, 1e-5f), FloatEq(2.5f)));
    EXPECT_THAT(Read("Velocity", 2), ElementsAre(FloatNear(-0.1f, 1e-6f), FloatNear(0, 1e-6f)));
    EXPECT_THAT(Read("ColorK2", 3), ElementsAre(1, 1, 1));
    EXPECT_THAT(Read("mask_tex_shift", 4), ElementsAre(0.5f, 0.25f, 0.5f, 0.25f));

    cloud.plane.flip.value = 3;
    cloud.plane.textureShift.SetValue(40);
    Draw();
    EXPECT_THAT(Read("tex_shift", 4), ElementsAre(1, -1, FloatEq(-0.4f), 1));
}

TEST_F(Cloud, MaskShiftPlacesTheRegionInTheView)
{
    cloud.LoadEffect({});
    resources.viewport.width = 1000;
    resources.viewport.height = 500;
    cloud.region.SetCenteredRect(200, 200, {200, 150, 0});
    cloud.BuildRegionGrid();
    // The order is width, left, height, top, each as a share of the view. The region spans 100 to
    // 300 across and 50 to 250 down, so 200 / 1000, 100 / 1000, 200 / 500 and 50 / 500.
    EXPECT_THAT(cloud.maskShift, (D3DXVECTOR4(0.2f, 0.1f, 0.4f, 0.1f)));

    resources.viewport.width = resources.viewport.height = 0;
    cloud.BuildRegionGrid();
    EXPECT_EQ(cloud.maskShift, D3DXVECTOR4(0, 0, 0, 0)) << "a view without size";
}

TEST_F(Cloud, DrawsItsOwnImageOnlyInItsRegion)
{
    // The region covers 200 to 600 across and 150 to 450 down; the points that must stay blue lie
    // 5 pixels or more outside it.
    cloud.zoom.SetValue(125);
    cloud.LoadEffect({});
    const Image frame = Draw();
    // At a zoom of 1 the gradient spans the region once: its bottom white and covering, its top clear.
    EXPECT_GT(frame.At(400, 446) >> 16 & 0xFF, 0xE0u);
    EXPECT_LT(frame.At(400, 165) >> 16 & 0xFF, 0x20u);
    for (const auto& [x, y] : {std::pair(195u, 400u), {605, 400}, {400, 455}, {10, 590}})
        EXPECT_THAT(frame.At(x, y), IsColour(kBlue)) << x << ", " << y;

    // Without a frame there is no cloud image, and nothing covers the picture.
    cloud.cloudImage.value = {L"quorvel.dll", 4321};
    cloud.LoadEffect({});
    EXPECT_FALSE(cloud.cloudSet.CurrentFrame());
}

} // namespace
