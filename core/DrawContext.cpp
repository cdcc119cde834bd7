/*
 * The back-buffer description is fetched once, when a device is published, so the size getters
 * keep that moment's values until SetCurrentDevice runs again.
 */
#include "core/DrawContext.h"

#include "core/render/DeviceUtil.h"

namespace {

IDirect3DDevice9* currentDevice = nullptr;
D3DSURFACE_DESC backBuffer{};

} // namespace

IDirect3DDevice9* CurrentDevice()
{
    return currentDevice;
}

unsigned CurrentBackBufferWidth()
{
    return backBuffer.Width;
}

unsigned CurrentBackBufferHeight()
{
    return backBuffer.Height;
}

void SetCurrentDevice(IDirect3DDevice9* device)
{
    currentDevice = device;
    backBuffer = GetBackBufferDesc();
}
