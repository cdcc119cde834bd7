/*
 * Tests and repairs file names that come from documents. IsLocalPath refuses a path outright,
 * while SafeFileName mends its last component; both rely on the same forbidden characters and
 * device names, so a change to either rule affects both.
 */
#include "core/resources/FileNames.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::wstring_view kSeparators = L"\\/";

bool IsSeparator(wchar_t c)
{
    return kSeparators.find(c) != kSeparators.npos;
}

bool IsForbidden(wchar_t c)
{
    return c < L' ' || std::wstring_view(L":*?\"<>|").find(c) != std::wstring_view::npos;
}

qmi_string LastComponent(const qmi_string& path)
{
    // Without a separator, npos + 1 wraps to 0 and the whole path is returned.
    return path.substr(path.find_last_of(kSeparators) + 1);
}

/// Windows takes these for devices in every folder, whatever extension follows.
bool IsDeviceName(const qmi_string& name)
{
    qmi_string stem = LowerAscii(name.substr(0, name.find(L'.')));
    // Spaces before the dot do not count: "con .txt" is reduced to "con".
    stem.erase(stem.find_last_not_of(L' ') + 1);
    if (stem.size() == 4 && (stem.starts_with(L"com") || stem.starts_with(L"lpt")))
        return std::wstring_view(L"0123456789\u00B9\u00B2\u00B3").find(stem[3]) != std::wstring_view::npos;

    constexpr std::wstring_view kDevices[] = {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"};
    return std::ranges::find(kDevices, stem) != std::end(kDevices);
}

} // namespace

qmi_string FileNameFromPath(const qmi_string& path)
{
    const size_t backslash = path.rfind(L'\\');
    return backslash == path.npos ? qmi_string() : path.substr(backslash + 1);
}

bool IsLocalPath(const qmi_string& path)
{
    if (path.empty() || (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])))
        return false;

    const bool hasDrive = path.size() >= 2 && path[1] == L':' && iswalpha(path[0]);
    // Only the drive's colon is taken off, so a second one, as in "C:\a.txt:b", is still
    // forbidden.
    const qmi_string rest = path.substr(hasDrive ? 2 : 0);
    return std::ranges::none_of(rest, IsForbidden) && !IsDeviceName(LastComponent(rest));
}

qmi_string SafeFileName(const qmi_string& path)
{
    constexpr size_t kLongestName = 64;

    qmi_string name = LastComponent(path);
    std::ranges::replace_if(name, IsForbidden, L'_');
    // Windows drops these at the end of a name; this also disposes of "." and "..".
    name.erase(name.find_last_not_of(L". ") + 1);
    // Cutting from the front spares the end of the name: of 70 characters the first 6 go. The
    // device test comes after, since the cut may leave a device name.
    if (name.size() > kLongestName)
        name.erase(0, name.size() - kLongestName);
    return name.empty() || IsDeviceName(name) ? L'_' + name : name;
}

qmi_string LowerAscii(qmi_string text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c += L'a' - L'A';
    }
    return text;
}
