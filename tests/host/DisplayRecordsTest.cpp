/*
 * Checks how display modes are ordered, which one a device starts with and which it falls back to.
 * The tests build on one another: the start mode and the fallback are positions in a list that is
 * already in CompareDisplayModes order.
 */
#include "host/DisplayRecords.h"

#include <gmock/gmock.h>

namespace {

constexpr D3DFORMAT k32 = D3DFMT_X8R8G8B8, k16 = D3DFMT_R5G6B5;

// The tests expect fixed positions: 0 is 640x400, 1 and 2 are 640x480 in 16 and 32 bits, 3 and 4
// are 800x600 likewise, and 5 is 1024x768.
DeviceRecord Device(D3DDEVTYPE type)
{
    DeviceRecord device;
    device.type = type;
    for (const DisplayMode& mode : {DisplayMode{640, 400, k32},
                                    {640, 480, k16},
                                    {640, 480, k32},
                                    {800, 600, k16},
                                    {800, 600, k32},
                                    {1024, 768, k32}})
        device.modes.push_back({mode, {}});
    return device;
}

TEST(DisplayRecords, ModesSortByWidthHeightAndDescendingFormat)
{
    EXPECT_TRUE(CompareDisplayModes({640, 900, k32}, {800, 600, k32}) < 0);
    EXPECT_TRUE(CompareDisplayModes({640, 400, k32}, {640, 480, k16}) < 0);
    EXPECT_TRUE(CompareDisplayModes({640, 480, k16}, {640, 480, k32}) < 0);
}

TEST(DisplayRecords, FirstModeIsTheStoredOneOrAutomatic)
{
    // A stored mode wins if the device has it, so 800x600 in 16 bits gives 3; 1600x1200 is not in
    // the list and gives the desktop-sized 4, as if nothing were stored.
    const struct {
        D3DDEVTYPE type;
        DisplayMode stored;
        UINT desktopWidth;
        size_t expected;
    } cases[] = {{D3DDEVTYPE_HAL, {}, 800, 4},
                 {D3DDEVTYPE_HAL, {800, 600, k16}, 800, 3},
                 {D3DDEVTYPE_HAL, {1600, 1200, k32}, 800, 4},
                 {D3DDEVTYPE_HAL, {}, 999, 0},
                 {D3DDEVTYPE_SW, {}, 800, 1}};
    for (const auto& c : cases) {
        AdapterRecord adapter;
        adapter.settings.mode = c.stored;
        adapter.desktopMode = {c.desktopWidth, 600, 60, k16};
        EXPECT_EQ(PickFirstMode(adapter, Device(c.type)), c.expected);
    }
}

TEST(DisplayRecords, LowerModesGiveUpColoursBeforeSize)
{
    DeviceRecord device = Device(D3DDEVTYPE_HAL);
    device.currentMode = 5;
    std::vector<size_t> tried;
    while (PickNextLowerMode(device))
        tried.push_back(device.currentMode);
    EXPECT_THAT(tried, testing::ElementsAre(4, 3, 2, 1, 0));
}

} // namespace
