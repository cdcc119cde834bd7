/*
 * Checks the life of a generator's origins: AdvanceOrigins adds up time and spawns them,
 * StepOrigins ages them, runs their processes and drops the spent ones, and NewOrigin draws the
 * direction in which one leaves. The tests call these directly with time steps of their own; only
 * the last one goes through an object's Update. Expected values are worked out by hand, by
 * applying the operations one at a time, or with the model's generator where a random draw is
 * involved.
 */
#include "generators/OriginGenerator.h"
#include "core/math/Scalar.h"
#include "tests/generators/Concrete.h"
#include "tests/generators/GeneratorModel.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace {

using Origins = Concrete<LW_ParticleOriginGenerator>;

/// A timeline whose visibility the test sets.
struct Dimmed final : QMI_Timing {
    void Set(float visibility) { Enter(TimingState::Shown, visibility); }
};

TEST(ParticleOrigin, OperationsFollowTheirLaws)
{
    // The rows start from life 1 and run for 0.5. Move adds v * t + a * t * t / 2: from a y
    // velocity of -200 that is -100 + 20 * 0.25 / 2 = -97.5, and the velocity becomes -200 + 20 *
    // 0.5 = -190. The first number of p is a rate per second; for the two alpha operations the
    // second is the life they compare with. Raising 1 by 2 * 0.5 gives 2, so the alpha is not
    // capped at 1.
    const struct {
        const char* name;
        ParticleOrigin::Operation operation;
        std::array<float, 2> p;
        std::function<float(const ParticleOrigin&)> observed;
        float expected;
    } cases[] = {
        {"move",
         &ParticleOrigin::Move,
         {},
         [](const ParticleOrigin& o) { return o.position.y; },
         -100 + 2.5f},
        {"move changes the velocity",
         &ParticleOrigin::Move,
         {},
         [](const ParticleOrigin& o) { return o.velocity.y; },
         -190},
        {"grow", &ParticleOrigin::Grow, {30, 0}, [](const ParticleOrigin& o) { return o.size; }, 115},
        {"raise while the life is above",
         &ParticleOrigin::RaiseAlphaAbove,
         {2, 0.5f},
         [](const ParticleOrigin& o) { return o.alpha; },
         2},
        {"raise no more below",
         &ParticleOrigin::RaiseAlphaAbove,
         {2, 1.5f},
         [](const ParticleOrigin& o) { return o.alpha; },
         1},
        {"lower once the life is below",
         &ParticleOrigin::LowerAlphaBelow,
         {1, 1.5f},
         [](const ParticleOrigin& o) { return o.alpha; },
         0.5f},
        {"lower not yet above",
         &ParticleOrigin::LowerAlphaBelow,
         {1, 0.5f},
         [](const ParticleOrigin& o) { return o.alpha; },
         1},
        {"turn", &ParticleOrigin::Turn, {180, 0}, [](const ParticleOrigin& o) { return o.xAxis.y; }, 1},
    };
    for (const auto& c : cases) {
        ParticleOrigin origin;
        origin.life = 1;
        origin.acceleration = {0, 20, 0};
        origin.xAxis = {1, 0, 0};
        (origin.*c.operation)(0.5f, c.p);
        EXPECT_NEAR(c.observed(origin), c.expected, 1e-5f) << c.name;
    }
}

TEST(OriginGenerator, AnOriginOfLifeZeroSurvivesAStep)
{
    Origins generator;
    generator.liveOrigins.push_back(std::make_unique<ParticleOrigin>());
    // 0.5 and 0.25 are exact in binary, so two steps bring the life to exactly 0.
    generator.liveOrigins[0]->life = 0.5f;
    generator.liveOrigins[0]->originProcesses.push_back({&ParticleOrigin::Grow, {4, 0}});
    generator.StepOrigins(0.25f);
    generator.StepOrigins(0.25f);
    ASSERT_EQ(generator.liveOrigins.size(), 1u);
    EXPECT_EQ(generator.liveOrigins[0]->life, 0);
    // Both steps grew it, the one that ended at life 0 included: 100 + 2 * 4 * 0.25.
    EXPECT_EQ(generator.liveOrigins[0]->size, 102);
    // This step takes the life below 0, and that removes the origin.
    generator.StepOrigins(0.25f);
    EXPECT_TRUE(generator.liveOrigins.empty());
}

