#pragma once

#include "core/ComRef.h"
#include "core/Platform.h"

#include <vector>

/// One `DrawIndexedPrimitive` call as it was made.
struct IndexedDraw {
    D3DPRIMITIVETYPE type;
    INT baseVertex;
    UINT minIndex, vertexCount, startIndex, primitiveCount;
};

/// What a counting device has seen since it was made or last cleared.
struct DeviceCounts {
    unsigned vertexBuffersCreated = 0;
    unsigned indexBuffersCreated = 0;
    /// Locks of vertex buffers that were created through the counting device.
    unsigned vertexLocks = 0;
    std::vector<IndexedDraw> indexedDraws;
};

/// Calls that a counting device fails, as a device short of memory would, while the flags are set.
struct DeviceFaults {
    /// Textures and surfaces to draw into.
    bool renderTargets = false;
    /// Locks of vertex buffers that were created through the counting device.
    bool vertexLocks = false;
};

class CountingDeviceProxy;

/// While it lives, the current device is a proxy that forwards every call to the device that was current and
/// counts buffer creations, vertex-buffer locks and indexed draws, failing the calls that its faults name.
/// Vertex buffers created through it come wrapped, so that their locks are counted; they go on working after
/// it has gone.
class CountingDevice {
public:
    CountingDevice();
    CountingDevice(const CountingDevice&) = delete;
    CountingDevice& operator=(const CountingDevice&) = delete;
    ~CountingDevice();

    const DeviceCounts& Counts() const;
    DeviceFaults& Faults();
    void Clear();
    /// The triangles of all indexed draws.
    unsigned DrawnTriangles() const;

private:
    IDirect3DDevice9* real_;
    ComRef<CountingDeviceProxy> proxy_;
};
