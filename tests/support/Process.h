#pragma once

#include "core/Platform.h"

#include <optional>

/// A child process, which is killed if it is still running when this goes.
class Process {
public:
    /// With `outputFile`, both of its output streams go there.
    Process(const qmi_string& program, const qmi_string& arguments, const qmi_string& outputFile = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    /// Nothing when it is still running after the time.
    std::optional<DWORD> AwaitExit(DWORD milliseconds = 60'000) const;
    /// One of its visible top-level windows, by class and title; null when none appears.
    HWND AwaitWindow(const wchar_t* className, const wchar_t* title) const;

private:
    PROCESS_INFORMATION process_{};
};
