/*
 * Builds a DirectShow graph for a sound file and drives it through interfaces queried from that
 * one graph object. Open comes first, then Load, then the playback calls. A set graph_ means open
 * and loaded_ means that a file is rendered; the methods test these, or events_, before they touch
 * an interface.
 */
#include "host/audio/MediaGraph.h"

#include <dshow.h>

#include <vector>

MediaGraph::MediaGraph() = default;

MediaGraph::~MediaGraph()
{
    Close();
}

bool MediaGraph::Open(HWND window, UINT message)
{
    if (graph_)
        return true;

    // S_FALSE, for a thread that has COM already, counts as success too and needs its
    // CoUninitialize just the same.
    comStarted_ = SUCCEEDED(CoInitialize(nullptr));
    if (!comStarted_ ||
        FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                graph_.PutVoid())) ||
        FAILED(graph_->QueryInterface(IID_IMediaControl, control_.PutVoid())) ||
        FAILED(graph_->QueryInterface(IID_IMediaSeeking, seeking_.PutVoid())) ||
        FAILED(graph_->QueryInterface(IID_IMediaEventEx, events_.PutVoid())) ||
        FAILED(graph_->QueryInterface(IID_IBasicAudio, audio_.PutVoid()))) {
        // This also clears up a half-opened graph: loaded_ is still false, so Stop leaves a null
        // control_ alone.
        Close();
        return false;
    }
    events_->SetNotifyWindow(reinterpret_cast<OAHWND>(window), message, 0);
    return true;
}

void MediaGraph::Close()
{
    Stop();
    loaded_ = false;
    audio_.Reset();
    events_.Reset();
    seeking_.Reset();
    control_.Reset();
    graph_.Reset();
    // The interfaces are released by now, as they must be before COM goes. The exchange keeps a
    // second Close from balancing the same CoInitialize twice.
    if (std::exchange(comStarted_, false))
        CoUninitialize();
}

bool MediaGraph::Load(const qmi_string& path)
{
    if (!graph_)
        return false;

    Stop();
    RemoveFilters();
    loaded_ = RenderFromSource(path);
    // A failed attempt can leave its source filter behind, so the graph is emptied before
    // RenderFile picks the filters itself.
    if (!loaded_) {
        RemoveFilters();
        loaded_ = SUCCEEDED(graph_->RenderFile(path.c_str(), nullptr));
    }
    return loaded_;
}

void MediaGraph::RemoveFilters()
{
    // Collected first: removing a filter invalidates the enumeration.
    std::vector<ComRef<IBaseFilter>> filters;
    ComRef<IEnumFilters> enumeration;
    if (FAILED(graph_->EnumFilters(enumeration.Put())))
        return;
    for (ComRef<IBaseFilter> filter; enumeration->Next(1, filter.Put(), nullptr) == S_OK;)
        filters.push_back(filter);
    for (const ComRef<IBaseFilter>& filter : filters)
        graph_->RemoveFilter(filter.Get());
}

bool MediaGraph::RenderFromSource(const qmi_string& path)
{
    ComRef<IBaseFilter> source;
    ComRef<IPin> output;
    return SUCCEEDED(graph_->AddSourceFilter(path.c_str(), L"Source", source.Put())) &&
           SUCCEEDED(source->FindPin(L"Output", output.Put())) && SUCCEEDED(graph_->Render(output.Get()));
}

void MediaGraph::PlayFromStart()
{
    if (!loaded_)
        return;
    LONGLONG start = 0;
    // Only the current position changes; the stop position, which IsAtEnd compares with, stays.
    seeking_->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    control_->Run();
}

void MediaGraph::Stop()
{
    if (loaded_)
        control_->Stop();
}

void MediaGraph::SetVolume(long attenuation)
{
    if (loaded_)
        audio_->put_Volume(attenuation);
}

void MediaGraph::SetBalance(long pan)
{
    if (loaded_)
        audio_->put_Balance(pan);
}

bool MediaGraph::IsStopped() const
{
    OAFilterState state;
    // Without a file the graph counts as stopped, but a failed query counts as not stopped.
    return !loaded_ || (SUCCEEDED(control_->GetState(0, &state)) && state == State_Stopped);
}

bool MediaGraph::IsAtEnd() const
{
    LONGLONG current, stop;
    return loaded_ && SUCCEEDED(seeking_->GetPositions(&current, &stop)) && current >= stop;
}

int64_t MediaGraph::Duration() const
{
    LONGLONG duration;
    return loaded_ && SUCCEEDED(seeking_->GetDuration(&duration)) ? duration : 0;
}

std::optional<long> MediaGraph::FetchEvent()
{
    long code;
    LONG_PTR first, second;
    // The timeout of 0 makes an empty queue fail at once instead of waiting.
    if (!events_ || FAILED(events_->GetEvent(&code, &first, &second, 0)))
        return std::nullopt;
    // The parameters can own memory, so they are freed although only the code is passed on.
    events_->FreeEventParams(code, first, second);
    return code;
}
