/*
 * Checks the clock from its saved bytes to its drawn pixels: the record, the hand angles, the
 * square that follows centre and size, a change of face image, and a time that cannot be read. The
 * tests that update a clock replace its static time source through InjectedTime, which has to live
 * across the Update calls it is meant for. The ClockObject fixture files the built images and
 * meshes first, because a default clock names them by library link. Expected positions follow from
 * the default centre 400, 300 and size 400.
 */
#include "sprites/objects3d/Clock.h"
#include "core/resources/ResourceLibrary.h"
#include "sprites/Rotations.h"
#include "tests/sprites/objects3d/Media3D.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ScopedView.h"

namespace {

// ShownTime takes no argument, so the value reaches it through this variable. An empty optional
// stands for a time that cannot be read.
std::optional<ClockTime> shown;

std::optional<ClockTime> ShownTime()
{
    return shown;
}

/// The clock shows `shown` while it lives.
class InjectedTime {
public:
    explicit InjectedTime(std::optional<ClockTime> time)
    {
        shown = time;
        AC_ClockArrow::timeSource = ShownTime;
    }
    // This puts back the system time rather than the source that was set before. Two of these must
    // therefore not overlap, as the end of the inner one would also end the outer one's time.
    ~InjectedTime() { AC_ClockArrow::timeSource = AC_ClockArrow::SystemTime; }
};

// The clock's own fields come before the base record. The size 250 around the centre 15, 35 would
// put the left edge at 15 - 125 = -110, yet the record says 10, so a load that recomputed the
// square would fail the test.
Bytes ClockRecord()
{
    return Bytes()
        .Head("LW_ClockConstructor", 1)
        .Int({10, 20, 30, 40, 15, 35})
        .Link("hands.png", 9)
        .Raw(Obj3DBase(1, 250, "face.png", 7, "clock.x", 8));
}

TEST(Clock, ReadsItsRecord)
{
    ScopedView view(800, 600);
    // Distinct numbers in each field let a swapped pair show up. Saving must give back the same
    // bytes, which fixes the order of writing to that of reading.
    const auto clock = Loaded<LW_ClockConstructor>(ClockRecord());
    EXPECT_EQ(clock->clockRect.left.value, 10);
    EXPECT_EQ(clock->clockRect.bottom.value, 40);
    EXPECT_EQ(clock->CentreX(), 15);
    EXPECT_EQ(clock->CentreY(), 35);
    EXPECT_EQ(clock->handsImage.value, (FileLinkKey{L"hands.png", 9}));
    EXPECT_EQ(clock->size.value, 250u);
    EXPECT_EQ(clock->image.value, (FileLinkKey{L"face.png", 7}));
    EXPECT_EQ(Saved(*clock), ClockRecord());

    // The default centre 400, 300 is the middle of the 800 x 600 view, so the view has to be set
    // up before this object is made.
    const LW_ClockConstructor fresh;
    EXPECT_EQ(fresh.CentreX(), 400);
    EXPECT_EQ(fresh.CentreY(), 300);
    EXPECT_EQ(fresh.size.value, 400u);
    EXPECT_EQ(fresh.mesh.value, (FileLinkKey{kSharedLibrary, 70}));
    EXPECT_EQ(fresh.image.value, (FileLinkKey{kSharedLibrary, 71}));
    EXPECT_EQ(fresh.handsImage.value, (FileLinkKey{kSharedLibrary, 72}));
    EXPECT_TRUE(fresh.ClassFlag());
}

TEST(Clock, HandAnglesFollowTheLocalTime)
{
    const AC_ClockArrow minute(false), hour(true);
    const struct {
        // At 15:45:30 the minute hand stands at 45 * 6 + 30 * 0.1 = 273 degrees. The hour hand
        // stands at 3 * 30 + 45 * 0.5 = 112.5, so the hours wrap at twelve and the seconds do not
        // reach it, as they would add another 0.25.
        ClockTime time;
        float minute, hour;
    } cases[] = {{{15, 45, 30}, 273, 112.5f}, {{0, 0, 0}, 0, 0}, {{12, 0, 0}, 0, 0}, {{3, 0, 0}, 0, 90}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(minute.Angle(c.time), c.minute) << c.time.hours;
        EXPECT_FLOAT_EQ(hour.Angle(c.time), c.hour) << c.time.hours;
    }
}

class ClockObject : public RendererTest {
protected:
    // The media must be in the manager before Made runs, since the default links of the clock are
    // looked up there.
    ClockObject() { StoreObjectMedia(resources); }

