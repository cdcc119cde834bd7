/*
 * Creates the Direct3D devices, draws frames on them and takes them down. SetUpRenderUnits opens
 * one unit per usable monitor, or a single one for a window, and then starts them through the
 * application's hooks. RenderAllUnits draws a frame and resets devices that were lost. Two flags
 * in each unit record which hooks succeeded, so that stopping or resetting undoes just that much.
 * Hooks for a unit find its device in currentDevice, so SelectRenderUnit has to come first.
 */
#include "host/SaverHost.h"

#include "host/FrameClock.h"
#include "host/Settings.h"

void CSaverHost::SetUpRenderUnits()
{
    if (mode == RunMode::FullScreen)
        SetUpFullScreenUnits();
    else
        SetUpWindowedUnit();
    // Creating full-screen devices may have changed display modes, so the windows are fitted
    // before any unit starts.
    FollowMonitors();

    // An error from opening a device or from an earlier unit keeps the rest from starting. Those
    // units stay in the list until they are released.
    for (size_t i = 0; i < units.size() && !error; ++i)
        StartUnit(i);
    BuildDeviceDescriptions();
    // Windows sends mouse messages when windows move under a still pointer, so the count starts
    // afresh after set-up.
    mouseMoves_ = 0;
}

void CSaverHost::SetUpFullScreenUnits()
{
    if (oneScreenOnly) {
        const int best = PickBestAdapter();
        // Blackens every adapter but the best: with index 1 of three, the flags become true,
        // false, true. With kNone no index matches, so all stay black and the loop below opens
        // nothing.
        for (int i = 0; AdapterRecord & adapter : adapters)
            adapter.settings.leaveBlack = i++ != best;
        if (best == kNone)
            EnterErrorState(kErrNoCompatibleDevice);
    }

    for (const MonitorRecord& monitor : monitors) {
        if (monitor.adapterIndex == kNone)
            continue;
        AdapterRecord& adapter = adapters[monitor.adapterIndex];
        // With hardware turned off, no usable software and no reference device allowed, nothing is
        // left to draw with.
        if (adapter.settings.disableHardware && adapter.software != DeviceSupport::Compatible &&
            !allowReference)
            adapter.settings.leaveBlack = true;
        if (adapter.settings.leaveBlack || adapter.devices.empty())
            continue;

        adapter.window = monitor.window;
        RenderUnit unit;
        unit.adapterIndex = monitor.adapterIndex;
        // After a failure the other monitors are still tried, but the error state keeps
        // SetUpRenderUnits from starting any unit.
        if (SUCCEEDED(OpenFullScreenUnit(unit)))
            units.push_back(std::move(unit));
        else
            EnterErrorState(kErrCreateDevice);
    }
}

void CSaverHost::SetUpWindowedUnit()
{
    GetClientRect(mainWindow, &clientRect);
    RenderUnit unit;
    unit.adapterIndex = PickBestAdapter();
    if (unit.adapterIndex == kNone) {
        EnterErrorState(kErrCreateDevice);
        return;
    }

    // Set before the unit is opened, because Describe takes the device window from the adapter.
    adapters[unit.adapterIndex].window = mainWindow;
    if (SUCCEEDED(OpenWindowedUnit(unit)))
        units.push_back(std::move(unit));
    else
        EnterErrorState(mode == RunMode::Preview ? kErrNoPreview : kErrCreateDevice);
}

/// A full-screen device that changed its display mode has moved the monitors on the desktop.
void CSaverHost::FollowMonitors()
{
    for (MonitorRecord& monitor : monitors) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        // A monitor without a valid handle keeps its old area and its window is not moved.
        if (!GetMonitorInfoW(monitor.monitor, &info))
            continue;
        const RECT& rect = monitor.rect = info.rcMonitor;
        if (mode == RunMode::FullScreen)
            SetWindowPos(monitor.window, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, SWP_NOACTIVATE);
    }
}

