/*
 * Tests parameters made up of several others, such as a colour with transparency or a sector with
 * a spread. Where a derived value must follow its parts, the copy is made first and the original
 * destroyed before the copy is used, so a callback still bound to the original's members would
 * show. The record tests read bytes in and expect the same bytes back.
 */
#include "core/params/ColorParams.h"
#include "core/params/DirectionParams.h"
#include "core/params/ShapeParams.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"

namespace {

using testing::FloatNear;
using testing::Pointwise;

TEST(TransparentColor, AlphaFollowsThePercentageInACopyToo)
{
    const Bytes bytes = Bytes().Int({0x123456, 50});
    auto original = std::make_unique<TransparentColor>();
    ReadAll(bytes, [&](IOF_Archive& archive) { original->Read(archive); });
    TransparentColor copy(*original);
    original.reset();
    EXPECT_EQ(Written([&](IOF_Archive& archive) { copy.Write(archive); }), bytes);

    // 50 percent gives 127.5, cut to 127. 101 percent is not clamped: 255 * (100 - 101) / 100 is
    // -2.55, cut to -2, whose low byte is 254.
    for (const auto& [percent, alpha] : {std::pair{50u, 127}, {0u, 255}, {100u, 0}, {101u, 254}}) {
        copy.transparency.SetValue(percent);
        EXPECT_EQ(copy.Alpha(), alpha) << percent;
    }
}

TEST(SmartColorHSB, ConvertsEverySectorInACopyThatOutlivesItsOriginal)
{
    // With no saturation the hue is ignored and the result is grey. For {330, 50, 50} the largest
    // part is 0.5, the smallest 0.5 * (1 - 0.5) = 0.25, and blue lies halfway between them at
    // 0.375.
    const struct {
        unsigned hue, saturation, brightness;
        std::array<float, 3> rgb;
    } cases[] = {{123, 0, 40, {0.4f, 0.4f, 0.4f}}, {0, 100, 100, {1, 0, 0}},
                 {30, 100, 100, {1, 0.5f, 0}},     {90, 100, 100, {0.5f, 1, 0}},
                 {150, 100, 100, {0, 1, 0.5f}},    {200, 100, 100, {0, 0.667f, 1}},
                 {270, 100, 100, {0.5f, 0, 1}},    {330, 50, 50, {0.5f, 0.25f, 0.375f}}};
    auto original = std::make_unique<SmartColorHSB>();
    SmartColorHSB colour(*original);
    original.reset();
    for (const auto& c : cases) {
        // Nothing here asks for a conversion; setting the parts must bring red, green and blue up
        // to date.
        colour.hue.SetValue(c.hue);
        colour.saturation.SetValue(c.saturation);
        colour.brightness.SetValue(c.brightness);
        EXPECT_THAT((std::array{colour.red, colour.green, colour.blue}), Pointwise(FloatNear(0.001f), c.rgb))
            << c.hue;
    }
}

TEST(SmartColorHSB, ReadingKeepsTheStoredColourAndCopyingRecomputesIt)
{
    // The stored colour disagrees with the hue on purpose: 120 at full strength is pure green, so
    // a green of 0.2 was read and a green of 1 was computed.
    const Bytes bytes = Bytes().Int({120, 100, 100}).Float({0.1f, 0.2f, 0.3f, 0});
    SmartColorHSB colour;
    ReadAll(bytes, [&](IOF_Archive& archive) { colour.Read(archive); });
    EXPECT_EQ(colour.green, 0.2f);
    EXPECT_EQ(SmartColorHSB(colour).green, 1);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { colour.Write(archive); }), bytes);
}

TEST(MediaSector, DirectionAndFanTurnOppositeWays)
{
    auto original = std::make_unique<MediaSector>();
    MediaSector sector(*original);
    original.reset();
    ReadAll(Bytes().Int({90, 0}), [&](IOF_Archive& archive) { sector.Read(archive); });

    // The same 90 degrees point up for the direction but down for the random fan, whose angles run
    // clockwise. With a spread of 0 the draw has no effect.
    EXPECT_THAT(sector.direction, IsAt(0, 1));
    EXPECT_THAT(sector.normal, IsAt(-1, 0));
    EXPECT_THAT(sector.RandomDirection(), IsAt(0, -1));

    // The first draw is next to nothing, which is the low end of the fan.
    sector.spread.value = 90;
    std::srand(1);
    EXPECT_THAT(sector.RandomDirection(), IsAt(1, 0));
}

TEST(ShapeParams, Records)
{
    MediaQuad quad, readQuad;
    // A width of 4 and a height of 2 about (10, 20) span 8 to 12 and 19 to 21. The corners run in
    // a zigzag, both left ones before the right ones, so corner 2 is (12, 19).
    quad.SetCenteredRect(4, 2, {10, 20, 3});
    const Bytes quadBytes = Bytes().Float({8, 19, 3, 8, 21, 3, 12, 19, 3, 12, 21, 3});
    EXPECT_EQ(Written([&](IOF_Archive& archive) { WriteMediaQuad(archive, quad); }), quadBytes);
    ReadAll(quadBytes, [&](IOF_Archive& archive) { ReadMediaQuad(archive, readQuad); });
    EXPECT_THAT(readQuad.corners[2].value, IsAt(12, 19));

    MediaRectangle rectangle;
    // Six different numbers, so that two swapped fields could not go unnoticed.
    const Bytes rectangleBytes = Bytes().Int({1, 2, 3, 4, 5, 6});
    ReadAll(rectangleBytes, [&](IOF_Archive& archive) { ReadMediaRectangle(archive, rectangle); });
    EXPECT_EQ(rectangle.right.value, 2);
    EXPECT_EQ(rectangle.top.value, 3);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { WriteMediaRectangle(archive, MediaRectangle(rectangle)); }),
              rectangleBytes);
}

} // namespace
