/*
 * Redirects drawing into a texture, pairing the redirect with an off-screen view on the renderer.
 */
#include "core/render/PrerenderSurface.h"

#include "core/render/DeviceUtil.h"
#include "core/render/Renderer.h"

void QMI_PrerenderSurface::OnResetDevice()
{
    // A reset can come without a loss, so the old texture is released first.
    OnLostDevice();
    if (width > 0 && height > 0)
        CreateRenderTexture(texture_, width, height);
}

bool QMI_PrerenderSurface::Begin(LW_ABRender& renderer)
{
    if (redirect_.Active() || !redirect_.Begin(texture_))
        return false;
    // The redirect is already active, so the clear below reaches the texture.
    renderer.PushView(width, height, PicturePosition::Offscreen);
    ClearTarget(0);
    return true;
}

const TextureRef& QMI_PrerenderSurface::End(LW_ABRender& renderer)
{
    // An End after a refused Begin must not pop another's view.
    if (redirect_.End())
        renderer.PopView();
    return texture_;
}
