#include "host/SceneSaver.h"

#include "host/Dialog.h"
#include "host/audio/DirectSound.h"
#include "res/ResourceIds.h"

#include <commctrl.h>

CSceneSaver::CSceneSaver()
{
    InitCommonControls();
    windowTitle = LoadText(IDS_TITLE);
    useDepthBuffer = true;
}

CSceneSaver::~CSceneSaver()
{
    contexts_ = {};
    ReleaseDirectSound();
}

/// The light layers refract the picture with bump-environment maps.
HRESULT CSceneSaver::CheckDeviceCaps(const D3DCAPS9& caps, DWORD, D3DFORMAT format)
{
    const bool capable = (caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) &&
                         SUCCEEDED(direct3D->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, format,
                                                               0, D3DRTYPE_TEXTURE, D3DFMT_V8U8));
    return capable ? S_OK : E_FAIL;
}

void CSceneSaver::ActivateRenderUnit(size_t unit)
{
    currentUnit_ = unit;
    MakeScreenContextCurrent(Context().get(), currentDevice);
}

HRESULT CSceneSaver::AttachDevice()
{
    Context() = std::make_unique<ScreenContext>(music);
    ActivateRenderUnit(currentUnit_);
    return S_OK;
}

/// Every texture and buffer of the scene belongs to the device; a new device loads the scene anew.
void CSceneSaver::DetachDevice()
{
    Context().reset();
}

HRESULT CSceneSaver::RebuildDeviceState()
{
    StartDirectSound(mainWindow);
    OpenMusic();
    Context()->Resume();
    return S_OK;
}

void CSceneSaver::DropDeviceState()
{
    Context()->Suspend();
    music.CloseMusicGraph();
    StopPrimaryBuffer();
}

/// A document that cannot be read throws: the host enters the error state with its code.
void CSceneSaver::DrawFrame()
{
    switch (Context()->CurrentStage()) {
    case ScreenContext::Stage::Splash:
        Context()->DrawSplash();
        break;
    case ScreenContext::Stage::Load:
        Context()->LoadScene(LoadDocument());
        break;
    case ScreenContext::Stage::Play:
        Context()->DrawScene(applicationTime);
        break;
    }
}

void CSceneSaver::HandleMediaEvent(long code)
{
    if (Context())
        Context()->OnMusicEvent(code);
}
