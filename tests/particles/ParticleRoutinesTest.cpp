/*
 * Checks the routines that change a particle, the conditions that test one and the modulation
 * settings that attach routines to it. A test sets a particle's fields by hand, calls Apply or
 * Test with a time step, and compares the fields or the return value; false from Apply means that
 * the particle dies. Routines add to or overwrite shared particle state such as force, age and
 * attributes, so a test resets what an earlier call changed. Random draws are made repeatable by
 * std::srand(1), after which the first std::rand gives 41, so the seed is set right before the
 * code that draws.
 */
#include "particles/ParticleRoutines.h"
#include "core/params/ShapeParams.h"
#include "core/paths/SplinePath.h"
#include "particles/ParticleModulation.h"
#include "tests/support/Bytes.h"
#include "tests/support/Matchers.h"
#include "tests/support/Recorder.h"

namespace {

using testing::ElementsAre;

D3DXVECTOR3 At(float x, float y)
{
    return {x, y, 0};
}

TEST(Routines, KinematicMovesWithTheOldVelocityThenAccelerates)
{
    ParticleBody particle({1, 2, 3});
    particle.velocity = {10, -20, 0.5f};
    particle.acceleration = {0, 98, 0};
    particle.force = {2, 0, -1};
    // Force is added to acceleration without a mass, giving (2, 98, -1). Position moves by the old
    // velocity x t plus half the acceleration x t squared: y is 2 - 2 + 0.5 x 98 x 0.01 = 0.49.
    // Velocity then gains acceleration x t: -20 + 9.8 = -10.2.
    EXPECT_TRUE(IPR_Kinematic().Apply(0.1f, particle));
    EXPECT_EQ(particle.position, D3DXVECTOR3(2.00999999f, 0.49000001f, 3.04500008f));
    EXPECT_EQ(particle.velocity, D3DXVECTOR3(10.1999998f, -10.1999998f, 0.400000006f));
}

TEST(Routines, AirAndWindAddToTheForce)
{
    ParticleBody particle({0, 0, 0});
    particle.velocity = {10, -20, 0.5f};
    particle.force = {2, 0, -1};
    // Resistance adds -0.8 x velocity: 2 - 8 = -6 along x and 0 + 16 = 16 along y.
    IPR_AirResist(0.8f).Apply(0.1f, particle);
    EXPECT_EQ(particle.force, D3DXVECTOR3(-6, 16, -1.39999998f));
    // The routines add to the force they find, so it is put back before the wind is tried. Wind
    // adds 0.25 x (wind - velocity): 2 + 0.25 x (30 - 10) = 7 along x.
    particle.force = {2, 0, -1};
    IPR_Wind({30, 0, 0}, 0.25f).Apply(0.1f, particle);
    EXPECT_EQ(particle.force, D3DXVECTOR3(7, 5, -1.125f));
}

TEST(Routines, ConstantAgeStillLivesWhenTheAgeReachesTheLifetime)
{
    ParticleBody particle({0, 0, 0});
    particle.age = 0.25f;
    IPR_ConstantAge life(0.5f);
    // Apply itself advances the age, here from 0.25 to exactly 0.5. The limit is exclusive: only
    // an age greater than the lifetime kills.
    EXPECT_TRUE(life.Apply(0.25f, particle));
    EXPECT_FALSE(life.Apply(0.0001f, particle));
    EXPECT_EQ(life.GetLifetime(), 0.5f);
}

// One run of the routine: its starting state, the ages given to it in turn, and the state expected
// after the last of them.
struct IncrementCase {
    const char* name;
    float lastAge, remaining, rate;
    std::vector<float> ages;
    float spin;         // float 3 afterwards
    float leftOver;     // remaining afterwards
    float lastAgeAfter; // last age afterwards
};

// GoogleTest finds this overload by the argument's type and prints the name in a failure instead
// of the raw bytes.
void PrintTo(const IncrementCase& given, std::ostream* out)
{
    *out << given.name;
}

class Increment : public testing::TestWithParam<IncrementCase> {};

TEST_P(Increment, AddsAtItsRateUntilTheAmountIsUsed)
{
    const IncrementCase& given = GetParam();
    ParticleBody particle({0, 0, 0});
    IPR_Increment routine(3, given.lastAge, given.remaining, given.rate);
    for (float age : given.ages) {
        particle.age = age;
        // Using up the amount does not end the particle: Apply returns true for every age of every
        // case.
        EXPECT_TRUE(routine.Apply(0.1f, particle));
    }
    EXPECT_EQ(particle.spin, given.spin);
    EXPECT_EQ(routine.remaining, given.leftOver);
    EXPECT_EQ(routine.lastAge, given.lastAgeAfter);
}

// A step is rate x (age - last age). In Cap the first is -2 x 0.25 = -0.5 and leaves 0.5; the
// second is -2 x 0.75 = -1.5, of which only -0.5 is added, while 1.5 comes off and leaves -1. From
// then on nothing changes, so the last age stays 1 although age 2 follows.
INSTANTIATE_TEST_SUITE_P(Cases, Increment,
                         testing::Values(IncrementCase{"NegativeRate", 0, 1, -2, {0.25f}, -0.5f, 0.5f, 0.25f},
                                         // The whole step comes off what remains, however little was added.
                                         IncrementCase{"Cap", 0, 1, -2, {0.25f, 1, 2}, -1, -1, 1},
                                         IncrementCase{"RateZero", 0, 1, 0, {0.5f, 1}, 0, 1, 1},
                                         IncrementCase{"NothingRemains", 0, 0, 4, {0.5f, 1}, 0, 0, 0},
                                         IncrementCase{"AgeNotPast", 2, 1, 4, {1, 2}, 0, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, IncrementMRampsOverItsAgeRange)
{
    ParticleBody particle({0, 0, 0});
    // The routine is passed by value and the attribute is set back to 1, so no reading depends on
    // the one before it.
    const auto valueAt = [&](IPR_IncrementM routine, float age) {
        particle.age = age;
        particle.attributes[2] = 1;
        routine.Apply(0, particle);
        return particle.attributes[2];
    };
    // Goes from 2 to 4 between the ages 1 and 3 and holds the end values outside them: age 2 is
    // halfway and gives 3.
    const IPR_IncrementM ramp(2, 2, 4, 1, 3);
    EXPECT_EQ(valueAt(ramp, 0.5f), 2);
    EXPECT_EQ(valueAt(ramp, 1), 2);
    EXPECT_EQ(valueAt(ramp, 2), 3);
    EXPECT_EQ(valueAt(ramp, 3), 4);
    EXPECT_EQ(valueAt(ramp, 9), 4);
    // With equal start and end ages the range has no width, so the value switches: still 2 at age
    // 1, and 4 just past it.
    const IPR_IncrementM jump(2, 2, 4, 1, 1);
    EXPECT_EQ(valueAt(jump, 1), 2);
    EXPECT_EQ(valueAt(jump, 1.01f), 4);
}

TEST(Routines, PerlinDrawsItsSeedAndMultipliesByTheCoreNoise)
{
    std::srand(1);
    ParticleBody particle({0, 0, 0});
    IPR_Perlin noise(1, 0.25f, 2, 3, particle);
    EXPECT_EQ(noise.settings.offset, 1683); // 41 x 41 + 2
    EXPECT_EQ(std::tuple(noise.settings.persistence, noise.settings.frequency, noise.settings.amplitude,
                         noise.settings.octaves),
              std::tuple(0.5, 3.0, 1.0, 3));
    // The constructor already writes the value for time 0, so a new particle has it before the
    // first Apply.
    EXPECT_EQ(particle.attributes[1], static_cast<float>(OctaveNoise2D(noise.settings, 0, 0)) + 0.25f);

    particle.attributes[1] = 2;
    // Apply first advances the routine's own time to 0.3, then multiplies what the attribute
    // holds, so the 2 set above remains as a factor.
    noise.Apply(0.3f, particle);
    EXPECT_EQ(noise.time, 0.3f);
    EXPECT_EQ(particle.attributes[1],
              2 * (static_cast<float>(OctaveNoise2D(noise.settings, 0.3f, 0)) + 0.25f));
    EXPECT_NE(OctaveNoise2D(noise.settings, 0.3f, 0), OctaveNoise2D(noise.settings, 0, 0));
}

TEST(Routines, ASpentPerlinServesTheNextParticleWithItsOwnSeed)
{
    ParticleList list;
    ParticleRef& dying = list.AddParticle({0, 0, 0});
    dying->SetLifeRoutine(std::make_unique<IPR_ConstantAge>(0.05f));
    dying->AddRoutine(RoutinePool<IPR_Perlin>::Make(1, 0.25f, 2, 3, *dying));
    // Kept only to compare addresses, since the particle that held the routine is gone after
    // Advance.
    const InnerParticleRoutine* spent = dying->routines[0].Get();
    list.Advance(0.1f);
    ASSERT_TRUE(list.empty());

    // The first Make drew from the generator too, so the seed is set again to get the offset 1683
    // once more.
    std::srand(1);
    ParticleBody particle({0, 0, 0});
    const RoutineRef again = RoutinePool<IPR_Perlin>::Make(2, 0.5f, 4, 5, particle);
    // The pool hands out the same object again; the checks below show that no time, index or
    // settings of the first use remain in it.
    ASSERT_EQ(again.Get(), spent);
    const auto& noise = static_cast<const IPR_Perlin&>(*again);
    EXPECT_EQ(noise.time, 0);
    EXPECT_EQ(std::tuple(noise.index, noise.base, noise.settings.offset, noise.settings.frequency),
              std::tuple(2, 0.5f, 1683, 5.0));
    // Half of the third argument scales the noise: 2 in the test above adds it once, 4 here adds
    // it twice.
    EXPECT_EQ(particle.attributes[2], static_cast<float>(OctaveNoise2D(noise.settings, 0, 0)) * 2 + 0.5f);
}

TEST(Conditions, CrossQuadHoldsOutsideEachEdge)
{
    MediaQuad quad;
    quad.SetCenteredRect(100, 50, {200, 100, 0}); // x 150 to 250, y 75 to 125
    PRC_CrossQuad outside(quad);
    ASSERT_EQ(outside.members.size(), 4u);
    const auto holding = [&](float x, float y) {
        ParticleBody particle({x, y, 0});
        // Conditions look at the drawn centre, which these two attributes shift along the
        // direction and the normal. At 0 it equals the position.
        particle.attributes[4] = particle.attributes[5] = 0;
        std::vector<int> which;
        for (size_t i = 0; i < 4; ++i) {
            if (outside.members[i]->Test(0, particle))
                which.push_back(static_cast<int>(i));
        }
        // The whole holds as soon as one member does. The members are the top, right, bottom and
        // left edges in that order, so a point beyond a corner, such as (100, 0), meets two.
        EXPECT_EQ(outside.Test(0, particle), !which.empty());
        return which;
    };
    EXPECT_THAT(holding(200, 100), ElementsAre());
    EXPECT_THAT(holding(150, 75), ElementsAre()); // on the corner
    EXPECT_THAT(holding(200, 70), ElementsAre(0));
    EXPECT_THAT(holding(260, 100), ElementsAre(1));
    EXPECT_THAT(holding(200, 130), ElementsAre(2));
    EXPECT_THAT(holding(140, 100), ElementsAre(3));
    EXPECT_THAT(holding(100, 0), ElementsAre(0, 3));

    // A member added later still counts.
    outside.Add(std::make_unique<PRC_CrossLine>(1, 0, -210)); // x < 210
    ParticleBody inside({200, 100, 0});
    inside.attributes[4] = inside.attributes[5] = 0;
    EXPECT_TRUE(outside.Test(0, inside));
}

TEST(Conditions, CrossLineTestsTheDrawnCentre)
{
    ParticleBody particle({10, 0, 0});
    particle.direction = {1, 0, 0};
    particle.normal = {0, 1, 0};
    particle.attributes[4] = -20; // drawn at (-10, 3)
    particle.attributes[5] = 3;
    // The line (a, b, c) holds where a x + b y + c is below 0: here -10. The next one gives 3 - 2
    // = 1 and does not hold.
    EXPECT_TRUE(PRC_CrossLine(1, 0, 0).Test(0, particle));
    EXPECT_FALSE(PRC_CrossLine(0, 1, -2).Test(0, particle));
}

TEST(Conditions, InteractionRunsTheActionWhileTheConditionHolds)
{
    MediaQuad quad;
    quad.SetCenteredRect(10, 10, {0, 0, 0});
    IPR_InteractionRoutine dieOutside;
    dieOutside.SetCondition(std::make_unique<PRC_CrossQuad>(quad));
    dieOutside.SetAction(std::make_unique<PRA_Die>());
    // The quad reaches from -5 to 5 each way, so y = 9 lies outside and the action kills.
    ParticleBody inside({1, 1, 0}), beyond({1, 9, 0});
    inside.attributes[4] = inside.attributes[5] = beyond.attributes[4] = beyond.attributes[5] = 0;
    EXPECT_TRUE(dieOutside.Apply(0.1f, inside));
    EXPECT_FALSE(dieOutside.Apply(0.1f, beyond));

    IPR_InteractionRoutine never;
    // An OR without members never holds, so its action does not run even for the particle that
    // died above.
    never.SetCondition(std::make_unique<PRC_OR>());
    never.SetAction(std::make_unique<PRA_Die>());
    EXPECT_TRUE(never.Apply(0.1f, beyond));
}

/// A straight path of 100 pixels along x, in 20 samples of 5.
class PathRoutines : public testing::Test {
protected:
    PathRoutines()
    {
        path.AddPoint(DX_SmartPnt(At(0, 0)), nullptr);
        path.AddPoint(DX_SmartPnt(At(100, 0)), nullptr);
        path.Rebuild();
    }

    SplinePath path;
    SplinePath empty;
    UINTSclaleTo<float> speed{50};
    MediaParamT<unsigned> owner{10u};
    ParticleBody particle{At(-1, -1)};
};

TEST_F(PathRoutines, ConstPathLivesForThePathLength)
{
    IPR_ConstPath life(path, speed);
    // On a path the age is a distance in pixels and the lifetime is the path's length: 1.5 x 50 =
    // 75 is still on it, 75 + 50 = 125 is past the end.
    EXPECT_FLOAT_EQ(life.GetLifetime(), 100);
    EXPECT_TRUE(life.Apply(1.5f, particle));
    EXPECT_EQ(particle.age, 75);
    EXPECT_FALSE(life.Apply(1, particle));
}

TEST_F(PathRoutines, TrackerDrawsItsSpeedFactorAndRidesThePath)
{
    std::srand(1);
    IPR_PathTracker tracker(path, speed, owner, 0.4f);
    // The draw is mapped to 0.4 to 1 and taken from 2, so a tracker is never slower than the set
    // speed and at most 1.6 times as fast.
    EXPECT_EQ(tracker.speedFactor, 2 - (41 / 32767.0f * 0.6f + 0.4f));
    for (int i = 0; i < 200; ++i) {
        IPR_PathTracker another(path, speed, owner, 0.4f);
        ASSERT_GE(another.speedFactor, 1);
        ASSERT_LE(another.speedFactor, 1.6f);
    }
    // The offset is a share of the owner's value of 10, so 0.5 makes 5.
    particle.pathOffset = 0.5f; // 5 pixels aside, towards -y
    EXPECT_TRUE(tracker.Apply(0.2f, particle));
    const float step = tracker.speedFactor * 0.2f * 50;
    EXPECT_EQ(particle.age, step);
    EXPECT_THAT(particle.position, IsAt(step, -5));
    EXPECT_FALSE(tracker.Apply(2, particle));
    EXPECT_EQ(tracker.GetLifetime(), 0) << "the last sample carries no length";
}

TEST_F(PathRoutines, PathPointSitsAtItsAgeAndNotesTheSample)
{
    IPR_PathPoint point(MakePathWalker(path), owner);
    particle.age = 42;
    particle.pathOffset = 0.5f;
    EXPECT_TRUE(point.Apply(0.1f, particle));
    EXPECT_THAT(particle.position, IsAt(42, -5));
    // Samples lie 5 apart, so 42 falls in the one that starts at 40, number 8.
    // IPR_IndexedPathPoint reads this index.
    EXPECT_EQ(particle.pathIndex, 8);
    particle.age = -1;
    EXPECT_FALSE(point.Apply(0.1f, particle));
}

TEST_F(PathRoutines, IndexedPathPointClampsTheIndex)
{
    IPR_IndexedPathPoint point(path.samples, owner);
    particle.pathIndex = 4;
    EXPECT_TRUE(point.Apply(0.1f, particle));
    EXPECT_EQ(particle.position, path.samples[4].position);
    // An index past the end gives the last sample instead of killing the particle.
    particle.pathIndex = 99;
    EXPECT_TRUE(point.Apply(0.1f, particle));
    EXPECT_THAT(particle.position, IsAt(100, 0));
}

TEST_F(PathRoutines, FewerThanTwoSamplesKill)
{
    // Without two samples there is no stretch to ride, so all three routines report death at the
    // first Apply.
    IPR_PathPoint point(MakePathWalker(empty), owner);
    IPR_IndexedPathPoint indexed(empty.samples, owner);
    std::srand(1);
    IPR_PathTracker tracker(empty, speed, owner, 0);
    EXPECT_FALSE(point.Apply(0.1f, particle));
    EXPECT_FALSE(indexed.Apply(0.1f, particle));
    EXPECT_FALSE(tracker.Apply(0.1f, particle));
}

TEST(Modulation, KindsAttachTheirRoutines)
{
    ParticleModulation none, harmonic, noise, swing(1.0f);
    harmonic.kind.value = swing.kind.value = ParticleModulation::Harmonic;
    noise.kind.value = ParticleModulation::Noise;
    EXPECT_EQ(harmonic.amplitude.result, 0.5f);
    EXPECT_EQ(harmonic.frequency.result, 5.0f);
    EXPECT_EQ(swing.amplitude.result, 100.0f);

    std::srand(1);
    ParticleBody particle({0, 0, 0});
    none.AttachFactor(1, particle);
    EXPECT_TRUE(particle.routines.empty());
    EXPECT_EQ(particle.attributes[1], 1);
    // 41 is the first number after the seed, which shows that nothing was drawn before it.
    EXPECT_EQ(std::rand(), 41) << "kind 0 draws nothing";

    std::srand(1);
    harmonic.AttachFactor(1, particle);
    ASSERT_EQ(particle.routines.size(), 1u);
    const auto& wave = dynamic_cast<IPR_Harmonic&>(*particle.routines[0]);
    // The phase is 41 / 32767 of a full turn. A factor swings about 0.5 by 0.5, so it stays
    // between 0 and 1: 0.5 + 0.5 x cos(phase) is just under 1.
    EXPECT_EQ(std::tuple(wave.index, wave.phase, wave.base, wave.frequency, wave.amplitude),
              std::tuple(1, 0.00786189176f, 0.5f, 5.0f, 0.5f));
    EXPECT_FLOAT_EQ(particle.attributes[1], 0.999984562f) << "applied at once";

    std::srand(1);
    swing.AttachSwing(4, particle);
    EXPECT_FLOAT_EQ(particle.attributes[4], 99.9969101f);
    // A swing has base 0 and so goes equally far to both sides. Routines are appended, hence the
    // index 1 here and 2 for the noise.
    EXPECT_EQ(dynamic_cast<IPR_Harmonic&>(*particle.routines[1]).base, 0);

    std::srand(1);
    noise.AttachFactor(2, particle);
    const auto& perlin = dynamic_cast<IPR_Perlin&>(*particle.routines[2]);
    EXPECT_EQ(perlin.base, 0.5f);
    EXPECT_EQ(perlin.settings.amplitude, 1.0); // 4 A x 0.5
    EXPECT_EQ(perlin.settings.frequency, 5.0);
    EXPECT_EQ(perlin.settings.offset, 1683);
}

TEST(Modulation, RecordIsAmplitudeFrequencyKindAndNotifiesChanges)
{
    ParticleModulation modulation;
    Recorder kind(modulation.kind), frequency(modulation.frequency), amplitude(modulation.amplitude);
    ReadAll(Bytes().Int({100, 80, 2}), [&](IOF_Archive& archive) { modulation.Read(archive); });
    EXPECT_EQ(std::tuple(modulation.amplitude.value, modulation.frequency.value, modulation.kind.value),
              std::tuple(100u, 80u, 2));
    // The amplitude already was 100, so reading 100 notifies nobody; the other two differ from
    // their defaults and notify once.
    EXPECT_EQ(std::tuple(amplitude.calls, frequency.calls, kind.calls), std::tuple(0, 1, 1));
    EXPECT_FLOAT_EQ(modulation.frequency.result, 8);

    EXPECT_EQ(Written([&](IOF_Archive& archive) { modulation.Write(archive); }), Bytes().Int({100, 80, 2}));

    ParticleModulation other;
    other.Assign(modulation);
    EXPECT_EQ(std::tuple(other.amplitude.value, other.frequency.value, other.kind.value),
              std::tuple(100u, 80u, 2));
    // Attached after the first Assign, so these count only the second one, which brings equal
    // values.
    Recorder otherKind(other.kind), otherAmplitude(other.amplitude);
    other.Assign(modulation);
    EXPECT_EQ(otherKind.calls + otherAmplitude.calls, 0);
}

} // namespace
