/*
 * Takes one render unit through splash, loading and playing, and carries its scene and sound
 * across device resets. Drawing code finds the device, layout and resources through what
 * MakeScreenContextCurrent publishes, so that call has to come before the context's other
 * operations.
 */
#include "host/ScreenContext.h"

#include "core/render/DeviceUtil.h"
#include "host/audio/DirectSound.h"

void MakeScreenContextCurrent(ScreenContext* context, IDirect3DDevice9* device)
{
    SetCurrentDevice(device);
    TlsViewLayout.Set(context ? &context->layout_ : nullptr);
    TlsDocResManager.Set(context ? context->scene_.resources.get() : nullptr);
}

ScreenContext::~ScreenContext()
{
    // Withdraws the published pointers only if they are this context's own; another context may be
    // current.
    if (TlsViewLayout.Get() == &layout_)
        MakeScreenContextCurrent(nullptr, nullptr);
}

void ScreenContext::DrawSplash()
{
    splash_.SetSplash();
    IDirect3DDevice9* device = CurrentDevice();
    // The stage stays at Splash on failure, so the next frame tries again.
    if (FAILED(device->BeginScene()))
        return;

    ClearTarget(0);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    splash_.BindStreams();
    splash_.DrawPrimitives();
    device->EndScene();
    stage_ = Stage::Load;
}

void ScreenContext::LoadScene(SceneDocument document)
{
    // Prepare runs before scene_ holds the document, so its resource manager is published here
    // first.
    TlsDocResManager.Set(document.resources.get());
    document.root->Prepare(GetPicturePosition());
    for (const auto& file : document.root->audioFiles) {
        // A file that cannot be extracted is left out of the playlist, and loading goes on.
        if (file->ExtractToTempFile())
            playlist_.Add(file->data.fileName);
    }

    scene_ = std::move(document);
    stage_ = Stage::Play;
    StartSound();
}

void ScreenContext::DrawScene(float applicationTime)
{
    scene_.root->Update(applicationTime);
    if (SUCCEEDED(CurrentDevice()->BeginScene())) {
        scene_.root->Draw(false);
        CurrentDevice()->EndScene();
    }
}

void ScreenContext::Suspend()
{
    // Before Play there is no loaded scene, and scene_.root must not be touched.
    if (stage_ == Stage::Play) {
        SetSlideSoundsActive(false);
        scene_.OnLostDevice();
    }
}

void ScreenContext::Resume()
{
    if (stage_ == Stage::Play) {
        scene_.OnResetDevice();
        SetSlideSoundsActive(true);
        StartSound();
    }
}

void ScreenContext::StartSound()
{
    // The primary buffer first: where the music shares its device, a muted saver must not be heard at all.
    SetPrimaryVolume(ReadSoundSettings());
    playlist_.Start();
}

void ScreenContext::SetSlideSoundsActive(bool active)
{
    if (LW_SlideContainer* slide = scene_.root->Current())
        slide->SetSoundsActive(active);
}
