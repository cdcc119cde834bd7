#pragma once

#include "core/render/QuadGeometry.h"
#include "host/DisplayRecords.h"
#include "host/RegistryKey.h"

// The user's settings. A missing or unusable value gives its default.

/// Under HKEY_CURRENT_USER.
constexpr const wchar_t* kSettingsKeyPath = L"Software\\Quillmere\\Lumaweave\\Screensaver\\";

RegistryKey OpenSettingsKey();

PicturePosition ReadPicturePosition();
/// Read once in a run.
PicturePosition GetPicturePosition();
void SetPicturePosition(PicturePosition position);

struct SoundSettings {
    static constexpr unsigned kFullVolume = 100;

    unsigned volume = kFullVolume;
    bool mute = false;
};

SoundSettings ReadSoundSettings();
void WriteSoundVolume(unsigned volume);
void WriteMuteSound(bool mute);

// These use the subkey of the adapter's monitor.

/// Values that were stored for another adapter are ignored, but for "Leave Black".
void ReadScreenSettings(const RegistryKey& settings, AdapterRecord& adapter);
void WriteScreenSettings(const RegistryKey& settings, const AdapterRecord& adapter);
/// Only the display mode, with the identity of the adapter that it is for.
void WriteScreenMode(const RegistryKey& settings, const AdapterRecord& adapter);
