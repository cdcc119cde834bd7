/*
 * Checks lightning, grass, flowers, static objects and discharges, from their stored records to
 * their updates and one rendered picture. The record tests compose bytes from the shared record
 * helpers, load them and mostly compare what is saved again. The behaviour tests bring a single
 * sprite to its start with Placed, set or step a clock by hand, call UpdateSprite and read the
 * sprite's fields. Where chance plays a part, std::srand fixes the draws, so the number of draws
 * between seeding and checking matters.
 */
#include "core/timing/RandomTimeLine.h"
#include "sprites/LightningConstructor.h"
#include "sprites/SpriteArrayObj.h"
#include "sprites/StatObjConstructor.h"
#include "tests/sprites/SpriteRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ScopedView.h"

namespace {

// Runs the three start steps for one sprite without a render object: the sprite's own Init and
// InitState, then the system's InitSprite, which has the last word. Callers set size and placement
// on the system first, and seed before the call if the start has to be repeatable.
SpriteEntry Placed(LW_BaseSpriteProp& system)
{
    SpriteEntry sprite;
    sprite.Init(system);
    sprite.InitState(system);
    system.InitSprite(sprite);
    return sprite;
}

// The six placement integers end with the centre, 300 and 200, and the rotation of 45 follows
// them. Version 1 wraps a version 4 base record, version 2 a version 7 one.
Bytes StaticRecord(int version)
{
    Bytes bytes = Bytes().Head("LW_StatObjConstructor", version).Int({10, 20, 30, 40, 300, 200}).Int({45});
    // Record writes its pair 1, 0 only from version 5 on, so the version 4 base has no flips and
    // they stand here as 1, 1. That is why the horizontal flip is expected as 1 from version 1 and
    // as 0 from version 2.
    if (version < 2)
        bytes.Int({1, 1});
    return bytes.Raw(Record(version < 2 ? 4 : 7));
}

TEST(StillSprites, ReadTheirRecords)
{
    ScopedView view(800, 600);
    const Bytes lightning2 = Bytes().Head("LW_LightingConstructor", 2).Int({150, 250}).Raw(Record(7));
    const auto lightning = Loaded<LW_LightingConstructor>(lightning2);
    EXPECT_EQ(lightning->pauses.minimum.value, 150u);
    EXPECT_EQ(lightning->pauses.maximum.value, 250u);
    EXPECT_EQ(lightning->timing.value, QMI_SmartTiming::Random);
    EXPECT_NE(dynamic_cast<const QMI_RandomTimeLine*>(&lightning->timing.Current()), nullptr);
    // A version 1 record holds no pauses, so the maximum of 500 checked below cannot come from the
    // bytes.
    const auto first =
        Loaded<LW_LightingConstructor>(Bytes().Head("LW_LightingConstructor", 1).Raw(Record(7)));
    EXPECT_EQ(first->pauses.maximum.value, 500u);
    EXPECT_EQ(first->timing.value, QMI_SmartTiming::Random);

    const Bytes grass = Bytes().Head("LW_GrassConstructor", 1).Float({4.5f}).Raw(Record(7));
    EXPECT_EQ(Loaded<LW_GrassConstructor>(grass)->swayAngle, 4.5f);
    EXPECT_EQ(Saved(*Loaded<LW_GrassConstructor>(grass)), grass);

    for (int version : {1, 2}) {
        const auto still = Loaded<LW_StatObjConstructor>(StaticRecord(version));
        EXPECT_EQ(still->placement.left.value, 10);
        EXPECT_EQ(still->CentreX(), 300);
        EXPECT_EQ(still->CentreY(), 200);
        EXPECT_EQ(still->rotation.value, 45u);
        // The first version's flips come before the base record, which then has none.
        EXPECT_EQ(still->flipVertical.value, 1) << version;
        EXPECT_EQ(still->flipHorizontal.value, version < 2 ? 1 : 0) << version;
    }
    // Comparing the saved bytes also catches a field written in the wrong place or left out, which
    // the loaded values alone would not show.
    EXPECT_EQ(Saved(*Loaded<LW_StatObjConstructor>(StaticRecord(2))), StaticRecord(2));

    // A derived system puts its own head and fields in front of the complete record of its base:
    // here the sway, then a whole static record, which in turn contains the sprite record.
    const Bytes flower = Bytes().Head("LW_FlowerConstructor", 1).Float({2.5f}).Raw(StaticRecord(2));
    EXPECT_EQ(Loaded<LW_FlowerConstructor>(flower)->swayAngle, 2.5f);
    EXPECT_EQ(Saved(*Loaded<LW_FlowerConstructor>(flower)), flower);
    const Bytes discharge = Bytes().Head("LW_DischargeConstructor", 1).Raw(StaticRecord(2));
    EXPECT_EQ(Loaded<LW_DischargeConstructor>(discharge)->rotation.value, 45u);
    EXPECT_EQ(Saved(*Loaded<LW_DischargeConstructor>(discharge)), discharge);
}

/// Frames of 0.02 s at speed 50, the local and the scaled clock alike.
void Step(LW_LightingConstructor& lightning, SpriteEntry& sprite)
{
    // StepViewClock takes a point in time, not a duration, hence the addition to last. It has to
    // run before UpdateSprite, which would otherwise see the clock of the previous frame.
    lightning.StepViewClock(lightning.last + 0.02f);
    lightning.UpdateSprite(sprite);
}

TEST(StillSprites, AFlashLastsASixthOfASecondUnlessAFlickerRestoresIt)
{
    ScopedView view(800, 600);
    // The two seeds give the two outcomes of the same draw: with 3 the flash goes on fading, with
    // 1 alpha jumps back to 1.
    for (const auto& [seed, flickers] : {std::pair{3u, false}, {1u, true}}) {
        LW_LightingConstructor lightning;
        SpriteEntry sprite = Placed(lightning);
        EXPECT_EQ(sprite.alpha, 0.0f) << "a new bolt starts dark";
        Step(lightning, sprite);
        ASSERT_EQ(sprite.alpha, 1.0f) << "and flashes on its first update";
        for (int lit = 1; lit < 8; ++lit)
            Step(lightning, sprite);
        // A step of 0.02 s takes 0.12 from alpha, which is 6 per second. Seven steps leave 0.16,
        // the eighth leaves 0.04, and the ninth would pass zero, so alpha ends at exactly 0.
        EXPECT_NEAR(sprite.alpha, 1 - 7 * 0.12f, 1e-5);
        // 0.16 s into the flash its first flicker test draws one number.
        std::srand(seed);
        // Seeding directly before this step makes the flicker test use the seed's first number;
        // draws made earlier, for instance while placing the sprite, cannot shift it.
        Step(lightning, sprite);
        EXPECT_EQ(sprite.alpha == 1.0f, flickers) << seed;
        if (!flickers) {
            Step(lightning, sprite);
            EXPECT_EQ(sprite.alpha, 0.0f) << "lit for 0.16 s, dark at 0.18 s";
        }
    }
}

TEST(StillSprites, TheNextFlashComesOneToFiveSecondsOfLocalTimeAfterTheDark)
{
    ScopedView view(800, 600);
    LW_LightingConstructor lightning;
    // Pauses are kept in hundredths of a second, so 100 and 500 stand for 1 and 5 seconds.
    lightning.pauses.minimum.value = 100;
    lightning.pauses.maximum.value = 500;
    std::srand(3);
    SpriteEntry sprite = Placed(lightning);
    for (int flash = 0; flash < 5; ++flash) {
        // The step comes before the test because a new bolt already has alpha 0; testing first
        // would end the loop before the first flash. The loop that waits for the next flash needs
        // the same order, as it starts in the dark.
        do
            Step(lightning, sprite);
        while (sprite.alpha != 0);
        // timer2 holds the pause drawn when the bolt went dark. It is copied now, together with
        // the place, because the next flash may change both.
        const float dark = lightning.last, pause = sprite.timer2;
        EXPECT_GE(pause, 1.0f);
        EXPECT_LE(pause, 5.0f);
        const D3DXVECTOR3 place = sprite.pos;
        do
            Step(lightning, sprite);
        while (sprite.alpha == 0);
        // The flash starts on the first step past the pause, so it comes up to one step of 0.02 s
        // late, with 0.001 s left for rounding. A pause of 1.995 s, for example, ends after 2.00
        // s.
        EXPECT_GT(lightning.last - dark, pause);
        EXPECT_LE(lightning.last - dark, pause + 0.021f);
        EXPECT_NE(sprite.pos, place) << "at a new place";
    }

    // Even with the largest 32-bit maximum, the pause exceeds the minimum by no more than one
    // rand() result, at most 32767: (100 + 32767) * 0.01 = 328.67 s.
    lightning.pauses.maximum.value = 0xFFFFFFFF;
    for (int i = 0; i < 100; ++i)
        EXPECT_LE(lightning.DrawPause(), (100 + 32767) * 0.01f + 1e-3);
}

// A timeline put into its fade-in at a given visible share from the moment it is made, so that
// ApplyAlpha can be tested without running a clock.
class Fading final : public QMI_Timing {
public:
    explicit Fading(float shown) { Enter(TimingState::FadingIn, shown); }
};

TEST(StillSprites, LightningIgnoresTheFadeAndGrassAndFlowersFadeOnlyByOpacity)
{
    LW_LightingConstructor lightning;
    LW_GrassConstructor grass;
    LW_FlowerConstructor flower;
    for (LW_BaseSpriteProp* system : std::initializer_list<LW_BaseSpriteProp*>{&lightning, &grass, &flower})
        system->timing.SetTimeline(std::make_unique<Fading>(0.5f));
    EXPECT_EQ(lightning.ApplyAlpha(0xFF102030), 0xFF102030u);
    EXPECT_EQ(grass.ApplyAlpha(0xFF102030), 0xFF102030u);
    EXPECT_EQ(flower.ApplyAlpha(0xFF102030), 0xFF102030u);
    // Until the mode is set to FadeOpacity, the half-shown timeline leaves the colours alone. With
    // it, alpha becomes 255 * 0.5 = 127.5, cut to 0x7F, while red, green and blue stay.
    grass.timing.mode.value = flower.timing.mode.value = QMI_SmartTiming::FadeOpacity;
    EXPECT_EQ(grass.ApplyAlpha(0xFF102030), 0x7F102030u);
    EXPECT_EQ(flower.ApplyAlpha(0xFF102030), 0x7F102030u);
}

TEST(StillSprites, GrassStandsOnItsBaseAndLeansByAtMostItsSway)
{
    ScopedView view(800, 600);
    LW_GrassConstructor grass;
    grass.size.value = 60;
    SpriteEntry blade = Placed(grass);
    EXPECT_EQ(blade.pos.y, 600 - blade.halfH);
    // For a blade, vel.z is no speed but the x of its foot. The loop below relies on it: pos.x
    // plus halfH * axisY.x has to come back to this value however far the blade leans.
    const float base = blade.vel.z;

    grass.swayAngle = 0;
    grass.UpdateSprite(blade);
    EXPECT_NEAR(blade.axisY.x, 0, 1e-6) << "upright";

    grass.swayAngle = 3;
    float lowest = 0, highest = 0;
    // The view clock is set directly, from 0 to 9.95 s in steps of 0.05 s, which is enough for the
    // sway to come close to both of its extremes.
    for (int frame = 0; frame < 200; ++frame) {
        grass.total = 0.05f * static_cast<float>(frame);
        grass.UpdateSprite(blade);
        // The middle of the bottom edge stays at the base; the top moves.
        EXPECT_NEAR(blade.pos.x + blade.halfH * blade.axisY.x, base, 1e-3);
        lowest = std::min(lowest, blade.axisY.x);
        highest = std::max(highest, blade.axisY.x);
    }
    // axisY.x is the tangent of the lean, not its angle: a sway of 3 degrees gives about 0.0524,
    // so the top of a blade with a half height of 100 moves about 5.2 to the side of its middle.
    EXPECT_NEAR(highest, std::tan(3 * kPi / 180), 2e-3);
    EXPECT_NEAR(lowest, -std::tan(3 * kPi / 180), 2e-3);

    // Even an amplitude past flat leans by less than 90 degrees.
    grass.swayAngle = 1000;
    grass.UpdateSprite(blade);
    EXPECT_TRUE(std::isfinite(blade.pos.x));
}

TEST(StillSprites, AFlowerSwaysAboutTheMiddleOfItsBottomOnTheFrameClock)
{
    ScopedView view(800, 600);
    LW_FlowerConstructor flower;
    // These two values are the flower's centre. The foot therefore has to stay at x 400 while the
    // sway moves the sprite's own middle.
    flower.placement.extra[0].value = 400;
    flower.placement.extra[1].value = 300;
    flower.size.value = 80;
    SpriteEntry sprite = Placed(flower);
    flower.frameSpeed.total = 1.2f;
    flower.UpdateSprite(sprite);
    EXPECT_GT(std::fabs(sprite.axisY.x), 0.01f);
    EXPECT_NEAR(sprite.pos.x + sprite.halfH * sprite.axisY.x, 400, 1e-3);
    flower.total = 50;
    const D3DXVECTOR3 axis = sprite.axisY;
    flower.UpdateSprite(sprite);
    EXPECT_EQ(sprite.axisY, axis) << "the view clock plays no part";
}

TEST(StillSprites, ADischargeNeverRepeatsAFrame)
{
    LW_DischargeConstructor discharge;
    discharge.frames = 4;
    unsigned frame = 0;
    for (int step = 0; step < 200; ++step) {
        const unsigned next = discharge.NextFrameIndex(frame);
        EXPECT_NE(next, frame);
        EXPECT_LT(next, 4u);
        frame = next;
    }
    // One frame leaves nothing else to choose, so 0 follows 0. With no frames, an index left from
    // before, here 3, falls back to 0 and no division by the frame count may happen.
    discharge.frames = 1;
    EXPECT_EQ(discharge.NextFrameIndex(0), 0u);
    discharge.frames = 0;
    EXPECT_EQ(discharge.NextFrameIndex(3), 0u);
}

TEST_F(RendererTest, AStaticObjectTurnedAQuarterLiesWithinItsTurnedPlacement)
{
    LW_StatObjConstructor still;
    still.image = resources.AddImageData(FileLinkData(L"bar.png", SolidPng(64, 16, kWhite)));
    still.size.value = 200;
    still.rotation.value = 90;
    still.keepGuid = false;
    const auto made = still.CreateRenderObject();
    auto& object = static_cast<LW_SpriteArrayObj&>(*made);
    const auto& placed = static_cast<const LW_StatObjConstructor&>(object.Settings());
    EXPECT_EQ(placed.CentreX(), 400) << "a new object is centred in the view";
    EXPECT_EQ(placed.CentreY(), 300);
    // A picture of 64 by 16 at size 200 measures 200 by 50. The quarter turn swaps the sides to 50
    // by 200, which around the centre (400, 300) gives 375 to 425 across and 200 to 400 down.
    EXPECT_EQ(placed.placement.left.value, 375);
    EXPECT_EQ(placed.placement.right.value, 425);
    EXPECT_EQ(placed.placement.top.value, 200);
    EXPECT_EQ(placed.placement.bottom.value, 400);
    EXPECT_EQ(still.CentreX(), 0) << "the document object stays as it was";

    object.Update(0.01f);
    const Image frame = Drawn([&] { object.Draw(layer); });
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < 600; y += 2)
        for (unsigned x = 0; x < 800; x += 2) {
            const bool lit = frame.Rgb(x, y) != kBlack;
            // The bounds allow one pixel of rasterizing error on each side. Since only every
            // second pixel is sampled both ways, the 50 by 200 area yields about 2500 samples, of
            // which more than 2000 must be lit.
            const bool within = x >= 374 && x <= 426 && y >= 199 && y <= 401;
            inside += lit && within;
            outside += lit && !within;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 2000);
}

} // namespace
