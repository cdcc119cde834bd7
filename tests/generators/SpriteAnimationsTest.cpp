/*
 * Checks two generators that move sprites over time: one wanders inside a region, the other walks
 * a path back and forth. Records of both versions are loaded and saved, Walk is called directly on
 * bare paths, and the drawing tests drive whole objects through Update with absolute times in
 * seconds. Each Update moves the sprites by the time passed since the one before and rewrites the
 * quads of layer 0, which are then read back or rendered. The wandering sprites are compared with
 * a model that shares their random seed, so the order and number of draws matter.
 */
#include "generators/SpriteAnimations.h"
#include "generators/ParticlesObj.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/GeneratorModel.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"

namespace {

/// The region generator's record over 200 x 100 about (200, 100).
Bytes& RegionRecord(Bytes& bytes)
{
    // The corners go column by column: left top, left bottom, right top, right bottom. That makes
    // corners[3] the point (300, 150).
    return TexRecord(bytes.Head("LW_ParticleRctRgnGenerator", 1)
                         .Float({100, 50, 0, 100, 150, 0, 300, 50, 0, 300, 150, 0}));
}

// Appends a path of two points to the given bytes and returns them; callers may ignore the result,
// since the bytes are changed in place. The integer 2 is the point count and has to match the
// number of float triples after it.
Bytes& PathRecord(Bytes& bytes)
{
    return TexRecord(bytes.Head("LW_PathGenerator", 1).Int({2}).Float({0, 0, 0, 100, 0, 0}));
}

TEST(BrownAnimationRecord, ReadsBothVersionsAndWritesTheSecond)
{
    Bytes second;
    // In stored order: sprite count, scale, wander speed, retarget time, steer time and frame
    // speed. The middle ones are converted on loading, so 50 becomes a scale of 0.5, 25 a speed of
    // 1, and 10 and 5 become times of 1.05 and 0.12.
    RegionRecord(second.Head("LW_BrownAnimation", 2).Int({3, 50, 25, 10, 5, 200}));
    const auto brown = Loaded<LW_BrownAnimation>(second);
    EXPECT_EQ(brown->spriteCount.value, 3u);
    EXPECT_FLOAT_EQ(brown->spriteScale.result, 0.5f);
    EXPECT_FLOAT_EQ(brown->wanderSpeed.result, 1);
    EXPECT_FLOAT_EQ(brown->retargetTime.result, 1.05f);
    EXPECT_FLOAT_EQ(brown->steerTime.result, 0.12f);
    EXPECT_EQ(brown->frameSpeed.value, 200u);
    EXPECT_EQ(brown->region.corners[3].value, D3DXVECTOR3(300, 150, 0));
    EXPECT_EQ(Saved(*brown), second);

    Bytes first;
    RegionRecord(first.Head("LW_BrownAnimation", 1).Int({3, 50, 25, 10, 5}));
    // The first version ends before the frame speed, which then reads as 100 rather than 0.
    EXPECT_EQ(Loaded<LW_BrownAnimation>(first)->frameSpeed.value, 100u);
    for (const Bytes* bytes : {&first, &second}) {
        const GuardedBytes cut(ByteSpan(*bytes).first(bytes->size() - 1));
        EXPECT_THROW(Loaded<LW_BrownAnimation>(cut), DocumentError);
    }
}

TEST(PathAnimtionRecord, ReadsBothVersionsAndWritesTheSecond)
{
    Bytes second;
    // The vertical flip is stored before the horizontal one: after the speed 10, scale 50 and
    // orientation 2 come flipV 1 and flipH 0, then the frame speed.
    PathRecord(second.Head("LW_PathAnimtion", 2).Int({10, 50, 2, 1, 0, 150}));
    const auto walker = Loaded<LW_PathAnimtion>(second);
    EXPECT_EQ(walker->moveSpeed.value, 10u);
    EXPECT_FLOAT_EQ(walker->spriteScale.result, 0.5f);
    EXPECT_EQ(std::tuple(walker->orientation.value, walker->flipV.value, walker->flipH.value),
              std::tuple(2, 1, 0));
    EXPECT_EQ(walker->frameSpeed.value, 150u);
    ASSERT_EQ(walker->path.points.size(), 2u);
    EXPECT_EQ(walker->path.points[1]->value, D3DXVECTOR3(100, 0, 0));
    EXPECT_EQ(Saved(*walker), second);

    Bytes first;
    PathRecord(first.Head("LW_PathAnimtion", 1).Int({10, 50, 2, 1, 0}));
    EXPECT_EQ(Loaded<LW_PathAnimtion>(first)->frameSpeed.value, 100u);
    for (const Bytes* bytes : {&first, &second}) {
        const GuardedBytes cut(ByteSpan(*bytes).first(bytes->size() - 1));
        EXPECT_THROW(Loaded<LW_PathAnimtion>(cut), DocumentError);
    }
}

TEST(SpriteAnimations, KeepTheCapAndNeverTakeTheBackground)
{
    LW_BrownAnimation brown;
    brown.spriteCount.value = UINT_MAX;
    EXPECT_EQ(brown.SpriteCount(), GeneratorParticleList::kMostParticles);
    LW_PathAnimtion walker;
    for (int blend : {BlendCommon, BlendScreen, BlendColorDodge, BlendSum}) {
        brown.blend.value = walker.blend.value = blend;
        EXPECT_FALSE(brown.NeedsBackground()) << blend;
        EXPECT_FALSE(walker.NeedsBackground()) << blend;
    }
}

/// A path of the points, walked from its first.
LW_PathAnimtion Walker(std::initializer_list<D3DXVECTOR3> points)
{
    LW_PathAnimtion walker;
    for (const D3DXVECTOR3& point : points)
        walker.path.points.push_back(MakeSafePtr<DX_SmartPnt>(point));
    // Filling the points directly does not place the sprite, so its position is set here. An empty
    // list has no first element to read, hence the check.
    if (points.size() > 0)
        walker.currentPosition = *points.begin();
    return walker;
}

TEST(PathWalk, CarriesTheRestIntoTheNextSegmentAndTurnsAtBothEnds)
{
    LW_PathAnimtion walker = Walker({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    walker.Walk(25);
    // 25 uses up the segments 0 to 10 and 10 to 20, which leaves 5 travelled on the segment that
    // starts at point 2.
    EXPECT_EQ(std::tuple(walker.segmentCursor, walker.travelled), std::tuple(size_t{2}, 5.0f));
    EXPECT_EQ(walker.currentPosition, D3DXVECTOR3(25, 0, 0));
    walker.Walk(25);
    // 5 of the 25 reach the end at 30 and the other 20 lead back to 10. The previous position is
    // where the walk began, 25, not the turning point.
    EXPECT_TRUE(walker.backwards);
    EXPECT_EQ(walker.currentPosition, D3DXVECTOR3(10, 0, 0));
    EXPECT_EQ(walker.previousPosition, D3DXVECTOR3(25, 0, 0));
    walker.Walk(15);
    EXPECT_FALSE(walker.backwards) << "back at the first point";
    EXPECT_EQ(walker.currentPosition, D3DXVECTOR3(5, 0, 0));
}

TEST(PathWalk, EndsAtOnceOnPathsWithoutLengthAndOnHugeSteps)
{
    LW_PathAnimtion single = Walker({{7, 8, 0}});
    single.Walk(50);
    EXPECT_EQ(single.currentPosition, D3DXVECTOR3(7, 8, 0));

    // All segments have length 0, so passing them never uses up the distance; the walk has to end
    // by itself and leave the sprite where it is.
    LW_PathAnimtion standing = Walker({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}});
    standing.Walk(50);
    EXPECT_EQ(standing.currentPosition, D3DXVECTOR3(5, 5, 0));

    LW_PathAnimtion repeated = Walker({{0, 0, 0}, {0, 0, 0}, {40, 0, 0}});
    repeated.Walk(10);
    EXPECT_EQ(repeated.currentPosition, D3DXVECTOR3(10, 0, 0)) << "the point of no length is passed";
    repeated.Walk(0);
    EXPECT_EQ(repeated.currentPosition, D3DXVECTOR3(10, 0, 0));

    LW_PathAnimtion distant = Walker({{0, 0, 0}, {100, 0, 0}});
    distant.Walk(1e9f);
    // Only the range is checked. Near 1e9 neighbouring floats lie 64 apart, so taking off lengths
    // of 100 is inexact and no precise end point can be expected.
    EXPECT_TRUE(std::isfinite(distant.currentPosition.x));
    EXPECT_GE(distant.currentPosition.x, 0);
    EXPECT_LE(distant.currentPosition.x, 100);
    // Infinity stays infinite whatever is subtracted from it, so a loop that only wore the
    // distance down would not end.
    distant.Walk(HUGE_VALF);
    EXPECT_TRUE(std::isfinite(distant.currentPosition.x));
}

/// A sprite picture of 40 x 20 whose quadrants are red, green (top) and blue, white (bottom).
SharedBytes QuadrantPng()
{
    Image image{40, 20, std::vector<D3DCOLOR>(40 * 20)};
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 40; ++x)
            image.pixels[y * 40 + x] =
                0xFF000000 | (y < 10 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kWhite));
    return SharedBytes(EncodePng(image));
}

