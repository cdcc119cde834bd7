/*
 * Starts the screensaver with each of its command lines and checks what it shows and what ends it.
 * Tests that need certain frames use the observed build and its dumped images; the others look at
 * the screen or post messages to the saver's window. An exit code of 0 is expected each time, and
 * no exit within kMoment counts as having survived.
 */
#include "tests/e2e/SaverTest.h"

namespace {

/// Long enough for a saver that was going to end to have done so.
constexpr DWORD kMoment = 1000;

using FullScreen = SaverTest;

TEST_F(FullScreen, ShowsTheSplashAndThenTheScene)
{
    const Process saver(kObservedSaver, L"/s");
    // Frame 1 is the splash and frame 3 already belongs to the scene.
    const Image splash = AwaitDump(1);
    EXPECT_EQ(splash.width, static_cast<unsigned>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(splash.Rgb(10, 10), kBlack);
    EXPECT_NE(splash.Rgb(splash.width / 2, splash.height / 2), kBlack);
    EXPECT_EQ(PictureIn(AwaitDump(3)), "dunes");
}

TEST_F(FullScreen, EndsOnAKeyOnAButtonAndWithItsWindow)
{
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_CLOSE}) {
        const Process saver(kSaver, L"/s");
        PostMessageW(AwaitScene(saver), message, 0, 0);
        EXPECT_EQ(saver.AwaitExit(), 0u) << message;
    }
}

TEST_F(FullScreen, SurvivesTheCloseCommandAndFiveMouseMovesButNotSix)
{
    const Process saver(kSaver, L"/s");
    const HWND window = AwaitScene(saver);
    // In full screen this command must be ignored, whereas the test window below closes on it.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);

    // Wine reports the pointer's place to a new window by itself; repeating that place makes it the first
    // move whether or not it has.
    POINT pointer;
    GetCursorPos(&pointer);
    EXPECT_EQ(saver.AwaitExit(kMoment), std::nullopt);
    // Offsets 0 to 4 give five different places; the one at offset 5 is the sixth move and must
    // end the saver.
    for (int i = 0; i < 5; ++i)
        PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x + i, pointer.y));
    EXPECT_EQ(saver.AwaitExit(kMoment), std::nullopt);
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x + 5, pointer.y));
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

TEST_F(FullScreen, WithATruncatedSceneShowsTheBouncingBox)
{
    // The first 5000 bytes are too few for the scene to load, which brings up the error display.
    const Process saver(SaverWithScene(ByteSpan(ReadInput(kBuiltInScene)).first(5000)), L"/s");
    const HWND window = saver.AwaitWindow(kSaverClass, L"Lumaweave");

    // The first white pixel, when there is about a box's worth of white with some text in it.
    const auto findBox = []() -> std::optional<ptrdiff_t> {
        const Image screen = Screenshot();
        const auto isWhite = [](D3DCOLOR pixel) { return (pixel & kWhite) == kWhite; };
        const ptrdiff_t white = std::ranges::count_if(screen.pixels, isWhite);
        // The box has 298 * 148 = 44,104 pixels. At least 200 of them must not be white, which is
        // the text, so the count has to lie between 40,000 and 43,904.
        if (white < 40'000 || white > 298 * 148 - 200)
            return std::nullopt;
        return std::ranges::find_if(screen.pixels, isWhite) - screen.pixels.begin();
    };
    std::optional<ptrdiff_t> first;
    ASSERT_TRUE(Eventually([&] { return (first = findBox()).has_value(); }));
    // The index of the first white pixel changes when the box moves. A look that finds no box
    // counts as no movement.
    EXPECT_TRUE(Eventually([&] { return findBox().value_or(*first) != *first; }));

    PostMessageW(window, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

using TestWindow = SaverTest;

TEST_F(TestWindow, IgnoresInputAndClosesOnItsCommand)
{
    const Process saver(kSaver, L"/t");
    const HWND window = AwaitScene(saver);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(600L, 400L));

    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_ACTIVATEAPP})
        PostMessageW(window, message, 0, 0);
    EXPECT_EQ(saver.AwaitExit(kMoment), std::nullopt);
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

class Preview : public SaverTest {
protected:
    // A test may have destroyed the window already; the second call then simply fails.
    ~Preview() override { DestroyWindow(parent); }

    HWND parent = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 152, 112, nullptr, nullptr,
                                nullptr, nullptr);
    // Must stay below parent, because members are initialised in the order of their declaration.
    // The handle is passed as a decimal number.
    qmi_string arguments = L"/p " + std::to_wstring(reinterpret_cast<uintptr_t>(parent));
};

TEST_F(Preview, FillsItsParentAndEndsWithIt)
{
    const Process saver(kObservedSaver, arguments);
    const Image frame = AwaitDump(3);
    EXPECT_EQ(std::pair(frame.width, frame.height), std::pair(152u, 112u));
    EXPECT_EQ(PictureIn(frame), "dunes");
    EXPECT_NE(FindWindowExW(parent, nullptr, kSaverClass, nullptr), nullptr);

    DestroyWindow(parent);
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

TEST_F(Preview, EndsWhenItsParentGoesDuringTheWait)
{
    const Process saver(kSaver, arguments);
    // The parent goes as soon as the saver's child window exists, without waiting for the scene.
    ASSERT_TRUE(Eventually([&] { return FindWindowExW(parent, nullptr, kSaverClass, nullptr) != nullptr; }));
    DestroyWindow(parent);
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

using OtherModes = SaverTest;

TEST_F(OtherModes, EndByThemselves)
{
    // No message is posted to these processes, so they have to end of their own accord.
    for (const wchar_t* arguments : {L"/p", L"/p 999999", L"/r", L"/n", L"/a 0"})
        EXPECT_EQ(Process(kSaver, arguments).AwaitExit(), 0u) << arguments;
}

} // namespace
