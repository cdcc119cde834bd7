/*
 * Builds a command line from the registered http handler and a web address, then starts it as a
 * process. A missing command or a rejected address yields no line, and nothing is started.
 */
#include "host/Browser.h"

#include "core/resources/FileNames.h"
#include "host/RegistryKey.h"

#include <algorithm>

std::optional<qmi_string> BrowserCommandLine(const qmi_string& command, const qmi_string& address)
{
    const qmi_string lower = LowerAscii(address);
    const bool isWeb = lower.starts_with(L"http://") || lower.starts_with(L"https://");
    // Control characters, spaces, quotes and backslashes could end or alter the argument, so one
    // of them rejects the whole address.
    const auto breaksOut = [](wchar_t c) { return c <= L' ' || c == L'"' || c == L'\\'; };
    if (command.empty() || !isWeb || std::ranges::any_of(address, breaksOut))
        return std::nullopt;

    const size_t placeholder = command.find(L"%1");
    if (placeholder == command.npos)
        return command + L' ' + address;
    // The 2 skips "%1" itself; a second placeholder would stay as it is.
    return command.substr(0, placeholder) + address + command.substr(placeholder + 2);
}

void OpenUrlInBrowser(const qmi_string& address)
{
    const auto command =
        RegistryKey::OpenForReading(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command").ReadString(nullptr);
    std::optional<qmi_string> line = BrowserCommandLine(command.value_or(qmi_string()), address);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // CreateProcessW may write to the command line, so it gets the string's own mutable buffer.
    if (line && CreateProcessW(nullptr, line->data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