class SpriteAnimationDraw : public RendererTest {
protected:
    SpriteAnimationDraw() { screen.layout.pictureSize = {800, 600}; }

    template <class Generator>
    LW_ParticlesObj& Make(std::unique_ptr<Generator> generator)
    {
        generator->images = {resources.AddImageData(FileLinkData(L"sprite.png", QuadrantPng()))};
        // The object takes over the generator and replaces the one made before, so references from
        // an earlier Make or Shuttle are no longer valid after this.
        object_ = std::make_unique<LW_ParticlesObj>(std::move(generator));
        return *object_;
    }

    /// A path sprite between (0, 0) and (100, 0), at 30 pixels a second.
    LW_ParticlesObj& Shuttle()
    {
        auto made = std::make_unique<LW_PathAnimtion>();
        made->path.points = {MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(0, 0, 0)),
                             MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(100, 0, 0))};
        made->moveSpeed.SetValue(10);
        return Make(std::move(made));
    }

    std::vector<DX_V::PCT> Quads(const LW_ParticlesObj& object) const
    {
        // Four vertices belong to each quad. They are copied out, so the result stays usable after
        // the lock ends and after later updates.
        const auto locked = object.Layer(0).quads.vertices.Lock(4 * object.Layer(0).quadCount);
        return {locked.begin(), locked.end()};
    }

    Image Rendered(LW_ParticlesObj& object)
    {
        return Drawn([&] { object.Draw(layer); });
    }

    std::unique_ptr<LW_ParticlesObj> object_;
};

