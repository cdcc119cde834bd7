#include "core/render/TargetRedirect.h"

#include "core/DrawContext.h"

bool TargetRedirect::Begin(const TextureRef& texture)
{
    const ComRef<IDirect3DSurface9> surface = texture.Surface();
    if (!surface)
        return false;

    IDirect3DDevice9* device = CurrentDevice();
    if (!Active()) {
        device->GetRenderTarget(0, savedTarget_.Put());
        device->GetDepthStencilSurface(savedDepth_.Put());
        device->SetDepthStencilSurface(nullptr);
    }
    device->SetRenderTarget(0, surface.Get());
    return true;
}

bool TargetRedirect::End()
{
    if (!Active())
        return false;
    CurrentDevice()->SetRenderTarget(0, savedTarget_.Get());
    CurrentDevice()->SetDepthStencilSurface(savedDepth_.Get());
    savedTarget_.Reset();
    savedDepth_.Reset();
    return true;
}
