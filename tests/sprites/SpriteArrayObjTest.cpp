/*
 * Exercises the object that holds an array of sprites and writes them as quads of four vertices
 * into a vertex buffer. Each test fills in TestSprites settings, makes the object from them,
 * drives it with Update or BuildGeometry, and then reads the vertices back. Later changes go
 * through the object's Settings(), its own clone, where setting the count also resizes sprites and
 * vertices. Others count device calls to tell when geometry is rebuilt, go through a device reset,
 * or compare blended pixels.
 */
#include "sprites/SpriteArrayObj.h"
#include "tests/sprites/SpriteRecords.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestSprites.h"

#include <cmath>
#include <limits>

namespace {

using testing::ElementsAre;
using testing::Pointwise;

class SpriteArray : public RendererTest {
protected:
    LW_ImageFileLink Stored(const wchar_t* name, unsigned width, unsigned height, D3DCOLOR colour)
    {
        return resources.AddImageData(FileLinkData(name, SolidPng(width, height, colour)));
    }

    /// Three frames of 0.1 s each.
    LW_ImageFileLink StoredAnimation()
    {
        LinkRecords frames;
        for (const wchar_t* name : {L"f0.png", L"f1.png", L"f2.png"})
            frames.emplace_back(name, SolidPng(8, 8, kWhite));
        return resources.AddAnimatedImageData(frames, {0.1f, 0.1f, 0.1f});
    }

    // The object owns a clone of the settings, so changing system afterwards has no effect on an
    // object already made.
    static std::unique_ptr<LW_SpriteArrayObj> Made(const TestSprites& system)
    {
        auto object = system.CreateRenderObject();
        return std::unique_ptr<LW_SpriteArrayObj>(static_cast<LW_SpriteArrayObj*>(object.release()));
    }

    // Copies the vertices out while the lock is held. This locks the buffer too, so the tests that
    // count locks read the counter before they call it.
    static std::vector<DX_V::PCT> Vertices(const LW_SpriteArrayObj& object)
    {
        const auto locked = object.vertices.Lock();
        return {locked.begin(), locked.end()};
    }

