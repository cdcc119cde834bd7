/*
 * Checks the surfaces that are drawn into before the screen: a pair of targets that take turns, a
 * prerender surface and a blur built from several passes. Each has to be given textures first,
 * then Begin redirects drawing, and End hands back a texture and restores the back buffer. The
 * later tests cover device loss, for which such textures have to be given up and made again, and
 * the manager that tells its registered objects about it.
 */
#include "core/render/BlurSurface.h"
#include "core/render/DeviceUtil.h"
#include "core/render/PrerenderSurface.h"
#include "tests/support/DeviceTest.h"

namespace {

class RenderTargets : public RendererTest {
protected:
    /// Blurs one white pixel in the middle of 33 x 33.
    Image BlurredDot(QMI_BlurSurface& blur, int extraPasses)
    {
        TextureRef result;
        screen.Render([&] {
            // A failed assertion leaves only this lambda, not the test; the result then stays
            // empty.
            ASSERT_TRUE(blur.Begin(layer));
            // The right and bottom edges are exclusive, so this is the single pixel (16, 16).
            const D3DRECT dot{16, 16, 17, 17};
            screen.Device()->Clear(1, &dot, D3DCLEAR_TARGET, kOpaque | kWhite, 1, 0);
            result = blur.End(layer, extraPasses);
        });
        return Pixels(result);
    }

