/*
 * Tests two systems built on a path: one sends its particles along it, the other moves a point
 * along it and drops particles on the way. Both fixtures use a straight path 600 long, so expected
 * positions and times follow from simple arithmetic. The ride tests inspect the routines that
 * SetUpParticle attaches to a body, or let Emit fill the list. The trace tests clone their
 * settings into a mech, then advance its controller frame by frame while a shared timeline shows
 * or hides it. Random values are predicted by replaying the generator, so the order of draws is
 * itself under test.
 */
#include "particles/PathParticles.h"
#include "particles/ParticleSystemMech.h"
#include "tests/particles/LineRecords.h"

#include <chrono>
#include <set>

namespace {

/// The C runtime's generator, from a seed.
struct Draws {
    explicit Draws(unsigned seed) : state(seed) {}
    int Next()
    {
        // The unsigned product has to wrap at 32 bits. Seed 1 gives the state 2745024, and its
        // bits from 16 up make 41. The mask keeps results within 0 to 32767, hence the divisions
        // by 32767 below. The values match std::rand only with a C runtime that uses these same
        // constants, as Microsoft's does.
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    }
    unsigned state;
};

TEST(PathParticleRecords, PathAndTrace)
{
    const Bytes path = Bytes()
                           .Head("QMI_ParticlePath", 1)
                           .Raw(SplinePoints({{100, 300}, {700, 300}}))
                           .Int({50, 120, 30, 15, 1, 500, 20, 40, 10, 80})
                           .Raw(SystemBase(9));
    const auto read = Loaded<QMI_ParticlePath>(path);
    EXPECT_EQ(read->path.Count(), 2);
    // Results are scaled from the stored integers: rate 50 becomes 10 a second, jitter 30 becomes
    // 1 - 0.3 = 0.7, and wave frequency 500 becomes 500 / 2500 = 0.2.
    EXPECT_FLOAT_EQ(read->emissionCounter.rate.result, 10);
    EXPECT_EQ(std::tuple(read->speed.value, read->speed.result), std::tuple(120u, 0.0f)) << "stored raw";
    EXPECT_FLOAT_EQ(read->speedJitter.result, 0.7f);
    EXPECT_EQ(std::tuple(read->waveAmplitude.value, read->useNoise.value), std::tuple(15u, 1));
    EXPECT_FLOAT_EQ(read->waveFrequency.result, 0.2f);
    EXPECT_FLOAT_EQ(read->fadeOutStart.result, 0.8f);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { read->Save(archive); }), path);
    // Loading leaves the speed's result at 0, and the clone has it at 120, so the clone is the
    // object to run.
    EXPECT_FLOAT_EQ(static_cast<QMI_ParticlePath&>(*read->Clone()).speed.result, 120) << "until copied";

    const Bytes trace = Bytes()
                            .Head("QMI_ParticleTrace", 1)
                            .Raw(SplinePoints({{100, 300}, {700, 300}}))
                            .Int({12, 250, 8, 40})
                            .Raw(SystemBase(9));
    const auto traced = Loaded<QMI_ParticleTrace>(trace);
    EXPECT_EQ(std::tuple(traced->dropCount.value, traced->ringRadius.value), std::tuple(12u, 8u));
    // The lifetime is stored in hundredths of a second, so 250 means 2.5 s.
    EXPECT_FLOAT_EQ(traced->lifetime.result, 2.5f);
    EXPECT_EQ(traced->flySpeed.result, 40);
    EXPECT_EQ(traced->GetPrewarmTime(), 0);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { traced->Save(archive); }), trace);
}

class PathSystem : public testing::Test {
protected:
    PathSystem()
    {
        SetPath(system.path, {{100, 300}, {700, 300}});
        // The tests read totalLength, so the path is rebuilt once its points are set. At speed 200
        // the whole ride takes 3 s for a speed factor of 1.
        system.path.Rebuild();
        system.speed.SetValue(200);
    }