TEST_F(SpriteAnimationDraw, BrownianSpritesFollowTheModelAndKeepTheirNumber)
{
    auto made = std::make_unique<LW_BrownAnimation>();
    made->region.SetCenteredRect(200, 100, {200, 100, 0});
    made->spriteCount.value = 3;
    made->spriteScale.SetValue(50);
    made->wanderSpeed.SetValue(25);
    made->retargetTime.SetValue(10);
    made->steerTime.SetValue(5);
    LW_ParticlesObj& object = Make(std::move(made));
    auto& brown = static_cast<LW_BrownAnimation&>(object.Generator());

    // Seeding comes after the object is built and just before the first Update, so that the first
    // draw of the sprites is also the first draw of the model.
    std::srand(4);
    model::Lcg rand(4);
    std::vector<model::Brownian> expected(3,
                                          model::Brownian{100, 50, 300, 150, brown.wanderSpeed.result,
                                                          brown.retargetTime.result, brown.steerTime.result});
    std::vector<model::Vec> at(3);
    object.Update(1.0f / 60);
    for (size_t i = 0; i < 3; ++i) {
        // Each sprite draws its y, then its x, then what Start needs, before the next sprite draws
        // anything. The first Update only places the sprites, so the model takes no step for it.
        at[i].y = rand.Fraction() * 100 + 50;
        at[i].x = rand.Fraction() * 200 + 100;
        expected[i].Start(rand);
    }
    for (int frame = 2; frame <= 121; ++frame) {
        // Both times are computed as the object sees them and then subtracted; a constant 1 / 60
        // could differ in the last bits and let the two paths drift apart.
        const float now = static_cast<float>(frame) / 60, before = static_cast<float>(frame - 1) / 60;
        object.Update(now);
        for (size_t i = 0; i < 3; ++i)
            expected[i].Step(rand, now - before, at[i]);
        ASSERT_EQ(brown.origins.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_FLOAT_EQ(brown.origins[i].position.x, at[i].x) << "frame " << frame << " sprite " << i;
            ASSERT_FLOAT_EQ(brown.origins[i].position.y, at[i].y) << "frame " << frame << " sprite " << i;
        }
    }
    EXPECT_EQ(std::rand(), rand.Next()) << "the draws went out of step";

    // Each sprite is a quad of half the picture's size about its place.
    ASSERT_EQ(object.Layer(0).quadCount, 3u);
    const auto quads = Quads(object);
    const D3DXVECTOR3 centre = brown.origins[1].position;
    // Vertices 4 to 7 belong to the second sprite. The 40 x 20 picture at scale 0.5 gives 20 x 10,
    // so its first vertex, the bottom left, is 10 to the left of the centre and 5 below it.
    EXPECT_NEAR(quads[4].x, centre.x - 10, 1e-3f);
    EXPECT_NEAR(quads[4].y, centre.y + 5, 1e-3f);
    EXPECT_NEAR(quads[7].x, centre.x + 10, 1e-3f);
    EXPECT_EQ(quads[4].colour, 0xFFFFFFFFu);
    const Image frame = Rendered(object);
    const auto px = [](float v) { return static_cast<unsigned>(std::lround(v)); };
    // A quarter of the quad's size away from the centre is the middle of a quadrant, far from the
    // filtered edges: top left is red, bottom right white.
    EXPECT_THAT(frame.Rgb(px(centre.x - 5), px(centre.y - 2.5f)), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(px(centre.x + 5), px(centre.y + 2.5f)), IsColour(kWhite));

    const D3DXVECTOR3 first = brown.origins[0].position;
    brown.spriteCount.value = 1;
    object.Update(122 / 60.0f);
    ASSERT_EQ(brown.origins.size(), 1u);
    EXPECT_NE(brown.origins[0].position, first) << "still wandering";
    EXPECT_EQ(object.Layer(0).quadCount, 1u);
    brown.spriteCount.value = 0;
    object.Update(123 / 60.0f);
    EXPECT_EQ(object.Layer(0).quadCount, 0u);
    EXPECT_TRUE(brown.origins.empty());
}

