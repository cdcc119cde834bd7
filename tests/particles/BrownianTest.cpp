/*
 * Covers Brownian particles and the fireflies that add a trail to them, from stored records to
 * drawn pixels. The record tests nest their bytes: a firefly record holds the tracer's record and
 * then the Brownian one, which ends with the base. The Wander tests drive the routine and the
 * particle count directly, and the Fireflies tests emit trails without a device. The FireflyDraw
 * tests clone a prepared firefly into a QMI_ParticleSystemMech, update it and then render it, so
 * results must be read from the mechanism's controller and not from the fixture's own firefly.
 */
#include "particles/Brownian.h"
#include "particles/ParticleSystemMech.h"
#include "tests/particles/LineRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tools/support/Png.h"

namespace {

/// The Brownian record: a count of 4 in the rectangle (10, 20) to (110, 220), then the base around an
/// appearance block.
Bytes BrownRecord(const Bytes& base = SystemBase(9))
{
    // The integers after the count are settings, not the values used: 25, 20 and 49 come out as
    // speed 1, turn rate 0.5 and steer time 1.
    return Bytes()
        .Head("QMI_BrownAnimation", 1)
        .Int({4, 25, 20, 49})
        .Float({10, 20, 0, 10, 220, 0, 110, 20, 0, 110, 220, 0})
        .Raw(base);
}

TEST(BrownianRecords, ReadsAndWritesTheBrownianRecord)
{
    const Bytes bytes = BrownRecord();
    const auto brown = Loaded<QMI_BrownAnimation>(bytes);
    EXPECT_EQ(brown->brownCount.value, 4u);
    EXPECT_FLOAT_EQ(brown->brownSpeed.result, 1);
    EXPECT_FLOAT_EQ(brown->brownTurnRate.result, 0.5f);
    EXPECT_FLOAT_EQ(brown->brownSteerTime.result, 1);
    // The corners are stored with y changing fastest, so the last one lies opposite the first.
    EXPECT_EQ(brown->region.rectangle.corners[3].value, D3DXVECTOR3(110, 220, 0));
    EXPECT_EQ(brown->renderData.size.value, 9u);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { brown->Save(archive); }), bytes);
}

/// The tracer record of a version: rate 40, life 1.5 s, spread 0.3, speed 0.5, trail size 12 before
/// version 2 and 5 after.
Bytes TracerRecord(int version)
{
    // From version 2 on, an appearance block holds the trail size that version 1 stores as a plain
    // number. The 7 near the end is there up to version 3, and nothing below depends on it. Of the
    // other numbers, 150 means 1.5 s, 30 means 0.3, and 75 gives a speed of 75 / 50 - 1 = 0.5.
    Bytes bytes = Bytes().Int({version});
    if (version > 1)
        bytes.Int({10}).Text("trail").Raw(DefaultBlock(5));
    bytes.Int({40, 150});
    if (version < 2)
        bytes.Int({12});
    bytes.Int({30, 75});
    if (version < 4)
        bytes.Int({7});
    return bytes;
}

