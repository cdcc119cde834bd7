/*
 * Supplies the textures, effects and picture layer that the device tests draw with. Effects and
 * the layer's picture are first added to the resource manager and then reached through the link it
 * returns.
 */
#include "tests/support/DeviceTest.h"

#include "core/resources/TextureLoader.h"

TextureRef DeviceTest::SolidTexture(D3DCOLOR colour)
{
    return TextureInfoFromMemory(SolidPng(4, 4, colour)).texture;
}

ComRef<ID3DXEffect> DeviceTest::LoadEffect(const qmi_string& path)
{
    const LW_FileLink3 link = resources.AddLinkData(FileLinkData(path, ReadInput(path)));
    ComRef<ID3DXEffect> effect = resources.GetEffect(LW_HLSLEffectFile(link.value));
    Check(effect ? S_OK : E_FAIL, "loading an effect");
    return effect;
}

bool DeviceTest::DrawsToBackBuffer() const
{
    // The getters add references, which the ComRefs release. True needs the very same surface
    // object as the back buffer, and a depth surface bound too.
    ComRef<IDirect3DSurface9> target, backBuffer, depth;
    screen.Device()->GetRenderTarget(0, target.Put());
    screen.Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.Put());
    screen.Device()->GetDepthStencilSurface(depth.Put());
    return target.Get() == backBuffer.Get() && depth;
}

RendererTest::RendererTest()
{
    // Picture, quad and screen all measure 800 x 600, so one texel falls on one pixel.
    layer.pictureLink = resources.AddImageData(FileLinkData(L"black.png", SolidPng(800, 600, kBlack)));
    layer.RebuildPicture();
    layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    layer.PrepareDeviceStates();
}
