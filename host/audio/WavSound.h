#pragma once

#include "host/audio/DirectSound.h"
#include "host/audio/SoundObject.h"

/// WAV data, played through a DirectSound buffer. On a continuous timeline it loops; on any other it starts
/// whenever it is shown and silent, and plays to its end.
class LW_WAV_Constructor final : public LW_Sound_Ctrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_WAV_Constructor";

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    ObjectPreview GetPreview(bool play) override;
    void Prepare() override;
    void Stop() override;
    void PerFrame(float localTime) override;
    /// The clone shares the buffer.
    std::unique_ptr<LW_Sound_Ctrl> Clone() const override
    {
        return std::make_unique<LW_WAV_Constructor>(*this);
    }

    /// DSBSTATUS flags; 0 without a buffer.
    DWORD Status() const;

    LW_FileLink3 link;

private:
    void LoadWave();
    void PlayFromStart(DWORD flags);

    ComRef<IDirectSoundBuffer8> buffer_;
};
