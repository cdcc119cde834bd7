/*
 * Covers sprites that stream in a direction, with rain as a special flow, together with god rays
 * and sparkles. Records of the four flow versions are built by hand and loaded, then a copy is
 * examined, because values derived from the stored integers appear on the copy. Movement tests
 * place one sprite, step the view clock and then call UpdateSprite, which uses that time step. The
 * last test draws a real streak and measures it on the screen.
 */
#include "sprites/FlowConstructor.h"
#include "sprites/LightSprites.h"
#include "sprites/SpriteArrayObj.h"
#include "tests/sprites/SpriteRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/ScopedView.h"

namespace {

// One edge's part of a record: the mode, then four distinct numbers so that mixed-up fields show.
// The last of them, 400, is read back as pauseMaxMs.
Bytes EdgeRecord(int mode)
{
    return Bytes().Head("LW_BoundControl", 1).Int({mode, 100, 200, 300, 400});
}

Bytes FlowRecord(int version)
{
    // The versions share the first three integers and the speed. Version 2 adds one integer, from
    // version 3 on a different one stands in its place, and version 4 appends four edges, all
    // before the shared sprite record.
    Bytes bytes = Bytes().Head("LW_FlowConstructor", version).Int({90, 4, 2}).Float({100});
    if (version == 2)
        bytes.Int({7});
    if (version >= 3)
        bytes.Int({3});
    if (version >= 4) {
        for (int mode : {0, 1, 2, 1})
            bytes.Raw(EdgeRecord(mode));
    }
    return bytes.Raw(Record(7));
}

TEST(Flow, ReadsEveryVersion)
{
    ScopedView view(800, 600);
    for (int version : {1, 2, 3, 4}) {
        const auto flow = Loaded<LW_FlowConstructor>(FlowRecord(version));
        EXPECT_EQ(flow->angle.value, 90u);
        EXPECT_EQ(flow->wobble.value, 4u);
        EXPECT_EQ(flow->turnRate.value, 2u);
        EXPECT_EQ(flow->flowSpeed, 100.0f);
        // Version 1 has no orientation and gets 0. The 7 of version 2 is turned into 1 and not
        // taken as a number of its own, while from version 3 on the stored 3 is used as it is.
        EXPECT_EQ(flow->orientation.value, version == 1 ? 0 : version == 2 ? 1 : 3) << version;
        EXPECT_EQ(flow->edges[2].mode.value, version >= 4 ? 2 : 0) << version;
        EXPECT_EQ(flow->edges[3].pauseMaxMs.value, version >= 4 ? 400u : 0u) << version;
        EXPECT_EQ(flow->count.value, 3u);
        // Stored without notifying: the copy that plays has the floats and the direction.
        const LW_FlowConstructor copy(*flow);
        // The copy turns a wobble of 4 into 12 and a turn rate of 2 into 0.5. An angle of 90 at
        // speed 100 points up, which is -100 since y grows downwards.
        EXPECT_FLOAT_EQ(copy.wobble.result, 12.0f);
        EXPECT_FLOAT_EQ(copy.turnRate.result, 0.5f);
        EXPECT_NEAR(copy.flowDir.y, -100.0f, 1e-4);
    }
    EXPECT_EQ(Saved(*Loaded<LW_FlowConstructor>(FlowRecord(4))), FlowRecord(4));

    const Bytes rain = Bytes().Head("LW_RainConstructor", 1).Raw(FlowRecord(4));
    EXPECT_EQ(Loaded<LW_RainConstructor>(rain)->angle.value, 90u);
    EXPECT_EQ(Saved(*Loaded<LW_RainConstructor>(rain)), rain);
    const Bytes ray = Bytes().Head("LW_GodRayConstructor", 1).Int({70}).Raw(Record(7));
    EXPECT_EQ(Loaded<LW_GodRayConstructor>(ray)->rayAngle.value, 70u);
    EXPECT_EQ(Saved(*Loaded<LW_GodRayConstructor>(ray)), ray);
    const Bytes sparkle = Bytes().Head("LW_SparkleConstructor", 1).Raw(Record(7));
    EXPECT_EQ(Loaded<LW_SparkleConstructor>(sparkle)->size.value, 40u);
    EXPECT_EQ(Saved(*Loaded<LW_SparkleConstructor>(sparkle)), sparkle);
}

TEST(Flow, DefaultsOfTheRainAndTheOthers)
{
    const LW_RainConstructor rain;
    EXPECT_EQ(rain.angle.value, 270u);
    EXPECT_EQ(rain.flowSpeed, 2000.0f);
    EXPECT_EQ(rain.scaleMin, 0.5f);
    EXPECT_EQ(rain.orientation.value, LW_FlowConstructor::AlongFlow);
    EXPECT_EQ(rain.flowDir.x, 0.0f) << "the direction waits for the copy";
    EXPECT_EQ(LW_RainConstructor(rain).flowDir.y, 2000.0f);
    EXPECT_EQ(LW_GodRayConstructor().rayAngle.value, 80u);
    EXPECT_TRUE(LW_SparkleConstructor().viewFlag);
    const LW_FlowConstructor flow;
    EXPECT_NEAR(flow.flowSide.x, 0, 1e-6);
    EXPECT_NEAR(flow.flowSide.y, 1, 1e-6);
    EXPECT_EQ(flow.edges[3].kind, LW_BoundControl::Right);
    EXPECT_EQ(flow.edges[3].leaveTest.owner, &flow);
    const LW_FlowConstructor copy(flow);
    // Each edge's leave test holds a pointer to the flow it belongs to. A copy must point its
    // edges at itself; taken over as they are, the pointers would lead to the source and dangle
    // once that is gone.
    EXPECT_EQ(copy.edges[3].leaveTest.owner, &copy);
}

SpriteEntry Placed(LW_BaseSpriteProp& system)
{
    SpriteEntry sprite;
    sprite.Init(system);
    sprite.InitState(system);
    system.InitSprite(sprite);
    return sprite;
}

TEST(Flow, RisesAtItsSpeedWithoutDriftAndDrawsItsWobbleFirst)
{
    ScopedView view(800, 600);
    LW_FlowConstructor flow;
    flow.flowSpeed = 100;
    // SetValue notifies, so direction and side vector are ready at once without making a copy.
    // Writing to .value would leave both as they were.
    flow.angle.SetValue(90);
    EXPECT_NEAR(flow.flowDir.x, 0, 1e-4);
    EXPECT_NEAR(flow.flowDir.y, -100, 1e-4);
    EXPECT_NEAR(flow.flowSide.x, 1, 1e-6);
    EXPECT_NEAR(flow.flowSide.y, 0, 1e-6);

    // vel.z holds the wobble and takes its random value before the place does. Another order of
    // draws would change all three numbers.
    std::srand(1);
    SpriteEntry sprite = Placed(flow);
    EXPECT_FLOAT_EQ(sprite.vel.z, -0.61339152f);
    EXPECT_FLOAT_EQ(sprite.pos.x, 646.99237f);
    EXPECT_FLOAT_EQ(sprite.pos.y, 351.00562f);

    sprite.scale = 0.5f;
    flow.speed.value = 100;
    flow.StepViewClock(0.1f);
    const D3DXVECTOR3 start = sprite.pos;
    flow.UpdateSprite(sprite);
    // The factors are 100 upwards, the sprite's scale of 0.5, 0.1 s and 2, which makes 10 up.
    EXPECT_NEAR(sprite.pos.y - start.y, -100 * 0.5f * 0.1f * 2, 1e-3);
    EXPECT_NEAR(sprite.pos.x, start.x, 1e-4) << "no wobble, no drift";
}

// Stands still part way through a fade in, so the share shown is a fixed number.
class Fading final : public QMI_Timing {
public:
    explicit Fading(float shown) { Enter(TimingState::FadingIn, shown); }
};

TEST(Flow, TheSpriteCountFollowsTheFade)
{
    LW_FlowConstructor flow;
    flow.count.value = 10;
    flow.timing.SetTimeline(std::make_unique<Fading>(0.5f));
    // Half of 10 sprites gives 5. Half of a single one would be 0.5, but one sprite is still
    // reported.
    EXPECT_EQ(flow.GetSpriteCount(), 5);
    flow.count.value = 1;
    EXPECT_EQ(flow.GetSpriteCount(), 1);
}

TEST(Flow, MirroredInXItFacesItsWayAndTurnsWhenAnEdgeReversesIt)
{
    ScopedView view(800, 600);
    LW_FlowConstructor flow;
    flow.flowSpeed = 100;
    flow.angle.SetValue(180);
    flow.orientation.value = LW_FlowConstructor::MirroredInX;
    flow.edges[LW_BoundControl::Left].mode.value = LW_BoundControl::Bounce;
    SpriteEntry sprite = Placed(flow);
    // The random wobble is taken out so that the movement is purely sideways.
    sprite.vel.z = 0;
    sprite.pos = {400, 300, 0};
    flow.StepViewClock(0.1f);
    flow.UpdateSprite(sprite);
    EXPECT_EQ(sprite.axisX.x, -1.0f) << "moving left: mirrored";

    // One short of its half width from the side, the left border lies at -1 and the bounce
    // reverses the sprite. The reversal is kept in dir as a factor of -1 while the flow itself
    // still points left. The axis is looked at after a further update, which runs with the
    // reversed direction.
    sprite.pos = {sprite.halfW - 1, 300, 0};
    flow.UpdateSprite(sprite);
    EXPECT_EQ(sprite.dir.x, -1.0f) << "reversed by the left edge";
    flow.UpdateSprite(sprite);
    EXPECT_EQ(sprite.axisX.x, 1.0f) << "moving right: unmirrored";
}

TEST(Flow, RainDropsLieAlongTheirFallAndKeepTheirOwnAlpha)
{
    ScopedView view(800, 600);
    // Since C++17 this line constructs a single object and copies nothing. The first real copy is
    // the one into drops, and it is there that the fall direction is worked out.
    const LW_RainConstructor rain = LW_RainConstructor(LW_RainConstructor());
    LW_RainConstructor drops(rain);
    // With the sprite's own alpha change switched off, the edge fade is the one thing left that
    // could alter the alpha. At y 700 the drop is below the view of 600, and five frames of 0.1 s
    // far outlast the 100 ms fade.
    drops.alphaRate = 0;
    drops.edges[LW_BoundControl::Bottom].fadeOutMs.value = 100;
    SpriteEntry sprite = Placed(drops);
    EXPECT_NEAR(sprite.axisY.x, 0, 1e-5);
    EXPECT_NEAR(sprite.axisY.y, 1, 1e-5) << "along the fall, which is down";
    sprite.alpha = 0.6f;
    sprite.pos = {400, 700, 0};
    drops.StepViewClock(0.1f);
    for (int frame = 0; frame < 5; ++frame)
        drops.UpdateSprite(sprite);
    EXPECT_EQ(sprite.alpha, 0.6f) << "the edge's fade is dropped";
}

TEST(Flow, GodRaysLeanByTheirAngleAndStayFinite)
{
    ScopedView view(800, 600);
    LW_GodRayConstructor rays;
    rays.size.value = 30;
    SpriteEntry sprite;
    // The lean is minus the cotangent of the angle: upright at 90, and 10 degrees to either side
    // gives the tangent of 10 degrees, 0.176327, with opposite signs.
    for (const auto& [angle, shear] : {std::pair{90u, 0.0f}, {80u, -0.176327f}, {100u, 0.176327f}}) {
        rays.rayAngle.value = angle;
        rays.ApplyRayShape(sprite);
        EXPECT_NEAR(sprite.axisY.x, shear, 1e-5) << angle;
        EXPECT_EQ(sprite.axisY.y, 1.0f);
    }
    EXPECT_EQ(sprite.halfW, 15.0f);
    EXPECT_EQ(sprite.halfH, 300.0f);
    // At multiples of 180 a ray would lie flat and the cotangent has no finite value, so the shear
    // has to stop at kMostShear.
    for (unsigned angle : {0u, 180u, 360u, 540u}) {
        rays.rayAngle.value = angle;
        rays.ApplyRayShape(sprite);
        EXPECT_LE(std::fabs(sprite.axisY.x), LW_GodRayConstructor::kMostShear) << angle;
    }
}

TEST(Flow, SparklesGrowWithTheirAlpha)
{
    ScopedView view(800, 600);
    LW_SparkleConstructor sparkles;
    sparkles.size.value = 40;
    sparkles.alphaMin = 0;
    sparkles.alphaMax = 1;
    SpriteEntry sprite = Placed(sparkles);
    sprite.scale = 1;
    for (const auto& [alpha, half] : {std::pair{0.0f, 10.0f}, {1.0f, 20.0f}}) {
        sprite.alpha = alpha;
        // Holds the alpha still during the update, so the size belongs to exactly the value set.
        // At alpha 0 the sprite has half of its full half size of 20, at alpha 1 all of it.
        sprite.alphaRate = 0;
        sparkles.UpdateSprite(sprite);
        EXPECT_FLOAT_EQ(sprite.halfW, half) << alpha;
        EXPECT_FLOAT_EQ(sprite.halfH, half) << alpha;
    }
}

TEST_F(RendererTest, RainStreaksAreDrawnAlongTheirFall)
{
    LW_RainConstructor rain;
    rain.count.value = 1;
    rain.size.value = 80;
    rain.scaleMin = 1;
    rain.image = resources.AddImageData(FileLinkData(L"streak.png", SolidPng(4, 32, kWhite)));
    const auto made = rain.CreateRenderObject();
    auto& object = static_cast<LW_SpriteArrayObj&>(*made);
    SpriteEntry& drop = object.sprites[0];
    drop.pos = {400, 100, 0};
    drop.alpha = 1;
    // The object works on its own copy of the settings, so the change has to go there and not into
    // rain.
    object.Settings().alphaRate = 0;
    object.Update(0.0001f);
    const Image frame = Drawn([&] { object.Draw(layer); });
    // The box starts inside out. If no pixel was drawn, left stays above right and the assertion
    // ends the test before the unsigned differences below can wrap round.
    unsigned left = 800, right = 0, top = 600, bottom = 0;
    for (unsigned y = 0; y < 600; ++y)
        for (unsigned x = 0; x < 800; ++x)
            if (frame.Rgb(x, y) != kBlack) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LE(left, right);
    // The 4 x 32 image at size 80 is 80 long and 80 * 4 / 32 = 10 wide. The tolerance takes in the
    // last pixel not counted by the difference, and soft ends.
    EXPECT_NEAR(bottom - top, 80, 3) << "the long side down the fall";
    EXPECT_NEAR(right - left, 10, 3);
}

} // namespace
