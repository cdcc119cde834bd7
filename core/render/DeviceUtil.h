#pragma once

#include "core/ComRef.h"
#include "core/DrawContext.h"
#include "core/Platform.h"

// Small operations on the current device.

/// All zero when there is no back buffer.
D3DSURFACE_DESC GetBackBufferDesc();
/// Of render target 0, which may be a texture; all zero when there is none.
D3DSURFACE_DESC GetRenderTargetDesc();

void ClearTarget(D3DCOLOR colour);

// The states of the current device, for the runs of them that a draw sets.
inline void SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    CurrentDevice()->SetRenderState(state, value);
}
inline void SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    CurrentDevice()->SetTextureStageState(stage, state, value);
}
inline void SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value)
{
    CurrentDevice()->SetSamplerState(sampler, state, value);
}

/// Takes colour and alpha of texture stage 0 from the vertices while it lives, and from the texture after.
class DiffuseColourScope {
public:
    DiffuseColourScope() { Select(D3DTA_DIFFUSE); }
    DiffuseColourScope(const DiffuseColourScope&) = delete;
    DiffuseColourScope& operator=(const DiffuseColourScope&) = delete;
    ~DiffuseColourScope() { Select(D3DTA_TEXTURE); }

private:
    static void Select(DWORD argument);
};

/// Turns the user clip planes off while it lives, and then back to what they were.
class ClipPlanesOffScope {
public:
    ClipPlanesOffScope();
    ClipPlanesOffScope(const ClipPlanesOffScope&) = delete;
    ClipPlanesOffScope& operator=(const ClipPlanesOffScope&) = delete;
    ~ClipPlanesOffScope();

private:
    DWORD saved_ = 0;
};
