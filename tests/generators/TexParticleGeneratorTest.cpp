/*
 * Checks the base that textured particle generators share: its record in three versions, and the
 * passes that draw its layers through a mask. The record tests write bytes by hand, load them and
 * compare what is saved again. The drawing tests build an object with one quad per layer over a
 * grey picture and call the passes one at a time. MaskPass draws one image and also lays the
 * result over the frame, while JoinPass gathers several layers and needs CompositePass after it to
 * show them.
 */
#include "generators/TexParticleGenerator.h"
#include "core/render/RenderTargetPair.h"
#include "tests/generators/Concrete.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"

namespace {

using testing::ElementsAre;
using TexGenerator = Concrete<LW_TexParticleGenerator>;

// Appends the base part to the given bytes in place, so it has to come after the version's own
// fields. The 500 is what the generator reads as its life.
Bytes& BaseGenerator(Bytes& bytes)
{
    return bytes.Head("LW_ParticleGenerator", 3).Int({0}).Int({500, 10, 7, 40, 1}).DefaultObjectBase();
}

/// Up to the blend; the versions differ after it.
Bytes TexHead(int version, std::string_view effectPath, int64_t blend)
{
    return Bytes()
        .Head("LW_TexParticleGenerator", version)
        .Int({1})
        .Link("star.png", 5)
        .Link(effectPath, 9)
        .Int({0x0000FF, 20, 0x00FF00, 0})
        .Int({blend});
}

TEST(TexParticleGeneratorRecord, NewestVersionReadsAndWritesItsFields)
{
    // The three integers are mirrorV, mirrorH and resourceFrames, in that order.
    Bytes bytes = TexHead(3, "gen.fxo", 1).Int({1, 0, 1});
    BaseGenerator(bytes);
    const auto generator = Loaded<TexGenerator>(bytes);
    ASSERT_EQ(generator->images.size(), 1u);
    EXPECT_EQ(generator->images[0].value, (FileLinkKey{L"star.png", 5}));
    EXPECT_EQ(generator->effect.value, (FileLinkKey{L"gen.fxo", 9}));
    EXPECT_EQ(generator->colour.color.value, 0x0000FFu);
    // A transparency of 20 percent leaves 80 percent of 255, which is 204.
    EXPECT_EQ(generator->colour.Alpha(), 204);
    EXPECT_EQ(generator->colour2.color.value, 0x00FF00u);
    EXPECT_EQ(std::tuple(generator->blend.value, generator->mirrorV.value, generator->mirrorH.value,
                         generator->resourceFrames),
              std::tuple(1, 1, 0, 1));
    EXPECT_EQ(generator->life.result, 500);
    EXPECT_EQ(Saved(*generator), bytes);

    const ObjectPreview preview = generator->GetPreview(false);
    EXPECT_EQ(preview.image, &generator->images[0]);
    EXPECT_EQ(std::tuple(preview.detail, preview.flag), std::tuple(1, false));
    EXPECT_EQ(preview.scale, 1.0f);
    // Without images there is no first one to point to, so the preview image is null.
    EXPECT_EQ(TexGenerator().GetPreview(false).image, nullptr);
}

TEST(TexParticleGeneratorRecord, OlderVersionsLackTheMirrorsAndTheFrameLists)
{
    Bytes second = TexHead(2, "gen.fxo", 0).Int({1, 1});
    const auto fromSecond = Loaded<TexGenerator>(BaseGenerator(second));
    EXPECT_EQ(std::tuple(fromSecond->mirrorV.value, fromSecond->mirrorH.value, fromSecond->resourceFrames),
              std::tuple(1, 1, 0));
    Bytes first = TexHead(1, "gen.fxo", 0);
    const auto fromFirst = Loaded<TexGenerator>(BaseGenerator(first));
    EXPECT_EQ(std::tuple(fromFirst->mirrorV.value, fromFirst->mirrorH.value, fromFirst->resourceFrames),
              std::tuple(0, 0, 0));
    Bytes newest = TexHead(3, "gen.fxo", 0).Int({0, 0, 0});
    // Saving writes the newest version whatever was loaded, with 0 for the fields the first one
    // lacks. BaseGenerator also extends newest itself here, so the cuts below work on the complete
    // record and must come after this line.
    EXPECT_EQ(Saved(*fromFirst), BaseGenerator(newest));

    for (const size_t cut : {size_t{30}, size_t{90}, newest.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(newest).first(cut));
        EXPECT_THROW(Loaded<TexGenerator>(guarded), DocumentError) << cut;
    }
}

TEST(TexParticleGeneratorRecord, UninitialisedFieldsOfStoredDocumentsReadAsTheyStand)
{
    Bytes bytes = TexHead(3, "", 0xCDCDCDCD).Int({0xCDCDCDCD, 0xCDCDCDCD, 0});
    // Values outside the known ranges are kept as they are, not corrected, so that saving gives
    // back the same bytes. A blend that matches no known mode does not ask for the background.
    const auto generator = Loaded<TexGenerator>(BaseGenerator(bytes));
    EXPECT_EQ(generator->effect.value, (FileLinkKey{L"", 9}));
    EXPECT_EQ(generator->blend.value, int(0xCDCDCDCD));
    EXPECT_NE(generator->mirrorV.value, 0);
    EXPECT_FALSE(generator->NeedsBackground());
    EXPECT_EQ(Saved(*generator), bytes);
}

TEST(TexParticleGenerator, NeedsTheBackgroundOnlyWhenItRedrawsIt)
{
    TexGenerator generator;
    for (int blend : {0, 1, 2, 3, int(0xCDCDCDCD)}) {
        generator.blend.value = blend;
        // Even the blends that read the background with an effect do not ask for it here, as there
        // is no effect to use it.
        EXPECT_FALSE(generator.NeedsBackground()) << "without an effect, blend " << blend;
    }
}

TEST(TexParticleGenerator, ACopyNamesTheSameMask)
{
    TexGenerator generator;
    const auto copy = generator.Clone();
    // A clone keeps the mask id of its source, while a newly built generator gets one of its own.
    EXPECT_TRUE(IsEqualGUID(static_cast<TexGenerator&>(*copy).maskKey.id, generator.maskKey.id));
    EXPECT_FALSE(IsEqualGUID(TexGenerator().maskKey.id, generator.maskKey.id));
    EXPECT_FALSE(IsEqualGUID(generator.maskKey.id, GUID{}));
}

class TexPasses : public RendererTest {
protected:
    static constexpr D3DCOLOR kGrey = 0x808080;
    // The quad's colour: a dim red, so that every blend rule gives another result.
    static constexpr COLORREF kQuadColour = 0x000060;

