/*
 * Checks how sprites drawn through an effect load their records and what they put on the screen.
 * The record tests build bytes by hand, load them, and compare the saved bytes. The drawing tests
 * share one fixture: settings are changed first, then a render object is made from them, updated
 * and rendered, and single pixels of the frame are read back. An object is made anew after a
 * setting changes, so that the change reaches it.
 */
#include "core/render/RenderTargetPair.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tests/support/TestEffectSprites.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;

/// The sprite base record as a default object writes it.
Bytes SpriteBase()
{
    const TestFXSprite defaults;
    return Bytes(Written([&](IOF_Archive& a) { defaults.LW_BaseSpriteProp::Save(a); }));
}

TEST(EffectSpriteRecord, StaticBaseVersionOneLeavesTheSizeAndVersionTwoReadsIt)
{
    const Bytes tail = Bytes()
                           .Head("LW_BaseFXCtrl", 1)
                           .Head("LW_FXParticleSystemCtrl", 1)
                           .Text("fx.fxo")
                           .Int({7}, 8)
                           .Raw(SpriteBase());
    const auto old = Loaded<TestFXSprite>(
        Bytes().Head("TestFXSprite", 1).Head("LW_StatBaseFXCtrl", 1).Float({10, 20, 0}).Raw(tail));
    // The version 1 record goes straight from the three position floats to the tail, so width and
    // height keep 0.
    EXPECT_THAT(old->position.value, IsAt(10, 20));
    EXPECT_EQ(std::pair(old->width.value, old->height.value), std::pair(0u, 0u));
    EXPECT_EQ(old->effectLink.value, (FileLinkKey{L"fx.fxo", 7}));

    const Bytes current = Bytes().Head("LW_StatBaseFXCtrl", 2).Float({10, 20, 0}).Int({41, 300}).Raw(tail);
    const auto sized = Loaded<TestFXSprite>(Bytes().Head("TestFXSprite", 1).Raw(current));
    // The height is stored before the width: the pair 41, 300 loads as a width of 300 and a height
    // of 41. The saved bytes start at the LW_StatBaseFXCtrl head, without the TestFXSprite head
    // put in front for loading.
    EXPECT_EQ(std::pair(sized->width.value, sized->height.value), std::pair(300u, 41u));
    EXPECT_EQ(Saved(*sized), current);
}

TEST(EffectSpriteRecord, GlowReadsItsColourAndIntensity)
{
    const Bytes bytes = Bytes()
                            .Head("LW_GlowEffectCtrl", 1)
                            .Int({0x336699, 200})
                            .Head("LW_FXParticleSystemCtrl", 1)
                            .Text("glow.fxo")
                            .Int({3}, 8)
                            .Raw(SpriteBase());
    const auto glow = Loaded<TestGlowSprites>(bytes);
    EXPECT_EQ(glow->glowColour.value, 0x336699ul);
    EXPECT_FLOAT_EQ(glow->glowIntensity.result, 2.0f) << "the intensity notifies";
    EXPECT_EQ(Saved(*glow), bytes);
}

/// 16 x 16, clear but for an opaque white middle from 4 to 12.
SharedBytes FramedPng()
{
    Image framed{16, 16, std::vector<D3DCOLOR>(16 * 16, 0)};
    for (unsigned y = 4; y < 12; ++y)
        for (unsigned x = 4; x < 12; ++x)
            framed.pixels[y * 16 + x] = 0xFFFFFFFF;
    return SharedBytes(EncodePng(framed, true));
}

/// A sprite of 40 at (400, 300) whose image fills its middle half, with a whole square as its glow shape,
/// over a blue picture.
class GlowTest : public RendererTest {
protected:
    // At size 40 the 16 texels of each image cover 380 to 420 across, so the opaque middle of the
    // spark covers 390 to 410 and the white shape all 40. A point between the two squares can show
    // glow without sprite.
    GlowTest()
    {
        layer.pictureLink = resources.AddImageData(FileLinkData(L"blue.png", SolidPng(800, 600, kBlue)));
        layer.RebuildPicture();
        glow.effectLink = FileEffect(resources, BuiltEffect(L"glow"));
        glow.image = resources.AddImageData(FileLinkData(L"spark.png", FramedPng()));
        glow.secondImage = resources.AddImageData(FileLinkData(L"shape.png", SolidPng(16, 16, kWhite)));
        glow.glowColour.value = 0x00FF00;
    }

    // Ownership passes from the returned pointer to the new one. The cast is unchecked, so it
    // holds only while these settings create an LW_GlowingObj.
    std::unique_ptr<LW_GlowingObj> Make() const
    {
        return std::unique_ptr<LW_GlowingObj>(
            static_cast<LW_GlowingObj*>(glow.CreateRenderObject().release()));
    }

    // The target is cleared to the blue of the picture, so a pixel reads blue both where the
    // picture is laid and where the object draws nothing.
    Image Rendered(LW_ABObj& object)
    {
        int waiting = 0;
        return Drawn([&] {
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaque | kBlue, 1, 0);
            object.Render(layer, &waiting);
        });
    }

    TestGlowSprites glow;
};

