#pragma once

#include "host/audio/MediaGraph.h"
#include "host/audio/Playlist.h"

/// The background music's graph. Every failure is silent.
class MusicGraph final : public MusicOutput {
public:
    /// Tells the window that FetchMusicEvent has something.
    static constexpr UINT kEventMessage = WM_APP;

    /// Does nothing when it is open already.
    bool OpenMusicGraph(HWND window) { return graph_.Open(window, kEventMessage); }
    void CloseMusicGraph() { graph_.Close(); }
    std::optional<long> FetchMusicEvent() { return graph_.FetchEvent(); }

    void PlayMusicFile(const qmi_string& path, const SoundSettings& sound) override;
    void RewindMusic() override { graph_.PlayFromStart(); }
    void ApplyMusicVolume(const SoundSettings& sound);

private:
    MediaGraph graph_;
};