    std::unique_ptr<LW_3DObjArray> Made()
    {
        // The temporary constructor is gone after this statement, so the tests reach the live
        // settings through object->ctrl. Ownership moves from the returned pointer to one of the
        // derived type, and the cast is not checked at run time.
        auto made = LW_ClockConstructor().CreateRenderObject();
        return std::unique_ptr<LW_3DObjArray>(static_cast<LW_3DObjArray*>(made.release()));
    }
};

TEST_F(ClockObject, ItsSquareFollowsTheCentreAndTheSize)
{
    const auto object = Made();
    const auto& clock = static_cast<const LW_ClockConstructor&>(object->ctrl);
    // Half of the size 400 on each side of the centre 400, 300 gives 200 to 600 across and 100 to
    // 500 down.
    EXPECT_EQ(clock.clockRect.left.value, 200);
    EXPECT_EQ(clock.clockRect.right.value, 600);
    EXPECT_EQ(clock.clockRect.top.value, 100);
    EXPECT_EQ(clock.clockRect.bottom.value, 500);
    // The point is about 212 pixels from the centre, outside a circle of radius 200 but inside the
    // square: the square is what counts as hit.
    EXPECT_TRUE(clock.HitTest(250, 150));
    QuadGeometry quad;
    clock.GetPlacementQuad(quad);
    // Corner 0 is the lower left and corner 3 the upper right, with y growing down the screen.
    EXPECT_EQ(quad.corners[0].x, 200.0f);
    EXPECT_EQ(quad.corners[0].y, 500.0f);
    EXPECT_EQ(quad.corners[3].x, 600.0f);
    EXPECT_EQ(quad.corners[3].y, 100.0f);

    // SetValue has to update both the square and the placement of the live object. With size 200
    // the left edge is 400 - 100 = 300 and the bottom 300 + 100 = 400, while the centre stays and
    // the scale equals the size.
    object->ctrl.size.SetValue(200);
    EXPECT_EQ(clock.clockRect.left.value, 300);
    EXPECT_EQ(clock.clockRect.bottom.value, 400);
    const auto& placement = static_cast<const AC_Static&>(*object->roots[0].Root().controller);
    EXPECT_EQ(placement.scale._11, 200.0f);
    EXPECT_EQ(placement.translation._41, 400.0f);
}

TEST_F(ClockObject, ANewFaceImageReloadsTheFaceOnly)
{
    const auto object = Made();
    auto& clock = static_cast<LW_ClockConstructor&>(object->ctrl);
    // The settings reach the loaded elements through this pointer, which is how a new face link
    // can replace the texture of element 0 while the hands in element 1 keep theirs.
    EXPECT_EQ(clock.elementsRef, &object->elements);
    const TextureRef hands = object->elements[1].texture;
    const LW_ImageFileLink other = resources.AddImageData(FileLinkData(L"other.png", SolidPng(8, 8, kRed)));
    clock.image.SetValue(other.value);
    EXPECT_EQ(object->elements[0].texture.Get(), resources.GetTexture(other).CurrentFrame());
    EXPECT_EQ(object->elements[1].texture.Get(), hands.Get());

    // Without elements a new face changes nothing.
    LW_ClockConstructor alone;
    alone.image.SetValue(other.value);
    EXPECT_EQ(alone.elementsRef, nullptr);
    // The pointer leads into the object that owns the elements. If a copy took it over, changing
    // the copy's face would repaint the original clock.
    EXPECT_EQ(LW_ClockConstructor(clock).elementsRef, nullptr) << "a copy has no elements of its own";
}

TEST_F(ClockObject, AClockThatCannotBeReadLeavesTheHandsWhereTheyWere)
{
    const auto object = Made();
    const LW_Frame& root = object->roots[0].Root();
    {
        const InjectedTime time(ClockTime{15, 45, 30});
        object->Update(1);
        // Matrices apply from left to right here: the hand takes its own local placement, then the
        // turn, then the placement of the whole clock. Another order would swing the hand around
        // the wrong point.
        const D3DXMATRIX expected = root.children[1]->local * RotationY(273) * root.world;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR((&root.children[1]->world._11)[i], (&expected._11)[i], 1e-4) << i;
    }
    // These are copies by value, so the updates below cannot change what they are compared with.
    const D3DXMATRIX hour = root.children[0]->world, minute = root.children[1]->world;
    const InjectedTime broken(std::nullopt);
    // Two updates run without a time, so neither the first failure nor a repeated one may move a
    // hand, for example back to twelve.
    object->Update(2);
    object->Update(3);
    EXPECT_EQ(root.children[0]->world, hour);
    EXPECT_EQ(root.children[1]->world, minute);
}

TEST_F(ClockObject, AtThreeTheMinuteHandPointsUpAndTheHourHandRight)
{
    const InjectedTime time(ClockTime{3, 0, 0});
    const auto object = Made();
    object->Update(1);
    const Image frame = Drawn([&] { object->Draw(layer); });

    const D3DCOLOR face = frame.Rgb(300, 300);
    EXPECT_THAT(face, IsColour(0xFAF4E1u));
    // Only the lowest byte, blue, is tested. The face has 0xE1 there, far above 0x60, but the
    // black background would count as dark too, so the bright checks on the opposite sides matter
    // as well.
    const auto dark = [&](unsigned x, unsigned y) { return (frame.Rgb(x, y) & 0xFF) < 0x60; };
    EXPECT_TRUE(dark(400, 240)) << "minute hand above the centre";
    EXPECT_FALSE(dark(400, 360));
    EXPECT_TRUE(dark(460, 300)) << "hour hand right of it";
    EXPECT_FALSE(dark(340, 300));
    // The face fills its square: its rim reaches the edges, and nothing lies beyond.
    EXPECT_TRUE(dark(400, 103));
    // The square spans 200 to 600 across, so this is 3 pixels inside its left edge.
    EXPECT_TRUE(dark(203, 300));
    EXPECT_EQ(frame.Rgb(400, 96), kBlack);
    EXPECT_EQ(frame.Rgb(604, 300), kBlack);
    // This point lies inside the square but about 269 pixels from the centre, beyond the radius of
    // 200, so the face image has to be transparent there.
    EXPECT_EQ(frame.Rgb(210, 110), kBlack) << "the corners are clear";
}

} // namespace