TEST(BrownianRecords, FireflyOverEveryTracerVersion)
{
    struct Case {
        int version;
        unsigned size;
        bool physics;
        unsigned sizeFade, alphaGrowIn, alphaFade;
        const wchar_t* name;
    };
    // Versions 2 to 4 carry the same block, so their differences come from loading: up to version
    // 3 the physics flag is switched on, and up to version 2 the envelopes are replaced as well.
    // Version 4 keeps the block as it is stored.
    const Case cases[] = {
        {1, 12, true, 0, 10, 0, L""},
        {2, 5, true, 0, 10, 0, L"trail"},
        {3, 5, true, 100, 0, 100, L"trail"},
        {4, 5, false, 100, 0, 100, L"trail"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Bytes().Head("QMI_Firefly", 2).Raw(TracerRecord(c.version)).Raw(BrownRecord());
        const auto fly = Loaded<QMI_Firefly>(bytes);
        const QMI_ParticleTracer& tracer = fly->tracer;
        EXPECT_FLOAT_EQ(tracer.counter.rate.result, 8) << c.version;
        EXPECT_FLOAT_EQ(tracer.traceLife.result, 1.5f);
        EXPECT_FLOAT_EQ(tracer.traceSpread.result, 0.3f);
        EXPECT_FLOAT_EQ(tracer.traceSpeed.result, 0.5f);
        const ParticleRenderData& data = tracer.renderData;
        EXPECT_EQ(data.size.value, c.size) << c.version;
        EXPECT_EQ((data.renderFlags & ParticleRenderData::Physics) != 0, c.physics) << c.version;
        EXPECT_EQ(std::tuple(data.sizeEnvelope.growInEnd.value, data.sizeEnvelope.fadeOutStart.value),
                  std::tuple(0u, c.sizeFade))
            << c.version;
        EXPECT_EQ(std::tuple(data.alphaEnvelope.growInEnd.value, data.alphaEnvelope.fadeOutStart.value),
                  std::tuple(c.alphaGrowIn, c.alphaFade))
            << c.version;
        EXPECT_EQ(data.textureName.value, c.name);
        EXPECT_EQ(fly->brownCount.value, 4u);
        // Saving is compared for version 4 alone, the one whose layout Save is expected to write
        // back byte for byte.
        if (c.version == 4) {
            EXPECT_EQ(Written([&](IOF_Archive& archive) { fly->Save(archive); }), bytes);
        }
    }
}

/// The base record around a block with the given images, a green colour at 30 % and an effect.
Bytes BaseWithImages(std::initializer_list<const char*> images)
{
    Bytes block = Bytes().Text("").Int({std::ssize(images)});
    // Gives each image link a stamp of its own, counting from 1.
    int stamp = 1;
    for (const char* image : images)
        block.Link(image, stamp++);
    // The colour, the 30 and fly.fxo are what the trail is expected to take over in the test
    // below.
    block.Int({0})
        .Link("fly.fxo", 9)
        .Int({1, 0, 0, 0, 16, 0x00FF00, 30})
        .Int({0, 100, 0, 100, 0, 0, 0, 0, 0, 0})
        .Int({0, 0, 0, 0})
        .Int({0, 0, 0})
        .Int({0, 50, 0xFFFF, 100, 2})
        .Link("quorvel.dll", 202)
        .Int({100, 50, 0, 100, 50, 0})
        .Int({0, 0, 0, 0})
        .Int({100, 50, 0, 100, 50, 0});
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({10})
        .Text("fly")
        .Raw(block)
        .Int({100})
        .DefaultObjectBase();
}

TEST(BrownianRecords, VersionOneFirefliesHandTheirFirstImageToTheTrail)
{
    // Pairs a firefly record of version 1 with the newest tracer record, so what the trail
    // receives is due to the firefly's version and not the tracer's.
    const auto read = [](std::initializer_list<const char*> images) {
        return Loaded<QMI_Firefly>(
            Bytes().Head("QMI_Firefly", 1).Raw(TracerRecord(4)).Raw(BrownRecord(BaseWithImages(images))));
    };
    const auto paths = [](const ParticleRenderData& data) {
        std::vector<qmi_string> names;
        for (const LW_ImageFileLink& link : data.imageSet.value.links)
            names.push_back(link.value.path);
        return names;
    };
    // With two images the first moves to the trail and the second stays with the fireflies. A
    // single image is used by both, and without images both sets stay empty.
    const auto two = read({"trail.png", "fly.png"});
    EXPECT_THAT(paths(two->tracer.renderData), testing::ElementsAre(L"trail.png"));
    EXPECT_THAT(paths(two->renderData), testing::ElementsAre(L"fly.png"));
    // Colour, transparency and effect go to the trail along with the image.
    EXPECT_EQ(two->tracer.renderData.colour.color.value, 0x00FF00u);
    EXPECT_EQ(two->tracer.renderData.colour.transparency.value, 30u);
    EXPECT_EQ(two->tracer.renderData.effectLink.value.path, L"fly.fxo");

    const auto one = read({"both.png"});
    EXPECT_THAT(paths(one->tracer.renderData), testing::ElementsAre(L"both.png"));
    EXPECT_THAT(paths(one->renderData), testing::ElementsAre(L"both.png"));
    const auto none = read({});
    EXPECT_TRUE(none->tracer.renderData.imageSet.value.links.empty());
    EXPECT_TRUE(none->renderData.imageSet.value.links.empty());
}

class Wander : public testing::Test {
protected:
    Wander()
    {
        // A square of 100 by 100 about (50, 50), so it spans 0 to 100 in both directions.
        brown.region.rectangle.SetCenteredRect(100, 100, {50, 50, 0});
        brown.brownSpeed.SetValue(25);
        brown.brownSteerTime.SetValue(49); // T = 1 s
    }

    // Makes a new routine from the settings as they are at the time of the call, so a test has to
    // change them first.
    IPR_Brownian Routine() const
    {
        return IPR_Brownian(brown.region.rectangle, brown.brownSpeed, brown.brownTurnRate,
                            brown.brownSteerTime);
    }

    QMI_BrownAnimation brown;
};

TEST_F(Wander, CountdownsFallBetweenHalfAndOneAndAHalfTurns)
{
    brown.brownTurnRate.SetValue(20); // f = 0.5
    // The countdown and the drift are random, hence the many tries. A rate of 0.5 means 2 s a turn
    // on average, so half to one and a half turns are 1 to 3 s.
    for (int i = 0; i < 200; ++i) {
        const IPR_Brownian routine = Routine();
        EXPECT_GE(routine.turnCountdown, 1.0f);
        EXPECT_LE(routine.turnCountdown, 3.0f);
        const float speed = D3DXVec3Length(&routine.driftVelocity);
        // At a speed setting of 1 the drift lies between 75 and 100; the small margin allows for
        // rounding.
        EXPECT_GE(speed, 75 - 1e-3f);
        EXPECT_LE(speed, 100 + 1e-3f);
    }
}

TEST_F(Wander, AStrayEasesBackTowardsTheCentreAtSpeedOneHundred)
{
    IPR_Brownian routine = Routine();
    // Starts far to the right of the square but level with its centre, so the way back is straight
    // along x and the drift should end at (-100, 0).
    ParticleBody p({600, 50, 0});
    // 110 steps of 0.01 s are 1.1 s, just over the steer time of 1 s, so the turn is nearly
    // complete. At about 100 a second the particle cannot have reached the square yet.
    for (int step = 0; step < 110; ++step)
        EXPECT_TRUE(routine.Apply(0.01f, p));
    EXPECT_FALSE(routine.inside);
    EXPECT_NEAR(routine.driftVelocity.x, -100, 1.5f);
    EXPECT_NEAR(routine.driftVelocity.y, 0, 1.5f);
    EXPECT_LT(p.position.x, 600);

    // With no speed, 100 steps of 0.05 s must leave a particle inside the square exactly where it
    // was.
    brown.brownSpeed.SetValue(0);
    ParticleBody still({20, 30, 0});
    IPR_Brownian resting = Routine();
    for (int step = 0; step < 100; ++step)
        resting.Apply(0.05f, still);
    EXPECT_EQ(still.position, D3DXVECTOR3(20, 30, 0));
}

TEST_F(Wander, KeepsItsCountFromTheBackAndAfterAResetThatEmpties)
{
    brown.brownCount.value = 5;
    brown.EnsureCount();
    ASSERT_EQ(brown.particles.size(), 5u);
    // The third particle has to survive both changes: going from 5 to 3 takes particles from the
    // back, and going to 8 adds new ones behind it.
    const ParticleBody* third = brown.particles[2].Get();
    brown.brownCount.value = 3;
    brown.EnsureCount();
    ASSERT_EQ(brown.particles.size(), 3u);
    EXPECT_EQ(brown.particles[2].Get(), third);
    brown.brownCount.value = 8;
    brown.EnsureCount();
    ASSERT_EQ(brown.particles.size(), 8u);
    EXPECT_EQ(brown.particles[2].Get(), third);
    for (const ParticleRef& p : brown.particles) {
        EXPECT_GE(p->position.x, 0);
        EXPECT_LE(p->position.x, 100);
        // The one routine is the wandering itself. Without a life routine the particles do not age
        // out, so the count stays as set.
        ASSERT_EQ(p->routines.size(), 1u);
        EXPECT_FALSE(p->lifeRoutine);
        EXPECT_EQ(std::tuple(p->sizeSeed, p->alphaSeed), std::tuple(1.0f, 1.0f));
    }

    brown.timing.SetValue(QMI_SmartTiming::Random);
    brown.Reset();
    EXPECT_EQ(brown.particles.size(), 8u) << "refilled";
    // A count beyond the limit is cut to kMostParticles instead of being filled.
    brown.brownCount.value = 1000000;
    brown.EnsureCount();
    EXPECT_EQ(brown.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
}

TEST(Fireflies, OneCounterServesEveryFireflyInTurn)
{
    QMI_ParticleTracer tracer;
    tracer.traceLife.SetValue(1000);
    ParticleList fireflies;
    for (float x : {100.0f, 200.0f, 300.0f})
        fireflies.AddParticle({x, 50, 0});
    // The counter advances by 1/60 s for each firefly, so three of them add 0.05 s a call. One
    // particle falls due in that time, and it is the third firefly's turn whenever it does.
    for (int call = 0; call < 60; ++call)
        tracer.EmitTrail(10, 1 / 60.0f, fireflies);
    int at[3] = {};
    // Sorts by position: x = 300 gives 300 / 100 - 1 = 2, the third firefly. Adding 0.5 keeps a
    // value just below 300 from falling into the slot before.
    for (const ParticleRef& q : tracer.trail)
        ++at[static_cast<int>(q->position.x + 0.5f) / 100 - 1];
    EXPECT_THAT(at, testing::ElementsAre(0, 0, 60));

    // Without a life no particle appears; the old ones age out.
    tracer.traceLife.SetValue(0);
    tracer.EmitTrail(10, 0.1f, fireflies);
    EXPECT_EQ(tracer.trail.size(), 60u);
    // 60 calls of 0.2 s make 12 s, more than the 10 s that the old particles were given.
    for (int call = 0; call < 60; ++call)
        tracer.EmitTrail(10, 0.2f, fireflies);
    EXPECT_TRUE(tracer.trail.empty());
}

TEST(Fireflies, TrailParticlesDriftByEitherLaw)
{
    QMI_ParticleTracer tracer;
    tracer.traceLife.SetValue(200); // 2 s
    const D3DXVECTOR3 centre(100, 100, 0);
    // Lies (3, 4) from the centre. Covering that backwards in 2 s takes a velocity of (-3 / 2, -4
    // / 2) = (-1.5, -2).
    ParticleBody back({103, 104, 0});
    tracer.SetUpTrailParticle(back, centre, 10);
    // The default speed of -1 brings it back to the centre over its life.
    EXPECT_NEAR(back.velocity.x, -1.5f, 1e-5);
    EXPECT_NEAR(back.velocity.y, -2, 1e-5);
    EXPECT_EQ(back.alphaSeed, 0);
    ASSERT_EQ(back.routines.size(), 1u);

    tracer.traceSpeed.SetValue(100); // 1
    // A positive speed sends the particle off at random, so several are tried. The limit is size x
    // speed / life = 10 x 1 / 2 = 5.
    for (int i = 0; i < 20; ++i) {
        ParticleBody out({100, 100, 0});
        tracer.SetUpTrailParticle(out, centre, 10);
        EXPECT_LE(D3DXVec3Length(&out.velocity), 10 * 1.0f / 2 + 1e-4f);
        EXPECT_EQ(out.velocity.z, 0);
    }
}

/// Fireflies that stand still over black, with grey trails beside them.
class FireflyDraw : public RendererTest {
protected:
    FireflyDraw()
    {
        screen.layout.pictureSize = {800, 600};
        FileLibraryEffect(resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
        // Both blocks get the same effect and the same white picture, so a difference in
        // brightness comes from their other settings.
        for (ParticleRenderData* block : {&fly.renderData, &fly.tracer.renderData}) {
            block->effectLink = FileEffect(resources, BuiltEffect(L"particle"));
            block->imageSet.value.links = {
                resources.AddImageData(FileLinkData(L"white.png", SolidPng(32, 32, kWhite)))};
        }
        // Spans 200 to 600 across and 150 to 450 down, which keeps the edges of the picture free
        // of fireflies and trails.
        fly.region.rectangle.SetCenteredRect(400, 300, {400, 300, 0});
        fly.brownCount.value = 3;
        fly.renderData.size.value = 12;
        fly.tracer.renderData.size.value = 6;
        fly.tracer.renderData.colour.transparency.SetValue(60);
        fly.tracer.traceLife.SetValue(1000);
        fly.tracer.traceSpread.SetValue(400); // 4 x 12 = 48 px across
        fly.tracer.counter.rate.SetValue(1000);
        fly.timing.value = QMI_SmartTiming::Manual;
    }

    QMI_Firefly fly;
};

TEST_F(FireflyDraw, TrailsLieDimmerUnderTheFireflies)
{
    QMI_ParticleSystemMech mech(fly.Clone());
    for (float t = 0.02f; t < 1; t += 0.02f)
        mech.Update(t);
    auto& firefly = static_cast<QMI_Firefly&>(mech.Controller());
    ASSERT_EQ(firefly.particles.size(), 3u);
    // Layer 0 is the trail and layer 1 the fireflies, so the fireflies are drawn on top.
    EXPECT_EQ(mech.QuadCount(1), 3u);
    EXPECT_EQ(mech.QuadCount(0), firefly.tracer.trail.size());
    EXPECT_GT(mech.QuadCount(0), 100u);

    int waiting = 0;
    const Image frame = Drawn([&] { mech.Render(layer, &waiting); });
    const D3DXVECTOR3 first = firefly.particles[0]->position;
    // A firefly is drawn 1 px off along its direction (0, 1) and its normal (-1, 0).
    const auto at = [&](float dx, float dy) {
        return frame.Rgb(static_cast<unsigned>(first.x - 1 + dx), static_cast<unsigned>(first.y + 1 + dy));
    };
    EXPECT_THAT(at(0, 0), IsColour(kWhite));
    int dim = 0, lit = 0;
    // Samples every second pixel of the 48 px square that the trail covers. The middle is left out
    // because the firefly, 12 px in size, covers it.
    for (int dy = -24; dy <= 24; dy += 2) {
        for (int dx = -24; dx <= 24; dx += 2) {
            if (std::abs(dx) < 8 && std::abs(dy) < 8)
                continue;
            // The green channel stands for the brightness of the grey trail.
            const unsigned green = at(static_cast<float>(dx), static_cast<float>(dy)) >> 8 & 0xFF;
            dim += green > 20 && green < 200;
            lit += green >= 200;
        }
    }
    EXPECT_GT(dim, 10) << "the trail beside it, dimmer";
    // Looks near the edge on the side away from the first firefly, where nothing is drawn.
    EXPECT_THAT(frame.Rgb(first.x > 400 ? 10 : 790, 10), IsColour(kBlack));

    // The fireflies are drawn last, so their technique and texture are still set on the effect
    // after the render.
    ID3DXEffect* effect = firefly.renderData.effect.Get();
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("BlendNormal"));
    ComRef<IDirect3DBaseTexture9> texture;
    effect->GetTexture("Texture0", texture.Put());
    EXPECT_EQ(texture.Get(), firefly.renderData.textureSequences[0].CurrentFrame());
}

TEST_F(FireflyDraw, EachScreenedGlowTakesTheBackground)
{
    // Bit 0 switches the fireflies' glow to mode 2 and bit 1 the trail's. With both set, as in
    // round 3, two backgrounds are expected.
    for (int glows = 0; glows < 4; ++glows) {
        fly.renderData.glowMode.value = glows & 1 ? 2 : 0;
        fly.tracer.renderData.glowMode.value = glows & 2 ? 2 : 0;
        QMI_ParticleSystemMech mech(fly.Clone());
        mech.Update(0.1f);
        const int expected = (glows & 1) + (glows & 2 ? 1 : 0);
        EXPECT_EQ(mech.BackgroundCount(), expected);
        // Rendering lowers this by one for each background it takes, so the drop from 10 is the
        // number taken.
        int waiting = 10;
        Drawn([&] { mech.Render(layer, &waiting); });
        EXPECT_EQ(10 - waiting, expected);
    }
}

} // namespace
