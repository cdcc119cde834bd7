#pragma once

#include "core/render/Losable.h"
#include "core/render/TargetRedirect.h"

class LW_ABRender;

/// A render-target texture that an object draws into, in picture space, between Begin and End.
class QMI_PrerenderSurface final : public QMI_LosableObj {
public:
    void OnLostDevice() override { ReleaseRenderTexture(texture_); }
    /// Makes the texture at `width` x `height`.
    void OnResetDevice() override;

    /// Clears to transparent black. Does nothing and returns false without a texture.
    bool Begin(LW_ABRender& renderer);
    const TextureRef& End(LW_ABRender& renderer);

    const TextureRef& Texture() const { return texture_; }

    unsigned width = 0;
    unsigned height = 0;

private:
    TextureRef texture_;
    TargetRedirect redirect_;
};
