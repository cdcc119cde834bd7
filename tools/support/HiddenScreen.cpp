/*
 * Creates a Direct3D 9 device on an unshown popup window and publishes it, with the layout, until
 * destruction.
 */
#include "tools/support/HiddenScreen.h"

HiddenScreen::HiddenScreen(unsigned width, unsigned height)
    : window_(
          CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr))
{
    ComRef<IDirect3D9> direct3D;
    *direct3D.Put() = Direct3DCreate9(D3D_SDK_VERSION);
    // Direct3DCreate9 signals failure with a null pointer, not an HRESULT, so one is supplied for
    // Check.
    Check(direct3D ? S_OK : E_FAIL, "Direct3DCreate9");

    presentation_.BackBufferWidth = width;
    presentation_.BackBufferHeight = height;
    presentation_.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentation_.SwapEffect = D3DSWAPEFFECT_COPY;
    presentation_.Windowed = TRUE;
    presentation_.EnableAutoDepthStencil = TRUE;
    presentation_.AutoDepthStencilFormat = D3DFMT_D16;
    Check(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                 D3DCREATE_HARDWARE_VERTEXPROCESSING, &presentation_, device_.Put()),
          "CreateDevice");

    // Published only once the device exists; a failure above throws with the context untouched.
    SetCurrentDevice(Device());
    TlsViewLayout.Set(&layout);
}

HiddenScreen::~HiddenScreen()
{
    // The context is withdrawn before the device is released, and the window goes last because the
    // device was created on it.
    TlsViewLayout.Set(nullptr);
    SetCurrentDevice(nullptr);
    device_.Reset();
    DestroyWindow(window_);
}
