#pragma once

#include "core/render/Texture.h"

/// Sends drawing into a texture, without a depth buffer, and back to where it went before.
class TargetRedirect {
public:
    /// Does nothing and returns false without a texture. When already active, it only changes the texture.
    bool Begin(const TextureRef& texture);
    /// Does nothing and returns false unless active.
    bool End();
    bool Active() const { return static_cast<bool>(savedTarget_); }

private:
    ComRef<IDirect3DSurface9> savedTarget_;
    ComRef<IDirect3DSurface9> savedDepth_;
};
