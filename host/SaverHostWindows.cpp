/*
 * Opens the saver's windows for full-screen, preview or test mode, pumps their messages and draws
 * whenever the queue is empty. SaverWindowProc hands messages to HandleWindowMessage, where user
 * input leads through StopOnUserInput, and a password check if one is loaded, to QuitSaver. Two
 * flags steer the end: ending stops the loops, and usingDevices_ puts the teardown off while
 * rendering code is on the stack. The windows have to be open before WaitBeforePreview or
 * RunSaverLoop runs, since both work on mainWindow.
 */
#include "host/SaverHost.h"

#include "host/FrameClock.h"
#include "res/ResourceIds.h"

#include <windowsx.h>

namespace {

constexpr const wchar_t* kWindowClass = L"SaverHostWndClass";
constexpr UINT_PTR kPreviewTimer = 1;
constexpr DWORD kPreviewDelay = 500;
/// A nudge of the desk must not end the saver.
constexpr unsigned kToleratedMouseMoves = 5;

// WM_NCCREATE brings the host pointer that CreateSaverWindow gave to CreateWindowExW, and the
// window's user data keeps it. Messages that arrive earlier, such as WM_GETMINMAXINFO, find no
// host and get the default handling.
LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* host = reinterpret_cast<CSaverHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
        return host ? host->HandleWindowMessage(window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
    } catch (const std::exception&) {
        // It must not unwind through the system's frames.
        return 1;
    }
}

void Dispatch(const MSG& message)
{
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool IsWindows9x()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

void AnnounceSaverRunning(bool running)
{
    BOOL previous;
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running, &previous, 0);
}

} // namespace

HRESULT CSaverHost::OpenSaverWindows()
{
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SAVER));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetStockBrush(BLACK_BRUSH);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);

    if (mode == RunMode::FullScreen) {
        for (MonitorRecord& monitor : monitors) {
            if (!monitor.monitor)
                continue;
            // The first window becomes mainWindow and the owner of those after it, so the system
            // destroys them along with it.
            monitor.window = CreateSaverWindow(WS_EX_TOPMOST, WS_POPUP, monitor.rect, mainWindow);
            if (!monitor.window)
                return E_FAIL;
            if (!mainWindow)
                mainWindow = monitor.window;
        }
        return mainWindow ? S_OK : E_FAIL;
    }

    if (mode == RunMode::Preview) {
        GetClientRect(parentWindow, &clientRect);
        mainWindow = CreateSaverWindow(0, WS_CHILD, clientRect, parentWindow);
    } else {
        mainWindow =
            CreateSaverWindow(0, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, {50, 50, 650, 450}, nullptr);
    }
    if (!monitors.empty())
        monitors.front().window = mainWindow;
    // This also catches a failed creation: GetClientRect fails on a null window, which gives
    // E_FAIL.
    return GetClientRect(mainWindow, &clientRect) ? S_OK : E_FAIL;
}

HWND CSaverHost::CreateSaverWindow(DWORD exStyle, DWORD style, RECT client, HWND parent)
{
    // The caller gives the client area, and AdjustWindowRect adds the frame that the style brings.
    // The test window's {50, 50, 650, 450} so keeps 600 by 400 inside its caption; WS_POPUP and
    // WS_CHILD alone have no frame and leave the rectangle as it is.
    AdjustWindowRect(&client, style, FALSE);
    return CreateWindowExW(exStyle, kWindowClass, windowTitle.c_str(), style | WS_VISIBLE, client.left,
                           client.top, client.right - client.left, client.bottom - client.top, parent,
                           nullptr, instance, this);
}

/// Someone leafing through the list of savers closes the preview again before Direct3D has to start.
void CSaverHost::WaitBeforePreview()
{
    // The posted WM_USER makes HandleWindowMessage start the 500 ms timer, and its WM_TIMER clears
    // this flag. The flag has to be set before any message is dispatched.
    waitingForPreview_ = true;
    PostMessageW(mainWindow, WM_USER, 0, 0);

    // The timer dies with the window, so the wait has a limit of its own.
    const DWORD began = GetTickCount();
    // The limit is 3 * 500 = 1500 ms. Unsigned subtraction stays right when the tick count wraps:
    // from 0xFFFFFF00 to 0x00000100 is 0x200, or 512 ms.
    while (waitingForPreview_ && !ending && GetTickCount() - began < 3 * kPreviewDelay) {
        MSG message;
        // With no message the thread sleeps for at most 50 ms, so that ending and the time limit
        // are looked at again even if nothing arrives.
        if (!PeekMessageW(&message, mainWindow, 0, 0, PM_REMOVE))
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPreviewDelay / 10, QS_ALLINPUT);
        else if (message.message == WM_QUIT)
            QuitSaver();
        else
            Dispatch(message);
    }
}

HRESULT CSaverHost::RunSaverLoop()
{
    if (ending)
        return S_OK;
    if (mode == RunMode::FullScreen && IsWindows9x())
        LoadPasswordCheck();
    QueryFrameClock(ClockCommand::Start);

    // With an error already set there is nothing to prepare; the loop below then animates the
    // error box instead of rendering.
    if (!error) {
        if (const HRESULT result = PrepareOnce(); FAILED(result))
            return result;
        usingDevices_ = true;
        SetUpRenderUnits();
        usingDevices_ = false;
    }
    if (mode == RunMode::FullScreen)
        AnnounceSaverRunning(true);

    while (!ending) {
        MSG message;
        // Waiting messages go first, one per pass, and a frame is drawn only when the queue is
        // empty.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                break;
            Dispatch(message);
        } else if (!IsWindow(mainWindow)) {
            // A preview whose parent's process was killed is never told.
            break;
        } else {
            // While this is set, a QuitSaver reached from inside the drawing only sets ending, so
            // the units are not released under the code that uses them.
            usingDevices_ = true;
            error ? AnimateErrorBox() : RenderAllUnits();
            usingDevices_ = false;
        }
    }
    QuitSaver();
    return S_OK;
}

