/*
 * Tests where emitters place particles and how many the counters release. The emitter tests seed
 * the C runtime's generator with 1 and compute the expected positions from its known first draws,
 * 41, 18467, 6334, 26500 and 19169. A further call to rand then shows how many draws were used.
 * The counter tests feed time steps to Count and compare the totals, and the last test joins both
 * halves through EmitCounted.
 */
#include "particles/Emitters.h"
#include "core/DrawContext.h"
#include "core/math/Transform.h"
#include "core/render/PictureLayout.h"
#include "tests/support/Matchers.h"
#include "tests/support/Recorder.h"

#include <cmath>

namespace {

float Fraction(int draw)
{
    return static_cast<float>(draw) / 32767.0f;
}

D3DXVECTOR3 Turned(float length, float degrees)
{
    // Angles run counterclockwise from the right while y grows downwards, so 90 degrees gives (0,
    // -length).
    const float radians = degrees * 3.1415927f / 180.0f;
    return {length * std::cos(radians), -length * std::sin(radians), 0};
}

TEST(Emitters, APointEmitterPlacesEveryParticleOnItsPoint)
{
    QMI_PointImitter emitter;
    emitter.point.value = {5, 6, 7};
    std::srand(1);
    const ParticleList made = emitter.Generate(3);
    ASSERT_EQ(made.size(), 3u);
    for (const auto& particle : made)
        EXPECT_EQ(particle->position, D3DXVECTOR3(5, 6, 7));
    // The first number of the seed is still unused, so a point emitter draws nothing.
    EXPECT_EQ(std::rand(), 41);
    EXPECT_TRUE(emitter.Generate(0).empty());
    EXPECT_TRUE(emitter.Generate(-3).empty());
}

TEST(Emitters, ACircleDrawsTheDistanceThenTheAngle)
{
    QMI_CircleImitter emitter;
    emitter.point.value = {100, 100, 0};
    emitter.diameter = 40;
    std::srand(1);
    const ParticleList made = emitter.Generate(2);
    ASSERT_EQ(made.size(), 2u);
    // The diameter is halved to a reach of 20 px. Draw 41 gives a distance of about 0.025 px and
    // 18467 an angle of about 203 degrees.
    EXPECT_EQ(made[0]->position, D3DXVECTOR3(100, 100, 0) + Turned(Fraction(41) * 20, Fraction(18467) * 360));
    EXPECT_EQ(made[1]->position,
              D3DXVECTOR3(100, 100, 0) + Turned(Fraction(6334) * 20, Fraction(26500) * 360));

    emitter.diameter = 0;
    std::srand(1);
    EXPECT_EQ(emitter.Generate(1)[0]->position, D3DXVECTOR3(100, 100, 0));
    EXPECT_EQ(std::rand(), 6334) << "a point-sized circle still draws twice";
}

TEST(Emitters, ASectorFansAroundItsAngle)
{
    QMI_SectorImitter emitter;
    emitter.point.value = {10, 20, 0};
    emitter.sector.value = 90;
    emitter.sector.spread.value = 60;
    emitter.radius.value = 50;
    std::srand(1);
    // The distance is drawn before the angle here too. The fan covers 60 to 120 degrees, and 18467
    // lands at about 93.8.
    EXPECT_EQ(emitter.Generate(1)[0]->position,
              D3DXVECTOR3(10, 20, 0) + Turned(Fraction(41) * 50, Fraction(18467) * 60 + 60));

    emitter.radius.value = 0;
    std::srand(1);
    EXPECT_EQ(emitter.Generate(1)[0]->position, D3DXVECTOR3(10, 20, 0));
    EXPECT_EQ(std::rand(), 6334);
}

TEST(Emitters, ARectangleDrawsYThenXAndRunsBackwardsForReversedCorners)
{
    QMI_RectImitter emitter;
    emitter.rectangle.corners[0].value = {200, 150, 9};
    emitter.rectangle.corners[3].value = {100, 50, 9};
    std::srand(1);
    const ParticleList made = emitter.Generate(50);
    // The extent from corner 0 to corner 3 is -100 both ways, and it is used with its sign. The
    // point is about (143.6, 149.9), and z is 0 although the corners hold 9.
    EXPECT_EQ(made[0]->position, D3DXVECTOR3(Fraction(18467) * -100 + 200, Fraction(41) * -100 + 150, 0));
    for (const auto& particle : made) {
        EXPECT_THAT(particle->position.x, testing::AllOf(testing::Ge(100), testing::Le(200)));
        EXPECT_THAT(particle->position.y, testing::AllOf(testing::Ge(50), testing::Le(150)));
    }
}

TEST(Emitters, CenterOnViewTellsNoObserver)
{
    PictureLayout layout;
    layout.pictureSize = {640, 480};
    TlsViewLayout.Set(&layout);
    QMI_PointImitter emitter;
    Recorder recorder(emitter.point);
    emitter.CenterOnView();
    TlsViewLayout.Set(nullptr);
    EXPECT_EQ(emitter.point.value, D3DXVECTOR3(320, 240, 0));
    // The point is written directly, without the notification an observer would get.
    EXPECT_EQ(recorder.calls, 0);
}

TEST(Counters, EvenCountsTheWholeParticlesDueOverIrregularFrames)
{
    QMI_EvenImitter counter; // 100 x 0.2: 20 a second
    ASSERT_EQ(counter.rate.result, 20);
    double total = 0;
    long counted = 0;
    const float frames[] = {0.013f, 0.07f, 0.001f, 0.2f, 0.0331f, 0.0167f, 0.049f, 0.11f};
    for (int i = 0; i < 400; ++i) {
        const float dt = frames[i % 8];
        total += dt;
        counted += counter.Count(dt);
        const double due = 20 * total;
        // Close to a whole number, rounding may put the counter on either side, so those frames
        // are skipped. Elsewhere the total is exact: after 0.284 s, 5.68 are due and 5 counted.
        if (std::abs(due - std::round(due)) > 0.01) {
            ASSERT_EQ(counted, static_cast<long>(std::floor(due))) << "frame " << i;
        }
    }
    QMI_EvenImitter copy(counter);
    EXPECT_EQ(copy.accumulator, counter.accumulator);
    EXPECT_EQ(copy.rate.result, 20);

    counter.rate.SetValue(0);
    const float kept = counter.accumulator;
    EXPECT_EQ(counter.Count(10), 0);
    // A rate of zero neither adds to nor clears the started fraction, even over 10 s.
    EXPECT_EQ(counter.accumulator, kept);
}

TEST(Counters, RandomCatchesUpWithEveryIntervalPassed)
{
    QMI_RndImitter counter; // 0.5 s to 1.5 s
    std::srand(1);
    EXPECT_EQ(counter.Count(0.2f), 1); // the first threshold is 0; next lies 0.50125 s on
    EXPECT_EQ(counter.Count(0.3f), 0);
    // By 2.6 s the thresholds 0.50125, 1.56483 and 2.25813 have passed (draws 18467, 6334, 26500 set the
    // following ones).
    EXPECT_EQ(counter.Count(2.1f), 3);
    EXPECT_EQ(std::rand(), 19169);
}

TEST(Counters, RandomWithBothIntervalsZeroGivesOneEveryCall)
{
    QMI_RndImitter counter;
    counter.shortest.value = counter.longest.value = 0;
    // A threshold must be passed, not just reached: at time 0 nothing is due yet.
    EXPECT_EQ(counter.Count(0), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(counter.Count(i == 0 ? 0.1f : 0), 1);
}

TEST(Counters, RandomIntervalsThatAreNotUsableGiveBoundedCounts)
{
    for (float interval : {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1e-9f}) {
        QMI_RndImitter counter;
        counter.shortest.value = counter.longest.value = interval;
        // Unusable intervals are replaced by 1 ms, which bounds the loop; the tolerance allows for
        // rounding at the last threshold.
        EXPECT_NEAR(counter.Count(0.5f), 500, 1) << "1 ms each: " << interval;
        // A million seconds would make a billion particles due. The call stops at its limit and
        // forgets the rest, so the next call starts with no debt.
        EXPECT_EQ(counter.Count(1e6f), QMI_RndImitter::kMostPerCall) << interval;
        EXPECT_EQ(counter.Count(0), 0) << "the backlog is dropped: " << interval;
    }
}

TEST(Counters, RandomKeepsItsPrecisionOverDays)
{
    QMI_RndImitter counter;
    counter.shortest.value = counter.longest.value = 0.1f;
    long counted = 0;
    // Three days are 259,200 s, where neighbouring floats lie 1/64 s apart. A plain float clock
    // would then advance by 0.09375 instead of 0.1 and drift far beyond the tolerance of 2.
    for (int i = 0; i < 3 * 24 * 3600 * 10; ++i)
        counted += counter.Count(0.1f);
    EXPECT_NEAR(counted, 3 * 24 * 3600 * 10, 2);
}

TEST(Counters, EmitCountedAsksTheCounterThenGenerates)
{
    QMI_PointImitter emitter;
    QMI_EvenImitter counter;
    // The default rate of 20 a second over half a second gives 10.
    EXPECT_EQ(EmitCounted(emitter, counter, 0.5f).size(), 10u);
}

} // namespace
