#include "core/render/Texture.h"

#include "core/DrawContext.h"
#include "core/resources/DocResManager.h"

#include <algorithm>

namespace {

/// The samplers of pixel shader 3.
constexpr DWORD kTextureStages = 16;

} // namespace

ComRef<IDirect3DSurface9> TextureRef::Surface() const
{
    ComRef<IDirect3DSurface9> surface;
    if (Get())
        Get()->GetSurfaceLevel(0, surface.Put());
    return surface;
}

D3DSURFACE_DESC TextureRef::Desc() const
{
    D3DSURFACE_DESC desc{};
    if (Get())
        Get()->GetLevelDesc(0, &desc);
    return desc;
}

HRESULT TextureRef::CopyFrom(const TextureRef& source) const
{
    return D3DXLoadSurfaceFromSurface(Surface().Get(), nullptr, nullptr, source.Surface().Get(), nullptr,
                                      nullptr, D3DX_FILTER_TRIANGLE, 0);
}

TextureRef TextureRef::MakeResizedCopy(unsigned width, unsigned height, D3DFORMAT format) const
{
    TextureRef copy;
    if (!Get() ||
        FAILED(
            D3DXCreateTexture(CurrentDevice(), width, height, 0, 0, format, D3DPOOL_MANAGED, copy.Put())) ||
        FAILED(copy.CopyFrom(*this)))
        return {};
    D3DXFilterTexture(copy.Get(), nullptr, 0, D3DX_DEFAULT);
    return copy;
}

void SetSquareTextureCopy(TextureRef& holder, const TextureRef& source, unsigned sizeStep)
{
    constexpr unsigned kLargestStep = 7; // 16384 pixels: no device takes more
    const unsigned side = 128u << std::min(sizeStep, kLargestStep);
    holder = source.MakeResizedCopy(side, side, D3DFMT_UNKNOWN);
}

HRESULT CreateRenderTexture(TextureRef& holder, unsigned width, unsigned height)
{
    ReleaseRenderTexture(holder);
    return CurrentDevice()->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, holder.Put(), nullptr);
}

void ReleaseRenderTexture(TextureRef& holder)
{
    IDirect3DTexture9* texture = holder.Get();
    if (!texture)
        return;
    texture->AddRef();
    const bool heldElsewhere = texture->Release() > 1;
    if (heldElsewhere) {
        if (IDirect3DDevice9* device = CurrentDevice()) {
            for (DWORD stage = 0; stage < kTextureStages; ++stage) {
                ComRef<IDirect3DBaseTexture9> bound;
                if (SUCCEEDED(device->GetTexture(stage, bound.Put())) && bound.Get() == texture)
                    device->SetTexture(stage, nullptr);
            }
        }
        if (const LW_DocResManager* resources = TlsDocResManager.Get())
            resources->ForgetTexture(texture);
    }
    holder.Reset();
}

float AspectOf(unsigned width, unsigned height)
{
    return width > 0 && height > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
}
