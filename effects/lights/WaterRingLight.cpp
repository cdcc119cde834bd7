/*
 * Shows a picture, or the finished composite, through a rippling water surface seen from straight
 * above. RebuildPicture turns the stored parameters into grid settings and the eye;
 * PrepareDeviceStates sets up the light and remakes the buffers; UpdateCamera lets drops fall and
 * steps the water. The mode then decides where the water is drawn: in DrawPicture with the
 * picture's own texture, or in FinishFrame with the composite. Lighting is off outside DrawWater,
 * and the other draws rely on that.
 */
#include "effects/lights/WaterRingLight.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"

namespace {

constexpr float kEyeHeight = 120.0f;
constexpr float kGridHeight = 30.0f;

void ShowTextureOnly()
{
    // Selecting the first argument passes the texture through and ignores the lit vertex colour.
    // Light then shows only as the specular highlight, which Direct3D adds after the texture
    // stages.
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    SetStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

float NonZero(float value)
{
    // Guards divisors: zero, negative and not-a-number all become 1.
    return value > 0 ? value : 1.0f;
}

} // namespace

LW_WaterRingLight::LW_WaterRingLight() = default;

void LW_WaterRingLight::ReadRecord(IOF_Archive& archive, int version)
{
    // Older records hold only the mode ahead of the base record, so the other parameters keep the
    // values they had. The order here has to match Save.
    if (version >= 2) {
        for (MediaParamT<unsigned>* param :
             {&waveHeight, &rowFactor, &resolution, &dropStrength, &damping, &refractionDepth})
            archive->ReadUInt(param->value);
        dropRate.Read(archive);
        specularLevel.Read(archive);
        specularPower.Read(archive);
    }
    archive->ReadInt(mode.value);
    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

void LW_WaterRingLight::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    for (const MediaParamT<unsigned>* param : std::initializer_list<const MediaParamT<unsigned>*>{
             &waveHeight, &rowFactor, &resolution, &dropStrength, &damping, &refractionDepth, &dropRate,
             &specularLevel, &specularPower})
        archive->WriteUInt(param->value);
    archive->WriteInt(mode.value);
    LW_2D_Light::Save(archive);
}

void LW_WaterRingLight::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    grid.BuildRefractionTable();

    // The quarter turn points the eye's viewing axis straight down at the water, with up along
    // negative z. The same matrix later gives Step the eye's position.
    D3DXMatrixRotationX(&eye, -kPi / 2);
    eye._41 = 0;
    eye._42 = kEyeHeight;
    eye._43 = 0;
    D3DXMatrixInverse(&view, nullptr, &eye);

    const auto scaled = [](unsigned value, float scale) { return static_cast<float>(value) * scale; };
    grid.heightFactor = scaled(std::min(waveHeight.value, kHighestWave), 0.02f) + 1.0f;
    // Maps 0 to 0.1, 50 to 0.45 and 100 to 0.8, so even the lowest setting makes a visible drop.
    grid.dropStrength = scaled(dropStrength.value, 0.01f) * 0.7f + 0.1f;
    const unsigned calming = std::min(damping.value, kMostDamping);
    // Two slopes that meet at 50: 0 gives 0.9, 50 gives 0.99 and 100 gives 0.999. The result is
    // the share of velocity kept in each pass, so a higher setting lets rings run longer.
    grid.damping =
        calming >= 50 ? scaled(calming - 50, 0.009f) * 0.02f + 0.99f : scaled(calming, 0.09f) * 0.02f + 0.9f;
    grid.refractionDepth = scaled(refractionDepth.value, 0.01f);
    // Last of the grid's settings, because it also adds a drop, which uses the dropStrength set
    // above.
    ResizeGrid();
    SetMaterial();
}

void LW_WaterRingLight::ResizeGrid()
{
    const float aspect = NonZero(pictureQuad.Picture().aspect);
    // The aspect is height over width: 0.75 makes the surface 40 wide and 30 high. At a resolution
    // of 0 the grid has 128 columns.
    grid.Resize(kGridHeight / aspect, kGridHeight, static_cast<float>(rowFactor.value) * 0.01f + 1.0f,
                static_cast<float>(resolution.value) * 0.01f + 1.0f);
    // Resizing calms the water, so a first drop sets it moving again.
    grid.AddRandomDrop();
}

void LW_WaterRingLight::SetMaterial() const
{
    // Without a device this is skipped; PrepareDeviceStates calls it again once there is one.
    if (!CurrentDevice())
        return;
    const float s = specularLevel.result;
    D3DMATERIAL9 material{};
    material.Diffuse = {0, 0, 0, 1};
    material.Specular = {s, s, s, 0};
    material.Power = specularPower.result;
    CurrentDevice()->SetMaterial(&material);
}

