#pragma once

#include "host/audio/MediaGraph.h"
#include "host/audio/SoundObject.h"

/// MP3 data, played through a graph of its own. It loops while it is shown and is cut off when it is hidden.
class LW_MP3_Constructor final : public LW_Sound_Ctrl {
public:
    static constexpr const wchar_t* kClassName = L"LW_MP3_Constructor";

    LW_MP3_Constructor() = default;
    /// The copy is not prepared.
    LW_MP3_Constructor(const LW_MP3_Constructor& other) : LW_Sound_Ctrl(other), file(other.file) {}
    ~LW_MP3_Constructor() override { Release(); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void Prepare() override;
    void Stop() override { graph_.Stop(); }
    void PerFrame(float localTime) override;
    std::unique_ptr<LW_Sound_Ctrl> Clone() const override
    {
        return std::make_unique<LW_MP3_Constructor>(*this);
    }

    bool IsPlaying() const { return !graph_.IsStopped(); }

    /// Without bytes it names a file on this machine.
    FileData file;

private:
    void Release();

    MediaGraph graph_;
    qmi_string tempPath_;
};
