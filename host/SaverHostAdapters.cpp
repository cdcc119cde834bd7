/*
 * Finds out which monitors, adapters, devices and display modes the machine has and which of them
 * the application can use. ListMonitors comes first; EnumerateAdapters then links the two lists by
 * index in both directions and has ScanDevice test each device type. The verdicts rest on the
 * application's CheckDeviceCaps hook and on its depth buffer wishes. PickBestAdapter reads the
 * finished records.
 */
#include "host/SaverHost.h"

#include <algorithm>
#include <map>

namespace {

bool GetDisplayDevice(const wchar_t* parent, DWORD index, DISPLAY_DEVICEW& device)
{
    device = {};
    // Windows requires the structure's size to be set before the call.
    device.cb = sizeof device;
    return EnumDisplayDevicesW(parent, index, &device, 0);
}

RECT DesktopRect(const DISPLAY_DEVICEW& device)
{
    DEVMODEW settings{};
    settings.dmSize = sizeof settings;
    EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &settings);

    // The primary monitor is at the desktop's origin by definition. A second one of 1920 x 1080 to
    // the right of a primary 1920 wide gives {1920, 0, 3840, 1080}.
    const POINTL origin = device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE ? POINTL{} : settings.dmPosition;
    return {origin.x, origin.y, origin.x + static_cast<LONG>(settings.dmPelsWidth),
            origin.y + static_cast<LONG>(settings.dmPelsHeight)};
}

/// Sorted, without regard to refresh rates.
std::vector<DisplayMode> ListDisplayModes(IDirect3D9& direct3D, UINT adapter)
{
    std::vector<DisplayMode> modes;
    for (UINT i = 0, count = direct3D.GetAdapterModeCount(adapter, D3DFMT_X8R8G8B8); i < count; ++i) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(direct3D.EnumAdapterModes(adapter, D3DFMT_X8R8G8B8, i, &mode)) && mode.Width >= 640 &&
            mode.Height >= 400)
            modes.push_back({mode.Width, mode.Height, mode.Format});
    }
    // Direct3D lists a size once for each refresh rate, and the rate is not kept, so 60 and 144 Hz
    // become equal entries. Sorting puts them side by side, as unique needs. ScanDevice also
    // relies on the ascending order when it drops the smallest modes.
    std::ranges::sort(modes, [](const auto& a, const auto& b) { return CompareDisplayModes(a, b) < 0; });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

/// The kinds of vertex processing that a device could do, fastest first.
std::vector<DWORD> BehaviourCandidates(const D3DCAPS9& caps)
{
    std::vector<DWORD> candidates;
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        // A pure device is possible only together with hardware vertex processing. With both
        // capabilities there are four candidates; without hardware transformation just the
        // software one remains.
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
        candidates.push_back(D3DCREATE_HARDWARE_VERTEXPROCESSING);
        candidates.push_back(D3DCREATE_MIXED_VERTEXPROCESSING);
    }
    candidates.push_back(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    return candidates;
}

} // namespace

void CSaverHost::ListMonitors()
{
    DISPLAY_DEVICEW device, screen;
    for (DWORD i = 0; monitors.size() < kMostMonitors && GetDisplayDevice(nullptr, i, device); ++i) {
        // Mirroring drivers show no picture of their own. They are skipped before a record is
        // made, so they do not use up the limit on monitors.
        if (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER)
            continue;

        MonitorRecord& record = monitors.emplace_back();
        record.name = device.DeviceString;
        if (GetDisplayDevice(device.DeviceName, 0, screen))
            record.description = screen.DeviceString;
        // A device outside the desktop still gets a record with its name, but no area or handle is
        // looked up for it.
        if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) {
            record.rect = DesktopRect(device);
            record.monitor = MonitorFromRect(&record.rect, MONITOR_DEFAULTTONULL);
        }
    }
}

void CSaverHost::EnumerateAdapters()
{
    const UINT count = std::min<UINT>(direct3D->GetAdapterCount(), kMostAdapters);
    for (UINT index = 0; index < count; ++index) {
        // Added even if the queries below fail, so that a position in this list is always
        // Direct3D's adapter number.
        AdapterRecord& adapter = adapters.emplace_back();
        direct3D->GetAdapterIdentifier(index, 0, &adapter.identifier);
        direct3D->GetAdapterDisplayMode(index, &adapter.desktopMode);

        const HMONITOR handle = direct3D->GetAdapterMonitor(index);
        const auto monitor = std::ranges::find(monitors, handle, &MonitorRecord::monitor);
        // The handle is tested as well, since a null one could match a monitor whose own lookup
        // gave null.
        if (handle && monitor != monitors.end()) {
            adapter.monitorIndex = monitor - monitors.begin();
            monitor->adapterIndex = index;
        }

        const std::vector<DisplayMode> modes = ListDisplayModes(*direct3D.Get(), index);
        const auto scan = [&](D3DDEVTYPE type, const wchar_t* name, DeviceSupport& support) {
            DeviceRecord device = ScanDevice(index, type, modes, support);
            device.typeName = name;
            // A device without a usable full-screen mode is left out, even if it could render in a
            // window.
            if (!device.modes.empty())
                adapter.devices.push_back(std::move(device));
        };
        // This verdict is dropped, so a reference device does not make an adapter count as
        // compatible.
        DeviceSupport reference;
        scan(D3DDEVTYPE_HAL, L"HAL", adapter.hardware);
        scan(D3DDEVTYPE_SW, L"SW", adapter.software);
        if (allowReference)
            scan(D3DDEVTYPE_REF, L"REF", reference);
    }
}

