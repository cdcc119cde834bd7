/*
 * Turns an error code into text and shows it, either in a message box or as a box drifting over
 * the saver's windows. AnimateErrorBox is called repeatedly: it first gives up the devices, then
 * moves the boxes and invalidates what changed, and the resulting paint messages are to be drawn
 * by PaintErrorText from the same box records.
 */
#include "host/SaverHost.h"

#include "host/Dialog.h"
#include "res/ResourceIds.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>

namespace {

constexpr struct {
    HRESULT code;
    UINT text;
} kErrorTexts[] = {
    {kErrNoDirect3D, IDS_ERR_NO_DIRECT3D},
    {kErrNoWindow, IDS_ERR_NO_WINDOW},
    {kErrCreateDevice, IDS_ERR_CREATE_DEVICE},
    {kErrNoCompatibleDevice, IDS_ERR_NO_COMPATIBLE_DEVICE},
    {kErrNoHardwareDevice, IDS_ERR_NO_HARDWARE},
    {kErrHardwareIncompatible, IDS_ERR_HARDWARE_INCOMPATIBLE},
    {kErrNoWindowedHardware, IDS_ERR_NO_WINDOWED_HARDWARE},
    {kErrMediaNotFound, IDS_ERR_MEDIA},
    {kErrResetFailed, IDS_ERR_RESET},
    {E_OUTOFMEMORY, IDS_ERR_MEMORY},
    {D3DERR_OUTOFVIDEOMEMORY, IDS_ERR_VIDEO_MEMORY},
    {kErrNoPreview, IDS_ERR_NO_PREVIEW},
};

} // namespace

qmi_string CSaverHost::ErrorTextFor(HRESULT code) const
{
    for (const auto& entry : kErrorTexts) {
        if (entry.code == code)
            return LoadText(entry.text);
    }
    return LoadText(IDS_ERR_GENERIC);
}

void CSaverHost::ShowErrorBox(HRESULT code) const
{
    MessageBoxW(mainWindow, ErrorTextFor(code).c_str(), windowTitle.c_str(), MB_ICONERROR);
}

RECT CSaverHost::ErrorArea(const MonitorRecord& monitor) const
{
    // Outside full screen there is one client area, measured beforehand, whichever monitor is
    // asked for.
    if (mode != RunMode::FullScreen)
        return clientRect;
    RECT area;
    GetClientRect(monitor.window, &area);
    return area;
}

void CSaverHost::AnimateErrorBox()
{
    // Happens once, as the release empties the list. The text is drawn with GDI, so full-screen
    // devices have to let go of the screen, and that can change display modes and move the
    // monitors.
    if (!units.empty()) {
        ReleaseRenderUnits();
        FollowMonitors();
    }
    // Fetched after the release, whose hooks may still set an error, and then kept: later codes do
    // not change the text.
    if (errorText_.empty())
        errorText_ = ErrorTextFor(error.value_or(E_FAIL));

    const DWORD now = timeGetTime();
    // Unsigned subtraction survives the timer's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, or 0.032
    // s. The first call measures 0.
    const float seconds = static_cast<float>(now - errorTick_.value_or(now)) / 1000;
    errorTick_ = now;

    for (MonitorRecord& monitor : monitors) {
        if (!monitor.window)
            continue;
        ErrorBox& box = monitor.errorBox;
        const RECT area = ErrorArea(monitor);
        if (!box.IsPlaced()) {
            // Cover leaves the speeds at zero, so the preview's box stays put in later steps and
            // is not invalidated again.
            mode == RunMode::Preview ? box.Cover(area) : box.PlaceIn(area);
            InvalidateRect(monitor.window, nullptr, FALSE);
        } else {
            const RECT before = box.Rect();
            box.Step(area, seconds);
            // A step of less than a pixel often gives the same rectangle, and then nothing needs
            // painting.
            if (const RECT after = box.Rect(); !EqualRect(&before, &after)) {
                InvalidateRect(monitor.window, &before, FALSE);
                InvalidateRect(monitor.window, &after, FALSE);
            }
        }
        // Paints now rather than when the message queue runs empty, so the box is drawn where this
        // step left it.
        UpdateWindow(monitor.window);
    }
}

void CSaverHost::PaintErrorText(HWND window, HDC dc)
{
    const auto monitor = std::ranges::find(monitors, window, &MonitorRecord::window);
    if (monitor == monitors.end())
        return;

    const RECT box = monitor->errorBox.Rect();
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetStockBrush(BLACK_BRUSH));

    constexpr UINT kLayout = DT_WORDBREAK | DT_CENTER;
    RECT text = box;
    // Measures without drawing. The height is needed because DrawText centres vertically by itself
    // only for single lines. In a box from 100 to 250, text 40 high starts at (350 - 40) / 2 =
    // 155.
    const int height = DrawTextW(dc, errorText_.c_str(), -1, &text, kLayout | DT_CALCRECT);
    text = {box.left, (box.top + box.bottom - height) / 2, box.right, box.bottom};
    DrawTextW(dc, errorText_.c_str(), -1, &text, kLayout);

    // Around the box only, so that it does not flicker.
    const RECT area = ErrorArea(*monitor);
    ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
    FillRect(dc, &area, GetStockBrush(BLACK_BRUSH));
}
