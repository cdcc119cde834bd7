/*
 * Checks the processes that change a particle from step to step. A table compares the simple ones
 * with values worked out by hand, while the twinkle and the Brownian drift, which draw random
 * numbers, run beside a model in GeneratorModel.h. For those, the C library's rand and the model's
 * generator start from the same seed, and a last draw from each proves that both took equally
 * many. Further tests cover copying a particle in mid-fade and awkward Brownian settings.
 */
#include "generators/Processes.h"
#include "core/params/ScaledParam.h"
#include "core/params/ShapeParams.h"
#include "generators/GeneratorParticle.h"
#include "tests/generators/GeneratorModel.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// What a step is checked by: a channel, or the position's x (-1) or y (-2).
constexpr int kX = -1, kY = -2;

// Channel indices are never negative, which leaves the negative numbers free for the position.
// Whatever is not kX or kY is used as an index unchecked.
float Observed(const GeneratorParticle& particle, int what)
{
    return what == kX ? particle.position.x : what == kY ? particle.position.y : particle.channels[what];
}

// One call of the particle's Step: alive is the answer it must give, expected the observed value
// once it has returned.
struct Step {
    float dt;
    bool alive;
    int what;
    float expected;
};

// The steps of a case run in order on one particle, so each expected value includes the changes of
// the steps before it.
struct LawCase {
    const char* name;
    std::function<void(GeneratorParticle&)> setUp;
    std::vector<Step> steps;
};

TEST(Processes, FollowTheirLawsStepByStep)
{
    const LawCase cases[] = {
        {"life at 2 a second ends past 1",
         [](GeneratorParticle& p) { p.processes.Add<PLifeConst>(2.0f); },
         {{0.3f, true, ChannelLife, 0.6f}, {0.3f, false, ChannelLife, 1.2f}}},
        {"age ends on reaching its limit exactly",
         [](GeneratorParticle& p) { p.processes.Add<PAgeConst>(1.0f); },
         {{0.5f, true, ChannelAge, 0.5f}, {0.5f, false, ChannelAge, 1.0f}}},
        {"a fade spreads its amount over the age window",
         [](GeneratorParticle& p) {
             // The fade's window is measured on the particle's age, so something must advance it.
             // The limit of 10 is never reached, which keeps the particle alive throughout.
             p.processes.Add<PAgeConst>(10.0f);
             // Takes 1 away between ages 0 and 2, so each half second removes 0.25. The fifth step
             // lies past the window and must change nothing.
             p.processes.Add<PFade>(ChannelAlpha, 0.0f, 2.0f, -1.0f);
         },
         {{0.5f, true, ChannelAlpha, 0.75f},
          {0.5f, true, ChannelAlpha, 0.5f},
          {0.5f, true, ChannelAlpha, 0.25f},
          {0.5f, true, ChannelAlpha, 0.0f},
          {0.5f, true, ChannelAlpha, 0.0f}}},
        {"a step past the fade's window applies all of it",
         [](GeneratorParticle& p) {
             p.processes.Add<PAgeConst>(10.0f);
             // A step of 3 s overshoots the end at 2, yet must remove exactly 1 and not 1.5.
             p.processes.Add<PFade>(ChannelAlpha, 0.0f, 2.0f, -1.0f);
         },
         {{3.0f, true, ChannelAlpha, 0.0f}, {1.0f, true, ChannelAlpha, 0.0f}}},
        {"a steady change waits until the life is strictly inside its window",
         [](GeneratorParticle& p) { p.processes.Add<PSteady>(5, 0.0f, 1.0f, 2.0f); },
         {{0.5f, true, 5, 1.0f}}},
        {"a steady change inside its window",
         [](GeneratorParticle& p) {
             // Nothing here advances the life, so it stays at 0.5 and inside the window. The
             // channel then rises from 1 by 2 * 0.5 to 2, and by 2 * 0.25 to 2.5.
             p.Life() = 0.5f;
             p.processes.Add<PSteady>(5, 0.0f, 1.0f, 2.0f);
         },
         {{0.5f, true, 5, 2.0f}, {0.25f, true, 5, 2.5f}}},
        {"every process runs after one has answered dead",
         [](GeneratorParticle& p) {
             // The age passes 0.1 on the only step, but the process added after it still moves the
             // particle by 10 * 0.2 = 2.
             p.processes.Add<PAgeConst>(0.1f);
             p.processes.Add<PKinetic>(D3DXVECTOR3{10, 0, 0}, D3DXVECTOR3{0, 0, 0});
         },
         {{0.2f, false, kX, 2.0f}}},
        {"kinetics accelerate",
         [](GeneratorParticle& p) {
             // The path must be exact for a constant acceleration: 10 * 0.5 * 0.5 / 2 = 1.25, then
             // 5 after a full second. Adding speed first and then moving would give 2.5 on the
             // first step.
             p.processes.Add<PKinetic>(D3DXVECTOR3{0, 0, 0}, D3DXVECTOR3{0, 10, 0});
         },
         {{0.5f, true, kY, 1.25f}, {0.5f, true, kY, 5.0f}}},
        {"spin turns the angle",
         [](GeneratorParticle& p) { p.processes.Add<PSpin>(2.0f); },
         {{0.25f, true, ChannelAngle, 0.5f}, {0.25f, true, ChannelAngle, 1.0f}}},
        {"without processes a particle lives", [](GeneratorParticle&) {}, {{1.0f, true, ChannelSize, 1.0f}}},
    };
    for (const LawCase& law : cases) {
        GeneratorParticle particle;
        law.setUp(particle);
        for (size_t i = 0; i < law.steps.size(); ++i) {
            const Step& step = law.steps[i];
            EXPECT_EQ(particle.Step(step.dt), step.alive) << law.name << ", step " << i;
            EXPECT_NEAR(Observed(particle, step.what), step.expected, 1e-6f) << law.name << ", step " << i;
        }
    }
}

