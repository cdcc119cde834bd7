#include "tests/e2e/SaverTest.h"

#include <set>

namespace {

/// Five slides of 8 s each, and a little of the next cycle.
constexpr DWORD kFullCycle = 42'000;
constexpr DWORD kLookEvery = 1'500;

using FullCycle = SaverTest;

/// The error display is a white box, 298 pixels wide; nothing in the scene has a white line that long.
bool ShowsTheErrorBox(const Image& screen)
{
    for (unsigned y = 0; y < screen.height; ++y) {
        unsigned run = 0;
        for (unsigned x = 0; x < screen.width; ++x) {
            run = screen.Rgb(x, y) == kWhite ? run + 1 : 0;
            if (run >= 280)
                return true;
        }
    }
    return false;
}

TEST_F(FullCycle, PlaysEverySlideOfTheBuiltInSceneAndEndsOnAKey)
{
    const qmi_string log = work / L"saver.log";
    std::set<std::string> seen;
    {
        const Process saver(kSaver, L"/s", log);
        const HWND window = AwaitScene(saver);
        for (DWORD waited = 0; waited < kFullCycle; waited += kLookEvery) {
            ASSERT_EQ(saver.AwaitExit(kLookEvery), std::nullopt)
                << "ended by itself after " << waited << " ms";
            const Image screen = Screenshot();
            ASSERT_FALSE(ShowsTheErrorBox(screen)) << "after " << waited << " ms";
            seen.insert(PictureIn(screen));
        }
        PostMessageW(window, WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(saver.AwaitExit(), 0u);
    }
    EXPECT_THAT(seen, testing::IsSupersetOf({"dunes", "forest", "night"}));
    const SharedBytes output = ReadInput(log);
    const std::string text(output.data(), output.data() + output.size());
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("xception"))) << text;
}

} // namespace