TEST(OriginGenerator, TurnsMadeFourAtATimeAreBitForBitEachMadeInItsPlace)
{
    // Rates in degrees a second, one origin turning twice and one going this step, and an angle too large
    // for the lanes' polynomials in the second group of four, and one left over.
    const std::vector<std::vector<float>> rates = {{30}, {-47.5f, 12}, {0}, {1e3f}, {-3}, {2e9f}, {90}, {45}};
    Origins generator;
    std::vector<ParticleOrigin> expected;
    for (size_t i = 0; i < rates.size(); ++i) {
        auto origin = std::make_unique<ParticleOrigin>();
        // Origin 3 falls to -0.2 in the step of 0.3 and is the one that leaves.
        origin->life = i == 3 ? 0.1f : 5.0f;
        origin->xAxis = {1.0f + static_cast<float>(i), 0.5f, 2};
        origin->yAxis = {-0.25f, 3.0f - static_cast<float>(i), -1};
        origin->originProcesses.push_back({&ParticleOrigin::Grow, {4, 0}});
        for (float rate : rates[i])
            origin->originProcesses.push_back({&ParticleOrigin::Turn, {rate, 0}});
        origin->originProcesses.push_back({&ParticleOrigin::Move});
        // Copied before the origin is moved away, so both sides start from the same values and the
        // same processes.
        expected.push_back(*origin);
        generator.liveOrigins.push_back(std::move(origin));
    }
    // The reference, one origin at a time: the life goes down first, then the processes run in
    // their order.
    for (ParticleOrigin& origin : expected) {
        origin.life -= 0.3f;
        for (const ParticleOrigin::Process& process : origin.originProcesses)
            (origin.*process.operation)(0.3f, process.p);
    }
    const std::vector<ParticleOrigin*> stepped = [&] {
        std::vector<ParticleOrigin*> all;
        for (const auto& origin : generator.liveOrigins)
            all.push_back(origin.get());
        return all;
    }();
    generator.StepOrigins(0.3f);
    EXPECT_EQ(generator.liveOrigins.size(), rates.size() - 1);
    for (size_t i = 0; i < rates.size(); ++i) {
        for (const auto& [axis, want] : {std::pair{stepped[i]->xAxis, expected[i].xAxis},
                                         std::pair{stepped[i]->yAxis, expected[i].yAxis}})
            EXPECT_EQ(std::memcmp(&axis, &want, sizeof axis), 0) << "origin " << i;
        EXPECT_EQ(stepped[i]->size, expected[i].size) << i;
    }
}

TEST(OriginGenerator, SpawnsOneOriginForEveryIntervalThatHasGoneBy)
{
    Origins generator;
    // A rate of 10 means an interval of 0.1, so 0.35 holds 3 of them and leaves 0.05 for the next
    // call.
    generator.originRate.value = 10;
    generator.AdvanceOrigins(0.35f);
    EXPECT_EQ(generator.liveOrigins.size(), 3u);
    EXPECT_NEAR(generator.spawnAccumulator, 0.05f, 1e-6f);

    // The comparison is strict.
    Origins exact;
    exact.originRate.value = 10;
    // The time equals the interval and is not above it, so no origin comes yet.
    exact.AdvanceOrigins(1.0f / 10);
    EXPECT_TRUE(exact.liveOrigins.empty());
}

