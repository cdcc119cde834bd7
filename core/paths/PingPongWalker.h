#pragma once

#include "core/Platform.h"

#include <span>

/// Walks a polyline back and forth. The owner adds its step to `distance` and calls Next.
struct PingPongWalker {
    /// The position reached. A polyline without length holds the walker still.
    D3DXVECTOR3 Next(std::span<const D3DXVECTOR3> polyline);

    /// Travelled into the current segment.
    float distance = 0;
    /// The point last passed.
    int segment = 0;
    bool forward = true;
    /// Of the current segment, in the walking sense.
    D3DXVECTOR3 direction{0, 0, 0};
};
