/*
 * Draws a picture with a rippling lake over its lower part, using the fixed-function pipeline.
 * RebuildPicture makes the mesh, quads and bump texture; OnPictureChanged copies the picture as
 * the reflection and lays the lake out; UpdateCamera turns the bump matrix. DrawPicture then draws
 * the picture, the reflection disturbed by the bump map, and the tint and haze. The parts share
 * hasLake_, which LayoutLake sets and DrawPicture obeys, and the texture stages, which each step
 * must leave fit for the next.
 */
#include "effects/lights/FakeLake2D.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"

#include <bit>
#include <cmath>

namespace {

void SetAddressing(DWORD sampler, D3DTEXTUREADDRESS mode)
{
    SetSamplerState(sampler, D3DSAMP_ADDRESSU, mode);
    SetSamplerState(sampler, D3DSAMP_ADDRESSV, mode);
}

} // namespace

// A new lake gets a fresh key, so its bump texture does not share an entry with another lake's.
FakeLake2D::FakeLake2D() : textureKey{NewGuid(), L"", true} {}

void FakeLake2D::ReadRecord(IOF_Archive& archive, int version)
{
    // Older records start at the texture key, so the lake settings keep the values they had before
    // the read.
    if (version >= 2) {
        waveScale.Read(archive);
        // Stored without telling its factor, the speed would stay the default whatever the author chose.
        speed.Read(archive);
        for (UINTSclaleTo<float>* scaled : {&horizon, &amplitudeScale, &tint, &fade})
            scaled->Read(archive);
        archive->ReadUInt(normalMapAmplitude.value);
        archive->ReadUInt(hazeHeight.value);
        archive->ReadInt(copySize.value);
        int colour;
        archive->ReadInt(colour);
        lakeColour.value = static_cast<COLORREF>(colour);
    }
    textureKey.Read(archive);
    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

void FakeLake2D::Save(IOF_Archive& archive) const
{
    // Hands the texture over under the key that is written below, by which RebuildPicture looks it
    // up again. Without a manager or a texture, the key is still written.
    if (LW_DocResManager* manager = TlsDocResManager.Get(); manager && bumpTexture)
        manager->AddGuidTexture(textureKey, bumpTexture);

    archive.WriteHead(kClassName, 2);
    // The cast gives the list one element type, since speed is of a class derived from the
    // others'. The order must stay that of ReadRecord.
    for (const UINTSclaleTo<float>* scaled : {&waveScale, static_cast<const UINTSclaleTo<float>*>(&speed),
                                              &horizon, &amplitudeScale, &tint, &fade})
        scaled->Write(archive);
    archive->WriteUInt(normalMapAmplitude.value);
    archive->WriteUInt(hazeHeight.value);
    archive->WriteInt(copySize.value);
    archive->WriteInt(static_cast<int>(lakeColour.value));
    textureKey.Write(archive);
    LW_2D_Light::Save(archive);
}

void FakeLake2D::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    // The mesh must exist before OnPictureChanged, whose layout step sets its quad.
    lakeMesh_.Create();

    const float share = horizon.result;
    const SizeF screen = SizeOf(CurrentBackBufferWidth(), CurrentBackBufferHeight());
    const RectF lower{0, screen.height * (1 - share), screen.width, screen.height * share};
    const D3DCOLOR colour = RgbFromColorRef(lakeColour.value);
    tintQuad_.Set(lower, colour);
    hazeQuad_.Set(lower, colour);
    // With a tint of 0.8 and a fade of 0.25, the lake's alpha goes from 0.8 at the bottom to 0.6
    // at the horizon. The haze starts from the same 0.6 and falls to 0 at its top, so no edge
    // shows between the two.
    const float bottom = tint.result, atHorizon = (1 - fade.result) * tint.result;
    tintQuad_.SetCornerAlphas(bottom, bottom, atHorizon, atHorizon);
    hazeQuad_.SetCornerAlphas(atHorizon, atHorizon, 0, 0);

    // This makes the reflection copy too.
    OnPictureChanged();
    lakeMesh_.SetWaveScale(waveScale.result);
    ApplyLakeColour();
    bumpTexture = TlsDocResManager->GetGuidTexture(textureKey);
}

void FakeLake2D::OnPictureChanged()
{
    // The base class goes first, as the copy below is taken from the picture quad.
    LW_2D_Light::OnPictureChanged();
    CopyReflection();
    LayoutLake();
}

void FakeLake2D::CopyReflection()
{
    // A document's copy size must not ask for more than the device takes, nor for a copy of a gigabyte.
    int step = std::clamp(copySize.value, 0, kLargestCopyStep);
    D3DCAPS9 caps{};
    if (SUCCEEDED(CurrentDevice()->GetDeviceCaps(&caps))) {
        // The copy's edge is 128 doubled once per step: step 4 is 2048, which a device limited to
        // 1024 lowers to step 3. If the caps cannot be read, the clamped step stands.
        while (step > 0 && (128u << step) > std::min(caps.MaxTextureWidth, caps.MaxTextureHeight))
            --step;
    }
    SetSquareTextureCopy(reflection_, pictureQuad.Picture().texture, static_cast<unsigned>(step));
}