    TexPasses()
    {
        layer.pictureLink = resources.AddImageData(FileLinkData(L"grey.png", SolidPng(800, 600, kGrey)));
        layer.RebuildPicture();
        // With no object before this one the background is the plain picture.
        layer.DrawObjects({}, 0);
    }

    /// A generator with the pass effect, whose layer 0 holds a 40-pixel quad about (200, 300).
    LW_ParticlesObj& Make(std::vector<D3DCOLOR> images, int blend = BlendCommon, bool withEffect = true)
    {
        auto generator = std::make_unique<TexGenerator>();
        generator->layers = static_cast<unsigned>(images.size());
        for (size_t i = 0; i < images.size(); ++i)
            generator->images.push_back(resources.AddImageData(
                FileLinkData(L"image" + std::to_wstring(i) + L".png", SolidPng(4, 4, images[i]))));
        if (withEffect) {
            const qmi_string path = LW_BUILD_DIR "/res/effects/generator.fxo";
            generator->effect =
                LW_HLSLEffectFile(resources.AddLinkData(FileLinkData(path, ReadInput(path))).value);
        }
        generator->blend.value = blend;
        generator->colour.color.value = kQuadColour;
        // The new object replaces the one before it, so references from an earlier Make end here.
        // PutQuad works on object_ and can only run after this line.
        object_ = std::make_unique<LW_ParticlesObj>(std::move(generator));
        for (unsigned i = 0; i < images.size(); ++i)
            PutQuad(i, 200.0f + 200.0f * static_cast<float>(i));
        return *object_;
    }

