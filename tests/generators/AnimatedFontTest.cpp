/*
 * Checks a text generator that draws its letters from images, first as a stored record and then
 * running inside an LW_ParticlesObj. FontRecord() writes the bytes for all the tests, with speed
 * and scale left open. One test loads, saves, clones and cuts the record; the other reads the
 * layer's world matrix and the total of the speed clock.
 */
#include "generators/AnimatedFont.h"
#include "generators/ParticlesObj.h"
#include "tests/generators/GeneratorFixtures.h"

namespace {

Bytes FontRecord(int64_t speed, int64_t scale)
{
    Bytes bytes;
    bytes.Head("LW_AnimatedFont", 1).Text("Hi").Int({speed, scale, 1, 2, 3, -4});
    // The map is a count, then a two-byte character and its image link for each entry. The glyph
    // images that follow have a count of their own and no characters.
    bytes.Int({2}).Int({'H'}, 2).Link("h.png", 7).Int({'i'}, 2).Link("i.png", 8);
    bytes.Int({2}).Link("quorvel.dll", 71).Link("quorvel.dll", 72);
    bytes.Head("LW_StaticGenerator", 1).Float({400, 300, 0});
    return TexRecord(bytes);
}

TEST(AnimatedFontRecord, KeepsTheTextTheMapAndTheGlyphs)
{
    const Bytes bytes = FontRecord(100, 50);
    const auto font = Loaded<LW_AnimatedFont>(bytes);
    EXPECT_EQ(font->text.value, L"Hi");
    EXPECT_EQ(font->glyphSpeed.value, 100u);
    EXPECT_FLOAT_EQ(font->glyphScale.result, 0.5f);
    // The fourth parameter is the signed one, so it is stored as -4 to show that the sign
    // survives.
    EXPECT_EQ(std::tuple(font->fontParam1.value, font->fontParam2.value, font->fontParam3.value,
                         font->fontParam4.value),
              std::tuple(1u, 2u, 3u, -4));
    ASSERT_EQ(font->glyphMap.size(), 2u);
    EXPECT_EQ(font->glyphMap.at('i'), (FileLinkKey{L"i.png", 8}));
    ASSERT_EQ(font->glyphImages.size(), 2u);
    EXPECT_EQ(font->glyphImages[1].value, (FileLinkKey{L"quorvel.dll", 72}));
    EXPECT_EQ(font->position.value, D3DXVECTOR3(400, 300, 0));
    EXPECT_FALSE(font->NeedsBackground());
    EXPECT_EQ(Saved(*font), bytes);
    EXPECT_EQ(Saved(*font->Clone()), bytes);
    for (const size_t cut : {size_t{60}, size_t{100}, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_AnimatedFont>(guarded), DocumentError) << cut;
    }
}

TEST(AnimatedFont, ScalesItsGlyphsAboutItsPositionAndPlaysThemOnItsClock)
{
    for (const auto& [stored, scale] : {std::pair{100, 1.0f}, {50, 0.5f}}) {
        LW_ParticlesObj object(Loaded<LW_AnimatedFont>(FontRecord(100, stored)));
        const D3DXMATRIX& layout = object.Layer(0).quads.world;
        D3DXVECTOR3 placed;
        const D3DXVECTOR3 corner{300, 200, 0}, middle{400, 300, 0};
        D3DXVec3TransformCoord(&placed, &corner, &layout);
        // The corner lies 100 left of and above the position. At scale 0.5 it moves to (350, 250),
        // while the position itself must stay exactly where it is.
        EXPECT_NEAR(placed.x, 400 - 100 * scale, 1e-4f);
        EXPECT_NEAR(placed.y, 300 - 100 * scale, 1e-4f);
        D3DXVec3TransformCoord(&placed, &middle, &layout);
        EXPECT_EQ(placed, middle);
    }

    // The speed is read as stored; the copy that runs scales it.
    for (const auto& [stored, factor] : {std::pair{100, 1.0f}, {1, 0.01f}}) {
        LW_ParticlesObj object(Loaded<LW_AnimatedFont>(FontRecord(stored, 100))->Clone());
        auto& font = static_cast<LW_AnimatedFont&>(object.Generator());
        for (int frame = 1; frame <= 10; ++frame)
            object.Update(static_cast<float>(frame) / 10);
        // Ten updates end at one second, so the total equals the speed: 1 for the stored 100 and
        // 0.01 for the stored 1.
        EXPECT_NEAR(font.glyphSpeed.total, factor, 1e-5f);
    }
}

} // namespace