    static float U0(const LW_SpriteArrayObj& object) { return Vertices(object)[0].u; }
};

/// Fading out, half way.
class Half final : public QMI_Timing {
public:
    Half() { Enter(TimingState::FadingOut, 0.5f); }
};

// Compares each field exactly, without tolerance. A NaN would not match itself, so the test with
// an infinite size checks its fields one by one.
MATCHER(SameVertex, "")
{
    const DX_V::PCT& a = std::get<0>(arg);
    const DX_V::PCT& b = std::get<1>(arg);
    *result_listener << a.x << "," << a.y << "," << a.z << " " << std::hex << a.colour << std::dec << " "
                     << a.u << "," << a.v;
    return a.x == b.x && a.y == b.y && a.z == b.z && a.colour == b.colour && a.u == b.u && a.v == b.v;
}

// The old record carries its frames inside itself. Making the render object turns them into one
// stored animated image of three frames with their own durations, and empties the old lists on the
// clone, whereas the loaded object keeps its frames.
TEST_F(SpriteArray, AVersionOneRecordBecomesOneAnimatedImageOnTheClone)
{
    const SharedBytes frame = SolidPng(8, 8, kWhite);
    const Bytes librarySecond = Bytes().Int({5}).Text("quorvel.dll").Int({0}).Text("");
    const Bytes storedSecond = Bytes().FileRecord(SolidPng(8, 8, kGreen), "second.png");
    for (const Bytes* second : {&librarySecond, &storedSecond}) {
        const auto system = Loaded<TestSprites>(TestSpritesRecord(LegacyRecord(frame, *second)));
        const auto object = Made(*system);
        const LW_BaseSpriteProp& clone = object->Settings();
        EXPECT_FALSE(clone.image.GetPath().empty());
        const TextureFrameSet& set = resources.GetTexture(clone.image);
        // Loaded frames are needed here, not just entries: a set of three empty textures would
        // pass the size check below.
        EXPECT_TRUE(std::ranges::all_of(set.frames, [](const TextureRef& texture) { return bool(texture); }));
        EXPECT_EQ(set.frames.size(), 3u);
        EXPECT_THAT(set.durations, ElementsAre(0.1f, 0.2f, 0.1f));
        EXPECT_EQ(object->image.frames.size(), 3u);
        EXPECT_TRUE(clone.legacyFrames.empty());
        EXPECT_TRUE(clone.legacyDurations.empty());
        // Only a library's second image is carried over.
        const FileLinkKey expected =
            second == &librarySecond ? FileLinkKey{L"quorvel.dll", 5} : FileLinkKey{};
        EXPECT_EQ(clone.secondImage.value, expected);
        EXPECT_EQ(system->legacyFrames.size(), 3u) << "the document object stays as it was read";
    }
}

TEST_F(SpriteArray, HalfSizesFollowTheImageOrOneFrameOfItsStrip)
{
    TestSprites system;
    system.image = Stored(L"wide.png", 64, 16, kWhite);
    system.size.value = 40;
    // The longer side takes the size: 40 / 2 = 20 across, and 20 * 16 / 64 = 5 down. Cut into 4
    // frames, the strip of 64 x 16 shows squares of 16, so both halves are 20.
    EXPECT_EQ(Made(system)->sprites[0].halfW, 20.0f);
    EXPECT_EQ(Made(system)->sprites[0].halfH, 5.0f);
    system.animated = true;
    system.frames = 4;
    EXPECT_EQ(Made(system)->sprites[0].halfW, 20.0f);
    EXPECT_EQ(Made(system)->sprites[0].halfH, 20.0f);
    // No frames counts as one.
    system.frames = 0;
    EXPECT_EQ(Made(system)->sprites[0].halfH, 5.0f);
}

TEST_F(SpriteArray, TheStripStepsOncePerBuildAtItsRateAndWraps)
{
    TestSprites system;
    system.count.value = 2;
    system.animated = true;
    system.frames = 4;
    system.fps = 2;
    const auto object = Made(system);

    std::vector<float> seen;
    for (int step = 1; step <= 20; ++step) {
        object->Update(0.125f * static_cast<float>(step)); // exact sums: the strip switches after 0.625 s
        // At 2 frames a second a switch needs more than 0.5 s since the last one. Step 4 is at
        // exactly 0.5 s and keeps frame 0, step 5 switches at 0.625 s. Steps 9, 14 and 19 are
        // again exactly 0.5 s after a switch and still show the frame before the next one.
        if (step % 5 == 4 || step == 5)
            seen.push_back(U0(*object));
    }
    EXPECT_THAT(seen, ElementsAre(0.0f, 0.25f, 0.25f, 0.5f, 0.75f));
    // The switch at step 20 has wrapped from the fourth frame to the first, and 0.125 s later it
    // still shows.
    object->Update(2.625f);
    EXPECT_EQ(U0(*object), 0.0f);
    const auto vertices = Vertices(*object);
    EXPECT_EQ(vertices[4].u, 0.0f) << "every sprite shows the same frame";
    EXPECT_EQ(vertices[6].u, 0.25f);

    object->Settings().flipHorizontal.value = 1;
    object->Update(2.75f);
    // Flipping swaps the two ends of the current frame, 0 and 0.25, not those of the whole strip.
    EXPECT_EQ(Vertices(*object)[0].u, 0.25f);
    EXPECT_EQ(Vertices(*object)[2].u, 0.0f);
}

TEST_F(SpriteArray, EachSpriteAsksTheStripAgainUntilItStaysAsItIs)
{
    // The frame of four that each of three sprites shows, as u of its first corner.
    struct Case {
        float fps, lastSwitch, total;
        std::vector<float> u;
    };
    for (const auto& [fps, lastSwitch, total, u] : {
             // A switch time ahead of the clock starts again at 0, which the second sprite then steps from.
             Case{8, 1, 0.2f, {0, 0.25f, 0.25f}},
             // A negative rate steps on every sprite.
             Case{-1, 0, 0.2f, {0.25f, 0.5f, 0.75f}},
             Case{8, 0.1f, 0.2f, {0, 0, 0}},
         }) {
        TestSprites system;
        system.count.value = 3;
        system.animated = true;
        system.frames = 4;
        system.fps = fps;
        const auto object = Made(system);
        // The switch time and the clock are set directly and BuildGeometry is called without
        // Update, so the clock stays at 0.2. At 8 frames a second a frame lasts 0.125 s. In the
        // first case sprite one resets the switch time to 0, sprite two finds 0.2 s gone and
        // steps, and sprite three finds none gone. In the last case just 0.1 s has passed, so
        // nobody steps.
        object->stripLastSwitch = lastSwitch;
        object->Settings().total = total;
        object->BuildGeometry();
        const auto vertices = Vertices(*object);
        EXPECT_THAT((std::vector<float>{vertices[0].u, vertices[4].u, vertices[8].u}),
                    ElementsAre(u[0], u[1], u[2]))
            << fps << ", " << lastSwitch;
    }
}

TEST_F(SpriteArray, WritesFourVerticesASpriteWithFadedColoursAndFlips)
{
    TestSprites system;
    system.count.value = 2;
    system.timing.SetTimeline(std::make_unique<Half>());
    const auto object = Made(system);

    SpriteEntry& first = object->sprites[0];
    first.pos = {100, 200, 0};
    first.halfW = 10;
    first.halfH = 5;
    first.colour = 0xFF336699;
    first.uMin = 0.25f;
    first.uMax = 0.75f;
    SpriteEntry& second = object->sprites[1];
    second.pos = {300, 400, 1};
    second.halfW = 4;
    second.halfH = 2;
    // A quarter turn: the width now runs down the screen and the height across it. The first
    // corner is the centre minus axisX * halfW plus axisY * halfH, here (300 - 2, 400 - 4) = (298,
    // 396).
    second.axisX = {0, 1, 0};
    second.axisY = {-1, 0, 0};
    second.colour = 0x80FFFFFF;
    second.vMin = 0.5f;

    object->BuildGeometry();
    // Corners come in the order bottom left, top left, bottom right, top right, as seen by the
    // sprite itself. The half-way fade is applied to the alpha alone and cut: 0xFF becomes 0x7F,
    // 0x80 becomes 0x40.
    EXPECT_THAT(Vertices(*object), Pointwise(SameVertex(), std::vector<DX_V::PCT>{
                                                               {90, 205, 0, 0x7F336699, 0.25f, 1},
                                                               {90, 195, 0, 0x7F336699, 0.25f, 0},
                                                               {110, 205, 0, 0x7F336699, 0.75f, 1},
                                                               {110, 195, 0, 0x7F336699, 0.75f, 0},
                                                               {298, 396, 1, 0x40FFFFFF, 0, 1},
                                                               {302, 396, 1, 0x40FFFFFF, 0, 0.5f},
                                                               {298, 404, 1, 0x40FFFFFF, 1, 1},
                                                               {302, 404, 1, 0x40FFFFFF, 1, 0.5f},
                                                           }));

    object->Settings().flipVertical.value = 1;
    object->Settings().flipHorizontal.value = 1;
    object->BuildGeometry();
    const auto flipped = Vertices(*object);
    // Both flips swap texture coordinates and leave the corners where they are, so the rectangles
    // collected below are those of the unflipped sprites.
    EXPECT_EQ(flipped[0].u, 0.75f);
    EXPECT_EQ(flipped[0].v, 0.0f);
    EXPECT_EQ(flipped[3].u, 0.25f);
    EXPECT_EQ(flipped[3].v, 1.0f);

    std::vector<RectF> rects;
    object->CollectScreenRects(rects);
    // A rectangle is the upright box around the four corners, given as x, y, width and height. For
    // the turned sprite that is 4 wide and 8 high, its own sides exchanged.
    EXPECT_THAT(rects, ElementsAre(RectF{90, 195, 20, 10}, RectF{298, 396, 4, 8}));
}

TEST_F(SpriteArray, EachColourOfABuildIsFadedOnItsOwn)
{
    TestSprites system;
    system.count.value = 5;
    system.timing.SetTimeline(std::make_unique<Half>());
    const auto object = Made(system);
    // The second shares the first one's alpha, the fourth its red, green and blue.
    const D3DCOLOR colours[] = {0xFF336699, 0xFF102030, 0xFF336699, 0x81336699, 0x00FFFFFF};
    for (size_t i = 0; i < std::size(colours); ++i)
        object->sprites[i].colour = colours[i];
    object->BuildGeometry();
    const auto vertices = Vertices(*object);
    const D3DCOLOR faded[] = {0x7F336699, 0x7F102030, 0x7F336699, 0x40336699, 0x00FFFFFF};
    for (size_t i = 0; i < std::size(faded); ++i)
        for (size_t corner = 0; corner < 4; ++corner)
            EXPECT_EQ(vertices[4 * i + corner].colour, faded[i]) << i << ", corner " << corner;
}

// The infinite half width may reach the positions alone. Colour and texture coordinates have to
// come out as for any ordinary sprite.
TEST_F(SpriteArray, AnEndlessSpriteKeepsItsColourAndTextureCoordinates)
{
    TestSprites system;
    system.count.value = 1;
    const auto object = Made(system);
    SpriteEntry& sprite = object->sprites[0];
    sprite.pos = {100, 200, 0};
    sprite.halfW = std::numeric_limits<float>::infinity();
    sprite.halfH = 5;
    sprite.colour = 0xFF336699;
    object->BuildGeometry();
    const auto vertices = Vertices(*object);
    EXPECT_EQ(vertices[0].x, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(vertices[2].x, std::numeric_limits<float>::infinity());
    // Infinity times the zero y of the first axis.
    for (const DX_V::PCT& vertex : vertices) {
        EXPECT_TRUE(std::isnan(vertex.y));
        EXPECT_EQ(vertex.colour, 0xFF336699u);
    }
    EXPECT_EQ(vertices[1].u, 0.0f);
    EXPECT_EQ(vertices[1].v, 0.0f);
    EXPECT_EQ(vertices[2].u, 1.0f);
    EXPECT_EQ(vertices[2].v, 1.0f);
}

TEST_F(SpriteArray, StaticGeometryIsBuiltOnlyWhenTheImageChangesFrame)
{
    // Declared before the object, so that it is in place when the object creates its vertices and
    // outlives it.
    CountingDevice device;
    TestSprites system;
    system.image = StoredAnimation();
    system.staticGeometry.value = 1;
    // The sprites move on every update. If movement led to a rebuild, it would show as a lock
    // without a frame change.
    system.velocity = {100, 0, 0};
    const auto object = Made(system);
    ASSERT_EQ(object->image.frames.size(), 3u);

    std::string built;
    for (int step = 1; step <= 12; ++step) {
        device.Clear();
        const unsigned before = object->texFrame;
        object->Update(0.05f * static_cast<float>(step));
        const bool changed = object->texFrame != before;
        // One character an update: # is a build that was due, ! a build without a frame change, ?
        // a frame change that was not built, and . neither. The first update counts as due even
        // though no frame changed.
        built +=
            device.Counts().vertexLocks == 1 ? (changed || step == 1 ? '#' : '!') : (changed ? '?' : '.');
    }
    // The first update builds; then every 0.1 s of frame clock.
    EXPECT_EQ(std::ranges::count(built, '!') + std::ranges::count(built, '?'), 0) << built;
    // Twelve updates of 0.05 s cover 0.6 s, which is six changes plus the first build. Rounding in
    // the summed clock may push the last change past the end, so six is accepted too.
    EXPECT_GE(std::ranges::count(built, '#'), 6) << built;
    EXPECT_LE(std::ranges::count(built, '#'), 7) << built;

    // A still image is built by the first update all the same.
    system.image = Stored(L"still.png", 8, 8, kWhite);
    const auto still = Made(system);
    device.Clear();
    still->Update(0.05f);
    still->Update(0.1f);
    EXPECT_EQ(device.Counts().vertexLocks, 1u);
    // Two corners at different x show that the single build wrote a real quad.
    EXPECT_NE(Vertices(*still)[0].x, Vertices(*still)[2].x);
}

TEST_F(SpriteArray, ItsVerticesGoWithTheDeviceAndComeBackBuiltAfterItsReset)
{
    CountingDevice device;
    TestSprites system;
    system.count.value = 3;
    system.staticGeometry.value = 1;
    const auto object = Made(system);
    object->Update(0.05f);
    const auto before = Vertices(*object);

    // Direct3D 9 refuses to reset a device while resources in its default pool are alive, so the
    // layer and the resources let go of theirs first. Only after a successful reset are the
    // vertices created again.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    EXPECT_EQ(object->vertices.buffer.Get(), nullptr);
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    resources.OnResetDevice();
    layer.PrepareDeviceStates();
    ASSERT_NE(object->vertices.buffer.Get(), nullptr);
    // Static geometry is built again for the new vertices, once.
    device.Clear();
    // The new buffer has no contents, so static geometry needs one more build although no frame
    // changed. The second update must not add another lock.
    object->Update(0.1f);
    object->Update(0.15f);
    EXPECT_EQ(device.Counts().vertexLocks, 1u);
    EXPECT_THAT(Vertices(*object), Pointwise(SameVertex(), before));

    // A reset without a loss before it keeps the vertices as they are.
    IDirect3DVertexBuffer9* kept = object->vertices.buffer.Get();
    resources.OnResetDevice();
    EXPECT_EQ(object->vertices.buffer.Get(), kept);
}

TEST_F(SpriteArray, NewVerticesOfANewCountAreBuiltUnderStaticGeometry)
{
    TestSprites system;
    system.count.value = 2;
    system.staticGeometry.value = 1;
    const auto object = Made(system);
    object->Update(0.05f);
    // Setting the count gives the object a buffer for 3 * 4 = 12 vertices at once. The next update
    // then has to fill it despite static geometry, or the old quads would be lost along with the
    // new one.
    object->Settings().count.SetValue(3);
    ASSERT_EQ(object->vertices.count, 12u);
    object->Update(0.1f);
    const auto vertices = Vertices(*object);
    const SpriteEntry& last = object->sprites[2];
    // The third sprite owns vertices 8 to 11. Its first is the bottom left corner and its last the
    // top right, so the two checks touch both ends of its quad.
    EXPECT_EQ(vertices[8].x, last.pos.x - last.halfW);
    EXPECT_EQ(vertices[11].y, last.pos.y - last.halfH);
}

TEST_F(SpriteArray, AnAnimatedImageSpansItsPartOfTheTexture)
{
    TestSprites system;
    system.image = StoredAnimation();
    system.displayMode = LW_BaseSpriteProp::AnimatedImage;
    system.flipVertical.value = 1;
    const auto object = Made(system);
    // The picture fills half of the texture's width and three quarters of its height, so
    // coordinates run to 0.5 and 0.75 instead of 1. The vertical flip exchanges 0 and 0.75 within
    // that part.
    object->image.uScale = 0.5f;
    object->image.vScale = 0.75f;
    object->Update(0.01f);
    const auto vertices = Vertices(*object);
    EXPECT_EQ(vertices[0].u, 0.0f);
    EXPECT_EQ(vertices[2].u, 0.5f);
    EXPECT_EQ(vertices[0].v, 0.0f);
    EXPECT_EQ(vertices[1].v, 0.75f);
}

TEST_F(SpriteArray, CountChangesGrowAndShrinkTheSpritesUpToOneBatch)
{
    CountingDevice device;
    TestSprites system;
    system.count.value = 0;
    const auto object = Made(system);
    EXPECT_TRUE(object->sprites.empty());
    // With no sprites there is nothing to store, and Direct3D 9 does not create a buffer of length
    // 0. The update that follows has to manage without one.
    EXPECT_EQ(device.Counts().vertexBuffersCreated, 0u);
    object->Update(0.1f);

    object->Settings().count.SetValue(3);
    EXPECT_EQ(object->sprites.size(), 3u);
    EXPECT_EQ(object->vertices.count, 12u);
    // Shrinking cuts from the end, so the first sprite keeps its place.
    const D3DXVECTOR3 kept = object->sprites[0].pos;
    object->Settings().count.SetValue(1);
    EXPECT_EQ(object->sprites.size(), 1u);
    EXPECT_EQ(object->sprites[0].pos, kept);

    object->Settings().count.SetValue(20000);
    // The limit applies to the sprites and vertices that are made, not to the setting, which still
    // holds the 20000 asked for.
    EXPECT_EQ(object->sprites.size(), ParticleGeomArray::kMostSprites);
    EXPECT_EQ(object->vertices.count, 4 * ParticleGeomArray::kMostSprites);
    object->Update(0.2f);
    EXPECT_EQ(object->Settings().count.value, 20000u);
}

// Growing moves the sprites to a larger array more than once on the way: the sprites made before keep their
// states and order, and the new ones take the draws that one array made at the final count would.
TEST_F(SpriteArray, GrowingInStepsKeepsTheSpritesAndTheirDraws)
{
    TestSprites system;
    system.count.value = 500;
    system.scaleMin = 0.5f;
    system.scaleMax = 2;
    system.alphaRate = 1;
    std::srand(77);
    const auto whole = Made(system);

    system.count.value = 3;
    // The random state is global and building the first object has used it up, so the seed is set
    // again. The second object then draws for 3 sprites, and for 1, 36, 1, 259 and 200 more, 500
    // in the same sequence.
    std::srand(77);
    const auto grown = Made(system);
    for (const unsigned count : {4u, 40u, 41u, 300u, 500u})
        grown->Settings().count.SetValue(count);

    ASSERT_EQ(grown->sprites.size(), whole->sprites.size());
    for (size_t i = 0; i < whole->sprites.size(); ++i) {
        const SpriteEntry& a = whole->sprites[i];
        const SpriteEntry& b = grown->sprites[i];
        ASSERT_TRUE(a.pos == b.pos && a.scale == b.scale && a.halfW == b.halfW &&
                    a.alphaRate == b.alphaRate && a.colour == b.colour)
            << "sprite " << i;
    }
}

TEST_F(SpriteArray, ResetRestartsTheClockButKeepsPlacesAndFrames)
{
    TestSprites system;
    system.velocity = {10, 0, 0};
    const auto object = Made(system);
    object->Update(0.1f);
    // By now the sprite has moved away from its first place, so an unchanged position after Reset
    // shows that it was not placed afresh. The sprite's timer was set to 3 by hand so that
    // clearing it can be seen.
    object->Update(0.2f);
    object->sprites[0].timer = 3;
    const D3DXVECTOR3 place = object->sprites[0].pos;
    object->Reset();
    EXPECT_EQ(object->Settings().total, 0.0f);
    EXPECT_EQ(object->sprites[0].timer, 0.0f);
    EXPECT_EQ(object->sprites[0].pos, place);
}

TEST_F(SpriteArray, BlendModesOverAGreyPicture)
{
    const LW_ImageFileLink white = Stored(L"white.png", 8, 8, kWhite);
    const LW_ImageFileLink green = Stored(L"green.png", 8, 8, kGreen);
    ScreenQuad grey;
    grey.Set(QuadGeometry(SizeF{800, 600}), kOpaque | 0x808080);

    const struct {
        int blendMode;
        bool second;
        D3DCOLOR expected;
    } cases[] = {
        {0, false, 0xBF4040}, {1, false, 0xFF8080}, {2, false, 0xFF8080},
        {0, true, 0x5F9F20},  {1, true, 0xBFBF40},  {2, true, 0x5F9F20},
    };
    for (const auto& c : cases) {
        TestSprites system;
        system.image = white;
        if (c.second)
            system.secondImage = green;
        system.blendMode.value = c.blendMode;
        system.colour.value = RGB(255, 0, 0);
        system.transparency.SetValue(50);
        system.size.value = 100;
        const auto object = Made(system);
        object->sprites[0].pos = {400, 300, 0};
        object->Update(0.01f);

        layer.PrepareDeviceStates();
        const Image frame = Drawn([&] {
            // The grey goes down first in the same frame, since the expected colours depend on
            // what the sprite is blended over.
            layer.DrawColorQuad(&grey);
            object->Draw(layer);
        });
        EXPECT_THAT(frame.Rgb(400, 300), IsColour(c.expected)) << c.blendMode << " " << c.second;
        // At size 100 the sprite ends at 450, so this point has to keep the plain grey.
        EXPECT_THAT(frame.Rgb(460, 300), IsColour(0x808080u));
    }

    CountingDevice device;
    TestSprites none;
    none.count.value = 0;
    const auto empty = Made(none);
    empty->Update(0.01f);
    // Cleared after the update, so the count covers the draw call of the empty object and nothing
    // before it.
    device.Clear();
    Drawn([&] { empty->Draw(layer); });
    EXPECT_EQ(device.DrawnTriangles(), 0u);
}

} // namespace
