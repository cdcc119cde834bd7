/*
 * Checks what butterflies and clocks have in common, using butterflies: the number of instances,
 * the animation clock, the size, and the drawing. Each instance is a frame tree in roots, while
 * each element, body or wings, keeps a list of the frames at which it is drawn. Changing the count
 * has to keep the two in step, because a frame left in a list after its tree is gone would be a
 * dangling pointer.
 */
#include "sprites/objects3d/Butterfly.h"
#include "sprites/objects3d/Clock.h"
#include "tests/sprites/objects3d/Media3D.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"

namespace {

class Objects3D : public RendererTest {
protected:
    Objects3D() { StoreObjectMedia(resources); }

    template <class T>
    static std::unique_ptr<LW_3DObjArray> Made(const T& object)
    {
        auto made = object.CreateRenderObject();
        return std::unique_ptr<LW_3DObjArray>(static_cast<LW_3DObjArray*>(made.release()));
    }
};

TEST_F(Objects3D, LoweringTheCountKeepsTheNewestTreeAndNoListHoldsARemovedFrame)
{
    LW_ButterflyConstructor butterflies;
    butterflies.count.value = 3;
    const auto object = Made(butterflies);
    ASSERT_EQ(object->roots.size(), 3u);
    // Each butterfly has one body and two wings, so three of them give lists of 3 and 6.
    EXPECT_EQ(object->elements[0].instances.size(), 3u);
    EXPECT_EQ(object->elements[1].instances.size(), 6u);
    // The pointer is used again after the count drops. That works because the last tree is the one
    // kept, and its root frame stays at the same address when the tree moves to index 0.
    const LW_Frame* newest = &object->roots[2].Root();
    // The children of later roots come first.
    EXPECT_EQ(object->elements[1].instances.front(), newest->children[0]);

    object->ctrl.count.SetValue(1);
    ASSERT_EQ(object->roots.size(), 1u);
    EXPECT_EQ(&object->roots[0].Root(), newest);
    EXPECT_THAT(object->elements[0].instances, testing::ElementsAre(newest));
    EXPECT_THAT(object->elements[1].instances,
                testing::ElementsAre(newest->children[0], newest->children[1]));
    EXPECT_TRUE(object->elements[1].transparent);
    EXPECT_FALSE(object->elements[0].transparent);

    // A count above the limit is cut down to it, not refused.
    object->ctrl.count.SetValue(5000);
    EXPECT_EQ(object->roots.size(), LW_3D_Obj_Ctrl::kMostInstances);
}

TEST_F(Objects3D, TheClockStepsByTheSizeOfAJumpEitherWayAndAtMostAFifth)
{
    LW_ButterflyConstructor butterflies;
    butterflies.speed.value = 100;
    const auto object = Made(butterflies);
    const LW_3D_Obj_Ctrl& clock = object->ctrl;
    object->Update(5.0f);
    // Time running backwards by 0.1 s counts as a step of 0.1 s, which at speed 100 gives 0.1 *
    // 100 * 0.02 = 0.2.
    object->Update(4.9f);
    EXPECT_NEAR(clock.dt, 0.1f * 100 * 0.02f, 1e-5);
    const float total = clock.total;
    // The jump of 3 s is cut to 0.2 s, so dt is 0.2 * 100 * 0.02 = 0.4. The total grows by this
    // scaled step and not by seconds.
    object->Update(7.9f);
    EXPECT_FLOAT_EQ(clock.dt, 0.2f * 100 * 0.02f);
    EXPECT_FLOAT_EQ(clock.total - total, 0.4f);
}

TEST_F(Objects3D, ASizeChangeRescalesEveryLiveButterfly)
{
    LW_ButterflyConstructor butterflies;
    butterflies.count.value = 2;
    const auto object = Made(butterflies);
    // The scale is a hundredth of the size here, so 50 gives 0.5, and it has to reach the
    // controllers that already exist.
    object->ctrl.size.SetValue(50);
    for (const FrameTree& tree : object->roots)
        EXPECT_EQ(static_cast<const AC_Butterfly&>(*tree.Root().controller).scale._22, 0.5f);
}

TEST_F(Objects3D, AButterflyShowsItsBodyAndBothWings)
{
    LW_ButterflyConstructor butterflies;
    butterflies.image = StoreWingImage(resources);
    const auto object = Made(butterflies);
    auto& flight = static_cast<AC_Butterfly&>(*object->roots[0].Root().controller);
    flight.position = {400, 300, 0};
    // The target equals the heading, so the butterfly does not turn during the update. Together
    // with the fixed place and wing beat, this makes the pixels below predictable.
    flight.heading = flight.headingTarget = 0;
    flight.flap = 40;
    object->Update(0.01f);
    CountingDevice device;
    const Image frame = Drawn([&] { object->Draw(layer); });
    // The body once, the wings blended on both faces.
    EXPECT_EQ(device.Counts().indexedDraws.size(), 1u + 2 * 2);
    // The right and bottom limits are not included, so regions that share an edge do not count a
    // pixel twice.
    const auto lit = [&](unsigned left, unsigned top, unsigned right, unsigned bottom) {
        int count = 0;
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = left; x < right; ++x)
                count += frame.Rgb(x, y) != kBlack;
        return count;
    };
    EXPECT_GT(lit(370, 290, 430, 310), 100) << "the body along the flight";
    // A positive beat turns the wings towards +y, which is down the screen.
    EXPECT_GT(lit(330, 310, 470, 400), 500) << "the wings beside it";
    // No pixel may be lit from y 200 up to 290: both wings lean to the other side of the body,
    // which lies along y 300.
    EXPECT_EQ(lit(330, 200, 470, 290), 0);
    EXPECT_EQ(lit(0, 0, 800, 150) + lit(0, 450, 800, 600), 0);
}

TEST_F(Objects3D, NoInstancesDrawNothing)
{
    LW_ButterflyConstructor butterflies;
    butterflies.count.value = 0;
    CountingDevice device;
    const auto object = Made(butterflies);
    EXPECT_EQ(object->elements.size(), 2u);
    // The elements and their vertices do not depend on the count.
    EXPECT_NE(object->elements[0].vertices.count, 0u) << "the meshes are still loaded";
    object->Update(0.1f);
    device.Clear();
    Drawn([&] { object->Draw(layer); });
    EXPECT_EQ(device.Counts().indexedDraws.size(), 0u);
}

} // namespace
