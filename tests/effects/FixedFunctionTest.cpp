/*
 * Draws a four-coloured texture and measures where its colours meet, to see how two mechanisms
 * change texture coordinates: bump offsets in stage 0 that shift the lookup of stage 1, and a
 * texture matrix applied to camera-space positions. The shared fixture puts the 2 x 2 texture into
 * stage 1; each test then sets up stage 0 and the source of the coordinates, and draws one quad
 * over the whole frame. One vertical and one horizontal edge, found by scanning pixels, give the
 * result in screen units.
 */
#include "core/render/TextureLock.h"
#include "tests/support/DeviceTest.h"

// The fixed-function features that the light layers rely on, each on its own, as this platform draws them.

namespace {

/// Texels of each quarter, for a texture of 2 x 2 texels sampled without filtering.
constexpr D3DCOLOR kTopLeft = kRed, kTopRight = kBlue, kBottomLeft = kGreen, kBottomRight = kYellow;

class FixedFunction : public DeviceTest {
protected:
    FixedFunction()
    {
        IDirect3DDevice9& device = *screen.Device();
        device.SetRenderState(D3DRS_LIGHTING, FALSE);
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device.SetRenderState(D3DRS_ZENABLE, FALSE);
        device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);

        Check(device.CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, quarters.Put(), nullptr),
              "CreateTexture");
        const TextureLock<D3DCOLOR> texels(quarters.Get());
        texels.Row(0)[0] = kOpaque | kTopLeft;
        texels.Row(0)[1] = kOpaque | kTopRight;
        texels.Row(1)[0] = kOpaque | kBottomLeft;
        texels.Row(1)[1] = kOpaque | kBottomRight;

        // Stage 1 shows the quarters.
        device.SetTexture(1, quarters.Get());
        // Point sampling keeps the edges sharp enough to measure. Clamping repeats the border
        // texels when a shift takes u or v outside 0 to 1; wrapping would bring the opposite
        // colour back in and make a second edge.
        device.SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device.SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device.SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device.SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        // Takes the texture alone, so the colour that stage 0 passes on never shows.
        device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    }

    /// Where the colour first changes along row y, and along column x.
    static unsigned VerticalEdge(const Image& frame, unsigned y)
    {
        // Compares with the first pixel of the row, not with the neighbour. A row of one colour
        // gives the frame's width, which is no expected edge.
        unsigned x = 1;
        while (x < frame.width && frame.Rgb(x, y) == frame.Rgb(0, y))
            ++x;
        return x;
    }
    static unsigned HorizontalEdge(const Image& frame, unsigned x)
    {
        unsigned y = 1;
        while (y < frame.height && frame.Rgb(x, y) == frame.Rgb(x, 0))
            ++y;
        return y;
    }

    TextureRef quarters;
};

// One set of offsets, with 32767 standing for 1.0, the matrix in the order 00, 01, 10, 11, and the
// pixel positions where the edges should land.
struct BumpCase {
    int16_t du, dv;
    float matrix[4];
    unsigned verticalEdge, horizontalEdge;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// the raw bytes.
void PrintTo(const BumpCase& bump, std::ostream* out)
{
    *out << "(" << bump.du << ", " << bump.dv << ")";
}

class BumpEnvironmentMap : public FixedFunction, public testing::WithParamInterface<BumpCase> {};

// The bump texture's (du, dv) through BUMPENVMAT moves the texture coordinates of the next stage.
TEST_P(BumpEnvironmentMap, MovesTheNextStagesCoordinates)
{
    const BumpCase& bump = GetParam();
    IDirect3DDevice9& device = *screen.Device();
    TextureRef offsets;
    Check(device.CreateTexture(4, 4, 1, 0, D3DFMT_V16U16, D3DPOOL_MANAGED, offsets.Put(), nullptr),
          "CreateTexture V16U16");
    if (const TextureLock<int16_t[2]> texels(offsets.Get()); texels) {
        for (unsigned y = 0; y < texels.Height(); ++y) {
            for (auto& texel : texels.Row(y)) {
                // V16U16 keeps u in the low word, so du comes first in memory.
                texel[0] = bump.du;
                texel[1] = bump.dv;
            }
        }
    }

    device.SetTexture(0, offsets.Get());
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // Stage 1 samples at u + du * M00 + dv * M10 and v + du * M01 + dv * M11. A larger coordinate
    // moves the edge left or up: for du = dv = 16384, about 0.5, the scales 0.2 and 0.25 add 0.1
    // and 0.125, which is 80 and 75 pixels, so the edges go from 400 to 320 and from 300 to 225.
    const D3DTEXTURESTAGESTATETYPE elements[] = {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01,
                                                 D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11};
    // The state takes the float's bits in a DWORD; a numeric conversion would turn 0.2 into 0.
    for (int i = 0; i < 4; ++i)
        device.SetTextureStageState(0, elements[i], std::bit_cast<DWORD>(bump.matrix[i]));

    struct Vertex {
        float x, y, z, rhw, u0, v0, u1, v1;
    };
    const Vertex quad[] = {{0, 600, 0, 1, 0, 1, 0, 1},
                           {0, 0, 0, 1, 0, 0, 0, 0},
                           {800, 600, 0, 1, 1, 1, 1, 1},
                           {800, 0, 0, 1, 1, 0, 1, 0}};
    const Image frame = Drawn([&] {
        device.SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX2);
        device.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    });