HRESULT CSaverHost::OpenFullScreenUnit(RenderUnit& unit)
{
    AdapterRecord& adapter = adapters[unit.adapterIndex];
    DeviceRecord* device = PickDevice(adapter, false);
    if (!device)
        return kErrNoHardwareDevice;

    // The loop below walks down from this mode until a device is created and the application
    // accepts it. If the modes run out, the result of the last attempt is returned.
    const size_t firstMode = device->currentMode = PickFirstMode(adapter, *device);
    for (;;) {
        Describe(unit, *device, device->modes[device->currentMode], false);
        HRESULT result = CreateUnitDevice(unit);
        if (SUCCEEDED(result))
            result = CheckCreatedDevice(unit.device.Get());
        if (SUCCEEDED(result))
            break;
        // A device that was created but turned down must go first, as it would still hold the
        // adapter in full screen.
        unit.device.Reset();
        if (!PickNextLowerMode(*device))
            return result;
    }

    // Spare the next run the modes that failed.
    if (device->currentMode != firstMode) {
        adapter.settings.mode = device->modes[device->currentMode].display;
        WriteScreenMode(OpenSettingsKey(), adapter);
    }
    return S_OK;
}

HRESULT CSaverHost::OpenWindowedUnit(RenderUnit& unit)
{
    AdapterRecord& adapter = adapters[unit.adapterIndex];
    const DeviceRecord* device = PickDevice(adapter, true);
    if (!device)
        return kErrNoHardwareDevice;
    // PickDevice returns a pointer into the adapter's list, so the difference is the device's
    // index.
    adapter.chosenDevice = device - adapter.devices.data();

    // The desktop's own format comes first. The first format that passes the test decides, and a
    // failure to create the device with it is final.
    for (D3DFORMAT format :
         {adapter.desktopMode.Format, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_R5G6B5}) {
        if (const auto support = TryWindowedFormat(unit.adapterIndex, *device, format)) {
            // A size of 0 takes the window's.
            Describe(unit, *device, {{0, 0, format}, *support}, true);
            return CreateUnitDevice(unit);
        }
    }
    return E_FAIL;
}

void CSaverHost::Describe(RenderUnit& unit, const DeviceRecord& device, const ModeRecord& target,
                          bool windowed) const
{
    const AdapterRecord& adapter = adapters[unit.adapterIndex];
    unit.monitorIndex = adapter.monitorIndex;
    unit.deviceType = device.type;
    unit.behaviour = target.support.behaviour;

    // Clears values from an earlier attempt, since OpenFullScreenUnit describes the same unit
    // again for each mode.
    D3DPRESENT_PARAMETERS& presentation = unit.presentation = {};
    presentation.BackBufferWidth = target.display.width;
    presentation.BackBufferHeight = target.display.height;
    presentation.BackBufferFormat = target.display.format;
    presentation.BackBufferCount = 1;
    presentation.SwapEffect = windowed ? windowedSwapEffect : fullScreenSwapEffect;
    presentation.hDeviceWindow = adapter.window;
    presentation.Windowed = windowed;
    presentation.EnableAutoDepthStencil = useDepthBuffer;
    presentation.AutoDepthStencilFormat = target.support.depthFormat;
    presentation.PresentationInterval = windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_ONE;
}

HRESULT CSaverHost::CreateUnitDevice(RenderUnit& unit)
{
    // Full-screen devices on several adapters must share one focus window, so that is the main
    // window, while each has its own device window. Direct3D writes the real size into the
    // presentation where it was 0, and the description text and later resets use that.
    return direct3D->CreateDevice(unit.adapterIndex, unit.deviceType, mainWindow, unit.behaviour,
                                  &unit.presentation, unit.device.Put());
}

void CSaverHost::StartUnit(size_t index)
{
    SelectRenderUnit(index);
    RenderUnit& unit = units[index];
    // Recorded apart from the next step: if the rebuild fails, StopUnit still has to detach but
    // has no device state to drop.
    unit.attached = SUCCEEDED(CallHook([this] { return AttachDevice(); }));
    unit.restored = unit.attached && SUCCEEDED(CallHook([this] { return RebuildDeviceState(); }));
    // A hook that threw has entered the error state with its own code.
    if (!unit.restored && !error)
        EnterErrorState(kErrDeviceObjects);
}