    QMI_ParticlePath system;
};

TEST_F(PathSystem, RampsCountOnlyWhenTheFadeStartsAfterTheGrowIn)
{
    struct Case {
        unsigned growInEnd, fadeOutStart;
        float a, b;
    };
    system.startFactor.SetValue(20);
    system.endFactor.SetValue(40);
    // The factors 20 and 40 apply as 0.2 and 0.4 only if the fade starts strictly after the
    // grow-in ends. Equal or crossed limits replace both with 0.
    for (const Case& c : {Case{10, 80, 0.2f, 0.4f}, Case{50, 50, 0, 0}, Case{60, 20, 0, 0}}) {
        system.growInEnd.SetValue(c.growInEnd);
        system.fadeOutStart.SetValue(c.fadeOutStart);
        ParticleBody p({100, 300, 0});
        system.SetUpParticle(p);
        ASSERT_EQ(p.routines.size(), 3u);
        // The order in the list is fixed: the weave is routine 0, the grow-in 1 and the fade-out
        // 2. A cast to a reference throws if a routine has another type.
        const auto& in = dynamic_cast<const IPR_IncrementM&>(*p.routines[1]);
        const auto& out = dynamic_cast<const IPR_IncrementM&>(*p.routines[2]);
        const float length = system.path.totalLength;
        EXPECT_FLOAT_EQ(in.startValue, c.a) << c.growInEnd;
        EXPECT_EQ(std::tuple(in.endValue, in.start), std::tuple(1.0f, 0.0f));
        // Ramps are measured in distance along the path and not in time: with 10 and 80 on a
        // length of 600, the grow-in ends at 60 and the fade starts at 480.
        EXPECT_FLOAT_EQ(in.end, c.growInEnd * 0.01f * length);
        EXPECT_FLOAT_EQ(out.endValue, c.b) << c.growInEnd;
        EXPECT_EQ(std::tuple(out.startValue, out.end), std::tuple(1.0f, length));
        EXPECT_FLOAT_EQ(out.start, c.fadeOutStart * 0.01f * length);
    }
}

TEST_F(PathSystem, HarmonicWeaveDrawsBeforeTheTrackerAndTheTrackerBeforeTheSetUp)
{
    system.waveFrequency.SetValue(1000); // 0.4 a pixel
    system.speedJitter.SetValue(40);     // j = 0.6
    // Both signs of the wave are covered: the second draw is 7196 for seed 3, which is even, and
    // 17945 for seed 4, which is odd.
    for (unsigned seed : {3u, 4u, 11u}) {
        // Seeding both generators alike keeps them in step only while SetUpParticle makes the same
        // draws in the same order. One added or moved draw shifts every later expectation.
        std::srand(seed);
        Draws draws(seed);
        ParticleBody p({100, 300, 0});
        system.SetUpParticle(p);
        EXPECT_FLOAT_EQ(p.pathOffset, draws.Next() / 32767.0f - 0.5f);
        const bool odd = draws.Next() % 2 != 0;
        const float phase = draws.Next() / 32767.0f * 6.2831855f;
        const auto& wave = dynamic_cast<const IPR_Harmonic&>(*p.routines[0]);
        EXPECT_FLOAT_EQ(wave.frequency, odd ? -0.4f : 0.4f) << seed;
        EXPECT_FLOAT_EQ(wave.phase, phase);
        const auto* tracker = dynamic_cast<IPR_PathTracker*>(p.lifeRoutine.Get());
        ASSERT_NE(tracker, nullptr);
        // A draw of 0 gives 2 - 0.6 = 1.4 and the largest draw gives 2 - 1 = 1, so jitter only
        // ever speeds a particle up.
        EXPECT_FLOAT_EQ(tracker->speedFactor, 2 - (draws.Next() / 32767.0f * 0.4f + 0.6f));
        EXPECT_GE(tracker->speedFactor, 1);
        EXPECT_LE(tracker->speedFactor, 1.4f + 1e-6f);
        draws.Next(); // the common set-up's spin factor, then its seeds
        EXPECT_FLOAT_EQ(p.sizeSeed, draws.Next() / 32767.0f) << "the common set-up draws after the tracker";
    }

    // Noise replaces the harmonic routine in slot 0 and uses a fixed path offset of 1 instead of a
    // drawn one.
    system.useNoise.value = 1;
    ParticleBody noisy({100, 300, 0});
    system.SetUpParticle(noisy);
    EXPECT_EQ(noisy.pathOffset, 1);
    EXPECT_NE(dynamic_cast<const IPR_Perlin*>(noisy.routines[0].Get()), nullptr);
}

