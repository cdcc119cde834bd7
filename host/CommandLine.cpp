/*
 * Skips the program path, finds the first slash or dash, and picks the run mode from the letter
 * after it, with a window handle for some modes. For example, "C:\a b.scr" /p:123 with its path
 * quoted gives Preview and window 123.
 */
#include "host/CommandLine.h"

namespace {

using Text = std::wstring_view;

Text After(Text text, size_t position)
{
    return position == Text::npos ? Text() : text.substr(position + 1);
}

HWND FirstNumberAsWindow(Text text)
{
    uint64_t number = 0;
    // Without a digit the search gives npos, the loop is skipped and the handle is null.
    for (size_t i = text.find_first_of(L"0123456789"); i < text.size() && text[i] >= L'0' && text[i] <= L'9';
         ++i) {
        number = number * 10 + (text[i] - L'0');
        // Checked after each digit, so the 64-bit number cannot wrap.
        if (number > UINT32_MAX)
            return nullptr;
    }
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(number));
}

} // namespace

CommandLine ParseCommandLine(std::wstring_view line)
{
    const Text arguments = After(line, line.starts_with(L'"') ? line.find(L'"', 1) : line.find(L' '));
    const size_t mark = arguments.find_first_of(L"/-");
    if (mark == Text::npos)
        return {};

    const Text option = After(arguments, mark);
    // A bare slash maps to 0 and so to FullScreen, as does /s.
    switch (option.empty() ? 0 : towupper(option.front())) {
    case L'C':
        return {RunMode::Settings, FirstNumberAsWindow(option)};
    case L'P':
        return {RunMode::Preview, FirstNumberAsWindow(option)};
    case L'A':
        return {RunMode::ChangePassword, FirstNumberAsWindow(option)};
    case L'T':
        return {RunMode::TestWindow};
    case L'R':
        return {RunMode::Nothing};
    case L'N':
        return {RunMode::ModeN};
    default:
        return {RunMode::FullScreen};
    }
}
