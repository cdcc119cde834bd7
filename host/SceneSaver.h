/*
 * Declares the saver that fills the host's hooks with a scene document and a settings dialog.
 * ActivateRenderUnit selects a unit, and the device hooks that follow act on that unit's context:
 * AttachDevice creates it, DrawFrame moves it from splash through loading to playing, and
 * DetachDevice destroys it.
 */
#pragma once

#include "host/SaverHost.h"
#include "host/ScreenContext.h"

#include <array>

/// The application: plays the scene document of the program's resources.
class CSceneSaver : public CSaverHost {
public:
    CSceneSaver();
    ~CSceneSaver() override;

protected:
    /// Throws DocumentError.
    virtual SceneDocument LoadDocument() { return LW_SlideShow_Light::LoadFromResource(); }

    // The scene: SceneSaver.cpp.
    HRESULT CheckDeviceCaps(const D3DCAPS9& caps, DWORD behaviour, D3DFORMAT format) override;
    void ActivateRenderUnit(size_t unit) override;
    HRESULT AttachDevice() override;
    HRESULT RebuildDeviceState() override;
    void DrawFrame() override;
    void DropDeviceState() override;
    void DetachDevice() override;
    void HandleMediaEvent(long code) override;

    // The settings: SceneSaverDialogs.cpp.
    void LoadUserSettings() override { ReloadScreenSettings(); }
    void ShowSettingsDialog() override;
    INT_PTR ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ReloadScreenSettings();
    void StoreAllSettings() const;
    INT_PTR HandleMainDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnMainCommand(HWND dialog, int control);

    /// Null while the selected unit has no device.
    std::unique_ptr<ScreenContext>& Context() { return contexts_[currentUnit_]; }

    // Indexed by render unit. The destructor empties it before it releases DirectSound.
    std::array<std::unique_ptr<ScreenContext>, kMostMonitors> contexts_;
    // Context() uses this without a range check, so it must stay below kMostMonitors.
    size_t currentUnit_ = 0;
};
