#pragma once

#include "core/ComRef.h"
#include "host/ErrorBox.h"

#include <compare>
#include <vector>

constexpr size_t kMostMonitors = 9;
constexpr size_t kMostAdapters = 9;
constexpr size_t kMostModes = 150;
/// In place of the index of a monitor or an adapter.
constexpr int kNone = -1;

struct MonitorRecord {
    /// That of the display adapter.
    qmi_string name;
    qmi_string description;
    /// Null when the device is not on the desktop.
    HMONITOR monitor = nullptr;
    RECT rect{};
    int adapterIndex = kNone;
    HWND window = nullptr;
    ErrorBox errorBox;
};

struct DisplayMode {
    unsigned width = 0;
    unsigned height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;

    bool operator==(const DisplayMode&) const = default;
};

/// Width, then height, ascending; then format descending.
std::strong_ordering CompareDisplayModes(const DisplayMode& a, const DisplayMode& b);

/// What a device needs to draw in some back-buffer format.
struct FormatSupport {
    DWORD behaviour = 0;
    D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
};

struct ModeRecord {
    DisplayMode display;
    FormatSupport support;
};

struct DeviceRecord {
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    D3DCAPS9 caps{};
    const wchar_t* typeName = L"";
    bool canRenderWindowed = false;
    /// Sorted, and never empty in an adapter's list.
    std::vector<ModeRecord> modes;
    size_t currentMode = 0;
};

/// How well an adapter's hardware, or its software renderer, serves the saver.
enum class DeviceSupport { Missing, Incompatible, Compatible };

/// The user's choices for one adapter.
struct ScreenSettings {
    /// A width of 0 means automatic.
    DisplayMode mode;
    bool leaveBlack = false;
    bool disableHardware = false;
};

struct AdapterRecord {
    int monitorIndex = kNone;
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DDISPLAYMODE desktopMode{};
    /// The usable ones, in the order HAL, SW, REF.
    std::vector<DeviceRecord> devices;
    DeviceSupport hardware = DeviceSupport::Missing;
    DeviceSupport software = DeviceSupport::Missing;
    ScreenSettings settings;
    /// The device of a windowed unit; the display dialog lists its modes.
    size_t chosenDevice = 0;
    HWND window = nullptr;
};

/// One device with what it was created from.
struct RenderUnit {
    int adapterIndex = kNone;
    int monitorIndex = kNone;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    DWORD behaviour = 0;
    ComRef<IDirect3DDevice9> device;
    D3DPRESENT_PARAMETERS presentation{};
    bool attached = false;
    bool restored = false;
    /// For a debugger's eyes.
    qmi_string description;
};

/// Hardware unless it is disabled, else software, else the reference rasterizer; null when none will do.
DeviceRecord* PickDevice(AdapterRecord& adapter, bool windowed);

/// The stored mode if the device has it. Else the desktop's size, or for a software device the lowest mode.
size_t PickFirstMode(const AdapterRecord& adapter, const DeviceRecord& device);

/// Moves to fewer colours at the same size, or else to a smaller size. False when there is no lower mode.
bool PickNextLowerMode(DeviceRecord& device);
