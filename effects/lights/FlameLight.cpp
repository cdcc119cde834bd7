/*
 * Lays a band of fire over the picture and, while the heat haze is on, redraws the finished frame
 * through the haze's effect. RebuildPicture gives the band its texture coordinates and loads both
 * effects, and OnPictureChanged then fits the band and the haze to the picture's size. In each
 * frame UpdateCamera moves the clocks on, DrawPicture puts the fire over the picture, and
 * FinishFrame takes the off-screen composite and hands it to the haze.
 */
#include "effects/lights/FlameLight.h"

#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"

// A version 1 record stores only the fire's speed, so a layer read from one keeps these two links.
// A version 2 record replaces the whole fire, links included.
LW_FlameLight::LW_FlameLight()
{
    fire.patternLink = LW_ImageFileLink(kPatternId, kSharedLibrary);
    fire.noiseLink = LW_ImageFileLink(kNoiseId, kSharedLibrary);
}

void LW_FlameLight::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadInt(fireShown.value);
    archive->ReadInt(heatHaze.value);
    archive->ReadUInt(fireOffset.value);
    // From version 2 on the speed lies inside the fire's own record. Reading it here as well would
    // shift every field after it.
    if (version == 1)
        archive->ReadUInt(fire.speed.value);
    ReadImageFileLink(archive, haze.bumpImage);
    ReadFileLink(archive, haze.effectLink);
    archive->ReadUInt(haze.speed.value);
    haze.strength.Read(archive);
    haze.bumpScale.Read(archive);

    if (version >= 2) {
        const int fireVersion = archive.ReadHead();
        LW_FireFX stored;
        stored.ReadRecord(archive, fireVersion);
        fire = stored;
    } else {
        // The first records named two images that the fire now takes from its own links.
        LW_ImageFileLink dropped;
        // Both links must be read although nothing uses them, because the base layer's record
        // follows directly behind them.
        ReadImageFileLink(archive, dropped);
        ReadImageFileLink(archive, dropped);
    }
    // The speeds were stored as they stand: their factors follow at once.
    haze.speed.NotifyControls(nullptr);
    fire.speed.NotifyControls(nullptr);

    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

// Writes the version 2 layout. The order must stay that of ReadRecord, as the fields carry no
// names to find them by.
void LW_FlameLight::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive->WriteInt(fireShown.value);
    archive->WriteInt(heatHaze.value);
    archive->WriteUInt(fireOffset.value);
    WriteImageFileLink(archive, haze.bumpImage);
    WriteFileLink(archive, haze.effectLink);
    haze.speed.Write(archive);
    haze.strength.Write(archive);
    haze.bumpScale.Write(archive);
    fire.Save(archive);
    LW_2D_Light::Save(archive);
}

void LW_FlameLight::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    // The fire's texture runs to 0.95 at the band's bottom, not to 1.
    fireQuad.SetQuad({{{0, 0, 0, 0, 0}, {800, 0, 0, 1, 0}, {0, 600, 0, 0, 0.95f}, {800, 600, 0, 1, 0.95f}}});
    // A haze that fails to load is switched off here. NeedsOffscreen then answers false and
    // FinishFrame leaves the frame as it was drawn.
    if (!haze.Load())
        heatHaze.value = 0;
    // Replaces the 800 x 600 positions given above with those for the real picture; the texture
    // coordinates stay.
    OnPictureChanged();
    fire.LoadEffect(TextureRef());
}

void LW_FlameLight::OnPictureChanged()
{
    pictureQuad.SetTextureFromLink(pictureLink);
    camera.SetPathViewSize(GetWidth(), GetHeight());
    SetViewQuad(viewQuad);

    const float width = static_cast<float>(GetWidth()), height = static_cast<float>(GetHeight());
    haze.SetSize(width, height);
    // The band is 65% of the picture's height. At a height of 600 and an offset of 0 it runs from
    // 210 to 600; an offset of 20 moves it to 270 to 660, partly below the picture.
    const float bottom = height * (1 + 0.005f * static_cast<float>(fireOffset.value));
    const float top = bottom - 0.65f * height;
    fireQuad.SetQuadPositions({{{0, top, 0}, {width, top, 0}, {0, bottom, 0}, {width, bottom, 0}}});
}

void LW_FlameLight::PrepareDeviceStates()
{
    IDirect3DDevice9& device = *CurrentDevice();
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    const D3DXMATRIX identity = Identity();
    device.SetTransform(D3DTS_WORLD, &identity);

    device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 0 passes its texture through unchanged and stage 1 is off, so the stage 1 arguments
    // above take effect only once a draw turns that stage on.
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    for (DWORD sampler = 0; sampler < 4; ++sampler) {
        device.SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device.SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Without a depth test the order of drawing alone decides what covers what, so the fire has to
    // come after the picture.
    device.SetRenderState(D3DRS_ZENABLE, FALSE);

    TlsDocResManager->OnResetDevice();
    SetViewQuad(viewQuad);
    CreateOffscreenTargets();
}

// Both effect clocks run even while the fire is hidden or the haze is off.
void LW_FlameLight::UpdateCamera(float slideTime)
{
    fire.StepClock(slideTime);
    camera.Update(slideTime);
    haze.Update(slideTime);
}

void LW_FlameLight::DrawPicture(bool nested)
{
    LW_2D_Light::DrawPicture(nested);
    if (fireShown.value != 0)
        fire.DrawAsEffect(*this, fireQuad);
}

void LW_FlameLight::FinishFrame(bool nested)
{
    // Without targets there is no composite: the plain picture would cover the fire and the objects.
    if (heatHaze.value == 1 && OffscreenPair().Current()) {
        // A copy: the answer belongs to the off-screen pair.
        const TextureRef composite = EndOffscreen(false);
        const PictureLayout& layout = *TlsViewLayout.Get();
        layout.ApplyViewAndProjection();
        // The haze's own world matrix goes on after the layout's view and projection, and all
        // three must be set before the draw.
        layout.ApplyWorld(haze.world);
        haze.Draw(composite.Get());
    }
    // Culling here and blending below return to the values of PrepareDeviceStates whether or not
    // the haze was drawn, so the next frame starts from the same states.
    CurrentDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (!nested)
        TlsViewLayout->DrawBorders();
    CurrentDevice()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

bool LW_FlameLight::AddScreenRect(std::vector<RectF>& rects)
{
    return AddWholePictureRect(rects);
}
