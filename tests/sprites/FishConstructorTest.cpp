/*
 * Covers the moving sprite families of fish, birds, ghosts and fog: their records and defaults,
 * how a single sprite is placed and updated, and one drawn frame. Most movement tests skip the
 * render object and call UpdateSprite on a hand-set SpriteEntry, with dt written directly. Tests
 * that compare exact random results seed std::srand right before placing the sprite. The view of
 * 800 x 600 is set up first, as the edges are measured against it.
 */
#include "sprites/FishConstructor.h"
#include "core/timing/RandomTimeLine.h"
#include "sprites/SpriteArrayObj.h"
#include "tests/sprites/SpriteRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ScopedView.h"
#include "tools/support/Png.h"

namespace {

// The class's own head and its two speeds come first, then the shared sprite record, from which
// the count of 3 and the image link checked below are read.
Bytes SpeedRecord(const char* className, float x, float y)
{
    return Bytes().Head(className, 1).Float({x, y}).Raw(Record(7));
}

TEST(FishFamily, ReadTheirRecords)
{
    ScopedView view(800, 600);
    const auto fish = Loaded<LW_FishConstructor>(SpeedRecord("LW_FishConstructor", 60, 20));
    EXPECT_EQ(fish->maxSpeedX, 60.0f);
    EXPECT_EQ(fish->maxSpeedY, 20.0f);
    EXPECT_EQ(fish->count.value, 3u);
    EXPECT_EQ(Saved(*fish), SpeedRecord("LW_FishConstructor", 60, 20));

    const auto fog = Loaded<LW_FogConstructor>(SpeedRecord("LW_FogConstructor", 30, 10));
    EXPECT_EQ(fog->maxSpeedX, 30.0f);
    EXPECT_EQ(fog->image.value, (FileLinkKey{L"sprite.png", 11}));
    EXPECT_EQ(Saved(*fog), SpeedRecord("LW_FogConstructor", 30, 10));

    // A bird adds just its own head around a complete fish record, so its speeds come from the
    // nested part.
    const Bytes bird = Bytes().Head("LW_BirdConstructor", 1).Raw(SpeedRecord("LW_FishConstructor", 70, 40));
    EXPECT_EQ(Loaded<LW_BirdConstructor>(bird)->maxSpeedY, 40.0f);
    EXPECT_EQ(Saved(*Loaded<LW_BirdConstructor>(bird)), bird);

    const Bytes ghost2 =
        Bytes().Head("LW_GhostConstructor", 2).Raw(SpeedRecord("LW_FishConstructor", 50, 50));
    const auto newer = Loaded<LW_GhostConstructor>(ghost2);
    EXPECT_EQ(newer->timing.value, QMI_SmartTiming::Continuous);
    EXPECT_EQ(Saved(*newer), ghost2);
}

TEST(FishFamily, AFirstGhostRecordPlaysOnARandomTimelineOfFadesOnly)
{
    ScopedView view(800, 600);
    const auto ghost = Loaded<LW_GhostConstructor>(
        Bytes().Head("LW_GhostConstructor", 1).Raw(SpeedRecord("LW_FishConstructor", 50, 50)));
    EXPECT_EQ(ghost->timing.value, QMI_SmartTiming::Random);
    // The cast on a pointer yields null for another timeline type, and the assertion then ends the
    // test before the pointer is used.
    const auto* timeline = dynamic_cast<const QMI_RandomTimeLine*>(&ghost->timing.Current());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->hiddenRange.maximum.value, 0u);
    EXPECT_EQ(timeline->shownRange.maximum.value, 0u);
    EXPECT_FLOAT_EQ(timeline->fadeIn.result, 1.5f);
    EXPECT_FLOAT_EQ(timeline->fadeOut.result, 1.5f);
}

TEST(FishFamily, DefaultsOfTheGhostAndTheFog)
{
    const LW_GhostConstructor ghost;
    EXPECT_EQ(ghost.maxSpeedX, 50.0f);
    EXPECT_EQ(ghost.alphaRate, 0.66f);
    EXPECT_EQ(ghost.AlphaByte(), 127);
    EXPECT_EQ(ghost.timing.mode.value, QMI_SmartTiming::FadeOpacity);
    const LW_FogConstructor fog;
    EXPECT_EQ(fog.maxSpeedX, 40.0f);
    EXPECT_EQ(fog.alphaMin, 0.2f);
    EXPECT_EQ(fog.AlphaByte(), 127);
    const LW_BirdConstructor bird;
    EXPECT_EQ(bird.maxSpeedX, 80.0f);
    EXPECT_EQ(bird.maxSpeedY, 50.0f);
}

/// A sprite as the sprite array makes it.
SpriteEntry Placed(LW_BaseSpriteProp& system)
{
    SpriteEntry sprite;
    sprite.Init(system);
    sprite.InitState(system);
    system.InitSprite(sprite);
    return sprite;
}

