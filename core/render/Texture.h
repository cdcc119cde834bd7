#pragma once

#include "core/ComRef.h"
#include "core/Platform.h"

class TextureRef : public ComRef<IDirect3DTexture9> {
public:
    using ComRef::ComRef;

    void Assign(const TextureRef& other) { *this = other; }

    /// Level 0; null without a texture.
    ComRef<IDirect3DSurface9> Surface() const;
    /// Of level 0; all zero without a texture.
    D3DSURFACE_DESC Desc() const;

    /// Resamples another texture into level 0 of this one.
    HRESULT CopyFrom(const TextureRef& source) const;
    /// A managed, resampled copy with a filtered mip chain; null when there is nothing to copy or it fails.
    TextureRef MakeResizedCopy(unsigned width, unsigned height, D3DFORMAT format) const;
};

/// Replaces the holder's texture with a copy of the source that is 128 << sizeStep pixels square.
void SetSquareTextureCopy(TextureRef& holder, const TextureRef& source, unsigned sizeStep);

/// Replaces the holder's texture, released as by ReleaseRenderTexture, with an A8R8G8B8 render target of one
/// level in the default pool.
HRESULT CreateRenderTexture(TextureRef& holder, unsigned width, unsigned height);
/// Drops the holder's render target. The device's texture stages and the texture parameters of the current
/// resource manager's effects that still hold it let it go first: they would keep it alive, unused, for as long
/// as nothing else is set there.
void ReleaseRenderTexture(TextureRef& holder);

/// Height / width; 1 for an image without size.
float AspectOf(unsigned width, unsigned height);

/// A texture with the size of its source image, which the texture's own size may round up.
struct TextureInfo {
    void Set(TextureRef newTexture, unsigned newWidth, unsigned newHeight)
    {
        *this = {std::move(newTexture), newWidth, newHeight, AspectOf(newWidth, newHeight)};
    }

    TextureRef texture;
    unsigned width = 0;
    unsigned height = 0;
    float aspect = 1.0f;
};