void FakeLake2D::LayoutLake()
{
    const float share = horizon.result;
    const float width = static_cast<float>(GetWidth()), height = static_cast<float>(GetHeight());
    // At a share of 0 or less there is no lake, and the haze would divide by it.
    hasLake_ = share > 0 && height > 0;
    if (!hasLake_)
        return;

    const float horizonY = height * (1 - share);
    QuadGeometry lake(RectF{0, horizonY, width, height - horizonY});
    // Flips the strip just above the horizon: at height 600 and share 0.25 the horizon lies at
    // 450, with v 0.75 there and 0.5 at the bottom. The comparison is exact, so the corners must
    // hold the very value that the rectangle was built from.
    for (QuadGeometry::Corner& corner : lake.corners)
        corner.v = corner.y == horizonY ? 1 - share : 1 - 2 * share;
    lakeMesh_.SetQuad(lake);
    PlaceColourQuads(horizonY);
}

void FakeLake2D::PlaceColourQuads(float horizonY)
{
    const float width = static_cast<float>(GetWidth()), height = static_cast<float>(GetHeight());
    tintQuad_.WriteRect({0, horizonY, width, height - horizonY});
    const float haze = static_cast<float>(hazeHeight.value);
    // The haze stands on the horizon and reaches up into the picture by its height in pixels.
    hazeQuad_.WriteRect({0, horizonY - haze, std::trunc(width), haze});
}

void FakeLake2D::ApplyLakeColour()
{
    const D3DCOLOR colour = RgbFromColorRef(lakeColour.value);
    tintQuad_.SetRGB(colour);
    hazeQuad_.SetRGB(colour);
}

void FakeLake2D::UpdateCamera(float slideTime)
{
    camera.Update(slideTime);
    speed.Step(slideTime);
    // The bump matrix is a rotation of fixed strength 0.04, so the speed changes how fast the
    // ripples turn but not how far they displace the reflection.
    const float angle = speed.total * 0.5f * 9;
    const float cosine = 0.04f * std::cos(angle), sine = 0.04f * std::sin(angle);
    bumpMatrix_ = {cosine, -sine, sine, cosine};
}

// Stage 0 reads the bump map and, through the matrix, offsets the coordinates with which stage 1
// samples the reflection. Stage 1 then selects its texture alone, so the bump map's own colours
// never show.
void FakeLake2D::ApplyBumpStages() const
{
    IDirect3DDevice9& device = *CurrentDevice();
    device.SetTexture(0, bumpTexture.Get());
    SetAddressing(0, D3DTADDRESS_CLAMP);
    const D3DTEXTURESTAGESTATETYPE elements[] = {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01,
                                                 D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11};
    // Stage states are passed as DWORDs, so the float's bits must go through unchanged; a numeric
    // conversion would turn 0.04 into 0.
    for (size_t i = 0; i < bumpMatrix_.size(); ++i)
        SetStageState(0, elements[i], std::bit_cast<DWORD>(bumpMatrix_[i]));
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    SetStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);

    device.SetTexture(1, reflection_.Get());
    SetStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Set, but not applied: the stage's transform flags stay disabled.
    D3DXMATRIX transform = Identity();
    transform._11 = transform._22 = 0.8f;
    transform._31 = 0.5f;
    transform._32 = -0.5f;
    device.SetTransform(D3DTS_TEXTURE1, &transform);
}

void FakeLake2D::PrepareDeviceStates()
{
    IDirect3DDevice9& device = *CurrentDevice();
    device.SetRenderState(D3DRS_ZENABLE, FALSE);
    device.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const D3DXMATRIX identity = Identity();
    device.SetTransform(D3DTS_WORLD, &identity);
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    device.SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    device.SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device.SetRenderState(D3DRS_SPECULARENABLE, FALSE);

    SetStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    for (DWORD sampler : {0, 1}) {
        SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        // Mirroring matters for the reflection when the lake takes more than half the height: a
        // share of 0.6 gives v = -0.2 at the bottom.
        SetAddressing(sampler, D3DTADDRESS_MIRROR);
    }
    SetStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    SetStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    ApplyBumpStages();

    // Undoes the bump setup, so that ordinary drawing starts with texture times diffuse in stage 0
    // and stage 1 off.
    SetStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    SetStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);

    TlsDocResManager->OnResetDevice();
    CreateOffscreenTargets();
}

void FakeLake2D::DrawPicture(bool nested)
{
    IDirect3DDevice9& device = *CurrentDevice();
    // Apart: without a depth buffer the clear fails, and nothing else would be cleared with it.
    device.Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    LW_2D_Light::DrawPicture(nested);
    // Besides skipping needless work, this keeps a mesh laid out for an earlier horizon off the
    // screen.
    if (!hasLake_)
        return;

    const PictureLayout& layout = *TlsViewLayout.Get();
    layout.ApplyViewAndProjection();
    layout.ApplyWorld(lakeMesh_.world);

    // The reflection is opaque, whatever the last object left.
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    lakeMesh_.vertices.Bind();
    // Set again for every draw, because the picture drawn above may have changed the stages.
    ApplyBumpStages();
    // Without a vertex shader the fixed-function transforms set above apply.
    device.SetVertexShader(nullptr);
    SetStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    lakeMesh_.DrawPrimitives();

    // Ends the two-stage setup before the colour quads, which go last because they lie over the
    // reflection and the picture.
    device.SetTexture(1, nullptr);
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    tintQuad_.Draw();
    hazeQuad_.Draw();
}

void FakeLake2D::DrawPreparedMesh(PreparedMesh& mesh, int argument)
{
    // Meshes get repeating textures; afterwards the sampler is set to clamp, whatever mode it had
    // before.
    SetAddressing(0, D3DTADDRESS_WRAP);
    LW_2D_Light::DrawPreparedMesh(mesh, argument);
    SetAddressing(0, D3DTADDRESS_CLAMP);
}

bool FakeLake2D::AddScreenRect(std::vector<RectF>& rects)
{
    return AddWholePictureRect(rects);
}
