/*
 * Checks the falling-glyph layer from its stored record to the drawn pixels. The record tests feed
 * hand-built bytes to the class registry and compare saved bytes with the defaults. The drawing
 * tests share a fixture that fills a source document, lets Play turn it into a playing one and
 * then runs frames from a fixed random seed. Settings therefore have to be changed before Play,
 * because the tests look at the layer that Play returns. Glyphs and pictures use different
 * colours, so single colour channels tell them apart.
 */
#include "effects/lights/MatrixCodeLight.h"
#include "core/document/ReaderRegistry.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tools/support/Png.h"

namespace {

constexpr COLORREF kGreenRef = RGB(0, 255, 0);
// A COLORREF keeps red in its low byte, so this value is 0xFF0000, whereas a D3DCOLOR pixel of a
// frame has blue in the low byte.
constexpr COLORREF kBlueRef = RGB(0, 0, 255);

// The holder keeps ownership, so the reference is valid only as long as the caller's pointer holds
// the layer.
LW_MatrixCodeLight& ReadLayer(std::unique_ptr<LW_2D_Light>& holder)
{
    auto* layer = dynamic_cast<LW_MatrixCodeLight*>(holder.get());
    EXPECT_NE(layer, nullptr);
    return *layer;
}

TEST(MatrixCodeLightRecord, ReadsEveryVersionAndKeepsTheGlyphsOfTheFirst)
{
    for (int version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        Bytes bytes;
        bytes.Head("LW_MatrixCodeLight", version).Int({8, 0, 1, 1, 1, 0, 0x00FF00, 0xFF0000, 40});
        if (version >= 2)
            bytes.Link("glyphs.png", 9);
        bytes.Head("LW_2D_Light", 2).Link("sky.png", 7);

        ReadAll(bytes, [&](IOF_Archive& archive) {
            std::unique_ptr<LW_2D_Light> holder = ReadLightByClassName(archive);
            const LW_MatrixCodeLight& layer = ReadLayer(holder);
            EXPECT_EQ(layer.cellSize.value, 8u);
            EXPECT_EQ(layer.density.value, 0u); // clamped only where it is used
            EXPECT_EQ(layer.highlightCount.value, 1u);
            EXPECT_EQ(layer.sparkle.value, 1);
            EXPECT_EQ(layer.pictureMode.value, 1);
            EXPECT_EQ(layer.startMode.value, 0);
            EXPECT_EQ(layer.glyphColour.value, 0x00FF00u);
            EXPECT_EQ(layer.brightGlyphColour.value, 0xFF0000u);
            // The last of the nine numbers is a transparency in percent: 40 becomes 1 - 40 / 100 =
            // 0.6.
            EXPECT_FLOAT_EQ(layer.transparency.result, 0.6f);
            // The first version has no link in its record, so the layer keeps the key it was
            // constructed with. The 40 in that key is an image id, unrelated to the stored
            // transparency of 40.
            EXPECT_EQ(layer.glyphImage.value,
                      (version >= 2 ? FileLinkKey{L"glyphs.png", 9} : FileLinkKey{L"quorvel.dll", 40}));
            EXPECT_EQ(layer.pictureLink.value, (FileLinkKey{L"sky.png", 7}));
        });
    }
}

// The tail comes from a saved LW_2D_Light, so this test pins only the bytes that the derived class
// puts in front of it.
TEST(MatrixCodeLightRecord, WritesTheSecondVersionWithItsDefaults)
{
    const LW_MatrixCodeLight layer;
    EXPECT_EQ(Saved(layer), Bytes()
                                .Head("LW_MatrixCodeLight", 2)
                                .Int({16, 20, 50, 0, 0, 2, 0, 0, 0})
                                .Link("quorvel.dll", 40)
                                .Raw(Saved(LW_2D_Light())));
}

/// Plays a slide of 800 x 600 under the layer, with a glyph strip of 16 x 512 where the library's would be.
class MatrixCode : public DeviceTest {
protected:
    MatrixCode()
    {
        auto layer = std::make_unique<LW_MatrixCodeLight>();
        // Taken before the move: ownership passes to the slide, but the layer stays at the same
        // address, so the pointer holds while source_ keeps the slide.
        settings = layer.get();
        source_.root->slides.emplace_back(MakeSafePtr<LW_SlideContainer>())->mainLayer = std::move(layer);
        SetPicture(kRed, kRed);
        settings->glyphColour.value = kGreenRef;
        settings->brightGlyphColour.value = kBlueRef;
        settings->highlightCount.value = 0;
        settings->density.value = 100;
        settings->startMode.value = 0;
    }

