/*
 * Tests integer parameters that carry a derived float, mostly value * scale + offset, and the
 * clocks, counters and ranges built on them. The result must follow SetValue, copying and
 * AssignFrom, while records hold just the integers.
 */
#include "core/params/ParticleEnvelope.h"
#include "core/params/RangeParam.h"
#include "tests/support/Bytes.h"
#include "tests/support/Recorder.h"

namespace {

TEST(ScaledParam, KindsDeriveTheirResult)
{
    EXPECT_FLOAT_EQ(TimeParam(150).result, 1.5f);
    // Jitter is what remains of the whole: 1 - 25 / 100 = 0.75.
    EXPECT_FLOAT_EQ(QMI_JitterMediaPrm(25).result, 0.75f);
    EXPECT_FLOAT_EQ(MediaSpeedParam().result, 1);
    // The top bit is set, so a detour through a signed int would make this negative.
    EXPECT_FLOAT_EQ(MediaFloat<unsigned>(0x80000000).result, 2147483648.0f);
}

TEST(ScaledParam, ACopyRecomputesAndOutlivesItsOriginal)
{
    auto original = std::make_unique<QMI_JitterParam>(0, 0.5f, 1.0f);
    // Written past SetValue, so the original's result is not brought up to date; the copy has to
    // work out 8 * 0.5 + 1 = 5 itself.
    original->value = 8;
    QMI_JitterParam copy(*original);
    original.reset();
    EXPECT_FLOAT_EQ(copy.result, 5);

    copy.SetValue(2);
    copy.jitter.SetValue(10);
    EXPECT_FLOAT_EQ(copy.result, 2);
    EXPECT_FLOAT_EQ(copy.jitter.result, 0.9f);
}

TEST(ScaledParam, AssignFromTakesScaleAndOffsetAndNotifiesOnlyAChangedValue)
{
    UINTSclaleTo<float> target(4, 1.0f);
    const UINTSclaleTo<float> same(4, 0.5f, 1.0f);
    const UINTSclaleTo<float> other(6, 0.5f, 1.0f);
    Recorder recorder(target);
    target.AssignFrom(same);
    // The value stays 4, so nobody is notified, yet the new scale and offset make the result 4 *
    // 0.5 + 1 = 3.
    EXPECT_EQ(std::pair(target.result, recorder.calls), std::pair(3.0f, 0));
    target.AssignFrom(other);
    EXPECT_EQ(std::pair(target.result, recorder.calls), std::pair(4.0f, 1));
}

TEST(ScaledParam, RecordParts)
{
    const Bytes bytes = Bytes().Int({7, 25}).Int({10, 80, 30, 40});
    QMI_JitterParam jitter;
    ParticleEnvelope envelope, assigned;
    ReadAll(bytes, [&](IOF_Archive& archive) {
        jitter.Read(archive);
        envelope.Read(archive);
    });
    assigned.AssignValues(envelope);

    // 7 * (1 - 0.25) = 5.25.
    EXPECT_FLOAT_EQ(jitter.result * jitter.jitter.result, 5.25f);
    EXPECT_FLOAT_EQ(assigned.fadeOutStart.result, 0.8f);
    EXPECT_FLOAT_EQ(assigned.endFactor.result, 0.4f);
    EXPECT_EQ(Written([&](IOF_Archive& archive) {
                  jitter.Write(archive);
                  assigned.Write(archive);
              }),
              bytes);
}

TEST(TimeStep, IsClampedScaledAndNeverNegative)
{
    // The clock stands at 10. Elapsed time is clamped to 0.2 before it is multiplied by the speed,
    // so {2, 15} gives 0.4.
    const struct {
        unsigned speed;
        float now, dt;
    } cases[] = {{1, 10.1f, 0.1f}, {1, 10.5f, 0.2f}, {1, 9, 0}, {2, 10.1f, 0.2f}, {2, 15, 0.4f}};
    for (const auto& c : cases) {
        MediaSpeedParam clock(c.speed);
        clock.last = 10;
        clock.total = 3;
        clock.Step(c.now);
        EXPECT_NEAR(clock.dt, c.dt, 1e-5);
        EXPECT_NEAR(clock.total, 3 + c.dt, 1e-5);
        // The last time moves on even when the step was clamped or time ran backwards.
        EXPECT_EQ(clock.last, c.now);
    }
}

TEST(PerSecondCounter, CountsWholeEmissionsAndRestartsWhenTimeRunsBackwards)
{
    PerSecondCounter counter(4);
    // One counter takes the steps in turn at 4 per second. At 10.25 s, 41 are due in all, less the
    // 1 already taken. Going back to 1 gives none and starts afresh there, so 1.5 gives 2.
    const std::pair<float, int> steps[] = {{0.125f, 0}, {0.25f, 1}, {10.25f, 40}, {1, 0}, {1.5f, 2}};
    for (const auto& [now, due] : steps)
        EXPECT_EQ(counter.TakeDue(now), due) << now;
}

TEST(RangeParam, PicksWithinTheRangeInSeconds)
{
    // After this seed the generator gives 41, then 18467.
    std::srand(1);
    EXPECT_FLOAT_EQ(UIntRangeParam(300, 300).RandomScaled(), 3);
    EXPECT_FLOAT_EQ(UIntRangeParam(400, 300).RandomScaled(), 4);
    // The first two ranges use up no draw, so this one gets the 41: ten values, 41 % 10 = 1, hence
    // 101.
    EXPECT_FLOAT_EQ(UIntRangeParam(100, 109).RandomScaled(), 1.01f);
    // The count of values, 0xFFFFFFFF + 1, wraps to 0 in unsigned arithmetic, so it cannot serve
    // as a divisor; the draw of 18467 is used whole.
    EXPECT_FLOAT_EQ(UIntRangeParam(0, 0xFFFFFFFF).RandomScaled(), 184.67f);
}

} // namespace
