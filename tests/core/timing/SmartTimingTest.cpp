/*
 * Checks that a smart timing switches between timelines without rebuilding them, and that it slows
 * local time by visibility in one mode only. The first test compares addresses, so it notices a
 * timeline that was replaced by an equal one.
 */
#include "core/timing/SmartTiming.h"
#include "core/timing/RandomTimeLine.h"

#include <gmock/gmock.h>

namespace {

TEST(SmartTiming, KeepsOneTimelineForEachKindAndIgnoresUnknownKinds)
{
    QMI_SmartTiming timing;
    // These are set before Random is first chosen, and its timeline takes them in hundredths of a
    // second: 0.25 becomes 25 and 3 becomes 300.
    timing.defaultFadeIn = 0.25f;
    timing.defaultShown = 3;
    const QMI_Timing* continuous = &timing.Current();

    timing.SetValue(QMI_SmartTiming::Random);
    const auto& random = dynamic_cast<QMI_RandomTimeLine&>(timing.Current());
    EXPECT_EQ(random.fadeIn.value, 25u);
    EXPECT_EQ(random.shownRange.minimum.value, 300u);

    const std::pair<int, const QMI_Timing*> steps[] = {
        {0, continuous}, {1, &random}, {4, &random}, {-1, &random}};
    for (const auto& [kind, timeline] : steps) {
        timing.SetValue(kind);
        EXPECT_EQ(&timing.Current(), timeline) << kind;
    }
    // A copy shares the timeline object with its source; it does not clone it.
    EXPECT_EQ(&QMI_SmartTiming(timing).Current(), &random);
}

TEST(SmartTiming, LocalTimeSlowsWithVisibilityOnlyInItsMode)
{
    struct HalfVisible : QMI_Timing {
        float Visibility() const override { return 0.5f; }
    };
    const struct {
        int mode, flags;
        // With visibility at 0.5, mode 2 and flag 0x01 turn 4 s into 2 and, stepping back, 1 s
        // into 0.5. The other rows return the time unchanged.
        float atFour, backAtOne;
    } cases[] = {{0, 0, 4, 1}, {1, 0, 4, 1}, {2, 0x01, 2, 0.5f}, {2, 0x20, 4, 1}};

    for (const auto& c : cases) {
        QMI_SmartTiming timing;
        timing.SetTimeline(std::make_unique<HalfVisible>());
        timing.mode.value = c.mode;
        timing.flags = c.flags;
        EXPECT_EQ(timing.Step(4), c.atFour);
        EXPECT_EQ(timing.Step(1), c.backAtOne);
    }
}

} // namespace