TEST_F(PathSystem, ParticlesRideToThePathEndAndADeadSpeedLoadsAtOnce)
{
    system.waveAmplitude.value = 0;
    ParticleBody p({100, 300, 0});
    system.SetUpParticle(p);
    int steps = 0;
    D3DXVECTOR3 last = p.position;
    // Here last keeps the position from the final step that left the particle alive, which shows
    // that it rode most of the way and did not jump to the end. The count stops a particle that
    // never finishes.
    while (p.Step(0.05f) && ++steps < 1000)
        last = p.position;
    EXPECT_LT(steps, 1000);
    EXPECT_NEAR(p.position.x, 700, 1e-2);
    EXPECT_NEAR(p.position.y, 300, 1e-3);
    EXPECT_GT(last.x, 600);

    // At speed 0 a particle would never reach the end, so a prewarm that covers the ride would
    // have no limit.
    system.speed.SetValue(0);
    system.emissionCounter.rate.SetValue(100);
    const auto start = std::chrono::steady_clock::now();
    QMI_ParticleSystemMech mech(system.Clone());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(mech.Controller().particles.empty()) << "no prewarm for a speed of 0";
}

TEST_F(PathSystem, ASpentParticleLendsItsBodyAndTrackerToTheNextOne)
{
    // A steady stream then makes nothing new.
    system.emissionCounter.rate.SetValue(100); // 20 a second
    // Collects the addresses of the bodies and trackers in the list after one emission of 0.1 s,
    // which makes 2 particles at 20 a second. The list must be empty beforehand, or older
    // particles would be counted too.
    const auto emitted = [&] {
        std::set<const void*> made;
        system.Emit(0.1f);
        for (const ParticleRef& p : system.particles)
            made.insert({p.Get(), p->lifeRoutine.Get()});
        return made;
    };
    const std::set<const void*> first = emitted();
    ASSERT_EQ(first.size(), 4u) << "two particles, each with its tracker";
    system.particles.Advance(5); // past the end of the path
    ASSERT_TRUE(system.particles.empty());
    // The same four addresses must come back. A set ignores order, so it does not matter which
    // body is reused first.
    EXPECT_EQ(emitted(), first);

    ParticleBody& again = *system.particles[0];
    again.Step(0.5f);
    const auto& tracker = static_cast<const IPR_PathTracker&>(*again.lifeRoutine);
    // A reused tracker has to start again from distance 0. Any distance left from its first ride
    // would put the particle beyond this point.
    EXPECT_NEAR(again.position.x, 100 + 0.5f * 200 * tracker.speedFactor, 1e-2) << "rides the path afresh";
}

/// A timeline that a test shows and hides, with a cycle.
class Cycling final : public QMI_Timing {
public:
    void Set(TimingState newState, float cycle)
    {
        Enter(newState, newState == TimingState::Hidden ? 0.0f : 1.0f);
        cycleLength = cycle;
    }
    float CycleLength() const override { return cycleLength; }
    float cycleLength = 0;
};

