/*
 * Draws a slide's picture through its camera and then the slide's objects over it. When objects
 * want the picture composed so far, drawing goes into an off-screen pair: BeginOffscreen enters a
 * view of that size, TakeBackground hands out the composite, and the last counted taker ends the
 * pass. Pushed and off-screen views are saved on one shared stack, so they must be left in the
 * reverse order of entering. After a device reset PrepareDeviceStates has to run before the next
 * frame.
 */
#include "core/scene/PictureLayer.h"

#include "core/render/DeviceUtil.h"
#include "core/render/PictureLayout.h"
#include "core/resources/DocResManager.h"
#include "core/scene/RuntimeObject.h"

#include <cmath>
#include <ranges>

namespace {

// A device reset brings back Direct3D's defaults, lighting among them, so these have to be set
// again. Stage 0 passes the texture's colour through; a draw that wants the vertex colour mixed in
// must switch to modulate itself.
void SetBaselineStates(IDirect3DDevice9& device)
{
    device.SetRenderState(D3DRS_ZENABLE, FALSE);
    device.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device.SetRenderState(D3DRS_LIGHTING, FALSE);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);

    device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

/// A depth of 0 has no meaning and moves with the picture.
float ParallaxShare(unsigned depthPercent)
{
    // 100 gives 0, 50 gives 1 and 200 gives -0.5: the sign turns at 100.
    return depthPercent > 0 ? 100.0f / static_cast<float>(depthPercent) - 1 : 0;
}

} // namespace

std::vector<ViewState>& GetViewStateStack()
{
    static std::vector<ViewState> stack;
    return stack;
}

bool AddWholePictureRect(std::vector<RectF>& rects)
{
    const SizeF picture = TlsViewLayout->pictureSize;
    rects.push_back({0, 0, picture.width, picture.height});
    return true;
}

LW_2D_Light::LW_2D_Light()
{
    callbacks.Bind(&LW_2D_Light::OnPictureChanged, pictureLink);
}

void LW_2D_Light::ReadRecord(IOF_Archive& archive, int version)
{
    if (version >= 2)
        ReadImageFileLink(archive, pictureLink);
    if (version >= 3)
        ReadCameraRecord(archive, camera);
}

void LW_2D_Light::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    WriteImageFileLink(archive, pictureLink);
    camera.Save(archive);
}

void LW_2D_Light::RebuildPicture()
{
    pictureQuad.ResetTexCoords();
    pictureQuad.SetTextureFromLink(pictureLink);
    TlsViewLayout->BlackenBorders();
}

void LW_2D_Light::OnPictureChanged()
{
    // The texture comes first, because the camera path and the view are both computed from the new
    // picture's size.
    pictureQuad.SetTextureFromLink(pictureLink);
    camera.SetPathViewSize(GetWidth(), GetHeight());
    SetViewQuad(viewQuad);
}

void LW_2D_Light::SetViewQuad(const QuadGeometry& quad)
{
    // While a view is pushed, the quad passed in is dropped: the pushed view is computed again,
    // and PopView later restores the quad saved on the stack.
    if (pushedViews_ == 0)
        viewQuad = quad;
    const TextureInfo& picture = pictureQuad.Picture();
    camera.ComputeView(viewQuad, picture, TlsViewLayout->mode, pushedViews_ > 0);

    ViewportInfo& viewport = TlsDocResManager->viewport;
    viewport.width = picture.width;
    viewport.height = picture.height;

    const RectF bounds = viewQuad.Bounds();
    const SizeF view{std::trunc(bounds.width), std::trunc(bounds.height)};
    // The size is cut to whole units, so a view 960.5 wide on a 1920 back buffer gives an xScale
    // of 2. A view narrower than 1 is cut to 0 and keeps the earlier scales, which avoids a
    // division by zero.
    if (view.HasArea()) {
        viewport.xScale = static_cast<float>(CurrentBackBufferWidth()) / view.width;
        viewport.yScale = static_cast<float>(CurrentBackBufferHeight()) / view.height;
        viewport.quad = FitImageQuad(picture, view);
        viewport.quad.ScaleToBackBuffer(view);
    }
}

void LW_2D_Light::SetPicturePosition(PicturePosition mode)
{
    TlsViewLayout->mode = mode;
    LW_2D_Light::SetViewQuad(viewQuad);
}

bool LW_2D_Light::SetCameraRunning(bool run)
{
    const bool wasRunning = std::exchange(camera.running, run);
    camera.Restart();
    camera.ComputeView(viewQuad, pictureQuad.Picture(), TlsViewLayout->mode, false);
    return wasRunning;
}