    void PutQuad(unsigned layerIndex, float x)
    {
        object_->SetQuadCount(layerIndex, 1);
        // A failed ASSERT leaves only this function; the test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(object_->LockLayer(layerIndex));
        GeneratorParticle particle({x, 300, 0});
        particle.Size() = 40;
        // The colour is written into the vertices here, so changing it on the generator later has
        // no effect until the quad is put again.
        object_->SetScaledQuad(layerIndex, 0, particle, 1, 1, Generator().colour);
        object_->UnlockLayer(layerIndex);
    }

    TexGenerator& Generator() const { return static_cast<TexGenerator&>(object_->Generator()); }
    IDirect3DTexture9* ImageOf(unsigned i) const { return Generator().frames[i].CurrentFrame(); }

    Image MaskPixels() const { return Pixels(Generator().maskTarget->Current()); }

    std::unique_ptr<LW_ParticlesObj> object_;
};

TEST_F(TexPasses, TheMaskPassClearsToTransparentBlackAndTheJoinPassToTransparentWhite)
{
    LW_ParticlesObj& object = Make({kWhite});
    ASSERT_TRUE(Generator().fx);
    ASSERT_TRUE(Generator().maskTarget && Generator().maskTarget->Current());
    Drawn([&] { Generator().MaskPass(layer, object, ImageOf(0)); });
    // The mask is read from its own target, not from the frame. Outside the quad it holds the
    // colour of the clear, 0 for MaskPass and transparent white for JoinPass; the quad itself must
    // be fully opaque.
    const Image afterMask = MaskPixels();
    EXPECT_EQ(afterMask.At(100, 100), 0x00000000u);
    EXPECT_THAT(afterMask.At(200, 300), IsColour(kOpaque | 0x600000));
    EXPECT_EQ(afterMask.At(200, 300) >> 24, 0xFFu);

    Drawn([&] { Generator().JoinPass(0, layer, object); });
    EXPECT_EQ(MaskPixels().At(100, 100), 0x00FFFFFFu);
}

TEST_F(TexPasses, EachBlendModeLaysTheMaskOverThePictureByItsRule)
{
    // The rules of the pass effect, with b the grey picture and m the quad.
    const float b = 128 / 255.0f, m = 0x60 / 255.0f;
    // Sums above 1 are clamped and the rest is rounded to the nearest byte. With b = 128 and m =
    // 96 the red of screen is 128 + 96 - 128 * 96 / 255, about 176, that of dodge 205 and that of
    // sum 224. Green and blue have m = 0, so they stay at b, except in the common mode, where the
    // quad replaces the picture.
    const auto byte = [](float value) { return static_cast<D3DCOLOR>(std::min(value, 1.0f) * 255 + 0.5f); };
    const auto grey = [&](float red, float other) {
        return byte(red) << 16 | byte(other) << 8 | byte(other);
    };
    const struct {
        int blend;
        D3DCOLOR expected;
    } cases[] = {
        {BlendCommon, grey(m, 0)},
        {BlendScreen, grey(b + m - b * m, b)},
        {BlendColorDodge, grey(b / (1 - m), b)},
        {BlendSum, grey(b + m, b)},
        {int(0xCDCDCDCD), grey(m, 0)},
    };
    for (const auto& c : cases) {
        LW_ParticlesObj& object = Make({kWhite}, c.blend);
        // Only screen and color dodge compute with the picture in the effect. The unknown blend
        // value falls back to the common mode and needs no background.
        EXPECT_EQ(Generator().NeedsBackground(), c.blend == BlendScreen || c.blend == BlendColorDodge);
        const Image frame = Drawn([&] {
            layer.DrawPicture(false);
            Generator().MaskPass(layer, object, ImageOf(0));
        });
        EXPECT_THAT(frame.Rgb(200, 300), IsColour(c.expected)) << "blend " << c.blend;
        EXPECT_THAT(frame.Rgb(100, 100), IsColour(kGrey)) << "blend " << c.blend;
    }
}

TEST_F(TexPasses, TheCompositeSetsTheTechniqueAndTexturesOfItsMode)
{
    const struct {
        int blend;
        const char* technique;
        bool background;
    } cases[] = {{BlendCommon, "CommonTex", false},
                 {BlendScreen, "Blend_ScreenTex", true},
                 {BlendColorDodge, "Blend_ColorDodgeTex", true},
                 {BlendSum, "Blend_SumTex", false}};
    for (const auto& c : cases) {
        Make({kWhite}, c.blend);
        Drawn([&] { Generator().CompositePass(layer); });
        ID3DXEffect& fx = *Generator().fx.Get();
        EXPECT_EQ(fx.GetCurrentTechnique(), fx.GetTechniqueByName(c.technique)) << c.technique;
        ComRef<IDirect3DBaseTexture9> first, second;
        fx.GetTexture("Texture1", first.Put());
        fx.GetTexture("Texture2", second.Put());
        IDirect3DTexture9* mask = Generator().maskTarget->Current().Get();
        IDirect3DTexture9* background = layer.GetBackground().Get();
        // With a null background the comparison below could match two null textures and pass
        // without proving anything.
        ASSERT_NE(background, nullptr);
        // The modes with a background take it as Texture1 and the mask as Texture2; the others
        // have the mask in Texture1.
        EXPECT_EQ(first.Get(), c.background ? background : mask) << c.technique;
        if (c.background) {
            EXPECT_EQ(second.Get(), mask) << c.technique;
        }
    }
}

TEST_F(TexPasses, TheJoinPassPutsEachLayerWithItsOwnImage)
{
    LW_ParticlesObj& object = Make({kRed, kBlue, kGreen});
    const Image frame = Drawn([&] {
        layer.DrawPicture(false);
        // White quads let each image show in its own colour. The quads are put again because the
        // earlier ones still carry the dim red.
        Generator().colour.color.value = 0xFFFFFF;
        for (unsigned i = 0; i < 3; ++i)
            PutQuad(i, 200.0f + 200.0f * static_cast<float>(i));
        // The argument is the last layer to draw, counted in: 1 puts layers 0 and 1 and leaves out
        // the green one, so the picture stays grey at x 600.
        Generator().JoinPass(1, layer, object);
        Generator().CompositePass(layer);
    });
    EXPECT_THAT(
        (std::array{frame.Rgb(200, 300), frame.Rgb(400, 300), frame.Rgb(600, 300), frame.Rgb(300, 300)}),
        ElementsAre(IsColour(kRed), IsColour(kBlue), IsColour(kGrey), IsColour(kGrey)));
}

TEST_F(TexPasses, WithoutAnEffectTheMaskPassDrawsStraightAndTheOthersNothing)
{
    LW_ParticlesObj& object = Make({kWhite}, BlendScreen, false);
    EXPECT_FALSE(Generator().fx);
    EXPECT_FALSE(Generator().NeedsBackground());
    const Image frame = Drawn([&] {
        layer.DrawPicture(false);
        // Without an effect these two passes must leave the picture as it is. MaskPass then draws
        // the quad directly, so the screen blend is ignored and the red comes out as 0x60 instead
        // of about 0xB0.
        Generator().JoinPass(0, layer, object);
        Generator().CompositePass(layer);
        Generator().MaskPass(layer, object, ImageOf(0));
    });
    EXPECT_THAT(frame.Rgb(200, 300), IsColour(0x600000u));
    EXPECT_THAT(frame.Rgb(100, 100), IsColour(kGrey));
}

} // namespace
