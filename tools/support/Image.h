#pragma once

#include "core/Platform.h"

#include <vector>

/// Pixels read back from a device or a file, as 0xAARRGGBB. The functions throw std::runtime_error.
struct Image {
    /// Of render target 0.
    static Image FromTarget(IDirect3DDevice9& device);
    static Image FromSurface(IDirect3DSurface9& surface);

    D3DCOLOR At(unsigned x, unsigned y) const { return pixels.at(y * width + x); }
    /// Without the alphas.
    D3DCOLOR Rgb(unsigned x, unsigned y) const { return At(x, y) & 0xFFFFFF; }

    unsigned width = 0;
    unsigned height = 0;
    std::vector<D3DCOLOR> pixels;
};

/// Throws std::runtime_error, naming the step, for a failure code.
void Check(HRESULT result, const char* step);