DeviceRecord CSaverHost::ScanDevice(UINT adapter, D3DDEVTYPE type, const std::vector<DisplayMode>& modes,
                                    DeviceSupport& support)
{
    DeviceRecord device;
    device.type = type;
    direct3D->GetDeviceCaps(adapter, type, &device.caps);

    // The verdict climbs from here: Incompatible once Direct3D accepts a format, Compatible once a
    // display mode is usable.
    support = DeviceSupport::Missing;
    std::map<D3DFORMAT, std::optional<FormatSupport>> formats;
    const auto check = [&](D3DFORMAT format) {
        // The answer is kept for each format, failures included, so forty modes in one format cost
        // one round of tests.
        const auto [entry, isNew] = formats.try_emplace(format);
        if (isNew && SUCCEEDED(direct3D->CheckDeviceType(adapter, type, format, format, FALSE))) {
            support = DeviceSupport::Incompatible;
            entry->second = CheckFormat(adapter, device, format);
        }
        return entry->second;
    };

    device.canRenderWindowed = check(adapters[adapter].desktopMode.Format).has_value();
    for (const DisplayMode& display : modes) {
        if (const auto usable = check(display.format))
            device.modes.push_back({display, *usable});
    }
    // The smallest go: the desktop's mode is among the largest.
    if (device.modes.size() > kMostModes)
        device.modes.erase(device.modes.begin(), device.modes.end() - kMostModes);
    if (!device.modes.empty())
        support = DeviceSupport::Compatible;
    return device;
}

std::optional<FormatSupport> CSaverHost::CheckFormat(UINT adapter, const DeviceRecord& device,
                                                     D3DFORMAT format)
{
    const std::vector<DWORD> candidates = BehaviourCandidates(device.caps);
    // The first behaviour that the application accepts wins, and the candidates run from fastest
    // to slowest.
    const auto behaviour = std::ranges::find_if(
        candidates, [&](DWORD flags) { return SUCCEEDED(CheckDeviceCaps(device.caps, flags, format)); });
    if (behaviour == candidates.end())
        return std::nullopt;

    const auto depthFormat =
        useDepthBuffer ? ChooseDepthFormat(adapter, device.type, format) : D3DFMT_UNKNOWN;
    // Without a depth buffer the optional holds D3DFMT_UNKNOWN and passes. It is empty only when a
    // wanted depth format was not found.
    if (!depthFormat)
        return std::nullopt;
    // The multithreading flag is added after the choice, so CheckDeviceCaps does not see it.
    return FormatSupport{*behaviour | (multithreaded ? D3DCREATE_MULTITHREADED : 0), *depthFormat};
}

std::optional<FormatSupport> CSaverHost::TryWindowedFormat(UINT adapter, const DeviceRecord& device,
                                                           D3DFORMAT format)
{
    // A window shares the desktop's format, so that is the display format here and the one being
    // tried is the back buffer's.
    if (FAILED(direct3D->CheckDeviceType(adapter, device.type, adapters[adapter].desktopMode.Format, format,
                                         TRUE)))
        return std::nullopt;
    return CheckFormat(adapter, device, format);
}

std::optional<D3DFORMAT> CSaverHost::ChooseDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format) const
{
    // Tried in this order, and the first that fits is taken. With minimums of 16 depth and 0
    // stencil bits that can be D3DFMT_D16. With 16 and 1, D16 and D24X8 lack stencil and D15S1
    // lacks depth, so D24S8 is the first possible one.
    constexpr struct {
        D3DFORMAT format;
        unsigned depthBits, stencilBits;
    } kCandidates[] = {{D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
                       {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0}};

    for (const auto& depth : kCandidates) {
        if (minimumDepthBits <= depth.depthBits && minimumStencilBits <= depth.stencilBits &&
            SUCCEEDED(direct3D->CheckDeviceFormat(adapter, type, format, D3DUSAGE_DEPTHSTENCIL,
                                                  D3DRTYPE_SURFACE, depth.format)) &&
            SUCCEEDED(direct3D->CheckDepthStencilMatch(adapter, type, format, format, depth.format)))
            return depth.format;
    }
    return std::nullopt;
}

int CSaverHost::PickBestAdapter() const
{
    int best = kNone;
    for (const MonitorRecord& monitor : monitors) {
        if (monitor.adapterIndex == kNone)
            continue;
        const AdapterRecord& adapter = adapters[monitor.adapterIndex];
        // Hardware ends the search at once, while software is merely noted and overwritten by
        // later finds. Software on the first monitor and hardware on the second gives the second.
        if (adapter.hardware == DeviceSupport::Compatible)
            return monitor.adapterIndex;
        if (adapter.software == DeviceSupport::Compatible)
            best = monitor.adapterIndex;
    }
    return best;
}
