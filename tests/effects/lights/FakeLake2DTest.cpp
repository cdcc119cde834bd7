/*
 * Tests the lake layer from its stored record to its pixels. The record tests read hand-written
 * bytes and compare the scaled results, then save a default layer and compare the bytes. The Lake
 * fixture keeps an editable layer in a source document. Play turns that document into a played
 * copy, whose vertices, quads, reflection size, bump matrix and frames are examined. Settings and
 * the bump map therefore have to be in place before Play is called.
 */
#include "effects/lights/FakeLake2D.h"
#include "core/document/ReaderRegistry.h"
#include "core/resources/TextureLoader.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/LightImages.h"
#include "tools/support/Png.h"

#include <bit>

namespace {

constexpr const char* kKeyText = "{00000000-0000-0000-C000-000000000046}";

// Narrows each wide character by itself, which is right for plain ASCII such as the text of a
// GUID.
std::string Narrow(const qmi_string& text)
{
    return {text.begin(), text.end()};
}

TEST(FakeLake2DRecord, TheFirstVersionHoldsOnlyTheKeyAndKeepsTheDefaults)
{
    // After the key come its name and one flag byte, then the record of the base class. The class
    // is chosen from the record's head, and the dynamic_cast to a reference throws if another
    // class was made.
    ReadAll(Bytes().Head("FakeLake2D", 1).Text(kKeyText).Text("bump").Hex("00").Head("LW_2D_Light", 1),
            [](IOF_Archive& archive) {
                std::unique_ptr<LW_2D_Light> holder = ReadLightByClassName(archive);
                const auto& lake = dynamic_cast<const FakeLake2D&>(*holder);
                EXPECT_EQ(lake.textureKey.id, IID_IUnknown);
                EXPECT_EQ(lake.textureKey.name, L"bump");
                EXPECT_FALSE(lake.textureKey.flag);
                // The horizon's result is the share of the height that the lake takes, (100 -
                // value) / 200. The default 25 gives 0.375, 0 gives 0.5 and 100 gives 0.
                EXPECT_FLOAT_EQ(lake.horizon.result, 0.375f);
                EXPECT_FLOAT_EQ(lake.speed.result, 1.0f);
                EXPECT_FLOAT_EQ(lake.tint.result, 0.062f);
                EXPECT_FLOAT_EQ(lake.fade.result, 0.58f);
                EXPECT_EQ(lake.hazeHeight.value, 25u);
                EXPECT_EQ(lake.copySize.value, 1);
                EXPECT_EQ(lake.lakeColour.value, 0x408000u);
            });
}

TEST(FakeLake2DRecord, TheSecondVersionHoldsEveryValue)
{
    for (int version : {2, 3}) {
        Bytes bytes;
        // Each value has its own scale: a speed of 100 is divided by 50 to give 2.0, a tint of 100
        // by 500 to give 0.2, and a fade of 50 by 100 to give 0.5. Versions 2 and 3 share this
        // layout.
        bytes.Head("FakeLake2D", version).Int({200, 100, 0, 50, 100, 50, 9, 30, -2, 0x102030});
        bytes.Text(kKeyText).Text("").Hex("01").Head("LW_2D_Light", 1);
        ReadAll(bytes, [](IOF_Archive& archive) {
            const std::unique_ptr<FakeLake2D> lake = ReadNew<FakeLake2D>(archive, archive.ReadHead());
            EXPECT_FLOAT_EQ(lake->waveScale.result, 2.0f);
            EXPECT_FLOAT_EQ(lake->speed.result, 2.0f);
            EXPECT_FLOAT_EQ(lake->horizon.result, 0.5f);
            EXPECT_FLOAT_EQ(lake->amplitudeScale.result, 0.5f);
            EXPECT_FLOAT_EQ(lake->tint.result, 0.2f);
            EXPECT_FLOAT_EQ(lake->fade.result, 0.5f);
            EXPECT_EQ(lake->normalMapAmplitude.value, 9u);
            EXPECT_EQ(lake->hazeHeight.value, 30u);
            EXPECT_EQ(lake->copySize.value, -2);
            EXPECT_EQ(lake->lakeColour.value, 0x102030u);
        });
    }

    // A default layer is written as version 2. The id is taken from the layer itself, so the test
    // fixes the place and form of the key but not its default value.
    const FakeLake2D lake;
    EXPECT_EQ(Saved(lake), Bytes()
                               .Head("FakeLake2D", 2)
                               .Int({100, 50, 25, 100, 31, 58, 7, 25, 1, 0x408000})
                               .Text(Narrow(GuidToText(lake.textureKey.id)))
                               .Text("")
                               .Hex("01")
                               .Raw(Saved(LW_2D_Light())));
}

/// The layer over a picture of 800 x 600 that covers the screen: grey, and yellow from y = 300 down.
class Lake : public DeviceTest {
protected:
    Lake()
    {
        // The colour changes at row 300, above the default horizon at 375, so the mirrored band
        // holds both colours.
        Image picture = SolidImage(800, 600, 0x404040);
        std::fill(picture.pixels.begin() + 300 * 800, picture.pixels.end(), kOpaque | kYellow);
        lake_ = std::make_unique<FakeLake2D>();
        // The slide takes ownership of the layer below, and this plain pointer stays valid as long
        // as the layer remains in source_. lake_ only carries the layer there.
        settings = lake_.get();
        source_.root->slides.emplace_back(MakeSafePtr<LW_SlideContainer>())->mainLayer = std::move(lake_);
        settings->pictureLink = source_.resources->AddImageData(
            FileLinkData(L"C:\\Pictures\\shore.png", SharedBytes(EncodePng(picture))));
        settings->textureKey.id = IID_IUnknown;
    }