void LW_WaterRingLight::PrepareDeviceStates()
{
    IDirect3DDevice9& device = *CurrentDevice();
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = lightDiffuse;
    light.Specular = {1, 1, 1, 0};
    light.Direction = lightDirection;
    device.SetLight(0, &light);
    device.LightEnable(0, TRUE);
    SetMaterial();

    device.SetFVF(D3DFVF_XYZ);
    device.SetTransform(D3DTS_VIEW, &view);
    device.SetTransform(D3DTS_WORLD, &waterWorld);

    SetRenderState(D3DRS_LIGHTING, FALSE);
    SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);

    for (DWORD stage : {0, 1}) {
        if (stage == 1)
            SetStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        SetStageState(stage, D3DTSS_COLORARG2, D3DTA_CURRENT);
        SetStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        SetStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        // Both stages read the first set of texture coordinates, the only one a RippleVertex has.
        SetStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
    }

    SetRenderState(D3DRS_ZENABLE, FALSE);
    device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Refraction can push coordinates past the picture's edge; mirroring reflects the picture
    // there instead of showing its opposite side.
    device.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);

    // The grid's buffers are in the default pool and do not outlive a reset. Remaking them also
    // calms the water.
    ResizeGrid();
    SetViewQuad(viewQuad);
    TlsDocResManager->OnResetDevice();
    CreateOffscreenTargets();
}

void LW_WaterRingLight::ReleaseDeviceObjects()
{
    LW_2D_Light::ReleaseDeviceObjects();
    // A device reset fails while default-pool buffers are still held.
    grid.ReleaseBuffers();
}

void LW_WaterRingLight::UpdateCamera(float slideTime)
{
    camera.Update(slideTime);
    // When the time jumps back, say from 9 to 2, the last drop moves with it; otherwise no drop
    // would fall until the time had passed 9 again.
    if (slideTime < lastDropTime)
        lastDropTime = slideTime;
    // A rate of 0 gives an endless interval.
    if (slideTime - lastDropTime > 1.0f / dropRate.result) {
        // At most one drop for each call, however long the gap. A rate of 2 lets one fall once
        // more than 0.5 has passed.
        grid.AddRandomDrop();
        lastDropTime = slideTime;
    }
    // The water advances by one step for each call, whatever time has passed.
    grid.Step({eye._41, eye._42, eye._43});
}

void LW_WaterRingLight::SetViewQuad(const QuadGeometry& quad)
{
    // A quad without width or height leaves the current view and projection as they are.
    if (quad.corners[3].x - quad.corners[0].x == 0 || quad.corners[2].y - quad.corners[1].y == 0)
        return;
    LW_2D_Light::SetViewQuad(quad);

    const TextureInfo& picture = pictureQuad.Picture();
    const float a = kGridHeight / NonZero(picture.aspect) * 0.5f;
    const D3DSURFACE_DESC target = GetRenderTargetDesc();
    // Scales the projection so that one picture pixel covers one target pixel, with the surface's
    // top left corner in the target's. For an 800 by 600 picture on a 1600 by 1200 target, a is
    // 20, c is 40 and d is 30: x runs from -20 to 60 and y from -45 to 15, so the surface fills
    // the top left quarter until DrawWater places it.
    const float c = static_cast<float>(target.Width) / NonZero(static_cast<float>(picture.width)) * a;
    const float d = static_cast<float>(target.Height) / NonZero(static_cast<float>(picture.height)) * 15.0f;
    D3DXMatrixOrthoOffCenterRH(&projection, -a, 2 * c - a, 15 - 2 * d, 15, -1, 2000);
    CurrentDevice()->SetTransform(D3DTS_PROJECTION, &projection);
}

void LW_WaterRingLight::RecomputeView(PicturePosition position)
{
    TlsViewLayout->mode = position;
    camera.ComputeView(viewQuad, pictureQuad.Picture(), position, false);
    // Called directly as well, because the override below returns before reaching the base when
    // the quad is flat.
    LW_2D_Light::SetViewQuad(viewQuad);
    LW_WaterRingLight::SetViewQuad(viewQuad);
}

void LW_WaterRingLight::SetPicturePosition(PicturePosition position)
{
    RecomputeView(position);
}

void LW_WaterRingLight::BeginOffscreen()
{
    // The base goes first, as the test below asks whether its pass is active.
    LW_2D_Light::BeginOffscreen();
    // The water fills the composite, which is drawn stretched over the picture afterwards.
    if (mode.value != kOverComposite && offscreen.Active())
        RecomputeView(PicturePosition::Stretch);
}

const TextureRef& LW_WaterRingLight::EndOffscreen(bool clear)
{
    // Read before the base ends the pass, since the answer may change with it.
    const bool active = offscreen.Active();
    const TextureRef& composite = LW_2D_Light::EndOffscreen(clear);
    // After the pass, so that the view and the viewport published are the screen's.
    if (mode.value != kOverComposite && active)
        RecomputeView(PicturePosition::Fit);
    return composite;
}