    void SetUpBlur(QMI_BlurSurface& blur)
    {
        blur.SetEffect(LoadEffect(kBlurEffect));
        blur.sourceWidth = blur.sourceHeight = 33;
        // The size is worked out from the source size, so that has to be set first.
        blur.Resize();
    }
};

TEST_F(RenderTargets, APairDrawsIntoOneTextureAndFlipsToTheOther)
{
    RenderTargetPair pair;
    ASSERT_TRUE(pair.CreateFrom(SolidTexture(kRed), 16, 8));
    const TextureRef first = pair.Current();
    pair.Begin();
    EXPECT_EQ(GetRenderTargetDesc().Height, 8u);

    // Flip returns the texture drawn into so far and turns to the other. Nothing has been drawn
    // yet, so the copied red shows that Begin does not clear it.
    EXPECT_THAT(Pixels(pair.Flip()).At(8, 4), IsColour(kRed));
    ClearTarget(kGreen);
    EXPECT_THAT(Pixels(pair.Flip()).At(8, 4), IsColour(kGreen));
    // After two flips the first texture is the target again, and its red has given way to opaque
    // black.
    EXPECT_EQ(pair.Current().Get(), first.Get());
    EXPECT_EQ(Pixels(first).At(8, 4), kOpaque);
    pair.End();
    EXPECT_TRUE(DrawsToBackBuffer());
}

TEST_F(RenderTargets, AReleasedTargetGoesEvenWhereAnEffectAndTheDeviceHoldIt)
{
    const ComRef<ID3DXEffect> effect = LoadEffect(kBlurEffect);
    const TextureRef other = SolidTexture(kRed);
    RenderTargetPair pair;
    ASSERT_TRUE(pair.Create(16, 16));
    IDirect3DTexture9* target = pair.Current().Get();
    // The extra reference keeps the pointer valid after the release, and the count that Release
    // returns tells whether anyone else still holds the texture.
    target->AddRef(); // to see it go
    effect->SetTexture("Texture", target);
    screen.Device()->SetTexture(0, target);
    screen.Device()->SetTexture(1, other.Get());

    // A render target lives in the default pool, and the device cannot be reset while one is left,
    // so references in effects and texture stages have to go too.
    pair.ReleaseTextures();
    EXPECT_EQ(target->Release(), 0u) << "nothing else holds it";
    ComRef<IDirect3DBaseTexture9> held, stage0, stage1;
    effect->GetTexture("Texture", held.Put());
    screen.Device()->GetTexture(0, stage0.Put());
    screen.Device()->GetTexture(1, stage1.Put());
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(stage0.Get(), nullptr);
    EXPECT_EQ(stage1.Get(), other.Get()) << "other textures stay";
}

TEST_F(RenderTargets, WithoutTexturesOrBeginNothingHappens)
{
    RenderTargetPair pair;
    QMI_PrerenderSurface surface;
    QMI_BlurSurface blur;
    EXPECT_FALSE(pair.Create(0, 8));
    // Wider than a device allows, so creation itself fails.
    EXPECT_FALSE(pair.Create(1 << 20, 8));
    // Every call has to return false for the next one to run, so each line tries them all.
    EXPECT_FALSE(pair.Begin() || pair.Flip() || pair.End());
    EXPECT_FALSE(surface.Begin(layer) || surface.End(layer));
    EXPECT_FALSE(blur.Begin(layer) || blur.End(layer, 1));
    EXPECT_TRUE(DrawsToBackBuffer());
    // A failed Begin must not leave a saved view state behind, as no End would take it off again.
    EXPECT_TRUE(GetViewStateStack().empty());
}

TEST_F(RenderTargets, APrerenderSurfaceTakesThePictureAtItsOwnSize)
{
    QMI_PrerenderSurface surface;
    surface.width = surface.height = 40;
    // Creates the textures at the size just set; without it Begin would fail as in the test above.
    surface.OnResetDevice();
    ColourQuad leftHalf;
    leftHalf.Set({0, 0, 400, 600}, kOpaque | kRed);

    screen.Render([&] {
        surface.Begin(layer);
        screen.layout.ApplyViewAndProjection();
        leftHalf.Draw();
    });
    const Image image = Pixels(surface.End(layer));
    // The 800 x 600 picture shrinks to 40 x 40, so the red half ends at x = 20. The rest stays
    // fully transparent, not black.
    EXPECT_EQ(image.At(18, 38), kOpaque | kRed);
    EXPECT_EQ(image.At(22, 38), 0u);
    EXPECT_TRUE(DrawsToBackBuffer());
    // End brings back the layout that Begin had fitted to the surface.
    EXPECT_EQ(screen.layout.viewBox, (SizeF{800, 600}));
}

TEST_F(RenderTargets, BlurSpreadsADotSymmetricallyAndFurtherWithMorePasses)
{
    QMI_BlurSurface blur;
    SetUpBlur(blur);
    const Image once = BlurredDot(blur, 0), thrice = BlurredDot(blur, 2);

    // 255 x 6/16 across, times 6/16, 4/16, 1/16 and 0 along.
    for (int distance = 0; D3DCOLOR level : {36, 24, 6, 0}) {
        for (D3DCOLOR pixel : {once.At(16 - distance, 16), once.At(16 + distance, 16),
                               once.At(16, 16 - distance), once.At(16, 16 + distance)})
            EXPECT_NEAR(pixel & 0xFF, level, 1) << distance;
        ++distance;
    }
    // Three pixels from the dot a single blur leaves nothing, so light here comes from the extra
    // passes.
    EXPECT_GT(thrice.Rgb(19, 16), 0u);
    EXPECT_THAT(thrice.At(13, 16), IsColour(thrice.At(19, 16)));

    // Without an effect the picture passes through unchanged.
    blur.SetEffect({});
    EXPECT_EQ(BlurredDot(blur, 1).Rgb(16, 16), kWhite);
}

TEST_F(RenderTargets, BlurAmountReducesTheSizeByEightyPercentAtMost)
{
    const struct {
        unsigned sourceWidth, sourceHeight, amount, width, height;
    } cases[] = {{1024, 768, 30, 716, 537}, {100, 50, 95, 20, 10}, {2, 2, 80, 1, 1}};
    QMI_BlurSurface blur;
    for (const auto& c : cases) {
        blur.sourceWidth = c.sourceWidth;
        blur.sourceHeight = c.sourceHeight;
        blur.amount.SetValue(c.amount);
        // End gives a texture of the new size even without Resize or Begin, so a changed amount
        // takes effect here.
        const D3DSURFACE_DESC desc = blur.End(layer, 0).Desc();
        EXPECT_EQ(std::pair(desc.Width, desc.Height), std::pair(c.width, c.height));
    }
}

TEST_F(RenderTargets, EverythingSurvivesADeviceReset)
{
    QMI_BlurSurface blur;
    SetUpBlur(blur);
    QMI_PrerenderSurface surface;
    surface.width = surface.height = 8;
    surface.OnResetDevice();
    RenderTargetPair& mask = resources.GetMaskTarget({});
    const Image before = BlurredDot(blur, 0);

    // All default-pool objects must be released before Reset, or it fails; the device states are
    // set again afterwards.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    layer.PrepareDeviceStates();

    EXPECT_EQ(BlurredDot(blur, 0).pixels, before.pixels);
    EXPECT_TRUE(surface.Texture());
    // The pair keeps its address, so references taken before the reset, like mask, still hold,
    // with new textures behind them.
    EXPECT_EQ(&resources.GetMaskTarget({}), &mask);
    EXPECT_EQ(mask.Current().Desc().Width, 512u);
}

TEST(Losable, StaysWithTheManagerThatItRegisteredWith)
{
    struct Counter : QMI_LosableObj {
        explicit Counter(int& count) : losses(count) {}
        void OnLostDevice() override { ++losses; }
        void OnResetDevice() override {}
        int& losses;
    };
    int leaverLosses = 0, stayerLosses = 0;
    auto first = std::make_unique<LW_DocResManager>();
    LW_DocResManager second;

    // An object registers with the manager that is current when it is built, so leaver and stayer
    // both belong to the first.
    TlsDocResManager.Set(first.get());
    std::unique_ptr<QMI_LosableObj> leaver = std::make_unique<Counter>(leaverLosses);
    const Counter stayer(stayerLosses);
    TlsDocResManager.Set(&second);
    // Must sign off from the first manager although the second is current by now; otherwise the
    // first would later call a destroyed object.
    leaver.reset();
    second.OnLostDevice();
    // The second manager's loss reached neither object; the first, on its own destruction, reports
    // one to stayer. Stayer then outlives its manager.
    first.reset();

    EXPECT_EQ(leaverLosses, 0);
    EXPECT_EQ(stayerLosses, 1);
}

} // namespace
