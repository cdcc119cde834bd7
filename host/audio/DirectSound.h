#pragma once

#include "core/ComRef.h"
#include "host/Settings.h"
#include "host/audio/WaveFile.h"

#include <dsound.h>

// The program's one DirectSound device. Without it all of this does nothing.

/// Creates the device the first time, and plays its primary buffer.
bool StartDirectSound(HWND window);
void ReleaseDirectSound();

void SetPrimaryVolume(const SoundSettings& sound);
/// Also takes the attenuation off: on old systems it is that of the whole machine.
void StopPrimaryBuffer();

/// A buffer with the wave's samples, with volume and pan controls; null on any failure.
ComRef<IDirectSoundBuffer8> CreateSoundBuffer(const WaveFile& wave);
