// The fixed-function features that the light layers stand on, probed bare on this device.
#include "effects/lights/WaterRingLight.h"
#include "tests/support/DeviceTest.h"

namespace {

// The field order has to match kFvf: position first, then normal. No colour is stored, so with
// lighting on it comes from the material and the light.
struct LitVertex {
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
    float x, y, z, nx, ny, nz;
};

class FixedFunctionLight : public DeviceTest {
protected:
    FixedFunctionLight()
    {
        IDirect3DDevice9& device = *screen.Device();
        const D3DXMATRIX identity = Identity();
        D3DXMATRIX projection;
        // With 0 to 800 across and 600 to 0 from bottom to top, world units are pixels and y grows
        // downwards.
        D3DXMatrixOrthoOffCenterLH(&projection, 0, 800, 600, 0, 0, 1);
        device.SetTransform(D3DTS_WORLD, &identity);
        device.SetTransform(D3DTS_VIEW, &identity);
        device.SetTransform(D3DTS_PROJECTION, &projection);
        device.SetRenderState(D3DRS_ZENABLE, FALSE);
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // A viewer at infinity gives the same half vector at every vertex, so a band with one
        // normal gets one even highlight.
        device.SetRenderState(D3DRS_LOCALVIEWER, FALSE);
        device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);

        // Shining into the screen, so a normal facing the viewer takes it whole.
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Specular = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        device.SetLight(0, &light);
        device.LightEnable(0, TRUE);
        D3DMATERIAL9 material{};
        // Red diffuse under white specular tells the two terms apart: green and blue come from the
        // highlight alone.
        material.Diffuse = {1, 0, 0, 1};
        material.Specular = {1, 1, 1, 0};
        material.Power = 8;
        device.SetMaterial(&material);
        device.SetRenderState(D3DRS_LIGHTING, TRUE);
    }

    /// A band of the screen's width whose vertices share one normal.
    static void DrawBand(float top, const D3DXVECTOR3& normal)
    {
        std::array<LitVertex, 4> corners{};
        const float xs[] = {0, 0, 800, 800}, ys[] = {top + 100, top, top + 100, top};
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = {xs[i], ys[i], 0.5f, normal.x, normal.y, normal.z};
        // Goes through CurrentDevice() in a static method, so that lambdas without captures can
        // call it.
        CurrentDevice()->SetFVF(LitVertex::kFvf);
        CurrentDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners.data(), sizeof(LitVertex));
    }

    /// Bands lit at cosines 1, 0.5 and 0.
    Image DrawBands(bool specular)
    {
        screen.Device()->SetRenderState(D3DRS_SPECULARENABLE, specular);
        return Drawn([] {
            // The cosine is the negated z of the unit normal, as the light points along +z.
            DrawBand(0, {0, 0, -1});
            DrawBand(200, {0.8660254f, 0, -0.5f});
            DrawBand(400, {1, 0, 0});
        });
    }
};

TEST_F(FixedFunctionLight, DiffuseFollowsTheCosineToTheLight)
{
    const Image frame = DrawBands(false);
    EXPECT_THAT(frame.At(400, 50), IsColour(kRed));
    // Half of 255 is 127.5, which rounds to 0x80.
    EXPECT_THAT(frame.At(400, 250), IsColour(0x800000));
    EXPECT_THAT(frame.At(400, 450), IsColour(kBlack));
}

TEST_F(FixedFunctionLight, SpecularHighlightComesAndGoesWithItsState)
{
    // The half vector lies along the first band's normal: the highlight is whole there, and faint at 60
    // degrees.
    const Image lit = DrawBands(true);
    EXPECT_THAT(lit.At(400, 50), IsColour(kWhite));
    // 0.5 to the 8th is 0.0039, and times 255 that is 0.996, which the cast cuts to 0: the
    // expected colour comes out as plain 0x800000.
    EXPECT_THAT(lit.At(400, 250),
                IsColour(0x800000 + 0x010101 * static_cast<int>(255 * std::pow(0.5f, 8.0f))));
    EXPECT_THAT(DrawBands(false).At(400, 50), IsColour(kRed));
}

TEST_F(FixedFunctionLight, ClipPlaneCutsInWorldSpace)
{
    IDirect3DDevice9& device = *screen.Device();
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    // A point is kept where x - 400 is at least 0, so the pixel at 390 is cut and the one at 410
    // stays.
    const float keepRight[] = {1, 0, 0, -400};
    device.SetClipPlane(0, keepRight);
    device.SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    // With lighting off and no colour in the vertices, the texture factor has to supply the blue.
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    device.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF0000FF);
    const Image frame = Drawn([] { DrawBand(0, {0, 0, -1}); });
    device.SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    EXPECT_THAT(frame.At(390, 50), IsColour(kBlack));
    EXPECT_THAT(frame.At(410, 50), IsColour(kBlue));
}

TEST_F(DeviceTest, WaterDrawsWhateverClipPlaneIsEnabledAndLeavesItSo)
{
    LW_WaterRingLight water;
    // The picture and the texture passed to DrawWater() are both green, so the colour check holds
    // whichever of them shows.
    water.pictureLink = resources.AddImageData(FileLinkData(L"g.png", SolidPng(160, 90, kGreen)));
    water.RebuildPicture();
    water.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    water.PrepareDeviceStates();
    water.UpdateCamera(0);

    // The plane equation gives -1 for any point, so while this plane is enabled nothing gets
    // through. Green in the middle therefore means that DrawWater() drew without it, and the state
    // read back afterwards means that the caller's setting survived.
    const float cutEverything[] = {0, 0, 0, -1};
    screen.Device()->SetClipPlane(0, cutEverything);
    screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    const TextureRef green = SolidTexture(kOpaque | kGreen);
    const Image frame = Drawn([&] { water.DrawWater(green); });
    // Starts at 0, so a failed read can't pass as D3DCLIPPLANE0.
    DWORD clipping = 0;
    screen.Device()->GetRenderState(D3DRS_CLIPPLANEENABLE, &clipping);
    screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    EXPECT_EQ(clipping, D3DCLIPPLANE0);
    EXPECT_THAT(frame.At(400, 300), IsColour(kGreen));
}

} // namespace