TEST_F(SpriteAnimationDraw, ABrownianCloneOutlivesItsOriginal)
{
    auto made = std::make_unique<LW_BrownAnimation>();
    made->region.SetCenteredRect(200, 100, {200, 100, 0});
    made->spriteCount.value = 3;
    made->wanderSpeed.SetValue(25);
    LW_ParticlesObj& object = Make(std::move(made));
    for (int frame = 1; frame <= 10; ++frame)
        object.Update(static_cast<float>(frame) / 60);
    auto copy = object.Generator().Clone();
    // With the original gone, any pointer the copy still held into it would dangle.
    object_.reset();

    auto& brown = static_cast<LW_BrownAnimation&>(*copy);
    // The settings hold pointers to fields of their generator, and each sprite's process points to
    // those settings. Both links have to lead to the copy's own members, not to those of the
    // original.
    EXPECT_EQ(brown.brownian.region, &brown.region);
    EXPECT_EQ(brown.brownian.wanderSpeed, &brown.wanderSpeed);
    ASSERT_EQ(brown.origins.size(), 3u);
    for (const GeneratorParticle& sprite : brown.origins)
        EXPECT_EQ(static_cast<const PBrownian&>(sprite.processes[0]).settings, &brown.brownian);
    // Update needs an object to work with. This one owns another generator, and the copy is driven
    // directly.
    LW_ParticlesObj holder(std::make_unique<LW_BrownAnimation>());
    for (int frame = 11; frame <= 110; ++frame)
        brown.Update(static_cast<float>(frame) / 60, holder);
    for (const GeneratorParticle& sprite : brown.origins)
        EXPECT_TRUE(std::isfinite(sprite.position.x) && std::isfinite(sprite.position.y));
}

TEST_F(SpriteAnimationDraw, ThePathSpriteWalksBackAndForthAtItsSpeed)
{
    LW_ParticlesObj& object = Shuttle();
    auto& walker = static_cast<LW_PathAnimtion&>(object.Generator());
    for (int step = 1; step <= 40; ++step) {
        object.Update(0.2f * static_cast<float>(step));
        // There and back is 200 pixels at 6 a step. Step 20 gives 120 along the way, which is x =
        // 200 - 120 = 80 on the return.
        const int along = 6 * step % 200;
        EXPECT_NEAR(walker.currentPosition.x, along <= 100 ? along : 200 - along, 1e-3f) << "step " << step;
        EXPECT_EQ(walker.currentPosition.y, 0);
    }
}

