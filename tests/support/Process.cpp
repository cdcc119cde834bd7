/*
 * Runs a program for as long as the object lives, optionally sending its output to a file, and
 * waits for its exit or its window. Both waits poll through Eventually, so this thread goes on
 * dispatching messages meanwhile.
 */
#include "tests/support/Process.h"

#include "tests/support/Matchers.h"
#include "tools/support/Image.h"

Process::Process(const qmi_string& program, const qmi_string& arguments, const qmi_string& outputFile)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const bool redirected = !outputFile.empty();
    if (redirected) {
        // The child can write to the file only if the handle is inheritable and CreateProcessW is
        // told to inherit, hence redirected as its argument.
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = CreateFileW(
            outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    }

    // Quotes keep a program path with spaces together as the first argument. CreateProcessW may
    // write to the command line, so it needs a mutable buffer.
    qmi_string line = L'"' + program + L"\" " + arguments;
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, redirected, 0,
                                        nullptr, nullptr, &startup, &process_);
    if (redirected)
        CloseHandle(startup.hStdOutput);
    Check(started ? S_OK : E_FAIL, "CreateProcess");
}

Process::~Process()
{
    // Has no effect on a process that has already exited. Termination is asynchronous, so the wait
    // follows while the handle is still open.
    TerminateProcess(process_.hProcess, 1);
    AwaitExit();
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::optional<DWORD> Process::AwaitExit(DWORD milliseconds) const
{
    DWORD code;
    if (!Eventually([&] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; },
                    milliseconds) ||
        !GetExitCodeProcess(process_.hProcess, &code))
        return std::nullopt;
    return code;
}

HWND Process::AwaitWindow(const wchar_t* className, const wchar_t* title) const
{
    HWND window = nullptr;
    Eventually([&] {
        // The search resumes after the last window found. When none is left, window is null again,
        // so the next poll starts from the top and a timeout returns null.
        while ((window = FindWindowExW(nullptr, window, className, title))) {
            if (GetWindowThreadProcessId(window, nullptr) == process_.dwThreadId && IsWindowVisible(window))
                return true;
        }
        return false;
    });
    return window;
}