void LW_WaterRingLight::DrawWater(const TextureRef& texture)
{
    IDirect3DDevice9& device = *CurrentDevice();
    const ClipPlanesOffScope unclipped;
    // The projection depends on the size of the current render target, which may differ from the
    // last draw's.
    SetViewQuad(viewQuad);
    ShowTextureOnly();

    device.SetTransform(D3DTS_WORLD, &waterWorld);
    const PictureLayout& layout = *TlsViewLayout.Get();
    const TextureInfo& picture = pictureQuad.Picture();
    D3DXMATRIX placed = layout.ComposeWorld(waterWorld) * layout.view;
    // Dividing the offset by the scale gives picture pixels, and by the width a share of the
    // picture. An offset of 400 at scale 2 on a width of 800 is 0.25, or 10 units on a surface 40
    // wide.
    const float tx = placed._41 / placed._11 / NonZero(static_cast<float>(picture.width));
    const float ty = placed._42 / placed._22 / NonZero(static_cast<float>(picture.height));
    // The offset now goes into the first translation below in grid units; left here, it would
    // count twice.
    placed._41 = placed._42 = 0;

    const float a = grid.Width(), g = grid.Height();
    // Moves the surface's top left corner to the origin, so that the scale in placed works from
    // that corner, then moves it back to the projection's top left. The eye's view is part of this
    // matrix, which is why the device's view is set to waterWorld instead.
    const D3DXMATRIX world = Translation(a * 0.5f + a * tx, 0, g * 0.5f + g * ty) * view * placed *
                             Translation(-a * 0.5f, g * 0.5f, 0);
    device.SetTransform(D3DTS_PROJECTION, &projection);
    device.SetTransform(D3DTS_VIEW, &waterWorld);
    device.SetTransform(D3DTS_WORLD, &world);

    device.SetTexture(0, texture.Get());
    // Only the water is lit: whatever draws after it, through the renderer or straight through the device,
    // finds lighting off.
    SetRenderState(D3DRS_LIGHTING, TRUE);
    SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    grid.Draw();
    SetRenderState(D3DRS_LIGHTING, FALSE);
    SetRenderState(D3DRS_SPECULARENABLE, FALSE);
}

void LW_WaterRingLight::DrawPicture(bool nested)
{
    if (mode.value != kOverComposite) {
        const TextureRef& texture = pictureQuad.Picture().texture;
        CurrentDevice()->SetTexture(0, texture.Get());
        pictureQuad.vertices.Bind();
        DrawWater(texture);
        return;
    }
    // In this mode the picture is drawn plain, so that it becomes part of the composite that the
    // water later covers.
    ShowTextureOnly();
    LW_2D_Light::DrawPicture(nested);
}

void LW_WaterRingLight::FinishFrame(bool nested)
{
    // The offscreen pass ends before DrawWater starts, as its composite is the texture the water
    // shows.
    if (mode.value == kOverComposite)
        DrawWater(EndOffscreen(true));
    if (!nested)
        TlsViewLayout->DrawBorders();
}

template <class Draw>
void LW_WaterRingLight::Unlit(Draw draw)
{
    // The water turns its lighting off once drawn; this keeps the renderer's draws unlit whatever state an
    // object left behind.
    SetRenderState(D3DRS_LIGHTING, FALSE);
    draw();
}

void LW_WaterRingLight::DrawQuadRange(const QuadBatchMesh& batch, ID3DXEffect* effect, unsigned first,
                                      unsigned count)
{
    // Naming the base class calls its version directly; a plain call would come back to this
    // override.
    Unlit([&] { LW_2D_Light::DrawQuadRange(batch, effect, first, count); });
}

void LW_WaterRingLight::DrawMeshFrames(const MeshElement& element)
{
    Unlit([&] { LW_2D_Light::DrawMeshFrames(element); });
}

void LW_WaterRingLight::DrawSpriteArray(const SpriteArrayView& sprites)
{
    Unlit([&] { LW_2D_Light::DrawSpriteArray(sprites); });
}

void LW_WaterRingLight::DrawMeshFramesTwoSided(const TexturedMesh& mesh)
{
    Unlit([&] { LW_2D_Light::DrawMeshFramesTwoSided(mesh); });
}

void LW_WaterRingLight::DrawColorQuad(const ScreenQuad* quad)
{
    LW_2D_Light::DrawColorQuad(quad);
    // Left off, so that blending does not carry over into later draws.
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void LW_WaterRingLight::DrawScreenImage(const TexturedScreenQuad& quad)
{
    SetRenderState(D3DRS_ZENABLE, FALSE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    SetStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    LW_2D_Light::DrawScreenImage(quad);
    // Set again, so the state left behind is the same whatever the base draw changed.
    SetRenderState(D3DRS_ZENABLE, FALSE);
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

bool LW_WaterRingLight::AddScreenRect(std::vector<RectF>& rects)
{
    // The whole picture counts, because each step of the water can shift any part of it.
    return AddWholePictureRect(rects);
}
