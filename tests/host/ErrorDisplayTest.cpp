/*
 * Checks the text chosen for each error code and the path of the box that carries an error across
 * the screen. The box is placed once, then moved by Step with the elapsed seconds, and keeps its
 * position and direction between calls.
 */
#include "tests/host/HostTest.h"

namespace {

using ErrorText = HostTest;

TEST_F(ErrorText, ForEachCode)
{
    const wchar_t* general = L"There was an unspecified problem with this screen saver.";
    // Just the end of each text is compared, so a row may hold the last words of a longer message.
    const std::pair<DWORD, const wchar_t*> cases[] = {
        {E_FAIL, general},
        {0x8200000D, general},
        {0x82000001, L"Please install the latest version of DirectX."},
        {0x82000003, L"Could not find any compatible Direct3D devices."},
        {0x82000005, L"No hardware-accelerated Direct3D devices were found."},
        {0x82000006, L"your Direct3D hardware accelerator."},
        {0x82000007, L"Could not initialize the screen saver."},
        {0x82000009, L"with the current desktop display settings."},
        {0x8200000B, L"Could not load required media."},
        {0x8200000C, L"Could not reset the Direct3D device."},
        {0x8200000E, L"Could not create the Direct3D device."},
        {0x8200000F, L"No preview available"},
        {E_OUTOFMEMORY, L"Not enough memory."},
        {0x8876017C, L"Not enough video memory."}};
    for (const auto& [code, tail] : cases)
        EXPECT_TRUE(ErrorTextFor(code).ends_with(tail)) << ErrorTextFor(code);
}

TEST(ErrorBox, StartsInTheMiddleAndTurnsAtTheEdges)
{
    const RECT area{0, 0, 1920, 1080};
    ErrorBox box;
    box.PlaceIn(area);
    EXPECT_EQ(std::tuple(box.x, box.y, box.width, box.height), std::tuple(810, 465, 300, 150));

    // The steps are 192 across and 54 down. After four seconds x is 810 + 4 * 192 = 1578; one more
    // would pass the limit of 1920 - 300 = 1620, so the box turns and goes back to 1386.
    std::vector<POINT> corners;
    for (int second = 1; second <= 13; ++second) {
        box.Step(area, 1);
        corners.push_back({box.Rect().left, box.Rect().top});
    }
    EXPECT_THAT(corners[3], IsAt(1578, 681));
    EXPECT_THAT(corners[4], IsAt(1386, 735)) << "off the right edge";
    EXPECT_THAT(corners[8], IsAt(618, 843)) << "off the bottom";
    EXPECT_THAT(corners[12], IsAt(234, 627)) << "off the left edge";

    // After Cover, a further step still leaves the right edge at 152.
    box.Cover({0, 0, 152, 112});
    box.Step(area, 1);
    EXPECT_EQ(box.Rect().right, 152);
}

} // namespace
