#pragma once

#include "core/Platform.h"

class LW_DocResManager;
class PictureLayout;

/// A typed thread-local storage slot.
template <class T>
class TlsSlot {
public:
    TlsSlot() = default;
    TlsSlot(const TlsSlot&) = delete;
    TlsSlot& operator=(const TlsSlot&) = delete;
    ~TlsSlot() { TlsFree(index_); }

    T* Get() const { return static_cast<T*>(TlsGetValue(index_)); }
    void Set(T* value) { TlsSetValue(index_, value); }
    T* operator->() const { return Get(); }

private:
    DWORD index_ = TlsAlloc();
};

/// The picture layout of the screen being drawn.
inline TlsSlot<PictureLayout> TlsViewLayout;
/// The resource manager of the document being drawn.
inline TlsSlot<LW_DocResManager> TlsDocResManager;

/// The largest multiple of the back-buffer size that a picture layer tries for its off-screen targets.
constexpr unsigned OffscreenSizeFactor = 3;

/// The device of the screen being drawn. Null in tools that only build documents.
IDirect3DDevice9* CurrentDevice();
unsigned CurrentBackBufferWidth();
unsigned CurrentBackBufferHeight();

/// Publishes a device, which stays the caller's, and the size of its back buffer.
void SetCurrentDevice(IDirect3DDevice9* device);
