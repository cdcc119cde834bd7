// Generators whose effect or glyphs come from the shared library.
#include "core/resources/ResourceLibrary.h"
#include "generators/AnimatedFont.h"
#include "generators/ParticlesObj.h"
#include "generators/StaticAnimation.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"

namespace {

using LibraryGenerators = RendererTest;

TEST_F(LibraryGenerators, AStaticAnimationTakesTheLibrarysEffectByDefault)
{
    // No effect is set on the animation, so the one found below must come from the default.
    const LW_ParticlesObj object(std::make_unique<LW_StaticAnimation>());
    const auto& animation = static_cast<const LW_StaticAnimation&>(object.Generator());
    ASSERT_TRUE(animation.fx);
    EXPECT_NE(animation.fx->GetTechniqueByName("Blend_Normal"), nullptr);
}

class LibraryFont : public RendererTest {
protected:
    // Builds an object with two glyphs, 71 and 72, from the shared library. Scale and speed are
    // percentages. Each call replaces the object before it, so an earlier reference must not be
    // used afterwards.
    LW_ParticlesObj& Make(std::vector<D3DXVECTOR3> at, unsigned scale = 100, unsigned speed = 100)
    {
        auto font = std::make_unique<LW_AnimatedFont>();
        font->position.value = {400, 300, 0};
        font->glyphScale.SetValue(scale);
        font->glyphSpeed.SetValue(speed);
        font->glyphImages = {LW_ImageFileLink(71, kSharedLibrary), LW_ImageFileLink(72, kSharedLibrary)};
        for (const D3DXVECTOR3& origin : at)
            font->origins.Add()->position = origin;
        object_ = std::make_unique<LW_ParticlesObj>(std::move(font));
        return *object_;
    }

    LW_AnimatedFont& Font() const { return static_cast<LW_AnimatedFont&>(object_->Generator()); }

    // Amber marks the first glyph and teal the second; teal is also the second frame of the first
    // glyph.
    static constexpr D3DCOLOR kAmber = 0xF0AA28, kTeal = 0x1EA0A0;
    std::unique_ptr<LW_ParticlesObj> object_;
};

TEST_F(LibraryFont, DrawsOneGlyphAtEachOriginThatHasOne)
{
    // Glyphs and origins are paired in order, so three origins with two glyphs draw two, and one
    // origin draws one.
    const struct {
        std::vector<D3DXVECTOR3> origins;
        unsigned drawn;
    } cases[] = {{{{100, 100, 0}, {200, 100, 0}, {300, 100, 0}}, 2}, {{{100, 100, 0}}, 1}, {{}, 0}};
    for (const auto& c : cases) {
        CountingDevice counting;
        LW_ParticlesObj& object = Make(c.origins);
        ASSERT_EQ(Font().glyphFrames.size(), 2u);
        EXPECT_EQ(Font().glyphFrames[0].width, 24u);
        // Both quads are there whatever the number of origins; only the draw calls vary.
        EXPECT_EQ(object.Layer(0).quadCount, 2u);
        // Drops what was counted while the object was made, leaving just the draw.
        counting.Clear();
        const Image frame = Drawn([&] { object.Draw(layer); });
        EXPECT_EQ(counting.Counts().indexedDraws.size(), c.drawn);
        if (c.drawn >= 1) {
            // The origin is the top left corner, so a glyph of 24 by 32 at (100, 100) has its
            // middle at (112, 116).
            EXPECT_EQ(object.Layer(0).rects[0], (RectF{100, 100, 24, 32}));
            EXPECT_THAT(frame.Rgb(112, 116), IsColour(kAmber));
        }
        if (c.drawn == 2) {
            EXPECT_THAT(frame.Rgb(212, 116), IsColour(kTeal));
        }
        // Lies between the first glyph, which ends at 124, and the second, which starts at 200.
        EXPECT_THAT(frame.Rgb(150, 116), IsColour(kBlack));
    }
}

TEST_F(LibraryFont, HalvesSizesAndDistancesAboutItsPositionAndPlaysItsFrames)
{
    // The origin moves halfway to the position: 400 + (300 - 400) x 0.5 = 350, and likewise 250
    // down. The glyph shrinks to 12 by 16, so x = 355 is inside and 365 is not; (312, 216) would
    // be its middle at full size.
    LW_ParticlesObj& object = Make({{300, 200, 0}}, 50);
    Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_THAT(frame.Rgb(355, 256), IsColour(kAmber));
    EXPECT_THAT(frame.Rgb(365, 256), IsColour(kBlack));
    EXPECT_THAT(frame.Rgb(312, 216), IsColour(kBlack));

    // The first list shows each frame 0.1 s.
    for (int update = 1; update <= 3; ++update)
        object.Update(static_cast<float>(update) * 0.04f);
    // The updates pass the times 0.04, 0.08 and 0.12 s, and the last is beyond the first frame's
    // 0.1 s.
    EXPECT_EQ(Font().glyphFrames[0].index, 1u);
    frame = Drawn([&] { object.Draw(layer); });
    EXPECT_THAT(frame.Rgb(355, 256), IsColour(kTeal));
}

} // namespace