TEST_F(GlowTest, SetsTheBlendColourFromColourVisibilityAndIntensity)
{
    glow.glowColour.value = 0x336699;
    // 200 becomes a factor of 2.0, and with the visibility of 0.25 the fourth component is 0.25 *
    // 2.0 = 0.5.
    glow.glowIntensity.SetValue(200);
    for (const auto& [mode, name] :
         {std::pair(1, "Blend_Screen"), {0, "Blend_Normal"}, {2, "Blend_Normal"}}) {
        glow.blendMode.value = mode;
        const auto object = Make();
        SetVisibility(object->Settings(), 0.25f);
        object->Update(0.1f);
        Rendered(*object);
        ID3DXEffect* effect = object->Settings().effect.Get();
        D3DXVECTOR4 colour;
        effect->GetVector("BlendColor", &colour);
        // The colour keeps red in its low byte: 0x99 / 255 = 0.6 comes first, then 0x66 / 255 =
        // 0.4 and 0x33 / 255 = 0.2.
        EXPECT_NEAR(colour.x, 0.6f, 1e-6f);
        EXPECT_NEAR(colour.y, 0.4f, 1e-6f);
        EXPECT_NEAR(colour.z, 0.2f, 1e-6f);
        EXPECT_NEAR(colour.w, 0.5f, 1e-6f);
        EXPECT_EQ(object->MixTechnique(), effect->GetTechniqueByName(name)) << mode;
        EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("Common")) << "the sprites last";
    }
}

TEST_F(GlowTest, LaysTheGlowColourAroundTheSpriteOverThePicture)
{
    const auto object = Make();
    EXPECT_TRUE(object->NeedsBackground());
    ASSERT_TRUE(object->glowTarget && object->glowTarget->Current());
    EXPECT_EQ(object->glowTarget->Width(), 512u);
    object->Update(0.1f);
    EXPECT_EQ(static_cast<TestGlowSprites&>(object->Settings()).effectUpdates, 1);
    const Image frame = Rendered(*object);
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kWhite)) << "the sprite";
    // 385 lies 15 left of the centre: outside the image's half width of 10, inside the shape's 20.
    // 370 is 30 away and beyond both, and 283 is the same check upwards.
    EXPECT_THAT(frame.Rgb(385, 300), IsColour(kGreen)) << "its glow";
    EXPECT_THAT(frame.Rgb(400, 283), IsColour(kGreen));
    EXPECT_THAT(frame.Rgb(370, 300), IsColour(kBlue)) << "the picture";
    EXPECT_THAT(frame.Rgb(100, 100), IsColour(kBlue));

    // Screened, the glow adds to the blue.
    glow.blendMode.value = 1;
    const auto screened = Make();
    screened->Update(0.1f);
    EXPECT_THAT(Rendered(*screened).Rgb(385, 300), IsColour(0x00FFFF));
}

TEST_F(GlowTest, WithoutItsTargetTheSpritesStillDrawAndWithoutAnEffectNothingDoes)
{
    const auto object = Make();
    // The target object stays and just its textures go, so the render has to cope with a target
    // that has nothing to draw into.
    object->glowTarget->ReleaseTextures();
    object->Update(0.1f);
    const Image frame = Rendered(*object);
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kWhite));
    EXPECT_THAT(frame.Rgb(385, 300), IsColour(kBlue)) << "no glow, and the picture is not cleared";

    glow.effectLink = {};
    const auto effectless = Make();
    EXPECT_FALSE(effectless->NeedsBackground());
    effectless->Update(0.1f);
    EXPECT_THAT(Rendered(*effectless).Rgb(400, 300), IsColour(kBlue));
}

// The sprite of 300 x 41 covers 250 to 550 across and 279.5 to 320.5 down. Were width and height
// swapped, (252, 282) would fall outside and (400, 322) inside, so these two points pin the
// orientation. The parameter call is counted once whether or not the sprite draws after it, and
// not at all without an effect.
TEST_F(GlowTest, AnFXSpriteDrawsAfterItsParametersUnlessTheyDrewOrCannot)
{
    TestFXSprite sprite;
    sprite.effectLink = glow.effectLink;
    sprite.position.value = {400, 300, 0};
    sprite.width.value = 300;
    sprite.height.value = 41;
    sprite.texture = TextureRef(resources.GetTexture(glow.secondImage).CurrentFrame());
    for (bool drawAfter : {true, false}) {
        sprite.drawAfter = drawAfter;
        const auto object = sprite.CreateRenderObject();
        object->Update(0.1f);
        const Image frame = Rendered(*object);
        EXPECT_EQ(static_cast<TestFXSprite&>(static_cast<LW_FXObj&>(*object).Settings()).parameterCalls, 1);
        EXPECT_THAT(frame.Rgb(400, 300), IsColour(drawAfter ? kWhite : kBlue)) << drawAfter;
        EXPECT_THAT(frame.Rgb(252, 282), IsColour(drawAfter ? kWhite : kBlue)) << drawAfter;
        EXPECT_THAT(frame.Rgb(400, 322), IsColour(kBlue));
    }
    sprite.effectLink = {};
    const auto effectless = sprite.CreateRenderObject();
    effectless->Update(0.1f);
    Rendered(*effectless);
    EXPECT_EQ(static_cast<TestFXSprite&>(static_cast<LW_FXObj&>(*effectless).Settings()).parameterCalls, 0);
}

} // namespace
