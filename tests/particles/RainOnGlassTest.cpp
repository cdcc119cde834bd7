/*
 * Checks rain drops on a pane from the stored record to the drawn picture: reading, setting up,
 * landing, merging, running and the particle cap. Tests of random values seed std::rand and run an
 * Lcg model from the same seed, so the order and number of draws is checked along with the values.
 * The fixture clones its settings into a particle system, and tests then place drops by hand and
 * step the controller with Advance. A drop is steered by its flags: it first lands, then rests or
 * runs, and may merge with a drop it overlaps.
 */
#include "particles/RainOnGlass.h"
#include "particles/ParticleSystemMech.h"
#include "particles/RainRoutines.h"
#include "tests/particles/ControllerRecord.h"
#include "tests/support/Bytes.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/RuntimeRand.h"
#include "tools/support/Png.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

TEST(RainOnGlassRecord, ReadsRateQuadAccelerationAndDirection)
{
    // After the head come the rate, the four corners of the quad, the acceleration with the fall
    // angle, and the part shared by controllers. The corners go top left, bottom left, top right,
    // bottom right, which is why corners 1 and 3 below are the two with y = 420.
    const Bytes bytes = Bytes()
                            .Head("LW_RainOnGlass", 1)
                            .Int({150})
                            .Float({10, 20, 0, 10, 420, 0, 610, 20, 0, 610, 420, 0})
                            .Int({40, 270})
                            .Raw(ControllerRecord());
    const auto rain = Loaded<LW_RainOnGlass>(bytes);
    // The stored rate is in fifths of a drop per second: 150 / 5 = 30. Further down, 5 stands for
    // one drop a second and 1000 for 200.
    EXPECT_FLOAT_EQ(rain->rateCounter.rate.result, 30);
    EXPECT_EQ(rain->rectEmitter.rectangle.corners[1].value, D3DXVECTOR3(10, 420, 0));
    EXPECT_EQ(rain->rectEmitter.rectangle.corners[3].value, D3DXVECTOR3(610, 420, 0));
    EXPECT_FLOAT_EQ(rain->runAcceleration.result, 40);
    EXPECT_EQ(rain->fallDirection.value, 270u);
    // Screen y grows downwards, so 270 degrees gives (0, 1). The x part is only near zero, because
    // the angle in radians is rounded.
    const D3DXVECTOR3 down = rain->FallVector();
    EXPECT_NEAR(down.x, 0, 1e-6f);
    EXPECT_FLOAT_EQ(down.y, 1) << "angle 270 points down the screen";
    EXPECT_EQ(rain->GetPrewarmTime(), 15.0f);
    EXPECT_EQ(Written([&](IOF_Archive& a) { rain->Save(a); }), bytes);

    Bytes later = bytes;
    // The encoded name is followed directly by the version, so its length is the offset of the
    // version's first byte. Another version there must leave the rest of the record readable.
    later[Bytes().Text("LW_RainOnGlass").size()] = 9;
    EXPECT_EQ(Loaded<LW_RainOnGlass>(later)->runAcceleration.value, 40u) << "the version is not read";
    // One byte short of a full record has to end in a DocumentError, not in a controller with a
    // partly read tail.
    const GuardedBytes cut(ByteSpan(bytes).first(bytes.size() - 1));
    EXPECT_THROW(Loaded<LW_RainOnGlass>(cut), DocumentError);
}

/// A pane of 800 x 600 that starts empty, drops 20 pixels wide falling down the screen.
class Rain : public testing::Test {
protected:
    Rain()
    {
        // Centred on (400, 300), the pane runs from (0, 0) to (800, 600), so positions in the
        // tests are plain picture coordinates. With a rate of 0, the drops in a test are just
        // those it adds through Land.
        settings.rectEmitter.rectangle.SetCenteredRect(800, 600, {400, 300, 0});
        settings.rateCounter.rate.SetValue(0);
        settings.renderData.size.value = 20;
        settings.fallDirection.SetValue(270);
        settings.runAcceleration.SetValue(100);
        settings.timing.SetValue(QMI_SmartTiming::Manual);
    }

    // The system gets a clone, so settings must be changed before this call to have an effect. A
    // second call replaces the system and destroys the previous controller, which leaves
    // references from the earlier call dangling.
    LW_RainOnGlass& Make()
    {
        mech_ = std::make_unique<QMI_ParticleSystemMech>(settings.Clone());
        return static_cast<LW_RainOnGlass&>(mech_->Controller());
    }