    void SetPicture(D3DCOLOR left, D3DCOLOR right)
    {
        // With 800 pixels to a row, i % 800 is the column: 0 to 399 get the left colour, 400 to
        // 799 the right one.
        Image picture{800, 600, std::vector<D3DCOLOR>(800 * 600)};
        for (unsigned i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = i % 800 < 400 ? left : right;
        settings->pictureLink = source_.resources->AddImageData(
            FileLinkData(L"C:\\Pictures\\halves.png", SharedBytes(EncodePng(picture))));
    }

    LW_MatrixCodeLight& Play(unsigned glyphsWide = 16, unsigned glyphsHigh = 512)
    {
        FileLinkData strip(LW_MatrixCodeLight::kGlyphImageId, kSharedLibrary);
        strip.fileName = L"glyphs.png";
        // A solid white strip makes a glyph fill its whole cell, so tests can sample the middle of
        // a cell or count pixels.
        strip.bytes = SolidPng(glyphsWide, glyphsHigh, kWhite);
        settings->glyphImage = source_.resources->AddImageData(strip);
        document_ = Played(source_, PicturePosition::Fit);
        return static_cast<LW_MatrixCodeLight&>(*document_.root->slides[0]->GetMainLayer());
    }

    /// Runs the simulation one step a frame, from a fixed seed.
    Image FrameAfter(int frames)
    {
        // Draws frames + 1 times: FrameAfter(60) renders 0.00 to 0.59 seconds in the loop and
        // returns the image at 0.60.
        std::srand(7);
        for (int frame = 0; frame < frames; ++frame)
            FrameAt(document_, static_cast<float>(frame) / 100);
        return FrameAt(document_, static_cast<float>(frames) / 100);
    }

    LW_MatrixCodeLight* settings;
    SceneDocument document_;

private:
    SceneDocument source_ = EmptyDocument();
};

TEST_F(MatrixCode, CountsTwoGlyphsMoreThanTheStripHoldsAndAQuadForEachCell)
{
    LW_MatrixCodeLight& layer = Play();
    // 512 / 16 gives 32 square glyphs, and two more make 34. The batch has 38 rows of 51 cells,
    // 1938 quads.
    EXPECT_EQ(layer.Config().glyphCount, 34);
    EXPECT_EQ(layer.Batch().Count(), (600u / 16 + 1) * (800 / 16 + 1));
    EXPECT_EQ(layer.Config().density, 100);
    EXPECT_TRUE(layer.Luminance().empty());

    std::vector<RectF> rects;
    EXPECT_TRUE(layer.AddScreenRect(rects));
    EXPECT_THAT(rects, testing::ElementsAre(RectF{0, 0, 800, 600}));
}

TEST_F(MatrixCode, BoundsTheGlyphCountAndTheCellCount)
{
    // A cell size of 0 counts as 1. The strip would give 300 / 1 + 2 = 302 glyphs, which is cut to
    // 255.
    settings->cellSize.value = 0;
    LW_MatrixCodeLight& layer = Play(1, 300);
    EXPECT_EQ(layer.Config().glyphCount, 255);
    // Config holds the bounded request, the grid the size it really uses: 801 x 601 = 481401 cells
    // go over the limit, 401 x 301 = 120701 do not.
    EXPECT_EQ(layer.Config().cellSize, 1);
    EXPECT_EQ(layer.Grid().CellSize(), 2); // 801 x 601 cells would be too many
    EXPECT_EQ(layer.Batch().Count(), 401u * 301);
}

TEST_F(MatrixCode, OnBlackTheGlyphsTakeTheirBrightnessFromThePicture)
{
    SetPicture(kBlack, kWhite);
    settings->pictureMode.value = LW_MatrixCodeLight::LuminanceOnBlack;
    LW_MatrixCodeLight& layer = Play();
    // The brightness map has 256 x 256 entries. In its row 128, column 20 lies in the black half
    // of the picture and column 235 in the white half.
    ASSERT_EQ(layer.Luminance().size(), 65536u);
    EXPECT_NEAR(layer.Luminance()[128 * 256 + 20], 0, 0.01);
    EXPECT_NEAR(layer.Luminance()[128 * 256 + 235], 1, 0.01);

    const Image frame = FrameAfter(60);
    unsigned left = 0, right = 0, other = 0;
    for (unsigned y = 0; y < 600; ++y) {
        for (unsigned x = 0; x < 800; ++x) {
            const D3DCOLOR rgb = frame.Rgb(x, y);
            // Half brightness is enough, since glyphs may be fading. The halves meet at x = 400 =
            // 25 x 16, a cell edge, so no glyph lies across both.
            const bool green = (rgb >> 8 & 0xFF) > 0x80;
            (x < 400 ? left : right) += green;
            // Neither glyph colour has a red part, so red could come only from the white half of
            // the picture.
            other += (rgb & 0xFF0000) != 0;
        }
    }
    EXPECT_EQ(left, 0u);
    // More than 20 cells' worth of pixels, at 16 x 16 to a cell.
    EXPECT_GT(right, 20u * 256);
    EXPECT_EQ(other, 0u) << "the picture shows";
}

TEST_F(MatrixCode, WithoutAPictureToReadTheGlyphsKeepTheirOwnBrightness)
{
    // A library picture that nothing stores is a placeholder of 800 x 600 without a texture.
    settings->pictureLink = LW_ImageFileLink(99, kSharedLibrary);
    settings->pictureMode.value = LW_MatrixCodeLight::LuminanceOnBlack;
    EXPECT_TRUE(Play().Luminance().empty());
    const Image frame = FrameAfter(30);
    unsigned glyphs = 0;
    // Samples the middle of the 16-pixel cells, 37 rows of 50, and counts only glyphs at full
    // green, which a dimmed glyph would not reach.
    for (unsigned y = 8; y < 600; y += 16) {
        for (unsigned x = 8; x < 800; x += 16)
            glyphs += frame.Rgb(x, y) == kGreen;
    }
    EXPECT_GT(glyphs, 20u);
}

TEST_F(MatrixCode, OverThePictureTheGlyphsLeaveItBetweenThemAlsoAfterADeviceReset)
{
    settings->pictureMode.value = LW_MatrixCodeLight::PictureUnder;
    Play();
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "after a reset" : "before");
        if (reset) {
            // A Direct3D 9 reset fails while resources of the default pool are still held, so the
            // document lets go of its own before the reset and makes them again after it.
            document_.OnLostDevice();
            ASSERT_HRESULT_SUCCEEDED(screen.Reset());
            document_.OnResetDevice();
        }
        // Seeds again and starts from time 0, so both rounds draw from the same sequence of random
        // numbers.
        const Image frame = FrameAfter(30);
        unsigned picture = 0, glyphs = 0;
        for (unsigned y = 8; y < 600; y += 16) {
            for (unsigned x = 8; x < 800; x += 16) {
                picture += frame.Rgb(x, y) == kRed;
                // The picture is pure red, so a strong green part shows a glyph even where it is
                // blended with the red beneath.
                glyphs += (frame.Rgb(x, y) >> 8 & 0xFF) > 0x80;
            }
        }
        EXPECT_GT(picture, 100u);
        EXPECT_GT(glyphs, 20u);
    }
}

} // namespace
