#pragma once

#include "core/Platform.h"

#include <string_view>

enum class RunMode {
    Settings,
    Preview,
    FullScreen,
    TestWindow,
    /// The Windows 9x screensaver password.
    ChangePassword,
    Nothing,
    ModeN,
};

struct CommandLine {
    RunMode mode = RunMode::Settings;
    /// Null when none is given, or the number is too large for a handle.
    HWND parent = nullptr;
};

/// Parses the whole command line of the process, program path included.
CommandLine ParseCommandLine(std::wstring_view line);
