/*
 * Orders display modes and picks devices and modes from an adapter's records. The pickers share
 * one linear search, FindMode, and differ in the filter and the comparison they hand it. Its
 * results depend on list order: the first match is held until a later one beats it.
 */
#include "host/DisplayRecords.h"

#include <optional>
#include <tuple>

namespace {

bool Is32Bit(const DisplayMode& mode)
{
    return mode.format == D3DFMT_A8R8G8B8 || mode.format == D3DFMT_X8R8G8B8;
}

bool Is16Bit(const DisplayMode& mode)
{
    return mode.format == D3DFMT_R5G6B5 || mode.format == D3DFMT_X1R5G5B5 || mode.format == D3DFMT_A1R5G5B5 ||
           mode.format == D3DFMT_A4R4G4B4 || mode.format == D3DFMT_X4R4G4B4;
}

unsigned Area(const DisplayMode& mode)
{
    return mode.width * mode.height;
}

/// The index of the first mode that qualifies, replaced by each later one that qualifies and beats it.
template <class Qualifies, class Beats>
std::optional<size_t> FindMode(const DeviceRecord& device, Qualifies qualifies, Beats beats)
{
    std::optional<size_t> held;
    for (size_t i = 0; i < device.modes.size(); ++i) {
        const DisplayMode& mode = device.modes[i].display;
        // The test of held comes first, since there is nothing to compare with before the first
        // match.
        if (qualifies(mode) && (!held || beats(mode, device.modes[*held].display)))
            held = i;
    }
    return held;
}

// Makes FindMode keep the first match.
bool Never(const DisplayMode&, const DisplayMode&)
{
    return false;
}

bool HasMoreColours(const DisplayMode& mode, const DisplayMode& held)
{
    // Tells 32-bit from everything else, so two 16-bit formats never beat one another.
    return Is32Bit(mode) && !Is32Bit(held);
}

} // namespace

std::strong_ordering CompareDisplayModes(const DisplayMode& a, const DisplayMode& b)
{
    // The formats are swapped between the sides to reverse their order: at equal size X8R8G8B8
    // (22) comes before A8R8G8B8 (21).
    return std::tie(a.width, a.height, b.format) <=> std::tie(b.width, b.height, a.format);
}

DeviceRecord* PickDevice(AdapterRecord& adapter, bool windowed)
{
    // The first fit wins, so the preference is the list's order. The result points into
    // adapter.devices and is lost if that vector reallocates.
    for (DeviceRecord& device : adapter.devices) {
        const bool disabled = device.type == D3DDEVTYPE_HAL && adapter.settings.disableHardware;
        if (!disabled && (!windowed || device.canRenderWindowed))
            return &device;
    }
    return nullptr;
}

size_t PickFirstMode(const AdapterRecord& adapter, const DeviceRecord& device)
{
    const auto isStored = [&](const DisplayMode& mode) { return mode == adapter.settings.mode; };
    // An automatic setting has width 0, matches no real mode and falls through to the choices
    // below.
    if (const auto stored = FindMode(device, isStored, Never))
        return *stored;

    if (device.type == D3DDEVTYPE_SW) {
        const auto isOrdinary = [](const DisplayMode& mode) { return mode.height != 400; };
        const auto isCheaper = [](const DisplayMode& mode, const DisplayMode& held) {
            // At equal heights a later mode replaces the held one unless that is already 16-bit.
            return mode.height < held.height || (mode.height == held.height && !Is16Bit(held));
        };
        return FindMode(device, isOrdinary, isCheaper).value_or(0);
    }

    const auto isDesktopSize = [&](const DisplayMode& mode) {
        return mode.width == adapter.desktopMode.Width && mode.height == adapter.desktopMode.Height;
    };
    return FindMode(device, isDesktopSize, HasMoreColours).value_or(0);
}

// From 1024x768 in 32 bits, with 16-bit and 800x600 modes also listed, successive calls give
// 1024x768 in 16 bits, 800x600 in 32, then 800x600 in 16. The device needs at least one mode and a
// valid currentMode.
bool PickNextLowerMode(DeviceRecord& device)
{
    const DisplayMode current = device.modes[device.currentMode].display;
    const auto hasFewerColours = [&](const DisplayMode& mode) {
        return mode.width == current.width && mode.height == current.height && HasMoreColours(current, mode);
    };
    // Strictly smaller, so the current size cannot be chosen again with more colours and repeated
    // calls come to an end.
    const auto isSmaller = [&](const DisplayMode& mode) { return Area(mode) < Area(current); };
    const auto isCloser = [](const DisplayMode& mode, const DisplayMode& held) {
        return Area(mode) > Area(held) || HasMoreColours(mode, held);
    };

    std::optional<size_t> next = FindMode(device, hasFewerColours, Never);
    if (!next)
        next = FindMode(device, isSmaller, isCloser);
    device.currentMode = next.value_or(device.currentMode);
    return next.has_value();
}
