/*
 * Keeps one DirectSound device and its primary buffer in references shared by every function here.
 * StartDirectSound has to create the device before CreateSoundBuffer can give anything, because
 * CreateBuffer returns a null reference without one.
 */
#include "host/audio/DirectSound.h"

#include "host/audio/Levels.h"

#include <cstring>

namespace {

ComRef<IDirectSound8> device;
ComRef<IDirectSoundBuffer> primary;

ComRef<IDirectSoundBuffer> CreateBuffer(DWORD flags, DWORD size, const WAVEFORMATEX* format)
{
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // Sticky focus keeps a buffer audible when the user switches to an application that does not
    // use DirectSound.
    desc.dwFlags = flags | DSBCAPS_STICKYFOCUS | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);

    ComRef<IDirectSoundBuffer> buffer;
    if (device)
        device->CreateSoundBuffer(&desc, buffer.Put(), nullptr);
    return buffer;
}

} // namespace

bool StartDirectSound(HWND window)
{
    if (!device) {
        // A device that refuses the cooperative level is dropped again, so the next call starts
        // afresh.
        if (FAILED(DirectSoundCreate8(nullptr, device.Put(), nullptr)) ||
            FAILED(device->SetCooperativeLevel(window, DSSCL_NORMAL)))
            device.Reset();
        // DirectSound requires size 0 and no format for a primary buffer.
        primary = CreateBuffer(DSBCAPS_PRIMARYBUFFER, 0, nullptr);
    }
    return primary && SUCCEEDED(primary->Play(0, 0, DSBPLAY_LOOPING));
}

void ReleaseDirectSound()
{
    primary.Reset();
    device.Reset();
}

void SetPrimaryVolume(const SoundSettings& sound)
{
    if (primary)
        primary->SetVolume(Attenuation(sound.volume, kBufferLevelStep, sound.mute));
}

void StopPrimaryBuffer()
{
    if (primary) {
        primary->Stop();
        primary->SetVolume(DSBVOLUME_MAX);
    }
}

// The remainder needs a block size other than 0, which ParseWave ensures. With blocks of 4 bytes,
// 1003 bytes of samples give a buffer of 1000.
ComRef<IDirectSoundBuffer8> CreateSoundBuffer(const WaveFile& wave)
{
    // A file that was cut short can end inside a sample.
    const size_t size = wave.samples.size() - wave.samples.size() % wave.format.Format.nBlockAlign;
    const ComRef<IDirectSoundBuffer> created = CreateBuffer(DSBCAPS_CTRLPAN, size, &wave.format.Format);

    ComRef<IDirectSoundBuffer8> buffer;
    void* target;
    DWORD locked;
    if (!created || FAILED(created->QueryInterface(IID_IDirectSoundBuffer8, buffer.PutVoid())) ||
        FAILED(buffer->Lock(0, 0, &target, &locked, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
        return {};
    std::memcpy(target, wave.samples.data(), std::min<size_t>(locked, size));
    buffer->Unlock(target, locked, nullptr, 0);
    return buffer;
}
