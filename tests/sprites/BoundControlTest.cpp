/*
 * Checks what a view edge does to a sprite that crosses it: fading and respawning, bouncing, or
 * leaving and returning. Two tests drive a bare control, one from record bytes and one with no
 * edge assigned. The others build an array object with one sprite and four edge controls, advance
 * its clock by sixteenths of a second and compare the sprite's fields, mostly as text rows. Traces
 * of one object share its clock, so a later trace has to start at the frame after the last one.
 * Pauses vary within a range, so the rows that follow one are computed from the sprite itself.
 */
#include "sprites/SpriteArrayObj.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestSprites.h"

#include <sstream>

namespace {

TEST(BoundControl, ReadsItsRecordWithoutCheckingTheHead)
{
    const Bytes record = Bytes().Head("LW_BoundControl", 1).Int({2, 250, 125, 200, 300});
    LW_BoundControl control;
    ReadAll(record, [&](IOF_Archive& archive) { control.ReadRecord(archive); });
    EXPECT_EQ(control.mode.value, 2);
    EXPECT_EQ(control.fadeOutMs.value, 250u);
    EXPECT_EQ(control.fadeInMs.value, 125u);
    EXPECT_EQ(control.pauseMinMs.value, 200u);
    EXPECT_EQ(control.pauseMaxMs.value, 300u);
    // The edge is not part of the record: it is still None after reading, and the saved bytes
    // match without it.
    EXPECT_EQ(control.kind, LW_BoundControl::None);
    EXPECT_EQ(Saved(control), record);

    LW_BoundControl other;
    // Another class name and another version go through, and the five values after the head are
    // still taken in order.
    ReadAll(Bytes().Head("Whatever", 9).Int({1, 0, 0, 0, 0}),
            [&](IOF_Archive& archive) { other.ReadRecord(archive); });
    EXPECT_EQ(other.mode.value, 1);
}

TEST(BoundControl, WithoutAKindItHasNothingInHand)
{
    TestSprites system;
    SpriteEntry sprite;
    sprite.pos = {-100, -100, 0};
    for (int mode : {0, 1, 2}) {
        LW_BoundControl control;
        control.mode.value = mode;
        EXPECT_FALSE(control.Handle(sprite, system));
        // Puts the sprite back in no control's hand, so that each mode starts from the same state.
        sprite.state = LW_BoundControl::None;
    }
}

/// One sprite of 20 x 20 pixels moving at 160 pixels a second, updated every 1/16 s of view clock.
class EdgeTrace : public RendererTest {
protected:
    std::unique_ptr<LW_SpriteArrayObj> Made(LW_BoundControl::Kind kind, int mode, D3DXVECTOR3 start,
                                            D3DXVECTOR3 velocity)
    {
        // This local is gone when the function returns, so the object must work on its own copy of
        // the settings, edges included.
        TestSprites system;
        system.size.value = 20;
        system.velocity = velocity;
        // Relies on the edge values running without a gap from Top to Right, which makes an edge's
        // value its index in edges.
        for (int edge = LW_BoundControl::Top; edge <= LW_BoundControl::Right; ++edge) {
            LW_BoundControl& control = system.edges.emplace_back();
            control.SetKind(edge, system);
            control.mode.value = edge == kind ? mode : LW_BoundControl::Bounce;
            // In frames of 1/16 s the fade out takes 4 (0.25 of alpha a frame), the fade in 2 (0.5
            // a frame) and the pause 3.2 to 4.8.
            control.fadeOutMs.value = 250;
            control.fadeInMs.value = 125;
            control.pauseMinMs.value = 200;
            control.pauseMaxMs.value = 300;
        }
        auto made = system.CreateRenderObject();
        auto object = std::unique_ptr<LW_SpriteArrayObj>(static_cast<LW_SpriteArrayObj*>(made.release()));
        // Set after creation, so the start does not depend on where the object first put its
        // sprite.
        object->sprites[0].pos = start;
        return object;
    }

