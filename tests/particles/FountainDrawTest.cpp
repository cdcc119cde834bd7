/*
 * Plays a slide with a particle fountain on a device and judges the rendered pixels. Document
 * builds the scene and differs between calls in the glow mode alone, FrameAt renders it at rising
 * times, and Lit counts red pixels and those that strayed from the cone. The plain run gives the
 * pixel count against which the glowing run is measured, so both start from the same random seed.
 */
#include "particles/BurstSystems.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

#include <cmath>

namespace {

/// A slide over black with a red fountain rising from (400, 500) within 15 degrees of the vertical.
class FountainDraw : public DeviceTest {
protected:
    SceneDocument Document(int glowMode)
    {
        SceneDocument source = EmptyDocument();
        AddSlide(source, kBlack, 800, 600);
        auto fountain = std::make_unique<QMI_FontainPtclSys>();
        ParticleRenderData& data = fountain->renderData;
        data.effectLink = FileEffect(*source.resources, BuiltEffect(L"particle"));
        FileLibraryEffect(*source.resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
        data.imageSet.value.links = {
            source.resources->AddImageData(FileLinkData(L"dot.png", SolidPng(16, 16, kWhite)))};
        data.size.value = 6;
        // The colour value keeps red in its low byte, whereas the pixels read back with Rgb have
        // red in bits 16 to 23.
        data.colour.color.value = 0x0000FF;
        data.glowMode.value = glowMode;
        fountain->emitter.point.value = {400, 500, 0};
        fountain->rateCounter.rate.SetValue(1000); // 200 a second
        fountain->speed.SetValue(50);              // 200 px/s
        fountain->range.value = 400;               // 2 s
        fountain->sector.SetValue(90);
        fountain->sector.spread.value = 30;
        source.root->slides[0]->drawnDocs.push_back(std::move(fountain));
        return Played(source, PicturePosition::Fill);
    }

    /// The lit pixels, and those of them outside the cone widened by the particles' half size.
    static std::pair<int, int> Lit(const Image& frame)
    {
        int lit = 0, outside = 0;
        for (unsigned y = 0; y < frame.height; ++y) {
            for (unsigned x = 0; x < frame.width; ++x) {
                // Red below 40 counts as unlit, which leaves out the faint rims of the particles.
                if ((frame.Rgb(x, y) >> 16 & 0xFF) < 40)
                    continue;
                ++lit;
                // Screen y grows downwards, so the subtraction is turned round to make up positive
                // above the emitter.
                const float dx = static_cast<float>(x) - 400, up = 500 - static_cast<float>(y);
                const float distance = std::sqrt(dx * dx + up * up);
                // Allows for the particles' extent: 6 pixels below the emitter, 8 to each side and
                // 20 beyond the range of 400. At a height of 100 the cone is 26.8 wide on each
                // side, so a pixel may lie up to 34.8 from the axis.
                if (up < -6 || std::abs(dx) > up * std::tan(15 * 3.1415927f / 180) + 8 || distance > 420)
                    ++outside;
            }
        }
        return {lit, outside};
    }
};

TEST_F(FountainDraw, RisesInsideItsConeAndGlows)
{
    std::srand(3);
    SceneDocument plain = Document(0);
    FrameAt(plain, 0.5f);
    const auto [lit, outside] = Lit(FrameAt(plain, 0.6f));
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(outside, 0);
    // At a height of 400 the cone reaches about 115 to each side, and this pixel is 300 away.
    EXPECT_THAT(FrameAt(plain, 0.7f).Rgb(100, 100), IsColour(kBlack));

    // Seeding again with the same number before the second document keeps random differences out
    // of the comparison of the two counts.
    std::srand(3);
    SceneDocument glowing = Document(1);
    FrameAt(glowing, 0.5f);
    const Image glow = FrameAt(glowing, 0.6f);
    int brighter = 0;
    for (unsigned y = 0; y < glow.height; ++y)
        for (unsigned x = 0; x < glow.width; ++x)
            brighter += (glow.Rgb(x, y) >> 16 & 0xFF) > 8;
    // The threshold for the glowing frame is 8 rather than 40, so its faint surroundings count as
    // well.
    EXPECT_GT(brighter, lit * 1.2) << "the glow lights pixels around the particles";
}

} // namespace