    // Row 50 and column 50 lie before the nearest expected edges, 150 and 200, so each scan
    // crosses just the one it looks for.
    EXPECT_NEAR(VerticalEdge(frame, 50), bump.verticalEdge, 2);
    EXPECT_NEAR(HorizontalEdge(frame, 50), bump.horizontalEdge, 2);
    EXPECT_THAT(frame.At(5, 5), IsColour(kTopLeft));
    EXPECT_THAT(frame.At(795, 595), IsColour(kBottomRight));
}

// 8192 of 32767 is a quarter of the texture: 200 pixels across, 150 down.
INSTANTIATE_TEST_SUITE_P(
    FixedFunction, BumpEnvironmentMap,
    testing::Values(BumpCase{0, 0, {1, 0, 0, 1}, 400, 300}, BumpCase{8192, 0, {1, 0, 0, 1}, 200, 300},
                    BumpCase{-8192, 0, {1, 0, 0, 1}, 600, 300}, BumpCase{0, 8192, {1, 0, 0, 1}, 400, 150},
                    // The glass ball's matrix: u by 0.2, v by 0.25.
                    BumpCase{16384, 16384, {0.2f, 0, 0, 0.25f}, 320, 225},
                    // The lake's matrix turned by a quarter: du moves v the other way.
                    BumpCase{8192, 0, {0, -1, 1, 0}, 400, 450}),
    [](const testing::TestParamInfo<BumpCase>& info) {
        // Test names allow no minus sign and must be unique. The scale tells the two cases with du
        // 8192 and dv 0 apart: Scale100 and Scale0.
        const auto number = [](int n) { return (n < 0 ? "Minus" : "") + std::to_string(std::abs(n)); };
        const BumpCase& bump = info.param;
        return "Du" + number(bump.du) + "Dv" + number(bump.dv) + "Scale" +
               number(static_cast<int>(bump.matrix[0] * 100));
    });

// Stage 1 takes the camera-space position (after world and view), through its texture matrix.
TEST_F(FixedFunction, ATextureTransformMapsCameraSpacePositions)
{
    IDirect3DDevice9& device = *screen.Device();
    // Each matrix adds 100, so a stored x of -600 becomes -400 in camera space, the left edge of
    // the frame. If either were left out, the measured edge would move.
    const D3DXMATRIX world = Translation(100, 0), view = Translation(100, 0);
    const D3DXMATRIX projection = Scaling(1.0f / 400, 1.0f / 300);
    device.SetTransform(D3DTS_WORLD, &world);
    device.SetTransform(D3DTS_VIEW, &view);
    device.SetTransform(D3DTS_PROJECTION, &projection);

    // u = x / 800 + 0.75 and v = -y / 600 + 0.75: the quarters meet at camera-space (-200, 150).
    D3DXMATRIX texture = Identity();
    texture._11 = 1.0f / 800;
    texture._22 = -1.0f / 600;
    // A camera-space position enters the matrix as (x, y, z, 1), so the offsets belong in the
    // fourth row.
    texture._41 = 0.75f;
    texture._42 = 0.75f;
    device.SetTransform(D3DTS_TEXTURE1, &texture);
    // Across the frame u runs from 0.25 to 1.25, and v does the same downwards; the clamping set
    // in the fixture covers the part beyond 1.
    device.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | 1);
    // Stage 0 has to stay enabled, because a disabled stage also switches off those after it.
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);

    // The stored coordinates would show one colour only.
    struct Vertex {
        float x, y, z, u0, v0, u1, v1;
    };
    const Vertex quad[] = {{-600, -300, 0.5f, 0, 0, 0, 0},
                           {-600, 300, 0.5f, 0, 0, 0, 0},
                           {200, -300, 0.5f, 0, 0, 0, 0},
                           {200, 300, 0.5f, 0, 0, 0, 0}};
    const Image frame = Drawn([&] {
        device.SetFVF(D3DFVF_XYZ | D3DFVF_TEX2);
        device.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    });

    EXPECT_NEAR(VerticalEdge(frame, 50), 200u, 2) << "camera-space x = -200";
    EXPECT_NEAR(HorizontalEdge(frame, 50), 150u, 2) << "camera-space y = 150";
    EXPECT_THAT(frame.At(100, 75), IsColour(kTopLeft));
    EXPECT_THAT(frame.At(500, 75), IsColour(kTopRight));
    EXPECT_THAT(frame.At(100, 400), IsColour(kBottomLeft));
    EXPECT_THAT(frame.At(500, 400), IsColour(kBottomRight));
}

} // namespace