    /// Rows of "frame y alpha state flag", one a frame.
    static std::string Trace(LW_SpriteArrayObj& object, int frames, int first = 1, bool x = false)
    {
        std::ostringstream rows;
        for (int frame = first; frame < first + frames; ++frame) {
            // Sixteenths are exact in binary, so 160 pixels a second gives exactly 10 a frame and
            // the rows can be compared as text.
            object.Update(static_cast<float>(frame) / 16);
            const SpriteEntry& sprite = object.sprites[0];
            rows << frame << ' ' << (x ? sprite.pos.x : sprite.pos.y) << ' ' << sprite.alpha << ' '
                 << sprite.state << ' ' << sprite.flag << '\n';
        }
        return rows.str();
    }
};

TEST_F(EdgeTrace, RespawnFadesOutWhileMovingWaitsComesBackAtTheBottomAndFadesIn)
{
    std::srand(5);
    // With a half size of 10, the lower border is at 5 when y is -5, still in view, and at -5 when
    // y is -15, wholly out.
    const auto object = Made(LW_BoundControl::Top, LW_BoundControl::Respawn, {400, 15, 0}, {0, -160, 0});
    EXPECT_EQ(Trace(*object, 8), "1 5 1 -1 0\n"
                                 "2 -5 1 -1 0\n"
                                 "3 -15 1 0 0\n" // wholly out: the fade starts next frame
                                 "4 -25 0.75 0 0\n"
                                 "5 -35 0.5 0 0\n"
                                 "6 -45 0.25 0 0\n"
                                 "7 -55 0 0 0\n"
                                 "8 -65 0 -1 1\n"); // invisible: a pause begins
    const SpriteEntry& sprite = object->sprites[0];
    // The difference of the two values is the length of the pause in seconds, here between 200 and
    // 300 ms.
    const float pause = sprite.value1 - sprite.value2;
    EXPECT_GE(pause, 0.2f);
    EXPECT_LE(pause, 0.3f);

    EXPECT_EQ(Trace(*object, 1, 9), "9 609 0 0 1\n") << "its top border 1 pixel above the bottom edge";
    EXPECT_GE(sprite.pos.x, 0.0f);
    EXPECT_LE(sprite.pos.x, 800.0f);
    const float x = sprite.pos.x;

    // Waits out the pause in place, then fades in over 125 ms and moves on.
    const int waiting = static_cast<int>(std::ceil(pause * 16 - 1e-4));
    std::string expected;
    for (int frame = 10; frame < 9 + waiting; ++frame)
        expected += std::to_string(frame) + " 609 0 0 1\n";
    const int last = 9 + waiting;
    // On the frame that ends the pause the alpha rises but the sprite has not moved yet. The
    // control keeps hold of it for one more frame, at full alpha, before the state returns to -1.
    expected += std::to_string(last) + " 609 0.5 0 0\n";
    expected += std::to_string(last + 1) + " 599 1 0 0\n";
    expected += std::to_string(last + 2) + " 589 1 -1 0\n";
    expected += std::to_string(last + 3) + " 579 1 -1 0\n";
    EXPECT_EQ(Trace(*object, waiting + 3, 10), expected);
    // The column is chosen once, on coming back, and must not change again during the pause or the
    // fade.
    EXPECT_EQ(sprite.pos.x, x);
}

TEST_F(EdgeTrace, AnInvisibleSpriteBeyondTheEdgeRespawnsAtOnce)
{
    const auto object = Made(LW_BoundControl::Top, LW_BoundControl::Respawn, {400, -20, 0}, {0, -160, 0});
    // With nothing left to fade, both the fade out and the pause drop out: the first frame already
    // has the sprite at the bottom with its flag at 0, and the second starts the fade in.
    object->sprites[0].alpha = 0;
    EXPECT_EQ(Trace(*object, 2), "1 609 0 0 0\n"
                                 "2 599 0.5 0 0\n");
}

TEST_F(EdgeTrace, ABounceReversesOnceAndPushesOnePixelInside)
{
    // One pixel a frame, its border already 6 pixels across the top edge.
    const auto object = Made(LW_BoundControl::Top, LW_BoundControl::Bounce, {400, 4, 0}, {0, -16, 0});
    // Frame 1 still moves outward, from 4 to 3, before the turn. Frame 2 sets y to 11, which puts
    // the top border at 11 - 10 = 1. Without the push the sprite would still be across the edge on
    // the next frame and could turn again.
    EXPECT_EQ(Trace(*object, 3), "1 3 1 0 0\n"   // reversed
                                 "2 11 1 -1 0\n" // pushed 1 pixel inside, and free
                                 "3 12 1 -1 0\n");
    // The factor on the velocity has changed sign just once; a second turn would bring it back to
    // 1.
    EXPECT_EQ(object->sprites[0].dir.y, -1.0f);
}

TEST_F(EdgeTrace, LeaveAndReturnStaysWithinItsHalfSizeOutsideThenComesBack)
{
    const auto object =
        Made(LW_BoundControl::Left, LW_BoundControl::LeaveAndReturn, {15, 300, 0}, {-160, 0, 0});
    // At x -9 the right border is at -9 + 10 = 1, so one pixel of the sprite stays in view while
    // it waits.
    EXPECT_EQ(Trace(*object, 4, 1, true), "1 5 1 -1 0\n"
                                          "2 -5 1 -1 0\n"
                                          "3 -15 1 2 1\n"  // wholly out: reversed, paused
                                          "4 -9 1 2 1\n"); // no more than its half size out
    const SpriteEntry& sprite = object->sprites[0];
    // The same rounding as for a respawn, but counted from frame 4, where the sprite already
    // stands at its waiting place.
    const int waiting = static_cast<int>(std::ceil((sprite.value1 - sprite.value2) * 16 - 1e-4));
    std::string expected;
    for (int frame = 5; frame < 4 + waiting; ++frame)
        expected += std::to_string(frame) + " -9 1 2 1\n";
    expected += std::to_string(4 + waiting) + " -9 1 -1 0\n"; // the pause is over and it is not wholly out
    expected += std::to_string(5 + waiting) + " 1 1 -1 0\n";  // back the other way
    EXPECT_EQ(Trace(*object, waiting + 1, 5, true), expected);
}

TEST_F(EdgeTrace, ASpriteInOneControlsHandIsIgnoredByTheOthers)
{
    // Starts wholly out, so the first update is enough for the top edge to take hold of it.
    const auto object = Made(LW_BoundControl::Top, LW_BoundControl::Respawn, {400, -15, 0}, {0, -160, 0});
    object->Update(1.0f / 16);
    SpriteEntry& sprite = object->sprites[0];
    ASSERT_EQ(sprite.state, LW_BoundControl::Top);
    sprite.pos = {-50, 700, 0}; // beyond the left and bottom edges too
    const TestSprites& system = static_cast<const TestSprites&>(object->Settings());
    for (int edge : {LW_BoundControl::Bottom, LW_BoundControl::Left, LW_BoundControl::Right})
        EXPECT_FALSE(system.edges[edge].Handle(sprite, system)) << edge;
    // The controls were set up against the local settings in Made. If copying did not point them
    // at the new owner, their tests would read an object that no longer exists.
    EXPECT_EQ(&system.edges[0].leaveTest.owner->count, &system.count) << "bound to the clone";
}

} // namespace
