/*
 * Drives the random, manual and dependent timelines through small time steps and compares state
 * and visibility with values worked out by hand. Timelines are mostly loaded from records built as
 * bytes, so the tests cover the record layout as well; whole numbers in those records are
 * hundredths of a second, while a manual timeline's segments are floats in seconds. ExpectMoments
 * does the stepping for all of them. The dependent tests step a master and a follower together and
 * read the state from whichever timeline is under test.
 */
#include "core/timing/DependedTimeLine.h"
#include "core/timing/ManualTimeLine.h"
#include "core/timing/RandomTimeLine.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestObject.h"

namespace {

using enum TimingState;

struct Moment {
    float time;
    TimingState state;
    float visibility;
};

/// Plays up to each moment in steps that floats hold exactly, and checks the timeline there.
template <class Step>
void ExpectMoments(const QMI_Timing& timeline, Step step, std::initializer_list<Moment> moments)
{
    float now = 0;
    for (const Moment& moment : moments) {
        while (now < moment.time)
            step(now += 0.125f);
        EXPECT_EQ(timeline.State(), moment.state) << "at " << moment.time;
        EXPECT_NEAR(timeline.Visibility(), moment.visibility, 1e-4) << "at " << moment.time;
    }
}

void ExpectMoments(QMI_Timing& timeline, std::initializer_list<Moment> moments)
{
    ExpectMoments(
        timeline, [&](float now) { timeline.Update(now); }, moments);
}

// Each segment is four floats: when it appears, when it is gone, and from when to when it is fully
// visible. So 2, 6, 3, 5 fades in from 2 to 3 and out from 5 to 6.
Bytes ManualRecord(int period, std::initializer_list<float> segments)
{
    return Bytes()
        .Head("QMI_ManualTimeLine", 1)
        .Int({period, std::ssize(segments) / 4})
        .Float(segments)
        .Head("QMI_Timing", 1);
}

TEST(RandomTimeLine, RunsThroughItsPhases)
{
    const Bytes record =
        Bytes().Head("QMI_RandomTimeLine", 1).Int({100, 300, 200, 200, 50, 100}).Head("QMI_Timing", 1);
    const auto timeline = Loaded<QMI_RandomTimeLine>(record);
    EXPECT_EQ(Saved(*timeline), record);
    timeline->Reset();
    // The hidden time does not count: 0.5 s of fade-in, 2 s shown and 1 s of fade-out make 3.5.
    EXPECT_FLOAT_EQ(timeline->CycleLength(), 3.5f);

    // The first draw, 41, makes the hidden phase 1.41 s. A phase ends on the first step past its end.
    std::srand(1);
    // The first phase starts at the first step, 0.125, so 0.375 is half-way through the 0.5 s
    // fade-in. It ends at 0.625, and the step after that, 0.75, begins the shown phase. Later
    // phases start late in the same way.
    ExpectMoments(*timeline, {{0.125f, FadingIn, 0},
                              {0.375f, FadingIn, 0.5f},
                              {0.75f, Shown, 1},
                              {2.75f, Shown, 1},
                              {3.125f, FadingOut, 0.75f},
                              {4, Hidden, 0},
                              {5.375f, Hidden, 0},
                              {5.5f, FadingIn, 0},
                              {6.625f, Shown, 1}});
    // Progress is measured within the phase: shown since 6.125, the timeline is 0.5 s into its 2 s
    // at 6.625.
    EXPECT_FLOAT_EQ(timeline->Progress(), 0.25f);
}

TEST(ManualTimeLine, FollowsItsSegmentsEveryPeriod)
{
    const Bytes record = ManualRecord(1000, {2, 6, 3, 5, 8, 9, 8, 9});
    const auto timeline = Loaded<QMI_ManualTimeLine>(record);
    EXPECT_EQ(Saved(*timeline), record);
    // The period is 10 s, so 12.25 is the same as 2.25, a quarter into the first fade-in. The
    // second segment has no fades and is at full visibility from its first moment.
    ExpectMoments(*timeline, {{1, Hidden, 0},
                              {2.5f, FadingIn, 0.5f},
                              {4, Shown, 1},
                              {5.75f, FadingOut, 0.25f},
                              {7, Hidden, 0},
                              {8, Shown, 1},
                              {9, FadingOut, 0},
                              {12.25f, FadingIn, 0.25f}});
}

TEST(ManualTimeLine, LooksThreeSecondsAheadForItsCycleLength)
{
    // The segment appears at 6 and lasts 3 s. From 2 the look ahead reaches 5 and finds nothing;
    // from 3 it just reaches 6. From 9.5 it reaches 12.5, short of the next appearance at 16.
    for (const auto& [time, length] : {std::pair{2.0f, 0.0f}, {3.0f, 3.0f}, {9.5f, 0.0f}}) {
        const auto timeline = Loaded<QMI_ManualTimeLine>(ManualRecord(1000, {6, 9, 7, 8}));
        ExpectMoments(*timeline, {{time, Hidden, 0}});
        EXPECT_EQ(timeline->CycleLength(), length) << time;
    }
}

TEST(ManualTimeLine, DropsSegmentsThatCannotBeOrdered)
{
    // Segments with a NaN and the one from 20 back to 15 go. So does the one from 5 to 8, which
    // begins exactly where 0 to 5 ends. The two that stay are sorted by their start.
    const auto timeline = Loaded<QMI_ManualTimeLine>(ManualRecord(
        1000, {NAN, 1, 0, 1, 20, 15, 0, 0, 9, 10, 9, 10, 0, 5, 1, 4, 5, 8, 6, 7, 30, 31, NAN, 31}));
    EXPECT_EQ(Saved(*timeline), ManualRecord(1000, {0, 5, 1, 4, 9, 10, 9, 10}));
}

TEST(ManualTimeLine, WithoutAPeriodIsHiddenUntilItGetsOne)
{
    const auto timeline = Loaded<QMI_ManualTimeLine>(ManualRecord(0, {0, 5, 0, 5}));
    // The segment covers 1 s, so only the missing period keeps the timeline hidden.
    ExpectMoments(*timeline, {{1, Hidden, 0}});
    timeline->SetPeriod(1000);
    ExpectMoments(*timeline, {{1, Shown, 1}});
}

class DependedTimeLine : public testing::Test {
protected:
    static std::unique_ptr<LW_ABObj> MakeObject(QMI_SmartTiming::Kind kind)
    {
        TestObject object;
        object.timing.SetValue(kind);
        return object.CreateRenderObject();
    }