void LW_2D_Light::PrepareDeviceStates()
{
    SetBaselineStates(*CurrentDevice());
    TlsDocResManager->OnResetDevice();
    CreateOffscreenTargets();
}

// Tries the largest size first and falls back to the next smaller factor, 3, 2, 1 for example,
// when creation fails. Targets that exist already are kept, so a repeated call does nothing.
void LW_2D_Light::CreateOffscreenTargets()
{
    // The back buffer changes size only in a reset, which releases the targets first.
    for (unsigned factor = OffscreenSizeFactor; factor > 0 && !offscreen.Current(); --factor)
        offscreen.Create(factor * CurrentBackBufferWidth(), factor * CurrentBackBufferHeight());
}

void LW_2D_Light::ReleaseDeviceObjects()
{
    offscreen.ReleaseTextures();
    // The background may refer to one of the off-screen textures, and Direct3D 9 refuses a reset
    // while a render target texture is still held.
    background.Reset();
}

void LW_2D_Light::DrawPicture(bool nested)
{
    if (!nested)
        ClearTarget(0);
    DrawOverPicture(pictureQuad.Picture().texture);
}

void LW_2D_Light::DrawOverPicture(const TextureRef& texture)
{
    PictureLayout& layout = *TlsViewLayout.Get();
    // DrawObjects leaves the last object's parallax in the layout, and the picture must not move
    // with it.
    layout.SetParallax(0);
    layout.ApplyViewAndProjection();
    layout.ApplyWorld(pictureQuad.world);

    CurrentDevice()->SetTexture(0, texture.Get());
    pictureQuad.vertices.Bind();
    pictureQuad.DrawPrimitives();
}

void LW_2D_Light::DrawObjects(const RuntimeObjectList& objects, int waiting)
{
    background = pictureQuad.Picture().texture;
    for (const auto& object : objects | std::views::reverse) {
        if (!object->IsActive())
            continue;
        TlsViewLayout->SetParallax(ParallaxShare(object->Document().percent.value));
        object->Render(*this, &waiting);
        background = pictureQuad.Picture().texture;
    }

    // An object that was counted never took the background: the composite has yet to reach the screen.
    if (offscreen.Active() && !NeedsOffscreen())
        DrawOverPicture(EndOffscreen(true));
}

void LW_2D_Light::FinishFrame(bool nested)
{
    if (!nested)
        TlsViewLayout->DrawBorders();
}

void LW_2D_Light::TakeBackground(int* remaining)
{
    // With two takers counted, the first brings the count to 1 and gets a flipped target; the
    // second brings it to 0 and ends the pass, so its own drawing goes over the finished composite
    // outside the pair.
    background = --*remaining <= 0 ? EndOffscreen(false) : LW_2D_Light::NextOffscreen();
}

void LW_2D_Light::BeginOffscreen()
{
    if (!offscreen.Active() && offscreen.Begin())
        EnterView(SizeOf(offscreen.Width(), offscreen.Height()), PicturePosition::Offscreen, false);
}

const TextureRef& LW_2D_Light::NextOffscreen()
{
    return offscreen.Active() ? offscreen.Flip() : pictureQuad.Picture().texture;
}

const TextureRef& LW_2D_Light::EndOffscreen(bool clear)
{
    // Without a running pass no view was entered, so LeaveView must not run: it would pop an entry
    // that belongs to someone else.
    if (!offscreen.End())
        return pictureQuad.Picture().texture;

    if (clear) {
        // Apart, because clearing a depth buffer that is not there would fail the whole call.
        ClearTarget(0xFF000000);
        CurrentDevice()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    LeaveView();
    return offscreen.Current();
}

void LW_2D_Light::PushView(unsigned width, unsigned height, PicturePosition mode)
{
    ++pushedViews_;
    EnterView(SizeOf(width, height), mode, true);
}

void LW_2D_Light::PopView()
{
    if (pushedViews_ > 0) {
        --pushedViews_;
        LeaveView();
    }
}

void LW_2D_Light::EnterView(SizeF size, PicturePosition mode, bool offscreenView)
{
    GetViewStateStack().push_back({viewQuad, TlsViewLayout->mode});
    viewQuad = QuadGeometry(size);
    camera.ComputeView(viewQuad, pictureQuad.Picture(), mode, offscreenView);
}

void LW_2D_Light::LeaveView()
{
    // Copied, because pop_back destroys the entry.
    const ViewState previous = GetViewStateStack().back();
    GetViewStateStack().pop_back();
    viewQuad = previous.quad;
    camera.ComputeView(viewQuad, pictureQuad.Picture(), previous.mode, false);
}
