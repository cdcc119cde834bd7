/*
 * Checks falling leaves on three levels: the saved record, the motion of a single leaf, and the
 * object that draws many leaves from one mesh. A leaf takes its random values when it is
 * constructed, so a test that needs fixed values seeds rand just before that. The motion tests
 * then set the leaf's time by hand and call Apply, which moves the leaf and places its frame. The
 * object tests go through CreateRenderObject, Update and Draw, and count the draw calls.
 */
#include "sprites/objects3d/FallingLeaves.h"
#include "tests/sprites/objects3d/Media3D.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ScopedView.h"

namespace {

// The mesh and the texture are carried in the record itself, bytes and file name, rather than as
// links. The six numbers after them are the motion settings: size, fall speed, sway amount, sway
// change, spin speed and angle.
Bytes LeavesRecord(ByteSpan mesh, ByteSpan texture)
{
    return Bytes()
        .Head("LW_3D_in_2D_array_Constructor", 1)
        .Text("Leaves")
        .Int({12})
        .FileRecord(mesh, "leaf.x")
        .FileRecord(texture, "leaf.png")
        .Int({30, 60, 20, 5, 150, 270})
        .Raw(NamedObjectBase("Leaves"));
}

TEST(FallingLeaves, ReadsItsRecordAndAppliesTheAngle)
{
    const uint8_t mesh[] = {1, 2}, texture[] = {3};
    const auto leaves = Loaded<LW_3D_in_2D_array_Constructor>(LeavesRecord(mesh, texture));
    EXPECT_EQ(leaves->name, L"Leaves");
    EXPECT_EQ(leaves->count.value, 12u);
    EXPECT_EQ(leaves->meshData.fileName, L"leaf.x");
    EXPECT_EQ(leaves->meshData.bytes.size(), 2u);
    EXPECT_EQ(leaves->textureData.fileName, L"leaf.png");
    const LeafMotionSettings& motion = leaves->motion;
    EXPECT_EQ(motion.leafSize.value, 30u);
    EXPECT_EQ(motion.fallSpeed.value, 60u);
    EXPECT_EQ(motion.swayAmount.value, 20u);
    EXPECT_EQ(motion.swayChange.value, 5u);
    EXPECT_EQ(motion.spinSpeed.value, 150u);
    EXPECT_EQ(motion.fallAngle, 270u);
    // The record holds only the angle, so loading has to derive both directions. The fall
    // direction is (cos, -sin) because y grows down the screen: 270 degrees gives (0, 1), straight
    // down, and the sway runs at right angles to it.
    EXPECT_NEAR(motion.fallDirection.x, 0, 1e-6);
    EXPECT_NEAR(motion.fallDirection.y, 1, 1e-6);
    EXPECT_NEAR(motion.swayDirection.x, 1, 1e-6);
    EXPECT_NEAR(motion.swayDirection.y, 0, 1e-6);
    EXPECT_EQ(Saved(*leaves), LeavesRecord(mesh, texture));
}

TEST(FallingLeaves, ALeafDrawsItsPlaceSwaySpeedSpinsAndSwingsInThatOrder)
{
    ScopedView view(800, 600);
    const LeafMotionSettings motion;
    // The expected values depend on the seed, on Microsoft's rand and on the order of the draws,
    // so one more draw or a reordered one shifts all that follow. The first three results are 41,
    // 18467 and 6334: x is 41 / 32767 * 800 = 1.001, y is 18467 / 32767 * 600 = 338.151, and the
    // sway sign is 6334 / 32767 * 2 - 1 = -0.613.
    std::srand(1);
    const LW_LeafFallAnim leaf(motion);
    EXPECT_FLOAT_EQ(leaf.position._41, 1.0010071f);
    EXPECT_FLOAT_EQ(leaf.position._42, 338.15121f);
    EXPECT_FLOAT_EQ(leaf.swaySign, -0.61339152f);
    EXPECT_FLOAT_EQ(leaf.speedFactor, 0.11852443f);
    EXPECT_FLOAT_EQ(leaf.spinRate1, -8.4396191f);
    EXPECT_FLOAT_EQ(leaf.spinRate2, 9.6878872f);
    EXPECT_FLOAT_EQ(leaf.spinRate3, 9.2398148f);
    EXPECT_FLOAT_EQ(leaf.swingRate1, -5.8420057f);
    EXPECT_FLOAT_EQ(leaf.swingRate2, -3.0599384f);
    // The angles start at the value of their rates, so they use up no draws of their own.
    EXPECT_EQ(leaf.spinAngle1, leaf.spinRate1);
    EXPECT_EQ(leaf.swingAngle2, leaf.swingRate2);
}

TEST(FallingLeaves, TheAngleGivesTheDriftAndALeafThatLeavesReentersWithoutMoving)
{
    ScopedView view(800, 600);
    LeafMotionSettings motion;
    motion.leafSize.value = 20;
    const struct {
        unsigned angle;
        float dx, dy;
    } cases[] = {{270, 0, 1}, {0, 1, 0}, {90, 0, -1}};
    LW_Frame frame;
    for (const auto& c : cases) {
        // The angle goes through the setter so that the directions follow it: 0 moves the leaf
        // right, 90 up and 270 down.
        motion.SetFallAngle(c.angle);
        LW_LeafFallAnim leaf(motion);
        // The constructor put the leaf at a random place, so a known one is set to measure the
        // step from.
        leaf.position = Translation(400, 300, 0);
        leaf.now = 0.1f;
        leaf.Apply(frame);
        // The speed factor is random for each leaf, so the expected step is worked out from the
        // leaf's own factor.
        const float step = 50 * leaf.speedFactor * 0.1f * 50;
        EXPECT_NEAR(leaf.position._41 - 400, c.dx * step, 1e-3) << c.angle;
        EXPECT_NEAR(leaf.position._42 - 300, c.dy * step, 1e-3) << c.angle;
    }

    motion.SetFallAngle(270);
    LW_LeafFallAnim leaf(motion);
    // A leaf of size 20 is out of view once its centre is more than 10 below the 600 high view, so
    // 611 is just past the limit of 610.
    leaf.position = Translation(400, 611, 0);
    leaf.now = 0.1f;
    leaf.Apply(frame);
    // The leaf comes back half its size above the top, at exactly -10. An exact comparison works
    // because no step is added in the same call.
    EXPECT_EQ(leaf.position._42, -10.0f);
    leaf.now = 0.0f; // backwards: still a step of 0.1 s
    leaf.Apply(frame);
    EXPECT_NEAR(leaf.position._42, -10 + 50 * leaf.speedFactor * 0.1f * 50, 1e-3);
}

TEST(FallingLeaves, WithoutSwayNothingSwingsAndWithoutChangeTheSwayStays)
{
    ScopedView view(800, 600);
    LeafMotionSettings motion;
    motion.leafSize.value = 20;
    LW_LeafFallAnim leaf(motion);
    const float swing = leaf.swingAngle1, sway = leaf.swaySign;
    LW_Frame frame;
    // The radius of the bounds goes into the leaf's scale, and 0 is the value that must not be
    // divided by.
    frame.bounds.radius = 0;
    for (int step = 1; step < 50; ++step) {
        leaf.now = 0.1f * static_cast<float>(step);
        leaf.Apply(frame);
    }
    EXPECT_EQ(leaf.swingAngle1, swing);
    EXPECT_EQ(leaf.swaySign, sway);
    // The spin has moved on over the 49 steps, which shows that the swing and the sway stood still
    // by rule and not because Apply did nothing.
    EXPECT_NE(leaf.spinAngle1, leaf.spinRate1);
    // A mesh without extent makes no leaf rather than an infinite one.
    EXPECT_EQ(frame.world._11, 0.0f);
    EXPECT_TRUE(std::isfinite(frame.world._41));
}

class LeafObject : public RendererTest {
protected:
    LW_3D_in_2D_array_Constructor Leaves(unsigned count)
    {
        LW_3D_in_2D_array_Constructor leaves;
        leaves.count.value = count;
        leaves.meshData = FileLinkData(L"leaf.x", BuiltMedia(L"mesh_leaf.x"));
        leaves.textureData = FileLinkData(L"leaf.png", BuiltMedia(L"leaf.png"));
        leaves.motion.leafSize.value = 60;
        return leaves;
    }
};

TEST_F(LeafObject, MakesOneCentredFrameALeafAndDrawsEachTwice)
{
    CountingDevice device;
    const auto leaves = Leaves(3);
    // The seed has to come before CreateRenderObject, as the leaves draw their random values while
    // they are made.
    std::srand(1); // places and turns that show each leaf well
    const auto object = leaves.CreateRenderObject();
    const auto& array = static_cast<const LW_3D_in_2D_array&>(*object);
    // The array holds its own settings object, and that object points back at the array.
    EXPECT_EQ(array.ctrl.runtime, &array);
    ASSERT_EQ(array.leafMesh.children.size(), 3u);
    EXPECT_GT(array.leafMesh.bounds.radius, 0.0f);
    // Each leaf's frame is shifted by minus the centre of the mesh, so the leaf turns about its
    // middle and not about the origin of the mesh file.
    EXPECT_EQ(array.leafMesh.children[0]->local._41, -array.leafMesh.bounds.centre.x);
    object->Update(0.1f);
    // Clearing here leaves only the calls of Draw to be counted: 3 leaves drawn twice make 6.
    device.Clear();
    const Image frame = Drawn([&] { object->Draw(layer); });
    EXPECT_EQ(device.Counts().indexedDraws.size(), 6u);
    // The mask drops the alpha byte, so an opaque black pixel does not count as lit.
    EXPECT_GT(std::ranges::count_if(frame.pixels, [](D3DCOLOR c) { return (c & 0xFFFFFF) != 0; }), 1000);

    // Later count changes do nothing; and at most so many leaves are made.
    array.ctrl.count.SetValue(5);
    EXPECT_EQ(array.leafMesh.children.size(), 3u);
    const auto many = Leaves(5000).CreateRenderObject();
    EXPECT_EQ(static_cast<const LW_3D_in_2D_array&>(*many).leafMesh.children.size(),
              LW_3D_in_2D_array_Constructor::kMostLeaves);

    // With no leaves, both Update and Draw have to cope with an empty list of frames.
    const auto none = Leaves(0).CreateRenderObject();
    none->Update(0.1f);
    device.Clear();
    Drawn([&] { none->Draw(layer); });
    EXPECT_EQ(device.Counts().indexedDraws.size(), 0u);
}

} // namespace
