#pragma once

#include "host/Settings.h"

/// What a playlist plays through.
class MusicOutput {
public:
    /// The volume is in place before the first sample sounds.
    virtual void PlayMusicFile(const qmi_string& path, const SoundSettings& sound) = 0;
    virtual void RewindMusic() = 0;

protected:
    ~MusicOutput() = default;
};

/// Plays its files one after the other, round and round. It reads the sound settings for each file.
class Playlist {
public:
    explicit Playlist(MusicOutput& output) : output_(output) {}

    void Add(qmi_string path) { paths_.push_back(std::move(path)); }
    void Start();
    /// Moves on when the DirectShow event code says that a file is complete.
    void OnMusicEvent(long code);

private:
    void PlayNext();

    MusicOutput& output_;
    std::vector<qmi_string> paths_;
    size_t next_ = 0;
};
