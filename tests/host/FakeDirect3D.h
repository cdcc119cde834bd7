/*
 * Answers the saver's Direct3D 9 queries from a list of adapters that a test edits, so that device
 * selection can be tried on machines with chosen gaps. CreateDevice notes what was asked for, lets
 * the test refuse it, and otherwise makes a small real device on the default adapter. A test
 * therefore sets adapters and accepts first and reads creations afterwards. The object counts
 * references but does not delete itself, because the test owns it.
 */
#pragma once

#include "core/ComRef.h"
#include "core/Platform.h"

#include <functional>
#include <set>
#include <vector>

/// A machine that Wine cannot be: several adapters, many modes, missing abilities, devices that fail.
/// The devices that it does create are real, small and windowed.
class FakeDirect3D final : public IDirect3D9 {
public:
    // The defaults describe an adapter that the saver can use, so a test overrides just the member
    // that is to be lacking.
    struct Adapter {
        std::vector<D3DDISPLAYMODE> modes = {Mode(640, 480), Mode(800, 600), Mode(1024, 768),
                                             Mode(1280, 1024)};
        D3DDISPLAYMODE desktop = Mode(1024, 768);
        std::set<D3DDEVTYPE> types = {D3DDEVTYPE_HAL};
        DWORD deviceCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
        DWORD textureOps = D3DTEXOPCAPS_BUMPENVMAP;
        // One set answers for textures and depth buffers alike: V8U8 is a bump texture format and
        // D16 a depth format.
        std::set<D3DFORMAT> formats = {D3DFMT_V8U8, D3DFMT_D16};
    };

    struct Creation {
        UINT adapter;
        D3DDEVTYPE type;
        D3DPRESENT_PARAMETERS presentation;
    };

    static D3DDISPLAYMODE Mode(UINT width, UINT height, UINT rate = 60)
    {
        return {width, height, rate, D3DFMT_X8R8G8B8};
    }
    // The handles are made up, 0x7002 for adapter 2, and serve to match a monitor with its
    // adapter.
    static HMONITOR MonitorOf(UINT adapter)
    {
        return reinterpret_cast<HMONITOR>(uintptr_t{0x7000} + adapter);
    }

    ~FakeDirect3D() { DestroyWindow(window_); }

    // An int does not convert to Adapter, so the braces pick the size constructor: one adapter
    // with the defaults.
    std::vector<Adapter> adapters{1};
    std::function<bool(const Creation&)> accepts = [](const Creation&) { return true; };
    std::vector<Creation> creations;
    // Balanced use ends at 0, and a release too many shows as a negative count.
    int references = 0;

    HRESULT WINAPI QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG WINAPI AddRef() override { return ++references; }
    ULONG WINAPI Release() override { return --references; }
    HRESULT WINAPI RegisterSoftwareDevice(void*) override { return E_NOTIMPL; }
    UINT WINAPI GetAdapterCount() override { return adapters.size(); }
    UINT WINAPI GetAdapterModeCount(UINT adapter, D3DFORMAT) override
    {
        return adapters.at(adapter).modes.size();
    }
    HMONITOR WINAPI GetAdapterMonitor(UINT adapter) override { return MonitorOf(adapter); }

    // Just the first field of the GUID is filled in, which is enough to tell adapters apart: 100,
    // 101 and so on.
    HRESULT WINAPI GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override
    {
        identifier->DeviceIdentifier.Data1 = 100 + adapter;
        return S_OK;
    }
    HRESULT WINAPI EnumAdapterModes(UINT adapter, D3DFORMAT, UINT index, D3DDISPLAYMODE* mode) override
    {
        *mode = adapters.at(adapter).modes.at(index);
        return S_OK;
    }
    HRESULT WINAPI GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        *mode = adapters.at(adapter).desktop;
        return S_OK;
    }
    HRESULT WINAPI CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT, BOOL) override
    {
        return Available(adapters.at(adapter).types.contains(type));
    }
    HRESULT WINAPI CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                                     D3DFORMAT format) override
    {
        return Available(adapters.at(adapter).formats.contains(format));
    }
    HRESULT WINAPI CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                              DWORD*) override
    {
        return E_NOTIMPL;
    }
    // Every pairing matches, which leaves it to CheckDeviceFormat to rule a depth format out.
    HRESULT WINAPI CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override
    {
        return S_OK;
    }
    HRESULT WINAPI CheckDeviceFormatConversion(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT) override
    {
        return E_NOTIMPL;
    }

    HRESULT WINAPI GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override
    {
        caps->AdapterOrdinal = adapter;
        caps->DeviceType = type;
        caps->DevCaps = adapters.at(adapter).deviceCaps;
        caps->TextureOpCaps = adapters.at(adapter).textureOps;
        return S_OK;
    }

    HRESULT WINAPI CreateDevice(UINT adapter, D3DDEVTYPE type, HWND, DWORD,
                                D3DPRESENT_PARAMETERS* presentation, IDirect3DDevice9** device) override
    {
        // The attempt is recorded before it is judged, so refused ones count too, and it is copied
        // before the caller's parameters are changed below.
        if (!accepts(creations.emplace_back(adapter, type, *presentation)))
            return D3DERR_OUTOFVIDEOMEMORY;

        // The caller keeps these for its resets, which therefore work on the real device too.
        presentation->Windowed = TRUE;
        presentation->BackBufferWidth = presentation->BackBufferHeight = 120;
        presentation->hDeviceWindow = window_;
        // This local reference may go at the return, because the device holds its own on the real
        // interface.
        ComRef<IDirect3D9> real;
        *real.Put() = Direct3DCreate9(D3D_SDK_VERSION);
        return real->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                  presentation, device);
    }

private:
    static HRESULT Available(bool available) { return available ? S_OK : D3DERR_NOTAVAILABLE; }

    HWND window_ =
        CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 120, 120, nullptr, nullptr, nullptr, nullptr);
};
