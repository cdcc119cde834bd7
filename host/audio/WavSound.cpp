/*
 * Plays linked wave data through a DirectSound buffer that is loaded once and then kept. Prepare
 * fills it if need be and sets the levels anew, and PerFrame compares its status with the
 * timeline. Without a buffer the status is 0 and the playback calls do nothing.
 */
#include "host/audio/WavSound.h"

#include "core/resources/DocResManager.h"
#include "host/audio/Levels.h"

void LW_WAV_Constructor::ReadRecord(IOF_Archive& archive, int)
{
    ReadFileLink(archive, link);
    LW_Sound_Ctrl::ReadRecord(archive, archive.ReadHead());
}

void LW_WAV_Constructor::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    WriteFileLink(archive, link);
    LW_Sound_Ctrl::Save(archive);
}

ObjectPreview LW_WAV_Constructor::GetPreview(bool play)
{
    if (play) {
        Prepare();
        PlayFromStart(0);
    }
    return LW_Sound_Ctrl::GetPreview(play);
}

void LW_WAV_Constructor::Prepare()
{
    if (!buffer_)
        LoadWave();
    // A clone made after loading skips the parsing, but its volume and pan act on the buffer it
    // shares.
    if (buffer_) {
        // The primary buffer's mute is lifted when the saver ends, and what is still queued would be heard.
        buffer_->SetVolume(Attenuation(volume.value, kBufferLevelStep, ReadSoundSettings().mute));
        buffer_->SetPan(Pan(balance.value, kBufferLevelStep));
    }
}

void LW_WAV_Constructor::LoadWave()
{
    const FileLinkData* record = TlsDocResManager->GetLinkData(link);
    if (const std::optional<WaveFile> wave = record ? ParseWave(record->bytes) : std::nullopt) {
        // Set before the buffer is made, so the timing is right even if DirectSound gives none.
        SetDuration(wave->Duration());
        buffer_ = CreateSoundBuffer(*wave);
    }
}

void LW_WAV_Constructor::Stop()
{
    if (buffer_)
        buffer_->Stop();
}

void LW_WAV_Constructor::PerFrame(float)
{
    const DWORD status = Status();
    const TimingState state = timing.Current().State();
    if (!(status & DSBSTATUS_PLAYING)) {
        if (state == TimingState::Shown)
            PlayFromStart(timing.value == QMI_SmartTiming::Continuous ? DSBPLAY_LOOPING : 0);
    } else if (state == TimingState::Hidden && (status & DSBSTATUS_LOOPING)) {
        // Only a loop has to be cut off; a sound started without looping runs out by itself.
        Stop();
    }
}

DWORD LW_WAV_Constructor::Status() const
{
    DWORD status = 0;
    if (buffer_)
        buffer_->GetStatus(&status);
    return status;
}

void LW_WAV_Constructor::PlayFromStart(DWORD flags)
{
    // Play goes on from the current position, so the buffer is rewound first.
    if (buffer_ && SUCCEEDED(buffer_->SetCurrentPosition(0)))
        buffer_->Play(0, 0, flags);
}