    // Links by GUID, not by pointer, which lets a follower outlive its master. The object must
    // have been made with the Dependent kind, or the cast throws.
    static QMI_DependedTimeLine& Tie(LW_ABObj& object, LW_ABObj& to)
    {
        auto& timeline = dynamic_cast<QMI_DependedTimeLine&>(object.Timing().Current());
        timeline.master.SetValue(to.Document().guid);
        return timeline;
    }

    // The members declared further down are already built when this body runs. The master appears
    // at 2, is full from 3 to 7 and is gone at 8, every 10 s.
    DependedTimeLine()
    {
        master->Timing().SetTimeline(Loaded<QMI_ManualTimeLine>(ManualRecord(1000, {2, 8, 3, 7})));
    }

    void Expect(const QMI_Timing& timeline, std::initializer_list<Moment> moments)
    {
        const auto step = [&](float now) {
            // The master goes first, so that the follower sees its state at the same moment.
            master->StepTime(now);
            follower->StepTime(now);
        };
        ExpectMoments(timeline, step, moments);
    }

    std::unique_ptr<LW_ABObj> master = MakeObject(QMI_SmartTiming::Manual);
    std::unique_ptr<LW_ABObj> follower = MakeObject(QMI_SmartTiming::Dependent);
};

TEST_F(DependedTimeLine, MirrorsThroughAChainUntilItsMasterIsGone)
{
    const auto second = MakeObject(QMI_SmartTiming::Dependent);
    Tie(*follower, *master);
    const QMI_DependedTimeLine& timeline = Tie(*second, *follower);
    // The second follower is never stepped, so it must get its state through the chain when asked.
    // For the same reason it is hidden as soon as the master is destroyed, without another step.
    Expect(timeline, {{1, Hidden, 0}, {2.5f, FadingIn, 0.5f}, {4, Shown, 1}});

    master.reset();
    EXPECT_EQ(timeline.State(), Hidden);
    EXPECT_EQ(timeline.Visibility(), 0);
}

TEST_F(DependedTimeLine, FollowsWithACycleOfItsOwnEachTimeTheMasterAppears)
{
    QMI_DependedTimeLine& timeline = Tie(*follower, *master);
    timeline.followMode.value = QMI_DependedTimeLine::Follow;
    timeline.delayRange = UIntRangeParam(100, 100);
    // The master appears at 2 and the delay of 1 s ends at 3. Fades of 0.5 s around a hold of 1 s
    // then end the cycle at 5, though the master stays until 8. The next cycle starts at 13, 1 s
    // after the master's return at 12.
    Expect(timeline, {{3, Hidden, 0},
                      {3.25f, FadingIn, 0.5f},
                      {4.5f, Shown, 1},
                      {4.875f, FadingOut, 0.25f},
                      {5.125f, Hidden, 0},
                      {7, Hidden, 0},
                      {13.25f, FadingIn, 0.5f}});
}

TEST_F(DependedTimeLine, ACycleOfMirrorsIsHidden)
{
    const auto other = MakeObject(QMI_SmartTiming::Dependent);
    // Each mirror asks its master for the state, so a ring has to be noticed or the question would
    // never end. The shortest ring is a timeline tied to itself.
    Expect(Tie(*follower, *follower), {{1, Hidden, 0}});
    Tie(*other, *follower);
    Expect(Tie(*follower, *other), {{1, Hidden, 0}});
}

TEST_F(DependedTimeLine, Records)
{
    const char* guid = "{00000001-0002-0003-0405-060708090A0B}";
    const auto record = [&](int version, std::initializer_list<int64_t> fields) {
        return Bytes(
            Bytes().Head("QMI_DependedTimeLine", version).Text(guid).Int(fields).Head("QMI_Timing", 1));
    };
    // The fields are the mode, the delay range, the hold range and the two fades.
    const auto timeline = Loaded<QMI_DependedTimeLine>(record(2, {1, 10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(timeline->delayRange.maximum.value, 20u);
    EXPECT_EQ(timeline->holdRange.minimum.value, 30u);
    EXPECT_FLOAT_EQ(timeline->fadeOut.result, 0.6f);
    EXPECT_EQ(Saved(*timeline), record(2, {1, 10, 20, 30, 40, 50, 60}));
    // A version 1 record ends after the GUID; the other fields take defaults and are saved as
    // version 2.
    EXPECT_EQ(Saved(*Loaded<QMI_DependedTimeLine>(record(1, {}))), record(2, {0, 0, 0, 100, 100, 50, 50}));
}

} // namespace