    /// A new drop set up at a landing point, made a resting kind-1 drop of the size when one is given.
    static ParticleBody& Land(LW_RainOnGlass& rain, const D3DXVECTOR3& at, float size = 0)
    {
        // SetUpDrop draws a random kind and size. When a size is given, the lines below overwrite
        // what depends on that draw, so those tests need no seed.
        ParticleBody& drop = *rain.particles.AddParticle(at);
        rain.SetUpDrop(drop);
        if (size > 0) {
            drop.sizeSeed = size;
            drop.particleFlags &= ~kRainRunning;
            // This is the atlas cell of kind 1: 1 % 2 * 0.5 = 0.5 across and 1 / 2 * 0.5 = 0 down,
            // in integer division. It differs from the running drops' cell (0, 0), and the turn
            // differs from identity, so a merge that failed to reset either would show.
            drop.uvOffset = {0.5f, 0};
            D3DXMatrixRotationZ(&drop.orientation, 0.5f);
        }
        return drop;
    }

    LW_RainOnGlass settings;

private:
    std::unique_ptr<QMI_ParticleSystemMech> mech_;
};

TEST_F(Rain, AttachTurnsTheEnvelopesOffAndBuildsTheEdgeFromTheQuad)
{
    LW_RainOnGlass& rain = Make();
    // Both bits of 12, that is 4 and 8, have to be set; a plain non-zero test would pass with one
    // of them.
    EXPECT_EQ(rain.renderData.renderFlags & 12, 12);
    ASSERT_TRUE(rain.edgeRoutine);
    EXPECT_NE(rain.edgeRoutine.Get(), settings.edgeRoutine.Get());
    EXPECT_EQ(rain.Clone()->particles.size(), 0u);
    // A clone starts without particles but points at the very same edge routine as its source.
    EXPECT_EQ(static_cast<LW_RainOnGlass&>(*rain.Clone()).edgeRoutine.Get(), rain.edgeRoutine.Get());

    LW_DocResManager view;
    view.viewport.width = 640;
    view.viewport.height = 480;
    // The manager is a local object, so its pointer is taken back as soon as the system is built.
    // With keepGuid off, building under this view replaces the 800 x 600 quad by the viewport,
    // from (0, 0) to (640, 480).
    TlsDocResManager.Set(&view);
    settings.keepGuid = false;
    const LW_RainOnGlass& fitted = Make();
    TlsDocResManager.Set(nullptr);
    EXPECT_EQ(fitted.rectEmitter.rectangle.corners[0].value, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(fitted.rectEmitter.rectangle.corners[3].value, D3DXVECTOR3(640, 480, 0));
}

TEST_F(Rain, ThePrewarmRunsOneHundredAndFiftySteps)
{
    struct Counted : LW_RainOnGlass {
        ParticleList Emit(float dt) override
        {
            ++calls;
            return LW_RainOnGlass::Emit(dt);
        }
        int calls = 0;
    };
    Counted rain;
    rain.renderData.size.value = 4;
    rain.rectEmitter.rectangle.SetCenteredRect(800, 600, {400, 300, 0});
    rain.rateCounter.rate.SetValue(5); // one drop a second
    // Copied, not cloned: Counted does not override Clone, so a clone would be a plain controller
    // that counts nothing.
    QMI_ParticleSystemMech mech(std::make_unique<Counted>(rain));
    const auto& run = static_cast<const Counted&>(mech.Controller());
    // Building the system already runs the prewarm: 15 s in steps of 0.1 s make 150 calls of Emit,
    // with no Update in between.
    EXPECT_EQ(run.calls, 150);
    EXPECT_FALSE(run.particles.empty());
}

TEST_F(Rain, SetsUpDropsWithDrawsOfKindDragPeriodSizeAndAngle)
{
    settings.renderData.spread.value = 10;
    LW_RainOnGlass& rain = Make();
    // Seeded after Make, so that draws made while building the system cannot shift the sequence.
    // From here the model must make the same draws as SetUpDrop, in the same order.
    std::srand(5);
    Lcg model(5);
    for (int i = 0; i < 24; ++i) {
        const ParticleBody& drop = Land(rain, {400, 300, 0});
        const int kind = model.Next() % 4;
        const float drag = model.Fraction() * 19 + 1;
        const float period = model.Fraction() * 0.9f + 0.1f;
        float size = 1;
        int angle = 0;
        // Kind 0 takes three draws and the other kinds five. One draw too many or too few would
        // put all later drops out of step. With a spread of 10 the angle is a remainder of 21 less
        // 10, so it runs from -10 to 10 with both ends included.
        if (kind != 0) {
            size = model.Fraction() * 0.3f + 0.5f;
            angle = model.Next() % 21 - 10;
        }
        const std::string which = "drop " + std::to_string(i);
        ASSERT_EQ(drop.routines.size(), 4u) << which;
        const auto& dynamic = static_cast<const IPR_RainDynamic&>(*drop.routines[1]);
        EXPECT_EQ(std::tuple(dynamic.drag, dynamic.period), std::tuple(drag, period)) << which;
        EXPECT_EQ(drop.sizeSeed, size) << which;
        // The last routine is the controller's shared edge routine, compared by address, while the
        // dynamic routine carries values drawn for this drop.
        EXPECT_EQ(drop.routines[3].Get(), rain.edgeRoutine.Get()) << which;
        EXPECT_EQ(drop.particleFlags, kind == 0 ? kRainLanding | kRainRunning : kRainLanding) << which;
        EXPECT_EQ(drop.uvScale, D3DXVECTOR2(0.5f, 0.5f));
        // The kind picks one of four cells: kind 2 gives (0, 0.5) and kind 3 gives (0.5, 0.5).
        EXPECT_EQ(drop.uvOffset, D3DXVECTOR2(kind % 2 * 0.5f, kind / 2 * 0.5f)) << which;
        D3DXMATRIX turned;
        D3DXMatrixRotationZ(&turned, Radians(static_cast<float>(angle)));
        EXPECT_EQ(drop.orientation, turned) << which << " turned by " << angle;
        EXPECT_EQ(drop.alphaSeed, 0);
        EXPECT_EQ(drop.position, D3DXVECTOR3(400, 300 - 200, 0)) << "10 sizes back against the fall";
    }
    // If both sides have made the same number of draws, their next numbers agree too.
    EXPECT_EQ(std::rand(), model.Next());
}

TEST_F(Rain, AnySpreadTurnsWithoutWrapping)
{
    // The angle is drawn from 2 x spread + 1 values. For this spread that is 8589934591, which
    // does not fit in 32 bits.
    settings.renderData.spread.value = UINT_MAX;
    settings.renderData.baseAngle.value = 7;
    LW_RainOnGlass& rain = Make();
    for (uint32_t seed = 1; seed < 40; ++seed) {
        std::srand(seed);
        Lcg model(seed);
        const ParticleBody& drop = Land(rain, {400, 300, 0});
        // Kind 0 makes no draw for a spread angle, so there is nothing to check.
        if (model.Next() % 4 == 0)
            continue;
        // Skips the draws for drag, period and size, which come before the angle. No remainder is
        // taken below, since a draw is far smaller than the range. The 64-bit sum keeps the
        // negative result, about -4.29 billion degrees.
        model.Next(), model.Next(), model.Next();
        const int64_t angle = 7 + model.Next() - int64_t{UINT_MAX};
        D3DXMATRIX turned;
        D3DXMatrixRotationZ(&turned, Radians(static_cast<float>(angle)));
        EXPECT_EQ(drop.orientation, turned) << angle;
        EXPECT_TRUE(std::isfinite(drop.orientation._11));
    }
}

TEST_F(Rain, TurnsOfAnglesThatShareASlotStayTheirOwn)
{
    // No seed is needed: with no spread set, a drop of whatever kind is turned by the base angle
    // alone. The list returns to 30, 0, 94 and the largest value after another angle has used
    // their slot, so a turn handed out for the wrong angle is caught.
    LW_RainOnGlass& rain = Make();
    // Angles 64 apart share a slot of the turns kept; the largest shares one with 63.
    for (const unsigned angle : {30u, 94u, 30u, 0u, 64u, 128u, 0u, UINT_MAX, 63u, UINT_MAX, 94u}) {
        rain.renderData.baseAngle.value = angle;
        const ParticleBody& drop = Land(rain, {400, 300, 0});
        D3DXMATRIX turned;
        D3DXMatrixRotationZ(&turned, Radians(static_cast<float>(angle)));
        // Compares the bits, which also tells 0 from -0; the == of the other tests does not.
        EXPECT_EQ(std::memcmp(&drop.orientation, &turned, sizeof turned), 0) << angle;
    }
}

TEST_F(Rain, ADropLandsInTwoFramesOfAFiftiethAndIsSparedOutsideWhileLanding)
{
    LW_RainOnGlass& rain = Make();
    // The landing point is 5 below the top edge, but the drop starts 10 sizes of 20 above it, at y
    // = -195. That is outside the pane, where only its landing flag keeps it alive.
    Land(rain, {400, 5, 0});
    const ParticleRef drop = rain.particles[0];
    EXPECT_LT(drop->position.y, 0) << "it starts above the pane";
    rain.Advance(0.05f);
    ASSERT_EQ(rain.particles.size(), 1u);
    EXPECT_TRUE(drop->particleFlags & kRainLanding);
    EXPECT_GT(drop->alphaSeed, 0);
    EXPECT_LT(drop->alphaSeed, 1);
    rain.Advance(0.05f);
    ASSERT_EQ(rain.particles.size(), 1u);
    EXPECT_FALSE(drop->particleFlags & kRainLanding);
    // The second step must end the landing exactly, with full alpha and the drop on its landing
    // point, not merely close to them.
    EXPECT_EQ(drop->alphaSeed, 1);
    EXPECT_EQ(drop->position.y, 5);

    // Landed, a drop past the edge dies.
    drop->particleFlags &= ~kRainRunning;
    // 50 above the pane is less far out than the -195 it survived while landing. Without the
    // running flag, nothing carries it back in.
    drop->position.y = -50;
    rain.Advance(0.05f);
    EXPECT_TRUE(rain.particles.empty());
}

TEST_F(Rain, OverlappingDropsMergeByVolumeIntoARunningDrop)
{
    LW_RainOnGlass& rain = Make();
    Land(rain, {100, 100, 0}, 0.5f);
    Land(rain, {105, 100, 0}, 0.6f);
    // The drops are 10 and 12 pixels wide and 5 apart, so they overlap from the start, yet no
    // merge begins before they have landed. Two steps go to the landing and the third completes
    // the merge.
    rain.Advance(0.05f);
    rain.Advance(0.05f); // landed; the merge starts
    ASSERT_EQ(rain.particles.size(), 2u);
    rain.Advance(0.05f);
    ASSERT_EQ(rain.particles.size(), 1u);
    const ParticleBody& survivor = *rain.particles[0];
    // Volumes add up, not widths: 0.5 cubed is 0.125, 0.6 cubed is 0.216, and the cube root of
    // 0.341 is about 0.6986.
    EXPECT_FLOAT_EQ(survivor.sizeSeed, std::cbrt(0.341f));
    EXPECT_NEAR(survivor.sizeSeed, 0.6986f, 1e-4f);
    EXPECT_TRUE(survivor.particleFlags & kRainRunning);
    EXPECT_EQ(survivor.uvOffset, D3DXVECTOR2(0, 0));
    EXPECT_EQ(survivor.uvScale, D3DXVECTOR2(0.5f, 0.5f));
    EXPECT_EQ(survivor.orientation, Identity());

    // Three drops of 1.0 in turn leave one of at most 1.3.
    LW_RainOnGlass& three = Make();
    // Two drops of 1.0 give the cube root of 2, about 1.26, which is below the limit. The third
    // would bring it to the cube root of 3, about 1.44, which is held at 1.3.
    for (int i = 0; i < 3; ++i)
        Land(three, {300, 300, 0}, 1.0f);
    for (int frame = 0; frame < 3; ++frame)
        three.Advance(0.05f);
    ASSERT_EQ(three.particles.size(), 1u);
    EXPECT_EQ(three.particles[0]->sizeSeed, 1.3f);
}

TEST_F(Rain, AMergeWaitsForBothDropsToLand)
{
    LW_RainOnGlass& rain = Make();
    // The list stores references to bodies, so this one stays valid when the second drop is added.
    ParticleBody& landing = Land(rain, {100, 100, 0}, 0.5f);
    ParticleBody& landed = Land(rain, {100, 100, 0}, 0.5f);
    landed.particleFlags &= ~kRainLanding;
    landed.alphaSeed = 1;
    LW_SafePtr<ParticleBody> other = rain.particles[1];
    // The result tells the caller whether to go on with this drop's partners. A drop that is
    // itself landing cannot merge with anyone, so false ends its row; a landing partner rules out
    // just that one pair, so true moves on.
    EXPECT_FALSE(PRA_RainMerge::Shared().Run(landing, other)) << "a landing drop ends its row";
    LW_SafePtr<ParticleBody> first = rain.particles[0];
    EXPECT_TRUE(PRA_RainMerge::Shared().Run(landed, first)) << "a landing partner is passed over";
    EXPECT_EQ(landed.particleFlags & kRainMerging, 0);
}

TEST(RainDynamic, RunsOnlyRunningDropsAndStopsOneMovingAgainstTheFall)
{
    std::srand(3);
    IPR_RainDynamic dynamic({0, 100, 0});
    Lcg model(3);
    // The constructor draws first the drag, from 1 to 20, and then the period, from 0.1 to 1.
    const float drag = model.Fraction() * 19 + 1;
    EXPECT_EQ(dynamic.drag, drag);
    EXPECT_EQ(dynamic.period, model.Fraction() * 0.9f + 0.1f);

    ParticleBody drop({0, 0, 0});
    drop.velocity = {0, 30, 0};
    dynamic.Apply(0.05f, drop);
    EXPECT_EQ(drop.acceleration, D3DXVECTOR3(0, 0, 0)) << "a resting drop does not run";

    drop.particleFlags = kRainRunning;
    dynamic.Apply(0.05f, drop);
    // At size 1 the drag counts in full, as acceleration minus speed times drag.
    EXPECT_FLOAT_EQ(drop.acceleration.y, 100 - 30 * drag);
    // Size is lost with distance: 30 pixels a second for 0.05 s is 1.5 pixels, times 0.001 is
    // 0.0015, which leaves 0.9985.
    EXPECT_FLOAT_EQ(drop.sizeSeed, 1 - 30 * 0.05f * 0.001f) << "water left behind";

    drop.sizeSeed = 1.2f;
    dynamic.Apply(0.05f, drop);
    EXPECT_EQ(drop.acceleration, D3DXVECTOR3(0, 100, 0)) << "a big drop runs freely";

    drop.sizeSeed = 1;
    // The drop now moves up while the acceleration points down. Both vectors must become zero, so
    // it stops for this step and does not turn round at once.
    drop.velocity = {0, -1, 0};
    dynamic.Apply(0.05f, drop);
    EXPECT_EQ(drop.velocity, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(drop.acceleration, D3DXVECTOR3(0, 0, 0));

    drop.sizeSeed = 0.7f;
    drop.velocity = {0, 50, 0};
    dynamic.Apply(0.05f, drop);
    // The step would take off 50 x 0.05 x 0.001 = 0.0025 and leave 0.6975, so the lower limit has
    // to act.
    EXPECT_EQ(drop.sizeSeed, 0.7f) << "no smaller than 0.7";

    // Past its period the drag is drawn again.
    dynamic.timer = 2;
    dynamic.Apply(0.05f, drop);
    // A timer of 2 is beyond the longest period of 1. The model's next number must be the new
    // drag, so the earlier calls may not have drawn any.
    EXPECT_EQ(dynamic.timer, 0);
    EXPECT_EQ(dynamic.drag, model.Fraction() * 19 + 1);
}

TEST(RainDynamic, SmallerDropsAreHeldBackByTheCubeOfTheirSize)
{
    // The drag is divided by the cube of the size: at 0.8 that is 1 / 0.512, almost twice the
    // drag. The sideways speed of 20 shows that drag works on x as well, where nothing accelerates
    // the drop. Seeding inside the loop gives each size the same drag.
    for (const auto& [size, cube] : {std::pair(0.9f, 0.729f), {0.8f, 0.512f}, {0.75f, 0.421875f}}) {
        std::srand(5);
        IPR_RainDynamic dynamic({0, 100, 0});
        const float drag = Lcg(5).Fraction() * 19 + 1;
        ParticleBody drop({0, 0, 0});
        drop.particleFlags = kRainRunning;
        drop.sizeSeed = size;
        drop.velocity = {20, 30, 0};
        dynamic.Apply(0.05f, drop);
        EXPECT_NEAR(drop.acceleration.x, -20 * drag / cube, 1e-3f) << size;
        EXPECT_NEAR(drop.acceleration.y, 100 - 30 * drag / cube, 1e-3f) << size;
        EXPECT_EQ(drop.acceleration.z, 0) << size;
    }
}

TEST(RainMerge, ATargetThatDiedDuringTheMergeIsKeptForTheNextDrop)
{
    // A kept body hands its routines back to their pools; a freed one only destroys them.
    struct Watched : InnerParticleRoutine {
        explicit Watched(bool& handedBack) : handedBack_(&handedBack) {}
        bool Apply(float, ParticleBody&) override { return true; }
        void Recycle(RoutineRef&) override { *handedBack_ = true; }
        bool* handedBack_;
    };
    bool handedBack = false;
    ParticleRef target = ParticleList::TakeBody({0, 0, 0});
    target->AddRoutine(std::make_unique<Watched>(handedBack));
    RoutineRef merge = RoutinePool<IPR_RainMerge>::Make(target);
    // The target leaves its list first; the merge still holds it.
    ParticleList::Recycle(target);
    // The merge is still a holder, so recycling the target must not touch its routines yet.
    // Handing them back now would strip a body that is in use.
    EXPECT_FALSE(handedBack);
    merge->Recycle(merge);
    EXPECT_TRUE(handedBack) << "freed rather than kept";
}

TEST_F(Rain, NoRateEmitsPastTheCap)
{
    // The rate comes to some 859 million drops a second, or about 172 million in this one step, so
    // only the cap bounds the list.
    settings.rateCounter.rate.SetValue(UINT_MAX);
    LW_RainOnGlass& rain = Make();
    rain.Advance(0.2f);
    EXPECT_EQ(rain.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
    rain.Advance(0.2f);
    // At most, not exactly, because drops may leave or merge during the second step.
    EXPECT_LE(rain.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
}

/// Drops drawn from an atlas of four colours, red in the running drops' cell, inside 300 x 200 of a black
/// picture.
class RainDraw : public RendererTest {};

TEST_F(RainDraw, DrawsDropsFromTheAtlasInsideTheRectangleOnly)
{
    // The index is the column plus twice the row, the same order in which a drop's kind picks its
    // cell. Red therefore fills the top left cell, which running drops use.
    constexpr D3DCOLOR cells[4] = {kRed, kGreen, kBlue, kWhite};
    Image atlas{64, 64, std::vector<D3DCOLOR>(64 * 64)};
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x)
            atlas.pixels[y * 64 + x] = 0xFF000000 | cells[(x >= 32 ? 1 : 0) + (y >= 32 ? 2 : 0)];
    screen.layout.pictureSize = {800, 600};
    auto rain = std::make_unique<LW_RainOnGlass>();
    ParticleRenderData& data = rain->renderData;
    data.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    data.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"drops.png", SharedBytes(EncodePng(atlas))))};
    data.size.value = 12;
    data.colour.color.value = 0xFFFFFF;
    rain->rectEmitter.rectangle.SetCenteredRect(300, 200, {400, 300, 0});
    rain->rateCounter.rate.SetValue(1000); // 200 a second
    rain->fallDirection.SetValue(270);
    rain->runAcceleration.SetValue(200);
    std::srand(1);
    QMI_ParticleSystemMech mech(std::move(rain));
    for (int frame = 1; frame <= 30; ++frame)
        mech.Update(frame / 60.0f);
    // Landing drops slide in from outside; once they have landed, none is left there.
    static_cast<LW_RainOnGlass&>(mech.Controller()).rateCounter.rate.SetValue(0);
    // Ten frames are about 0.17 s. Landing takes two steps of 0.05 s, so the last drops emitted
    // have time to finish.
    for (int frame = 31; frame <= 40; ++frame)
        mech.Update(frame / 60.0f);
    int waiting = 0;
    const Image frame = Drawn([&] { mech.Render(layer, &waiting); });

    int inside = 0, red = 0, outside = 0;
    for (unsigned y = 0; y < 600; ++y) {
        for (unsigned x = 0; x < 800; ++x) {
            const D3DCOLOR c = frame.Rgb(x, y);
            if (c == 0)
                continue;
            // A drop centred just inside reaches half its width (1.3 x 12 at most) beyond the edge.
            const bool within = x >= 241 && x < 559 && y >= 191 && y < 409;
            (within ? inside : outside) += 1;
            red += c == kRed;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_GT(red, 100) << "the running drops' cell";
    EXPECT_EQ(outside, 0);
}

} // namespace
