#pragma once

#include "core/ComRef.h"
#include "core/Platform.h"

#include <optional>

struct IBasicAudio;
struct IGraphBuilder;
struct IMediaControl;
struct IMediaEventEx;
struct IMediaSeeking;

/// A DirectShow graph that plays one sound file at a time. While it is closed, or has no file, it does
/// nothing.
class MediaGraph {
public:
    MediaGraph();
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;
    ~MediaGraph();

    /// The window, if there is one, gets the message whenever events are waiting.
    bool Open(HWND window = nullptr, UINT message = 0);
    void Close();

    /// Replaces the file and leaves the graph stopped.
    bool Load(const qmi_string& path);
    void PlayFromStart();
    void Stop();

    /// Hundredths of a decibel. They hold until the next Load.
    void SetVolume(long attenuation);
    void SetBalance(long pan);

    /// Does not wait for a change of state to complete.
    bool IsStopped() const;
    bool IsAtEnd() const;
    /// In units of 100 ns.
    int64_t Duration() const;
    std::optional<long> FetchEvent();

private:
    void RemoveFilters();
    bool RenderFromSource(const qmi_string& path);

    bool comStarted_ = false;
    bool loaded_ = false;
    ComRef<IGraphBuilder> graph_;
    ComRef<IMediaControl> control_;
    ComRef<IMediaSeeking> seeking_;
    ComRef<IMediaEventEx> events_;
    ComRef<IBasicAudio> audio_;
};