TEST_F(SpriteAnimationDraw, ThePathSpriteWalksOnWhileItsLayerCannotBeLocked)
{
    CountingDevice device;
    LW_ParticlesObj& object = Shuttle();
    auto& walker = static_cast<LW_PathAnimtion&>(object.Generator());
    for (int step = 1; step <= 10; ++step) {
        device.Faults().vertexLocks = step >= 3 && step <= 6;
        object.Update(0.2f * static_cast<float>(step));
        // Shows that the locks really fail in steps 3 to 6; otherwise the position check below
        // would prove nothing about the fault. The sprite must still advance 6 pixels in each of
        // these steps.
        if (device.Faults().vertexLocks) {
            ASSERT_FALSE(object.LockLayer(0));
        }
        EXPECT_NEAR(walker.currentPosition.x, 6 * step, 1e-3f) << "step " << step;
    }
}

/// The u and v of the quad's first vertex, the bottom left one.
std::pair<float, float> FirstUV(const std::vector<DX_V::PCT>& quad)
{
    return {quad[0].u, quad[0].v};
}

TEST_F(SpriteAnimationDraw, ThePathSpriteMirrorsAndTurnsByItsWay)
{
    auto made = std::make_unique<LW_PathAnimtion>();
    made->path.points = {MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(300, 300, 0)),
                         MakeSafePtr<DX_SmartPnt>(D3DXVECTOR3(312, 300, 0))};
    made->moveSpeed.SetValue(10);    // 6 pixels a step of 0.2 s
    made->spriteScale.SetValue(200); // 80 x 40
    made->orientation.value = LW_PathAnimtion::MirroredByX;
    LW_ParticlesObj& object = Make(std::move(made));
    auto& walker = static_cast<LW_PathAnimtion&>(object.Generator());

    object.Update(0.2f); // right, to x 306
    // The first vertex is the bottom left one, so an unmirrored picture has u 0 and v 1 there.
    EXPECT_EQ(FirstUV(Quads(object)), std::pair(0.0f, 1.0f)) << "as stored while walking right";
    Image frame = Rendered(object);
    EXPECT_THAT(frame.Rgb(286, 290), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(326, 310), IsColour(kWhite));

    object.Update(0.4f); // to the end at 312
    object.Update(0.6f); // back, to 306
    // The sprite is at 306 again and only its way has changed, so the same two pixels now show the
    // left and right halves swapped.
    ASSERT_EQ(walker.currentPosition, D3DXVECTOR3(306, 300, 0));
    EXPECT_EQ(FirstUV(Quads(object)), std::pair(1.0f, 1.0f)) << "mirrored while walking left";
    frame = Rendered(object);
    EXPECT_THAT(frame.Rgb(286, 290), IsColour(kGreen));
    EXPECT_THAT(frame.Rgb(326, 310), IsColour(kBlue));

    walker.orientation.value = 0;
    walker.flipH.value = 1;
    walker.flipV.value = 1;
    object.Update(0.8f);
    EXPECT_EQ(FirstUV(Quads(object)), std::pair(1.0f, 0.0f)) << "both flips swap both coordinates";

    // Turned along the way, right again from 300: x along the motion, y across it.
    walker.orientation.value = LW_PathAnimtion::Turned;
    walker.flipH.value = walker.flipV.value = 0;
    // The segment, the distance along it and the position describe one place and are reset
    // together: 0 along segment 0 is the first point, at x 300.
    walker.segmentCursor = 0;
    walker.travelled = 0;
    walker.currentPosition = {300, 300, 0};
    object.Update(1.0f);
    const D3DXVECTOR3 c = walker.currentPosition;
    ASSERT_EQ(c, D3DXVECTOR3(306, 300, 0));
    // d = (1, 0): the x axis is (80, 0) and the y axis (0, -40).
    auto turned = Quads(object);
    // The first vertex lies at minus half the x axis and plus half the y axis: (-40, 0) + (0, -20)
    // = (-40, -20). The last one lies opposite, at (40, 20).
    EXPECT_NEAR(turned[0].x, c.x - 40, 1e-3f);
    EXPECT_NEAR(turned[0].y, c.y - 20, 1e-3f);
    EXPECT_NEAR(turned[3].x, c.x + 40, 1e-3f);
    EXPECT_NEAR(turned[3].y, c.y + 20, 1e-3f);
    // The time is the same as before, so the sprite does not move and gives no direction to turn
    // by. The quad must keep the earlier one instead of collapsing.
    object.Update(1.0f); // no movement: the last way is kept
    turned = Quads(object);
    EXPECT_NEAR(turned[0].x, c.x - 40, 1e-3f);
    EXPECT_NEAR(turned[0].y, c.y - 20, 1e-3f);
}

} // namespace