TEST(FishFamily, AFishDrawsItsSpeedsThenItsPlaceAndFacesItsWay)
{
    ScopedView view(800, 600);
    LW_FishConstructor fish;
    fish.size.value = 40;
    // The expected numbers belong to seed 1 and to the rand sequence of the C runtime. Drawing the
    // place before the speeds, or one value more, would shift them.
    std::srand(1);
    const SpriteEntry sprite = Placed(fish);
    EXPECT_FLOAT_EQ(sprite.vel.x, -49.071320f);
    EXPECT_FLOAT_EQ(sprite.vel.y, 30.874046f);
    EXPECT_FLOAT_EQ(sprite.pos.x, 468.00748f);
    EXPECT_FLOAT_EQ(sprite.pos.y, 287.92383f);
    EXPECT_EQ(sprite.halfW, -20.0f) << "mirrored while it swims left";
    EXPECT_EQ(sprite.dir, D3DXVECTOR3(0, 0, 0));
}

TEST(FishFamily, SidesTurnAFishOnceWhollyOutsideTopAndBottomAtOnce)
{
    ScopedView view(800, 600);
    LW_FishConstructor fish;
    // With no time passing the sprite stays where it is put, so each change below comes from the
    // edge test alone.
    fish.dt = 0;
    SpriteEntry sprite;
    sprite.halfW = -20;
    sprite.halfH = 10;
    sprite.vel = {-30, 0, 0};

    // With a half width of 20, a centre at -19 leaves the right border at 1, still in view. At -21
    // it is at -1, and the fish turns. On the other side 821 - 20 = 801 is past the view's 800.
    sprite.pos = {-19, 300, 0};
    fish.UpdateSprite(sprite);
    EXPECT_EQ(sprite.halfW, -20.0f) << "still reaching in";
    sprite.pos = {-21, 300, 0};
    fish.UpdateSprite(sprite);
    EXPECT_EQ(sprite.vel.x, 30.0f);
    EXPECT_EQ(sprite.halfW, 20.0f) << "unmirrored";
    EXPECT_TRUE(fish.spriteFlagged);

    sprite.pos = {821, 300, 0};
    fish.UpdateSprite(sprite);
    EXPECT_EQ(sprite.vel.x, -30.0f);
    EXPECT_EQ(sprite.halfW, -20.0f) << "mirrored";

    // At the top the near border counts: 9 - 10 = -1 is enough to reverse vel.y. The sign of halfW
    // follows vel.x, which stays negative, so the fish remains mirrored.
    sprite.pos = {400, 9, 0};
    sprite.vel = {-30, -5, 0};
    fish.UpdateSprite(sprite);
    EXPECT_EQ(sprite.vel.y, 5.0f) << "its border crosses the top";
    EXPECT_EQ(sprite.halfW, -20.0f);
}

TEST(FishFamily, ABirdKeepsFlyingBriskly)
{
    ScopedView view(800, 600);
    LW_BirdConstructor bird;
    bird.dt = 0;
    SpriteEntry sprite;
    sprite.pos = {400, 300, 0};
    sprite.halfW = sprite.halfH = 10;
    // Slow values are lifted, and both results fit 35 + v * 3 / 7: 10 gives 39.29 and -20 gives
    // 26.43. The fast 45 is kept.
    for (const auto& [given, expected] :
         {std::pair{10.0f, 39.285713f}, {-20.0f, 26.428572f}, {45.0f, 45.0f}}) {
        sprite.vel = {-70, given, 0};
        bird.UpdateSprite(sprite);
        EXPECT_FLOAT_EQ(sprite.vel.y, expected) << given;
    }
    sprite.vel = {-10, 40, 0};
    bird.UpdateSprite(sprite);
    // The sideways speed is pinned to a range, not to a value: at least 56, which is 0.7 of the
    // default 80, and no more than 80. The direction to the left must survive.
    EXPECT_LE(sprite.vel.x, -56.0f);
    EXPECT_GE(sprite.vel.x, -80.0f);
}

// Lets a test put the timeline into a chosen state and shown share by hand, in place of letting
// time pass.
class Phase final : public QMI_Timing {
public:
    void Set(TimingState newState, float shown) { Enter(newState, shown); }
};