TEST(OriginGenerator, ReleasesItsBacklogWhenItBecomesVisible)
{
    Origins generator;
    generator.originRate.value = 10;
    auto owned = std::make_unique<Dimmed>();
    // Kept before ownership goes to the timing, so that the visibility can still be changed.
    Dimmed& dimmed = *owned;
    generator.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::move(owned)));
    dimmed.Set(0);
    // Hidden time still counts: ten frames of 0.1 make a backlog of one second.
    for (int frame = 0; frame < 10; ++frame)
        generator.AdvanceOrigins(0.1f);
    EXPECT_TRUE(generator.liveOrigins.empty());
    dimmed.Set(1);
    // 1.05 seconds hold 10 intervals of 0.1. The extra 0.05 keeps the sum away from the strict
    // comparison at the tenth interval.
    generator.AdvanceOrigins(0.05f);
    EXPECT_EQ(generator.liveOrigins.size(), 10u);
}

TEST(OriginGenerator, AnAbsurdRateStopsAtTheCap)
{
    Origins generator;
    generator.originRate.value = UINT_MAX;
    generator.originLife.SetValue(1000);
    // The interval is about 2.3e-10, so 0.2 would call for some 860 million origins.
    generator.AdvanceOrigins(0.2f);
    EXPECT_EQ(generator.liveOrigins.size(), LW_ParticleOriginGenerator::kMostOrigins);
    // Time beyond the cap is given up and not kept as a backlog; about one interval at most is
    // left.
    EXPECT_LT(generator.spawnAccumulator, 1.0f / static_cast<float>(UINT_MAX) * 1.01f);
    generator.AdvanceOrigins(0.2f);
    EXPECT_EQ(generator.liveOrigins.size(), LW_ParticleOriginGenerator::kMostOrigins);
}

TEST(OriginGenerator, NewOriginsLeaveThePointInTheDirectionsFan)
{
    Origins generator;
    generator.position.value = {50, 60, 0};
    generator.originLife.SetValue(50);
    generator.direction.SetValue(30);
    generator.direction.spread.value = 20;
    // The C runtime and the model start from the same seed, so their draws run in step.
    std::srand(1);
    model::Lcg rand(1);
    for (int i = 0; i < 5; ++i) {
        const auto origin = generator.NewOrigin();
        // The draw shifts 30 by up to 20 either way, and taking the sum from 360 mirrors the
        // angle: with no shift, 330 degrees give a velocity of about (86.6, -50).
        const float degrees = 360.0f - (30.0f + (rand.Fraction() * 40.0f - 20.0f));
        const float radians = degrees * 3.1415927f / 180.0f;
        EXPECT_NEAR(origin->velocity.x, std::cos(radians) * 100, 1e-4f);
        EXPECT_NEAR(origin->velocity.y, std::sin(radians) * 100, 1e-4f);
        EXPECT_EQ(origin->position, D3DXVECTOR3(50, 60, 0));
        EXPECT_EQ(origin->life, 2.0f);
        EXPECT_EQ(std::tuple(origin->size, origin->alpha), std::tuple(100.0f, 1.0f));
    }
    // Equal next draws show that NewOrigin drew once for each origin, as the model did.
    EXPECT_EQ(std::rand(), rand.Next());
}

TEST(OriginGenerator, UpdateRunsTheOriginsOnTheirOwnClock)
{
    auto generator = std::make_unique<Origins>();
    generator->originRate.value = 10;
    // A value of 100 makes the origins' clock run twice as fast: 0.1 becomes 0.2.
    generator->originClock.SetValue(100);
    LW_ParticlesObj object(std::move(generator));
    auto& origins = static_cast<Origins&>(object.Generator());
    origins.particles.Add();
    object.Update(0.1f);
    EXPECT_FLOAT_EQ(origins.originClock.dt, 0.2f);
    // After one interval of 0.1 the remaining 0.1 is not above the interval, so one origin comes
    // and not two.
    EXPECT_EQ(origins.liveOrigins.size(), 1u);
    EXPECT_EQ(origins.clock.last, 0) << "the particle clock is the subclass's";
    const auto copy = origins.Clone();
    EXPECT_EQ(static_cast<Origins&>(*copy).liveOrigins.size(), 1u);
    // The clone owns an origin of its own, so stepping one generator leaves the other's alone.
    EXPECT_NE(static_cast<Origins&>(*copy).liveOrigins[0].get(), origins.liveOrigins[0].get());
}

} // namespace
