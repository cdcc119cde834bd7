#pragma once

#include "host/CommandLine.h"
#include "host/DisplayRecords.h"
#include "host/HostErrors.h"
#include "host/RegistryKey.h"
#include "host/audio/MusicGraph.h"

#include <new>
#include <optional>
#include <type_traits>

/// The screensaver framework: run modes, monitors and devices, windows, the message loop and error display.
/// An application derives from it and fills in the hooks.
class CSaverHost {
public:
    CSaverHost() = default;
    CSaverHost(const CSaverHost&) = delete;
    CSaverHost& operator=(const CSaverHost&) = delete;
    virtual ~CSaverHost();

    /// Never fails: a failure enters the error state, which Execute shows.
    virtual void Startup(HINSTANCE module);
    /// Runs the mode and returns the exit code.
    virtual int Execute();

    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// A code without a text of its own gives the general one.
    virtual qmi_string ErrorTextFor(HRESULT code) const;

protected:
    // The application's hooks.
    virtual void ShowSettingsDialog() {}
    virtual void RunModeN(HWND /*parent*/) {}
    virtual void LoadUserSettings() {}
    virtual INT_PTR ExtraDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
    virtual void ActivateRenderUnit(size_t /*unit*/) {}
    virtual HRESULT AddSoftwareRasterizer() { return S_OK; }
    virtual HRESULT CheckDeviceCaps(const D3DCAPS9&, DWORD /*behaviour*/, D3DFORMAT) { return S_OK; }
    virtual HRESULT CheckCreatedDevice(IDirect3DDevice9*) { return S_OK; }
    virtual HRESULT PrepareOnce() { return S_OK; }
    /// After a device is created.
    virtual HRESULT AttachDevice() { return S_OK; }
    /// After a device is created or reset.
    virtual HRESULT RebuildDeviceState() { return S_OK; }
    virtual void StepFrame() {}
    virtual void DrawFrame() {}
    /// Before a device is reset or released.
    virtual void DropDeviceState() {}
    /// Before a device is released.
    virtual void DetachDevice() {}
    virtual void ShutdownOnce() {}
    virtual void HandleMediaEvent(long /*code*/) {}

    // Start-up: SaverHost.cpp.
    void ReadCommandLine(const wchar_t* line);
    HRESULT StartDirect3D();
    void OpenMusic();
    void ChangeLegacyPassword();
    void LoadScreenSettings(const RegistryKey& settings);
    void StoreScreenSettings(const RegistryKey& settings) const;
    void ShowDisplaySettings(HWND owner);
    bool RunsSaver() const;