LRESULT CSaverHost::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool takesInput = mode != RunMode::TestWindow;
    switch (message) {
    case WM_DESTROY:
        QuitSaver();
        break;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    // Claims the background as erased; OnPaint does the filling.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (mode == RunMode::FullScreen && !checkingPassword_) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (takesInput)
            StopOnUserInput();
        break;
    // A zero wParam means that another application is being activated.
    case WM_ACTIVATEAPP:
        if (takesInput && !wParam)
            StopOnUserInput();
        break;
    case WM_MOUSEMOVE:
        if (takesInput)
            OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case WM_SYSCOMMAND:
        if (mode == RunMode::FullScreen && (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW ||
                                            wParam == SC_CLOSE || wParam == SC_SCREENSAVE))
            return 0;
        break;
    case WM_POWERBROADCAST:
        // With a password check loaded, a suspend does not end the saver or bring up the dialog.
        if (wParam == PBT_APMSUSPEND && !verifyPassword)
            StopOnUserInput();
        break;
    case WM_USER:
        SetTimer(window, kPreviewTimer, kPreviewDelay, nullptr);
        break;
    case WM_TIMER:
        waitingForPreview_ = false;
        KillTimer(window, kPreviewTimer);
        break;
    case MusicGraph::kEventMessage:
        // One message can stand for several queued events, so the queue is read until it is empty.
        while (const std::optional<long> code = music.FetchMusicEvent())
            CallHook([this, code] { HandleMediaEvent(*code); });
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CSaverHost::OnPaint(HWND window)
{
    // BeginPaint and EndPaint are needed even with little to draw: they validate the region,
    // without which WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (error)
        PaintErrorText(window, dc);
    else
        FillRect(dc, &paint.rcPaint, GetStockBrush(BLACK_BRUSH));
    EndPaint(window, &paint);
}

void CSaverHost::OnMouseMove(POINT position)
{
    // Windows also sends WM_MOUSEMOVE when the pointer has not moved, so an unchanged position is
    // not counted. The sixth counted move is the first above the limit of 5 and stops the saver.
    if (position.x == lastMouse_.x && position.y == lastMouse_.y)
        return;
    lastMouse_ = position;
    if (++mouseMoves_ > kToleratedMouseMoves)
        StopOnUserInput();
}

void CSaverHost::StopOnUserInput()
{
    if (mode == RunMode::Preview || checkingPassword_ || ending)
        return;
    // With no password check any input quits. With one, input during rendering is dropped, because
    // AskForPassword stops and recreates the very units being drawn.
    if (!verifyPassword || (!usingDevices_ && AskForPassword()))
        QuitSaver();
}

void CSaverHost::LoadPasswordCheck()
{
    const RegistryKey desktop = RegistryKey::OpenForReading(HKEY_CURRENT_USER, L"Control Panel\\Desktop");
    // Unless the user's setting is on, verifyPassword stays as it was and no library is loaded.
    if (desktop.ReadDword(L"ScreenSaveUsePassword").value_or(0) != 0) {
        passwordLibrary_ = LoadLibraryW(L"PASSWORD.CPL");
        verifyPassword = FindFunction<decltype(verifyPassword)>(passwordLibrary_, "VerifyScreenSavePwd");
    }
}

/// The password dialog cannot appear over a full-screen device. When it is refused the devices come back.
bool CSaverHost::AskForPassword()
{
    // checkingPassword_ keeps input from opening a second dialog and lets the cursor show.
    // usingDevices_ makes a QuitSaver during the dialog wait until the caller or the saver loop
    // calls it again.
    checkingPassword_ = usingDevices_ = true;
    for (size_t i = 0; i < units.size(); ++i)
        StopUnit(i);
    for (const AdapterRecord& adapter : adapters) {
        ShowWindow(adapter.window, SW_RESTORE);
        ShowWindow(adapter.window, SW_SHOWMAXIMIZED);
    }

    const bool accepted = verifyPassword(mainWindow);
    if (!accepted) {
        SetCursor(nullptr);
        // The moves made to reach the dialog must not count towards ending the saver again.
        mouseMoves_ = 0;
        // The first device that cannot be recreated sets the error state, and the remaining units
        // are left stopped.
        for (size_t i = 0; i < units.size() && !error; ++i) {
            if (SUCCEEDED(CreateUnitDevice(units[i])))
                StartUnit(i);
            else
                EnterErrorState(kErrCreateDevice);
        }
    }
    checkingPassword_ = usingDevices_ = false;
    return accepted;
}

/// When the devices are in use this only marks the end; the saver loop calls it again on its way out.
void CSaverHost::QuitSaver()
{
    ending = true;
    // The order of the two tests matters: while devices are in use finished_ stays untouched, so
    // the later call still does the teardown. After that, further calls, such as one from
    // WM_DESTROY, return here.
    if (usingDevices_ || std::exchange(finished_, true))
        return;

    if (mode == RunMode::FullScreen)
        AnnounceSaverRunning(false);
    ReleaseRenderUnits();
    ShutdownOnce();
    // The function lives in the library, so the pointer is cleared before the library is freed.
    verifyPassword = nullptr;
    if (passwordLibrary_)
        FreeLibrary(std::exchange(passwordLibrary_, nullptr));
}
