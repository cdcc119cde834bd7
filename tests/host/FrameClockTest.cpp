/*
 * Checks the frame clock through its command calls; its state outlives each call, so the order of
 * the queries matters.
 */
#include "host/FrameClock.h"
#include "core/Platform.h"

#include <gmock/gmock.h>

namespace {

TEST(FrameClock, RunsFromItsFirstStart)
{
    using enum ClockCommand;
    EXPECT_EQ(QueryFrameClock(Start), 0);
    const float began = QueryFrameClock(ApplicationTime);
    EXPECT_LT(began, QueryFrameClock(AbsoluteTime));

    Sleep(100);
    const float elapsed = QueryFrameClock(ElapsedTime);
    // Covers just the gap since the previous ElapsedTime query, so it misses the 0.1 second sleep
    // that total includes.
    const float sinceThen = QueryFrameClock(ElapsedTime);
    QueryFrameClock(Start);
    const float total = QueryFrameClock(ApplicationTime) - began;
    EXPECT_GT(elapsed, 0.09f);
    EXPECT_GT(total, 0.09f) << "a second start does not go back to 0";
    EXPECT_LT(sinceThen, total - 0.09f);

    for (int unknown : {2, 3, 7})
        EXPECT_EQ(QueryFrameClock(static_cast<ClockCommand>(unknown)), -1);
}

} // namespace
