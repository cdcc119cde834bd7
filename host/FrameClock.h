#pragma once

enum class ClockCommand {
    /// Application time starts at the first of these. Returns 0.
    Start = 1,
    AbsoluteTime = 4,
    ApplicationTime = 5,
    /// Since the last of these, or the last start.
    ElapsedTime = 6,
};

/// The host's one time source, in seconds; -1 for an unknown command.
float QueryFrameClock(ClockCommand command);
