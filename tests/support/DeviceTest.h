#pragma once

#include "tests/support/Matchers.h"
#include "tests/support/Scenes.h"
#include "tools/support/HiddenScreen.h"
#include "tools/support/Tool.h"

constexpr const wchar_t* kProbeEffect = LW_BUILD_DIR "/tests/fixtures/probe.fxo";
constexpr const wchar_t* kBlurEffect = LW_BUILD_DIR "/res/effects/blur.fxo";
constexpr const wchar_t* kTriangleMesh = LW_SOURCE_DIR "/tests/fixtures/triangle.x";

/// A real device of 800 x 600 with an empty resource manager, as the drawing context.
class DeviceTest : public testing::Test {
protected:
    DeviceTest() { TlsDocResManager.Set(&resources); }

    /// Clears to black, draws and reads the result back.
    template <class Draw>
    Image Drawn(Draw draw)
    {
        screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kOpaque, 1, 0);
        screen.Render(draw);
        return screen.Capture();
    }

    /// The frame of a prepared document at an application time.
    Image FrameAt(SceneDocument& document, float time)
    {
        document.root->Update(time);
        return Drawn([&] { document.root->Draw(false); });
    }

    static TextureRef SolidTexture(D3DCOLOR colour);
    static Image Pixels(const TextureRef& texture) { return Image::FromSurface(*texture.Surface().Get()); }
    /// Through the resource manager, as a document's effect would come.
    ComRef<ID3DXEffect> LoadEffect(const qmi_string& path);
    bool DrawsToBackBuffer() const;

    HiddenScreen screen{800, 600};
    LW_DocResManager resources;
};

/// With an active picture layer whose black picture covers the screen pixel for pixel.
class RendererTest : public DeviceTest {
protected:
    RendererTest();

    LW_2D_Light layer;
};
