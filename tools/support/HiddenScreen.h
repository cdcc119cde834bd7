#pragma once

#include "core/document/SceneDocument.h"
#include "core/render/PictureLayout.h"
#include "tools/support/Image.h"

/// A real device on a window that is never shown, published with a layout as the drawing context while it
/// lives.
class HiddenScreen {
public:
    /// Throws std::runtime_error when there is no device to be had.
    HiddenScreen(unsigned width, unsigned height);
    HiddenScreen(const HiddenScreen&) = delete;
    HiddenScreen& operator=(const HiddenScreen&) = delete;
    ~HiddenScreen();

    IDirect3DDevice9* Device() const { return device_.Get(); }
    Image Capture() const { return Image::FromTarget(*Device()); }
    /// Fails while anything in the default pool is still alive.
    HRESULT Reset() { return device_->Reset(&presentation_); }

    /// Calls `draw` inside a scene.
    template <class Draw>
    void Render(Draw draw) const
    {
        Check(device_->BeginScene(), "BeginScene");
        draw();
        device_->EndScene();
    }

    PictureLayout layout;

private:
    HWND window_;
    D3DPRESENT_PARAMETERS presentation_{};
    ComRef<IDirect3DDevice9> device_;
};
