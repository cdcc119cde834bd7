/*
 * Turns failed HRESULTs into exceptions and copies Direct3D 9 surfaces into plain pixel vectors.
 * Reading a device goes through its render target 0 to the surface reader, where each step that
 * can fail is passed to the same check.
 */
#include "tools/support/Image.h"

#include "core/ComRef.h"

#include <cstdio>
#include <stdexcept>

void Check(HRESULT result, const char* step)
{
    // Success codes other than S_OK, such as S_FALSE, pass too.
    if (FAILED(result)) {
        char message[200];
        std::snprintf(message, sizeof message, "%s failed with 0x%08lX", step, result);
        throw std::runtime_error(message);
    }
}

Image Image::FromTarget(IDirect3DDevice9& device)
{
    ComRef<IDirect3DSurface9> target;
    Check(device.GetRenderTarget(0, target.Put()), "GetRenderTarget");
    return FromSurface(*target.Get());
}

Image Image::FromSurface(IDirect3DSurface9& surface)
{
    D3DSURFACE_DESC desc;
    Check(surface.GetDesc(&desc), "GetDesc");

    ComRef<IDirect3DSurface9> readable = &surface;
    // A render target generally can't be locked, so it is first copied to system memory.
    // GetRenderTargetData needs a destination of the same size and format, hence the values from
    // desc.
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        ComRef<IDirect3DDevice9> device;
        Check(surface.GetDevice(device.Put()), "GetDevice");
        Check(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                  readable.Put(), nullptr),
              "CreateOffscreenPlainSurface");
        Check(device->GetRenderTargetData(&surface, readable.Get()), "GetRenderTargetData");
    }
    Check(desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8 ? S_OK : E_NOTIMPL,
          "reading the format");

    Image image{desc.Width, desc.Height, {}};
    D3DLOCKED_RECT locked;
    Check(readable->LockRect(&locked, nullptr, D3DLOCK_READONLY), "LockRect");
    for (unsigned y = 0; y < desc.Height; ++y) {
        // Pitch counts bytes and may exceed the row's pixels: a row 100 wide holds 400 bytes, but
        // the next may start further on. The offset is therefore added before the cast, and only
        // Width pixels are taken.
        const auto* row =
            reinterpret_cast<const D3DCOLOR*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        image.pixels.insert(image.pixels.end(), row, row + desc.Width);
    }
    readable->UnlockRect();
    return image;
}
