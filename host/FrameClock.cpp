/*
 * Turns a raw tick count into seconds for the whole host. The start tick and the last mark are
 * static, so callers share them, and a query for elapsed time moves the mark for the next caller.
 */
#include "host/FrameClock.h"

#include "core/Platform.h"

#include <mmsystem.h>

#include <utility>

namespace {

/// The performance counter, or milliseconds where there is none.
class TickSource {
public:
    int64_t Now() const
    {
        LARGE_INTEGER counter;
        return hasCounter_ && QueryPerformanceCounter(&counter) ? counter.QuadPart : timeGetTime();
    }

    float Seconds(int64_t ticks) const
    {
        // Divided as double, because a float would lose the low digits of a large counter.
        return static_cast<float>(static_cast<double>(ticks) /
                                  (hasCounter_ ? static_cast<double>(frequency_.QuadPart) : 1000.0));
    }

private:
    LARGE_INTEGER frequency_{};
    // Must stay declared after frequency_, whose own initializer would otherwise wipe the value
    // filled in here.
    bool hasCounter_ = QueryPerformanceFrequency(&frequency_);
};

} // namespace

float QueryFrameClock(ClockCommand command)
{
    static const TickSource source;
    static bool started = false;
    static int64_t base = 0;
    static int64_t lastMark = 0;

    const int64_t now = source.Now();
    switch (command) {
    case ClockCommand::Start:
        // A later start keeps the base, so application time runs on, but it does move the mark for
        // elapsed time.
        if (!std::exchange(started, true))
            base = now;
        lastMark = now;
        return 0;
    case ClockCommand::AbsoluteTime:
        return source.Seconds(now);
    case ClockCommand::ApplicationTime:
        return source.Seconds(now - base);
    case ClockCommand::ElapsedTime:
        return source.Seconds(now - std::exchange(lastMark, now));
    }
    return -1;
}