TEST(FishFamily, GhostsFadeWithTheTimelineAndOneStartsAfreshAfterTheHiddenPhase)
{
    ScopedView view(800, 600);
    LW_GhostConstructor ghost;
    auto timeline = std::make_unique<Phase>();
    // The reference is taken before the pointer is moved away. Moving a unique_ptr leaves the
    // object at its address, so the reference stays good as long as ghost.timing holds this
    // timeline.
    Phase& phase = *timeline;
    ghost.timing.SetTimeline(std::move(timeline));
    ghost.dt = 0;
    std::vector<SpriteEntry> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.push_back(Placed(ghost));

    // Puts the timeline into one state, updates all four sprites and returns how many changed
    // place. As dt is 0, a changed place means a sprite was placed afresh. The alpha byte is cut,
    // not rounded: 127 * 0.5 gives 63 and 127 * 0.25 gives 31.
    const auto update = [&](TimingState state, float shown) {
        phase.Set(state, shown);
        int moved = 0;
        for (SpriteEntry& sprite : sprites) {
            const D3DXVECTOR3 before = sprite.pos;
            ghost.UpdateSprite(sprite);
            moved += sprite.pos != before;
            EXPECT_EQ(sprite.alpha, shown);
            EXPECT_EQ(sprite.colour >> 24, static_cast<unsigned>(127 * shown));
        }
        return moved;
    };
    EXPECT_EQ(update(TimingState::FadingOut, 0.5f), 0);
    EXPECT_EQ(update(TimingState::Hidden, 0), 0);
    // A second hidden update moves nothing either. The one fresh start comes with the fade in that
    // follows, for one sprite of the four, and is not repeated in the shown phase.
    EXPECT_EQ(update(TimingState::Hidden, 0), 0);
    EXPECT_EQ(update(TimingState::FadingIn, 0.25f), 1);
    EXPECT_EQ(update(TimingState::Shown, 1), 0);
}

TEST(FishFamily, FogBreathesWithinItsBoundsTurnsAndBouncesOnItsCentre)
{
    ScopedView view(800, 600);
    LW_FogConstructor fog;
    fog.alphaRate = 3;
    fog.size.value = 100;
    SpriteEntry sprite = Placed(fog);
    const D3DXVECTOR3 axis = sprite.axisX;
    fog.dt = 0.05f;
    // 200 frames of 0.05 s make 10 s, during which the alpha has to stay between alphaMin and 1.
    for (int frame = 0; frame < 200; ++frame) {
        fog.UpdateSprite(sprite);
        EXPECT_GE(sprite.alpha, 0.2f);
        EXPECT_LE(sprite.alpha, 1.0f);
    }
    EXPECT_NE(sprite.axisX, axis) << "it turns a little every frame";

    // Fog turns by its centre, unlike the fish: -1 is outside and reverses it. At 30 with a half
    // size of 50 the left border is far out at -20, yet the speed is kept.
    sprite.pos = {-1, 300, 0};
    sprite.vel = {-10, 0, 0};
    fog.UpdateSprite(sprite);
    EXPECT_EQ(sprite.vel.x, 10.0f);
    sprite.pos = {30, 300, 0};
    sprite.vel = {-10, 0, 0};
    fog.UpdateSprite(sprite);
    EXPECT_EQ(sprite.vel.x, -10.0f) << "half outside, its centre is still in";
}

/// Red on the left, blue on the right.
SharedBytes HalvedPng()
{
    Image image{16, 8, std::vector<D3DCOLOR>(16 * 8)};
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 16; ++x)
            image.pixels[y * 16 + x] = x < 8 ? 0xFFFF0000 : 0xFF0000FF;
    const std::vector<uint8_t> png = EncodePng(image);
    return SharedBytes(png);
}

TEST_F(RendererTest, AFishSwimmingLeftIsDrawnMirrored)
{
    LW_FishConstructor fish;
    fish.count.value = 2;
    fish.size.value = 100;
    fish.image = resources.AddImageData(FileLinkData(L"halves.png", HalvedPng()));
    const auto made = fish.CreateRenderObject();
    auto& object = static_cast<LW_SpriteArrayObj&>(*made);
    SpriteEntry& left = object.sprites[0];
    SpriteEntry& right = object.sprites[1];
    left.pos = {200, 300, 0};
    left.vel = {-40, 0, 0};
    // Creation has already given each sprite a random speed and a matching sign. Since the speeds
    // are replaced here, the sign of halfW has to be set to agree with them.
    left.halfW = -std::fabs(left.halfW);
    right.pos = {600, 300, 0};
    right.vel = {40, 0, 0};
    right.halfW = std::fabs(right.halfW);
    // Geometry is built by the update, so the hand-set places must be in before it. In 0.01 s a
    // speed of 40 moves a sprite by 0.4, too little to matter for points 30 from the centres.
    object.Update(0.01f);
    const Image frame = Drawn([&] { object.Draw(layer); });
    EXPECT_THAT(frame.Rgb(170, 300), IsColour(kBlue)) << "swimming left: the red half faces right";
    EXPECT_THAT(frame.Rgb(230, 300), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(570, 300), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(630, 300), IsColour(kBlue));
}

} // namespace
