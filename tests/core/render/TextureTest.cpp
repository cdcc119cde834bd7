/*
 * Checks that a cleared target reads back in its colour and that a resized texture copy is filled
 * on all its levels.
 */
#include "core/render/DeviceUtil.h"
#include "tests/support/DeviceTest.h"

namespace {

using Device = DeviceTest;

TEST_F(Device, ClearsToAColourThatReadsBack)
{
    ClearTarget(0xFF336699);
    EXPECT_EQ(screen.Capture().Rgb(400, 300), 0x336699u);
    EXPECT_EQ(GetBackBufferDesc().Height, 600u);
}

TEST_F(Device, AResizedCopyHasItsColourOnEveryLevel)
{
    TextureRef copy;
    SetSquareTextureCopy(copy, SolidTexture(kYellow), 1);
    ASSERT_EQ(copy.Desc().Width, 256u);
    ComRef<IDirect3DSurface9> smallest;
    // The last level is the smallest, and it is yellow only if the colour was carried down the
    // whole chain.
    copy->GetSurfaceLevel(copy->GetLevelCount() - 1, smallest.Put());
    EXPECT_THAT(Image::FromSurface(*smallest.Get()).At(0, 0), IsColour(kYellow));

    // An empty reference gives an empty copy.
    EXPECT_FALSE(TextureRef().MakeResizedCopy(8, 8, D3DFMT_A8R8G8B8));
}

} // namespace
