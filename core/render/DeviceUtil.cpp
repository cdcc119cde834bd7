#include "core/render/DeviceUtil.h"

#include "core/DrawContext.h"

D3DSURFACE_DESC GetBackBufferDesc()
{
    D3DSURFACE_DESC desc{};
    ComRef<IDirect3DSurface9> surface;
    if (CurrentDevice() &&
        SUCCEEDED(CurrentDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, surface.Put())))
        surface->GetDesc(&desc);
    return desc;
}

D3DSURFACE_DESC GetRenderTargetDesc()
{
    D3DSURFACE_DESC desc{};
    ComRef<IDirect3DSurface9> surface;
    if (CurrentDevice() && SUCCEEDED(CurrentDevice()->GetRenderTarget(0, surface.Put())))
        surface->GetDesc(&desc);
    return desc;
}

void ClearTarget(D3DCOLOR colour)
{
    CurrentDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

void DiffuseColourScope::Select(DWORD argument)
{
    CurrentDevice()->SetTextureStageState(0, D3DTSS_COLORARG1, argument);
    CurrentDevice()->SetTextureStageState(0, D3DTSS_ALPHAARG1, argument);
}

ClipPlanesOffScope::ClipPlanesOffScope()
{
    CurrentDevice()->GetRenderState(D3DRS_CLIPPLANEENABLE, &saved_);
    CurrentDevice()->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

ClipPlanesOffScope::~ClipPlanesOffScope()
{
    CurrentDevice()->SetRenderState(D3DRS_CLIPPLANEENABLE, saved_);
}
