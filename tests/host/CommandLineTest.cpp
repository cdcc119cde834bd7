/*
 * Feeds a table of command lines to ParseCommandLine and compares the run mode and parent window
 * handle that come back. The rows cover both switch marks, either letter case, a space or colon
 * before the number, oversized numbers and quoted program paths.
 */
#include "host/CommandLine.h"

#include <gmock/gmock.h>

namespace {

TEST(CommandLine, SelectsModeAndParent)
{
    using enum RunMode;
    // 4294967295 is the largest 32-bit value and is kept, while 4294967297 would wrap to 1 and
    // must give 0 instead. Where two switches follow each other, as in /t /s, the first decides.
    const struct {
        const wchar_t* line;
        RunMode mode;
        uintptr_t parent = 0;
    } cases[] = {{L"", Settings},
                 {L"a.scr", Settings},
                 {L"a.scr plain words", Settings},
                 {L"a.scr /c", Settings},
                 {L"a.scr /C:4711", Settings, 4711},
                 {L"a.scr /s", FullScreen},
                 {L"a.scr -S 12", FullScreen},
                 {L"a.scr /x", FullScreen},
                 {L"a.scr /", FullScreen},
                 {L"a.scr /p 1234", Preview, 1234},
                 {L"a.scr -P:1234 56", Preview, 1234},
                 {L"a.scr /p", Preview},
                 {L"a.scr /p 4294967295", Preview, 0xFFFFFFFF},
                 {L"a.scr /p 4294967297", Preview},
                 {L"a.scr /p 99999999999999999999999", Preview},
                 {L"a.scr /t /s", TestWindow},
                 {L"a.scr /a 7", ChangePassword, 7},
                 {L"a.scr /r", Nothing},
                 {L"a.scr /N", ModeN},
                 {L"C:/my-saver.scr", Settings},
                 {L"\"C:/my savers/a -s.scr\" /t", TestWindow},
                 {L"\"C:/unclosed /s", Settings}};
    for (const auto& c : cases) {
        const CommandLine parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.mode, c.mode) << c.line;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(parsed.parent), c.parent) << c.line;
    }
}

} // namespace
