/*
 * Checks the quad that redraws a picture through a drifting bump map to make it shimmer. Load
 * needs the effect and the bump image in the resource library, Update advances the drift, and Draw
 * passes the quad's values to the effect. Tests therefore draw before they read effect parameters.
 * The effect object is shared between quads, so it holds the values of the last one drawn.
 */
#include "effects/lights/HeatHazeQuad.h"
#include "core/resources/TextureLoader.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/LightImages.h"
#include "tests/support/ScopedView.h"

#include <ranges>

namespace {

/// Vertical stripes 40 pixels wide.
TextureRef StripedTexture()
{
    Image stripes{800, 600, {}};
    for (unsigned y = 0; y < 600; ++y) {
        // Columns 0 to 39 are black and 40 to 79 white, so x = 20 and x = 60 lie in the middle of
        // neighbouring stripes.
        for (unsigned x = 0; x < 800; ++x)
            stripes.pixels.push_back(x / 40 % 2 ? 0xFFFFFFFF : 0xFF000000);
    }
    return TextureInfoFromMemory(Encoded(stripes)).texture;
}

class HeatHaze : public RendererTest {
protected:
    void FileLibraryMedia()
    {
        FileLibraryEffect(resources, 63, BuiltEffect(L"heat_haze"));
        FileLibraryImage(resources, 62, Encoded(BumpPattern(128)));
    }

    /// Steps the clock over `seconds`, in steps that it does not clamp.
    static void Run(HeatHazeQuad& quad, float seconds)
    {
        // Continues from the quad's last time but counts in its own variable, so the loop ends
        // even if the quad ignores Update. The final step is cut to land on `seconds`, and the
        // margin prevents an extra tiny step from rounding.
        for (float now = quad.speed.last; now < seconds - 1e-4f;)
            quad.Update(now = std::min(now + 0.1f, seconds));
    }

    std::vector<float> Floats(const char* name, UINT count)
    {
        std::vector<float> values(count);
        haze.Effect()->GetFloatArray(name, values.data(), count);
        return values;
    }

    Image DrawnThroughHaze(IDirect3DTexture9* background)
    {
        return Drawn([&] {
            // The quad is drawn with the device's current transforms, so view, projection and
            // world are set first.
            screen.layout.ApplyViewAndProjection();
            screen.layout.ApplyWorld(haze.world);
            haze.Draw(background);
        });
    }

    HeatHazeQuad haze;
};

TEST_F(HeatHaze, WithoutItsEffectItNeitherMovesNorDraws)
{
    EXPECT_FALSE(haze.Load());
    Run(haze, 1);
    EXPECT_EQ(haze.Phase(), 0);
    // The red background must not appear; the target stays black.
    EXPECT_THAT(DrawnThroughHaze(SolidTexture(kRed).Get()).At(400, 300), IsColour(kBlack));
}

TEST_F(HeatHaze, WithoutAResourceManagerItHasNothingToLoad)
{
    FileLibraryMedia();
    // The media are filed, so the failure can only come from the absent manager.
    const ScopedNoResources none;
    EXPECT_FALSE(haze.Load());
}

TEST_F(HeatHaze, TheBumpMapDriftsBothWaysAtItsSpeed)
{
    FileLibraryMedia();
    ASSERT_TRUE(haze.Load());
    haze.SetSize(800, 600);
    Run(haze, 1);
    DrawnThroughHaze(SolidTexture(kRed).Get());
    // One second at the default speed of 0.05 moves the two axes equally far in opposite
    // directions.
    EXPECT_THAT(Floats("Offset", 2), testing::Pointwise(testing::FloatNear(1e-5f), {0.05f, -0.05f}));
    // The parameter names must match the effect's own spelling. The value is the strength's result
    // divided by 20: 0.05 / 20 = 0.0025.
    EXPECT_THAT(Floats("stenght", 1), testing::ElementsAre(testing::FloatEq(0.0025f)));
    // The second component is scaled by 600 / 800 = 0.75, from the size set above.
    EXPECT_THAT(Floats("bump_scale", 2), testing::Pointwise(testing::FloatEq(), {0.208f, 0.208f * 0.75f}));
}

TEST_F(HeatHaze, EachQuadDrawsWithItsOwnValuesThroughTheSharedEffect)
{
    FileLibraryMedia();
    HeatHazeQuad other;
    ASSERT_TRUE(haze.Load());
    ASSERT_TRUE(other.Load());
    ASSERT_EQ(other.Effect(), haze.Effect());
    Run(haze, 1);
    Run(other, 0.5f);
    other.strength.SetValue(50);

    haze.Draw(nullptr);
    EXPECT_THAT(Floats("Offset", 1), testing::ElementsAre(testing::FloatNear(0.05f, 1e-5f)));
    other.Draw(nullptr);
    // Half a second gives half the offset. It is read through the first quad's effect, which works
    // because both hold the same one.
    EXPECT_THAT(Floats("Offset", 1), testing::ElementsAre(testing::FloatNear(0.025f, 1e-5f)));
    EXPECT_THAT(Floats("stenght", 1), testing::ElementsAre(testing::FloatEq(0.005f)));
}

TEST_F(HeatHaze, ItMovesThePixelsOfTheFrame)
{
    FileLibraryMedia();
    ASSERT_TRUE(haze.Load());
    haze.SetSize(800, 600);
    const TextureRef stripes = StripedTexture();

    // With no strength the picture passes through unchanged and serves as the reference.
    haze.strength.SetValue(0);
    const Image still = DrawnThroughHaze(stripes.Get());
    EXPECT_THAT(still.At(20, 300), IsColour(kBlack));
    EXPECT_THAT(still.At(60, 300), IsColour(kWhite));

    // Across 800 pixels that is up to 32, less than a stripe's width, so the changes gather at the
    // stripe edges.
    haze.strength.SetValue(400); // moves pixels by up to 0.04 of the picture
    const Image hazy = DrawnThroughHaze(stripes.Get());
    const auto moved = std::ranges::count_if(std::views::iota(0u, 800u * 600u), [&](unsigned i) {
        return (hazy.pixels[i] & 0xFFFFFF) != (still.pixels[i] & 0xFFFFFF);
    });
    EXPECT_GT(moved, 800 * 600 / 20);
}

} // namespace
