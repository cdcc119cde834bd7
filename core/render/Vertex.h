#pragma once

#include "core/Platform.h"

/// The vertex formats: P position, N normal, C colour, T texture coordinates.
struct DX_V {
    struct PT {
        static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_TEX1;
        float x, y, z, u, v;
    };
    struct PNT {
        static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
        float x, y, z, nx, ny, nz, u, v;
    };
    struct PCT {
        static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    struct PC {
        static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
        float x, y, z;
        D3DCOLOR colour;
    };

    // Already in screen pixels: no transform applies to these.
    struct ScreenC {
        static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    struct ScreenCT {
        static constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
};
