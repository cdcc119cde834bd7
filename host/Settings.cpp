/*
 * Keeps the user's settings as registry values under one key, with a numbered subkey for each
 * monitor. Readers replace missing values with defaults and limit numbers that are too large, so
 * callers need no checks of their own. Sound settings are read afresh on each call, while the
 * picture position is cached after its first use.
 */
#include "host/Settings.h"

#include <algorithm>

namespace {

// The quotes are part of these three names; existing installations have them so.
constexpr const wchar_t* kPicturePosition = L"\"PicPos\"";
constexpr const wchar_t* kSoundVolume = L"\"SoundVolume\"";
constexpr const wchar_t* kMuteSound = L"\"MuteSound\"";

constexpr const wchar_t* kAdapterId = L"Adapter ID";
constexpr const wchar_t* kLeaveBlack = L"Leave Black";
constexpr const wchar_t* kDisableHardware = L"Disable Hardware";
constexpr const wchar_t* kWidth = L"Width";
constexpr const wchar_t* kHeight = L"Height";
constexpr const wchar_t* kFormat = L"Format";

// The registry is read on the first call only. The reference lets SetPicturePosition update the
// cached value, so that a change shows within the same run.
PicturePosition& CachedPicturePosition()
{
    static PicturePosition position = ReadPicturePosition();
    return position;
}

RegistryKey OpenScreenKey(const RegistryKey& settings, const AdapterRecord& adapter)
{
    // Subkeys count from one: monitorIndex 0 uses "Screen 1".
    return settings.CreateSubkey(L"Screen " + std::to_wstring(adapter.monitorIndex + 1));
}

} // namespace

RegistryKey OpenSettingsKey()
{
    return RegistryKey::Create(HKEY_CURRENT_USER, kSettingsKeyPath);
}

PicturePosition ReadPicturePosition()
{
    // Fill is both the default and the highest value accepted: a stored 7 becomes Fill, so a value
    // out of range never reaches the enum.
    constexpr DWORD kFill = static_cast<DWORD>(PicturePosition::Fill);
    return static_cast<PicturePosition>(
        std::min(OpenSettingsKey().ReadDword(kPicturePosition).value_or(kFill), kFill));
}

PicturePosition GetPicturePosition()
{
    return CachedPicturePosition();
}

void SetPicturePosition(PicturePosition position)
{
    CachedPicturePosition() = position;
    OpenSettingsKey().WriteDword(kPicturePosition, static_cast<DWORD>(position));
}

SoundSettings ReadSoundSettings()
{
    constexpr DWORD kFull = SoundSettings::kFullVolume;
    const RegistryKey key = OpenSettingsKey();
    // A missing volume gives 100 and a stored 250 is cut to 100. Any mute value but zero means
    // muted.
    return {std::min(key.ReadDword(kSoundVolume).value_or(kFull), kFull),
            key.ReadDword(kMuteSound).value_or(0) != 0};
}

void WriteSoundVolume(unsigned volume)
{
    OpenSettingsKey().WriteDword(kSoundVolume, volume);
}

void WriteMuteSound(bool mute)
{
    OpenSettingsKey().WriteDword(kMuteSound, mute);
}

void ReadScreenSettings(const RegistryKey& settings, AdapterRecord& adapter)
{
    const RegistryKey key = OpenScreenKey(settings, adapter);
    const auto read = [&](const wchar_t* name) { return key.ReadDword(name).value_or(0); };

    // Starts from the defaults, which remain for the mode and the hardware flag if the stored
    // values belong to another adapter.
    adapter.settings = {};
    adapter.settings.leaveBlack = read(kLeaveBlack) != 0;
    const GUID storedFor = key.ReadGuid(kAdapterId).value_or(GUID{});
    // Values stored without an adapter identity are accepted for whichever adapter is present.
    if (storedFor == GUID{} || storedFor == adapter.identifier.DeviceIdentifier) {
        adapter.settings.disableHardware = read(kDisableHardware) != 0;
        adapter.settings.mode = {read(kWidth), read(kHeight), static_cast<D3DFORMAT>(read(kFormat))};
    }
}

void WriteScreenSettings(const RegistryKey& settings, const AdapterRecord& adapter)
{
    const RegistryKey key = OpenScreenKey(settings, adapter);
    key.WriteDword(kLeaveBlack, adapter.settings.leaveBlack);
    key.WriteDword(kDisableHardware, adapter.settings.disableHardware);
    // Also writes the adapter's identity, which ReadScreenSettings compares before it takes over
    // the mode and the hardware flag.
    WriteScreenMode(settings, adapter);
}

void WriteScreenMode(const RegistryKey& settings, const AdapterRecord& adapter)
{
    const RegistryKey key = OpenScreenKey(settings, adapter);
    key.WriteDword(kWidth, adapter.settings.mode.width);
    key.WriteDword(kHeight, adapter.settings.mode.height);
    key.WriteDword(kFormat, adapter.settings.mode.format);
    key.WriteGuid(kAdapterId, adapter.identifier.DeviceIdentifier);
}