class TraceSystem : public testing::Test {
protected:
    TraceSystem()
    {
        SetPath(settings.path, {{100, 300}, {700, 300}});
        settings.dropCount.value = 5;
        settings.lifetime.SetValue(100000);
        // The settings own the timeline from here on, and the fixture's raw pointer only steers
        // it. Clones refer to the same timeline, so a later Set also reaches a running mech.
        settings.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::unique_ptr<QMI_Timing>(timeline)));
        timeline->Set(TimingState::Shown, 2);
    }

    /// Runs a trace for some seconds at 60 frames a second; returns the particles.
    const ParticleList& Run(QMI_ParticleSystemMech& mech, float seconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            mech.Controller().Advance(1 / 60.0f);
        return mech.Controller().particles;
    }

    QMI_ParticleTrace settings;
    Cycling* timeline = new Cycling;
};

TEST_F(TraceSystem, DropsAtEveryStepOfTheWayFromThePathStart)
{
    QMI_ParticleSystemMech mech(settings.Clone());
    const ParticleList& dropped = Run(mech, 2);
    // Five drops lie 600 / 4 = 150 apart, at 100, 250, 400, 550 and 700. The last falls at the
    // very end of the 2 s cycle, so rounding decides whether it is in the list yet.
    ASSERT_GE(dropped.size(), 4u);
    ASSERT_LE(dropped.size(), 5u);
    for (size_t i = 0; i < dropped.size(); ++i) {
        EXPECT_NEAR(dropped[i]->position.x, 100 + 150.0f * static_cast<float>(i), 1e-2) << i;
        EXPECT_NEAR(dropped[i]->position.y, 300, 1e-3) << i;
    }

    // Hidden, the point goes back; the next shown phase starts with a drop at the path start.
    timeline->Set(TimingState::Hidden, 2);
    Run(mech, 0.5f);
    timeline->Set(TimingState::Shown, 2);
    // The reference in dropped still points to this list, so clearing it makes index 0 the first
    // drop of the new phase.
    mech.Controller().particles.Clear();
    Run(mech, 0.1f);
    ASSERT_FALSE(dropped.empty());
    EXPECT_NEAR(dropped[0]->position.x, 100, 1e-3);
}

TEST_F(TraceSystem, DroppedParticlesFlyAcrossThePathFromTheirRing)
{
    settings.flySpeed.SetValue(50);
    settings.ringRadius.value = 10;
    QMI_ParticleSystemMech mech(settings.Clone());
    auto& trace = static_cast<QMI_ParticleTrace&>(mech.Controller());
    const D3DXVECTOR3 along(1, 0, 0);
    // Directions vary from drop to drop, so the check is repeated. Clearing first keeps the newest
    // particle at index 0.
    for (int i = 0; i < 20; ++i) {
        trace.particles.Clear();
        trace.DropParticle({400, 300, 0}, along);
        const ParticleBody& p = *trace.particles[0];
        EXPECT_NEAR(D3DXVec3Dot(&p.velocity, &along), 0, 1e-3) << i;
        EXPECT_NEAR(D3DXVec3Length(&p.velocity), 50, 1e-3) << i;
        const D3DXVECTOR3 off = p.position - D3DXVECTOR3(400, 300, 0);
        EXPECT_NEAR(D3DXVec3Length(&off), 10, 1e-3) << i;
    }
}

TEST_F(TraceSystem, AHugeDropCountStaysBounded)
{
    // Drops would lie about 0.0000006 apart, some 8 million in each frame.
    settings.dropCount.value = 1000000000;
    QMI_ParticleSystemMech mech(settings.Clone());
    const auto start = std::chrono::steady_clock::now();
    const ParticleList& dropped = Run(mech, 2);
    // A billion drops one by one would take hours; the bound is loose so that a loaded machine passes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(dropped.size(), QMI_ParticleSystemCtrl::kMostParticles);
    // The point moves 5 units a frame, so distance saved up for drops that were not made would
    // show here.
    EXPECT_LT(static_cast<QMI_ParticleTrace&>(mech.Controller()).travelled, 1e-3f);
}

} // namespace