// The fade keeps the amount still to be applied, -0.5 after half its window. A copy must carry
// that remainder in a process of its own, so that stepping the copy leaves the source's alpha at
// 0.5.
TEST(Processes, ACopiedParticleResumesAHalfDoneFade)
{
    GeneratorParticle source;
    source.processes.Add<PAgeConst>(10.0f);
    source.processes.Add<PFade>(ChannelAlpha, 0.0f, 2.0f, -1.0f);
    source.Step(0.5f);
    source.Step(0.5f);

    GeneratorParticle copy = source;
    ASSERT_EQ(copy.processes.size(), 2u);
    EXPECT_NE(&copy.processes[1], &source.processes[1]);
    EXPECT_FLOAT_EQ(static_cast<PFade&>(copy.processes[1]).amount, -0.5f);
    copy.Step(0.5f);
    EXPECT_FLOAT_EQ(copy.Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(source.Alpha(), 0.5f);
}

TEST(Processes, TwinkleFollowsTheModelOverTwoHundredSteps)
{
    std::srand(1);
    model::Lcg rand(1);
    GeneratorParticle particle;
    particle.processes.Add<PTwinkle>(ChannelAlpha, 0.8f, 0.5f);
    model::Twinkle expected{0, 0.8f, 0.5f};
    float channel = particle.Alpha();
    int flashes = 0;
    for (int step = 0; step < 200; ++step) {
        particle.Step(1.0f / 60);
        expected.Step(rand, 1.0f / 60, channel);
        ASSERT_EQ(particle.Alpha(), channel) << "step " << step;
        // Counts steps above 0.8, so that agreement on a channel that never flashed would not
        // pass.
        flashes += channel > 0.8f;
    }
    EXPECT_GT(flashes, 0);
    EXPECT_EQ(std::rand(), rand.Next()) << "the draws went out of step";
}

// The settings hold the addresses of this object's own members. A copy would still point into the
// original, so keep the object in place and alive while its settings are in use.
struct BrownianSetUp {
    BrownianSetUp(float width, float height, D3DXVECTOR3 centre, unsigned steerHundredths = 50)
        : steer(steerHundredths, 0.01f)
    {
        region.SetCenteredRect(width, height, centre);
        settings = {&region, &wander, &retarget, &steer};
    }

    MediaQuad region;
    UINTSclaleTo<float> wander{150, 0.01f};
    UINTSclaleTo<float> retarget{200, 0.01f};
    UINTSclaleTo<float> steer;
    BrownianSettings settings;
};

TEST(Processes, BrownianDriftFollowsTheModelFromOutsideItsRegion)
{
    const BrownianSetUp setUp(200, 100, {300, 200, 0});
    std::srand(1);
    model::Lcg rand(1);
    GeneratorParticle particle({20, 30, 0});
    particle.processes.Add<PBrownian>(setUp.settings);
    // The region's edges as left, top, right and bottom: 200 x 100 about (300, 200) spans 200 to
    // 400 and 150 to 250. The particle starts well outside.
    model::Brownian expected{
        200, 150, 400, 250, setUp.wander.result, setUp.retarget.result, setUp.steer.result};
    expected.Start(rand);
    model::Vec at{20, 30, 0};

    bool arrived = false;
    for (int step = 0; step < 300; ++step) {
        particle.Step(1.0f / 60);
        expected.Step(rand, 1.0f / 60, at);
        // Stops at the first step that differs, since later positions build on it.
        ASSERT_FLOAT_EQ(particle.position.x, at.x) << "step " << step;
        ASSERT_FLOAT_EQ(particle.position.y, at.y) << "step " << step;
        ASSERT_EQ(particle.position.z, at.z) << "step " << step;
        arrived |= expected.inside;
    }
    EXPECT_TRUE(arrived) << "the drift never came home";
    EXPECT_EQ(std::rand(), rand.Next()) << "the draws went out of step";
}

TEST(Processes, BrownianDriftStaysFiniteWithoutAWayHomeOrASteeringTime)
{
    // A region with its corners swapped has its centre outside itself.
    BrownianSetUp inverted(-100, -100, {150, 150, 0});
    BrownianSetUp noSteering(100, 100, {500, 500, 0}, 0);
    for (const BrownianSetUp* setUp : {&inverted, &noSteering}) {
        // The start is the very centre of the inverted region, so the way home has no length. For
        // the other set-up it lies outside the region, with a steering time of 0.
        GeneratorParticle particle({150, 150, 0});
        particle.processes.Add<PBrownian>(setUp->settings);
        for (int step = 0; step < 600; ++step)
            particle.Step(1.0f / 60);
        const auto& drift = static_cast<const PBrownian&>(particle.processes[0]);
        for (float value : {particle.position.x, particle.position.y, drift.acceleration.x, drift.velocity.y})
            EXPECT_TRUE(std::isfinite(value));
    }
}

} // namespace