    // What the machine offers: SaverHostAdapters.cpp.
    void ListMonitors();
    void EnumerateAdapters();
    std::optional<D3DFORMAT> ChooseDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format) const;
    /// The first monitor's with compatible hardware, else the last one's with compatible software, else
    /// kNone.
    int PickBestAdapter() const;

    // Devices and frames: SaverHostUnits.cpp.
    /// Failures enter the error state.
    void SetUpRenderUnits();
    HRESULT OpenFullScreenUnit(RenderUnit& unit);
    HRESULT OpenWindowedUnit(RenderUnit& unit);
    void SelectRenderUnit(size_t unit);
    void RenderAllUnits();
    /// Also releases the Direct3D object.
    void ReleaseRenderUnits();
    virtual HRESULT QueryDeviceStatus(IDirect3DDevice9& device) { return device.TestCooperativeLevel(); }
    virtual void BuildDeviceDescriptions();
    virtual void MeasureFrameRate();

    // Windows and input: SaverHostWindows.cpp.
    HRESULT OpenSaverWindows();
    HRESULT RunSaverLoop();
    void StopOnUserInput();
    void QuitSaver();

    // Failures: SaverHostErrors.cpp.
    /// For good: from now on the saver shows the code's text in place of frames.
    void EnterErrorState(HRESULT code) { error = code; }
    /// Calls one of the application's hooks. An exception that the hook lets out ends here: it enters the
    /// error state with the code that names it, and the answer is a failure.
    template <class Hook>
    HRESULT CallHook(Hook&& hook);
    void ShowErrorBox(HRESULT code) const;
    void AnimateErrorBox();
    virtual void PaintErrorText(HWND window, HDC dc);

    // What the application asks of the framework.
    qmi_string windowTitle = L"Screen Saver";
    bool allowReference = false;
    bool useDepthBuffer = false;
    bool multithreaded = false;
    bool oneScreenOnly = true;
    unsigned minimumDepthBits = 16;
    unsigned minimumStencilBits = 0;
    D3DSWAPEFFECT fullScreenSwapEffect = D3DSWAPEFFECT_DISCARD;
    D3DSWAPEFFECT windowedSwapEffect = D3DSWAPEFFECT_COPY;

    HINSTANCE instance = nullptr;
    RunMode mode = RunMode::Settings;
    HWND parentWindow = nullptr;
    /// The first saver window.
    HWND mainWindow = nullptr;
    /// Of the preview or the test window.
    RECT clientRect{};
    std::optional<HRESULT> error;
    /// Set once the saver has been told to end.
    bool ending = false;

    ComRef<IDirect3D9> direct3D;
    std::vector<MonitorRecord> monitors;
    std::vector<AdapterRecord> adapters;
    std::vector<RenderUnit> units;
    /// Of the selected unit.
    IDirect3DDevice9* currentDevice = nullptr;
    /// Seconds since the saver loop began, for the frame being drawn.
    float applicationTime = 0;
    float framesPerSecond = 0;
    MusicGraph music;

    /// The Windows 9x password check, when the user has turned it on.
    BOOL(WINAPI* verifyPassword)(HWND) = nullptr;

private:
    DeviceRecord ScanDevice(UINT adapter, D3DDEVTYPE type, const std::vector<DisplayMode>& modes,
                            DeviceSupport& support);
    std::optional<FormatSupport> CheckFormat(UINT adapter, const DeviceRecord& device, D3DFORMAT format);
    std::optional<FormatSupport> TryWindowedFormat(UINT adapter, const DeviceRecord& device,
                                                   D3DFORMAT format);

    void SetUpFullScreenUnits();
    void SetUpWindowedUnit();
    void FollowMonitors();
    void Describe(RenderUnit& unit, const DeviceRecord& device, const ModeRecord& target,
                  bool windowed) const;
    HRESULT CreateUnitDevice(RenderUnit& unit);
    void StartUnit(size_t index);
    void StopUnit(size_t index);
    bool ResetUnit(RenderUnit& unit);

    HWND CreateSaverWindow(DWORD exStyle, DWORD style, RECT client, HWND parent);
    void WaitBeforePreview();
    void LoadPasswordCheck();
    bool AskForPassword();
    void OnMouseMove(POINT position);
    void OnPaint(HWND window);

    /// The area of a window that its monitor's error box moves in.
    RECT ErrorArea(const MonitorRecord& monitor) const;

    bool waitingForPreview_ = false;
    bool checkingPassword_ = false;
    /// Direct3D and COM send messages from within their calls; devices must not be released under them.
    bool usingDevices_ = false;
    bool finished_ = false;
    HMODULE passwordLibrary_ = nullptr;
    POINT lastMouse_{-1, -1};
    unsigned mouseMoves_ = 0;

    qmi_string errorText_;
    std::optional<DWORD> errorTick_;
    float rateStart_ = 0;
    unsigned rateFrames_ = 0;
};

template <class Hook>
HRESULT CSaverHost::CallHook(Hook&& hook)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Hook>>) {
            std::forward<Hook>(hook)();
            return S_OK;
        } else {
            return std::forward<Hook>(hook)();
        }
    } catch (const DocumentError& failure) {
        EnterErrorState(failure.code);
    } catch (const std::bad_alloc&) {
        EnterErrorState(E_OUTOFMEMORY);
    } catch (const std::exception&) {
        EnterErrorState(kErrMediaNotFound);
    }
    return *error;
}

/// GetProcAddress with the function's type.
template <class Function>
Function FindFunction(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}