void CSaverHost::StopUnit(size_t index)
{
    SelectRenderUnit(index);
    RenderUnit& unit = units[index];
    // The flag is cleared before the hook runs, so a second stop does not call it again. The order
    // is the reverse of StartUnit's.
    if (std::exchange(unit.restored, false))
        CallHook([this] { DropDeviceState(); });
    if (std::exchange(unit.attached, false))
        CallHook([this] { DetachDevice(); });
    // This pointer holds no reference and would dangle once the device is released.
    currentDevice = nullptr;
    unit.device.Reset();
}

bool CSaverHost::ResetUnit(RenderUnit& unit)
{
    // A change of the desktop's mode can be what made a windowed device need the reset, so the
    // record is read again.
    if (unit.presentation.Windowed)
        direct3D->GetAdapterDisplayMode(unit.adapterIndex, &adapters[unit.adapterIndex].desktopMode);
    // Reset fails while resources in the default pool are alive, so the application must let go of
    // its own first.
    if (std::exchange(unit.restored, false))
        CallHook([this] { DropDeviceState(); });
    unit.restored = SUCCEEDED(unit.device->Reset(&unit.presentation)) &&
                    SUCCEEDED(CallHook([this] { return RebuildDeviceState(); }));
    return unit.restored;
}

void CSaverHost::SelectRenderUnit(size_t unit)
{
    currentDevice = units[unit].device.Get();
    ActivateRenderUnit(unit);
}

void CSaverHost::RenderAllUnits()
{
    // Read once per frame, so that all units show the same moment.
    applicationTime = QueryFrameClock(ClockCommand::ApplicationTime);
    StepFrame();
    MeasureFrameRate();

    for (size_t i = 0; i < units.size(); ++i) {
        SelectRenderUnit(i);
        const HRESULT status = QueryDeviceStatus(*currentDevice);
        // A lost device cannot be reset yet. The whole frame is dropped, for the other units too,
        // and the next call asks again.
        if (status == D3DERR_DEVICELOST)
            return;
        if (status == D3DERR_DEVICENOTRESET && !ResetUnit(units[i])) {
            // An exception in the rebuild hook has already stored a more exact code, which must
            // not be overwritten.
            if (!error)
                EnterErrorState(E_FAIL);
            return;
        }
        CallHook([this] { DrawFrame(); });
    }
    // Comes after all the drawing, so that the monitors change close together.
    for (const RenderUnit& unit : units)
        unit.device->Present(nullptr, nullptr, nullptr, nullptr);
}

void CSaverHost::ReleaseRenderUnits()
{
    for (size_t i = 0; i < units.size(); ++i)
        StopUnit(i);
    units.clear();
    // Released after the devices made from it. StartDirect3D creates a new object if it is called
    // again.
    direct3D.Reset();
}

void CSaverHost::BuildDeviceDescriptions()
{
    for (RenderUnit& unit : units) {
        const std::string_view adapter = adapters[unit.adapterIndex].identifier.Description;
        // Widened character by character, which suits plain ASCII names. The result reads like
        // "Name, 1920 x 1080".
        unit.description = qmi_string(adapter.begin(), adapter.end()) + L", " +
                           std::to_wstring(unit.presentation.BackBufferWidth) + L" x " +
                           std::to_wstring(unit.presentation.BackBufferHeight);
    }
}

void CSaverHost::MeasureFrameRate()
{
    ++rateFrames_;
    // Averages over at least a second, so the figure stays readable: 61 frames in 1.02 s give
    // about 59.8. Until the first second has passed it stays 0.
    if (const float elapsed = applicationTime - rateStart_; elapsed >= 1) {
        framesPerSecond = static_cast<float>(std::exchange(rateFrames_, 0)) / elapsed;
        rateStart_ = applicationTime;
    }
}
