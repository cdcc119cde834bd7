/*
 * Checks which window messages end the saver and what happens when it has no window to open. The
 * input tests call HandleWindowMessage directly and read the ending flag. The start-up test lets
 * Execute show a real message box, which a timer reads and closes from inside the box's own
 * message loop.
 */
#include "tests/host/HostTest.h"

namespace {

using enum RunMode;

class Input : public HostTest {
protected:
    // Clears ending first so that each message is judged alone; what the saver remembers of the
    // mouse carries over between calls.
    bool Ends(RunMode runMode, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        mode = runMode;
        ending = false;
        HandleWindowMessage(nullptr, message, wParam, lParam);
        return ending;
    }
};

TEST_F(Input, EndsTheSaverByMode)
{
    // Of these messages, WM_DESTROY alone ends a preview. Suspending ends the test window too, but
    // input and loss of activation end just the full-screen saver.
    const struct {
        UINT message;
        WPARAM wParam;
        bool fullScreen, testWindow, preview;
    } cases[] = {{WM_KEYDOWN, 'A', true, false, false},
                 {WM_LBUTTONDOWN, 0, true, false, false},
                 {WM_RBUTTONDOWN, 0, true, false, false},
                 {WM_MBUTTONDOWN, 0, true, false, false},
                 {WM_SYSKEYDOWN, VK_MENU, false, false, false},
                 {WM_KEYUP, 'A', false, false, false},
                 {WM_ACTIVATEAPP, FALSE, true, false, false},
                 {WM_ACTIVATEAPP, TRUE, false, false, false},
                 {WM_POWERBROADCAST, PBT_APMSUSPEND, true, true, false},
                 {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, false, false, false},
                 {WM_DESTROY, 0, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Ends(FullScreen, c.message, c.wParam), c.fullScreen);
        EXPECT_EQ(Ends(TestWindow, c.message, c.wParam), c.testWindow);
        EXPECT_EQ(Ends(Preview, c.message, c.wParam), c.preview);
    }
}

TEST_F(Input, TheSixthNewMousePositionEndsIt)
{
    // Moves in the test window do not end it, nor do they use up the full-screen count below.
    for (int x = 0; x < 10; ++x)
        EXPECT_FALSE(Ends(TestWindow, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0)));
    // A position is new if it differs from the one before: 1, 2, -3, 4 and 1 again make five, and
    // the repeats add nothing. The move to (1, 1) is the sixth.
    for (int y : {1, 1, 2, 2, 2, -3, 4, 1, 1})
        EXPECT_FALSE(Ends(FullScreen, WM_MOUSEMOVE, 0, MAKELPARAM(0, y)));
    EXPECT_TRUE(Ends(FullScreen, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)));
}

/// An application whose message box the test answers.
class Startup : public HostTest {
protected:
    HRESULT PrepareOnce() override
    {
        ADD_FAILURE() << "the saver loop has started";
        return S_OK;
    }
};

TEST_F(Startup, WithoutAWindowShowsTheErrorAndReturns)
{
    static qmi_string shown;
    // The timer must be running before Execute, which does not return until the box is closed.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) WINAPI {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM) WINAPI -> BOOL {
                wchar_t text[200];
                // Windows without text in this control are passed over, and the text is kept only
                // if EndDialog succeeds.
                if (GetDlgItemTextW(window, 0xFFFF, text, std::size(text)) && EndDialog(window, IDOK))
                    shown = text;
                return TRUE;
            },
            0);
    });
    mode = FullScreen;
    EXPECT_EQ(OpenSaverWindows(), E_FAIL) << "there is no monitor";
    EXPECT_EQ(Execute(), 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(shown, ErrorTextFor(E_FAIL));
}

} // namespace