    // Files the map under the key that the layer already holds. It reaches a played layer only
    // through a later Play().
    void FileBumpMap()
    {
        const TextureRef bump = TextureInfoFromMemory(Encoded(BumpPattern(64))).texture;
        source_.resources->AddGuidTexture(settings->textureKey, bump);
    }

    // The returned layer belongs to document_, which the next call replaces, so a reference from
    // an earlier call must not be used after it.
    FakeLake2D& Play()
    {
        document_ = Played(source_, PicturePosition::Fit);
        return static_cast<FakeLake2D&>(*document_.root->slides[0]->GetMainLayer());
    }

    FakeLake2D* settings;
    SceneDocument document_;

private:
    std::unique_ptr<FakeLake2D> lake_;
    SceneDocument source_ = EmptyDocument();
};

TEST_F(Lake, MirrorsTheBandAboveTheHorizonIntoTheLowerPart)
{
    // The lake is as high as the band it mirrors. With the horizon at 25 it starts at 600 * 0.625
    // = 375, and v runs back from 0.625 to 0.625 - 0.375 = 0.25, so the bottom edge shows row 150
    // of the picture.
    const struct {
        unsigned horizon;
        float top, vTop, vBottom;
    } cases[] = {{25, 375, 0.625f, 0.25f}, {0, 300, 0.5f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizon);
        settings->horizon.SetValue(c.horizon);
        const FakeLake2D& lake = Play();
        ASSERT_TRUE(lake.HasLake());
        const auto& v = lake.Mesh().Vertices();
        // Top-left, bottom-left, bottom-right, top-left, bottom-right, top-right.
        EXPECT_THAT((std::array{v[0].y, v[1].y, v[2].y, v[5].y}),
                    testing::ElementsAre(c.top, 600, 600, c.top));
        EXPECT_THAT((std::array{v[0].v, v[1].v, v[2].v, v[5].v}),
                    testing::Pointwise(testing::FloatEq(), {c.vTop, c.vBottom, c.vBottom, c.vTop}));
        EXPECT_THAT((std::array{v[0].u, v[1].u, v[2].u, v[5].u}), testing::ElementsAre(0, 0, 1, 1));
        EXPECT_THAT((std::array{v[1].bumpU, v[1].bumpV, v[5].bumpU, v[5].bumpV}),
                    testing::Pointwise(testing::FloatEq(), {0.01f, 1.0f, 1.0f, 0.01f}));

        const auto& haze = lake.HazeQuad().Corners();
        EXPECT_FLOAT_EQ(haze[0].y, c.top);      // bottom-left, on the horizon
        EXPECT_FLOAT_EQ(haze[1].y, c.top - 25); // top-left
        // The haze starts at (1 - fade) * tint, 0.42 * 0.062 * 255 = 6.6, cut to 6, and thins out
        // to 0 at its top. The tint below ends at 15.8, cut to 15.
        EXPECT_EQ(haze[0].colour >> 24, static_cast<D3DCOLOR>(0.42f * 0.062f * 255));
        EXPECT_EQ(haze[1].colour >> 24, 0u);
        // The lake colour 0x408000 is a COLORREF, so red and blue change places on the way into
        // the vertex.
        EXPECT_EQ(haze[1].colour & 0xFFFFFF, 0x008040u);
        const auto& tint = lake.TintQuad().Corners();
        EXPECT_FLOAT_EQ(tint[1].y, c.top);
        EXPECT_FLOAT_EQ(tint[0].y, 600);
        EXPECT_EQ(tint[0].colour >> 24, static_cast<D3DCOLOR>(0.062f * 255));
    }
}

TEST_F(Lake, TheHazeBandKeepsItsHeightOnAnyPicture)
{
    settings->pictureLink = LW_ImageFileLink{};
    for (const auto& [width, height] : {std::pair{200u, 100u}, std::pair{1600u, 1200u}}) {
        SCOPED_TRACE(height);
        SceneDocument source = EmptyDocument();
        LW_SlideContainer& slide = AddSlide(source, kGreen, width, height);
        auto lake = std::make_unique<FakeLake2D>();
        // The link has to be taken over before the next statement replaces the layer that holds
        // it.
        lake->pictureLink = slide.mainLayer->pictureLink;
        slide.mainLayer = std::move(lake);
        document_ = Played(source, PicturePosition::Fit);
        const auto& played = static_cast<FakeLake2D&>(*document_.root->slides[0]->GetMainLayer());
        const auto& haze = played.HazeQuad().Corners();
        // The height is counted in picture pixels and does not scale: 25 on a picture of 100 rows
        // as on one of 1200, while the horizon moves from 62.5 to 750.
        EXPECT_FLOAT_EQ(haze[0].y - haze[1].y, 25);
        EXPECT_FLOAT_EQ(haze[0].y, 0.625f * static_cast<float>(height));
    }
}

TEST_F(Lake, AtTheTopHorizonThereIsNoLakeAndTheCopyStaysWithinBounds)
{
    settings->horizon.SetValue(100);
    // Sizes far outside the range end at its limits: -4 gives a reflection 128 wide, and 40 below
    // gives 4096.
    settings->copySize.value = -4;
    const FakeLake2D& flat = Play();
    EXPECT_FALSE(flat.HasLake());
    EXPECT_EQ(flat.Reflection().Desc().Width, 128u);
    EXPECT_THAT(FrameAt(document_, 0).Rgb(400, 550), IsColour(kYellow)); // the plain picture

    settings->horizon.SetValue(25);
    settings->copySize.value = 40;
    EXPECT_EQ(Play().Reflection().Desc().Width, 4096u);
}

TEST_F(Lake, TheBumpMatrixTurnsByFourAndAHalfRadiansASecond)
{
    FileBumpMap();
    FakeLake2D& lake = Play();
    EXPECT_TRUE(lake.bumpTexture);
    // Eleven updates from 0 to 1 span one second, which at 4.5 radians a second turns the matrix
    // by 4.5. Its first row is then about (-0.0084, 0.0391).
    for (int tenth = 0; tenth <= 10; ++tenth)
        lake.UpdateCamera(static_cast<float>(tenth) / 10);
    Drawn([&] { lake.DrawPicture(false); });

    const float turned[] = {0.04f * std::cos(4.5f), -0.04f * std::sin(4.5f), 0.04f * std::sin(4.5f),
                            0.04f * std::cos(4.5f)};
    const D3DTEXTURESTAGESTATETYPE elements[] = {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01,
                                                 D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11};
    for (int i = 0; i < 4; ++i) {
        // Direct3D passes these float states as the bits of a DWORD, so the value is reinterpreted
        // and not converted.
        DWORD stored = 0;
        screen.Device()->GetTextureStageState(0, elements[i], &stored);
        EXPECT_NEAR(std::bit_cast<float>(stored), turned[i], 1e-5f) << i;
        EXPECT_NEAR(lake.BumpMatrix()[i], turned[i], 1e-5f) << i;
    }
}

TEST_F(Lake, TheBumpMapComesFromTheDocumentAndGoesBackIntoIt)
{
    EXPECT_FALSE(Play().bumpTexture);
    FileBumpMap();
    Play();
    // Saved again, the played document's layer files its bump map itself.
    const SceneDocument again = Played(document_, PicturePosition::Fit);
    const auto& lake = static_cast<const FakeLake2D&>(*again.root->slides[0]->GetMainLayer());
    ASSERT_TRUE(lake.bumpTexture);
    EXPECT_EQ(lake.bumpTexture.Desc().Width, 64u);
    // The document saved again goes out of scope here, so the thread's resource manager is set
    // back to the fixture's own first.
    TlsDocResManager.Set(&resources);
}

TEST_F(Lake, TheLakeShowsTheBandBelowTheHorizonAndTheLakeColourAtTheBottom)
{
    settings->tint.SetValue(250); // 0.5 at the bottom
    settings->fade.SetValue(100); // nothing at the horizon, and no haze
    settings->lakeColour.value = RGB(0, 0, 255);
    for (bool bump : {false, true}) {
        SCOPED_TRACE(bump ? "rippled" : "still");
        if (bump)
            FileBumpMap();
        Play();
        const Image frame = FrameAt(document_, 0.5f);
        EXPECT_THAT(frame.Rgb(400, 290), IsColour(0x404040)); // the picture above the band
        // Row 378 mirrors a row just above 375, which is yellow. Row 598 mirrors one near 152,
        // which is grey 0x40; half of it mixed with half of full blue gives about 0x9F in blue and
        // 0x20 in red, well inside both limits.
        for (unsigned x : {10, 400, 790}) {
            EXPECT_THAT(frame.Rgb(x, 378), IsColour(kYellow)) << x;
            const D3DCOLOR bottom = frame.Rgb(x, 598);
            EXPECT_GT(bottom & 0xFF, (bottom >> 16 & 0xFF) + 0x40) << std::hex << bottom;
            EXPECT_LT(bottom >> 16 & 0xFF, 0x40) << std::hex << bottom;
        }
    }
}

} // namespace
