/*
 * Takes the saver from its command line to its exit. Startup settles the mode, then lists
 * monitors, opens windows, scans the adapters and loads settings, in that order, because later
 * steps use what earlier ones found. A failure on the way is stored as the error state, and
 * Execute later picks what to run or show by mode.
 */
#include "host/SaverHost.h"

#include "host/Dialog.h"
#include "host/DisplayDialog.h"
#include "host/Settings.h"
#include "res/ResourceIds.h"

#include <algorithm>

CSaverHost::~CSaverHost()
{
    // No message may reach this object any more. The main window takes the others with it.
    for (const MonitorRecord& monitor : monitors)
        SetWindowLongPtrW(monitor.window, GWLP_USERDATA, 0);
    SetWindowLongPtrW(mainWindow, GWLP_USERDATA, 0);
    DestroyWindow(mainWindow);
}

void CSaverHost::Startup(HINSTANCE module)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    instance = module;
    ReadCommandLine(GetCommandLineW());
    // A preview has no place to draw once its parent window is gone, so the run ends quietly,
    // without an error box.
    if (mode == RunMode::Preview && !IsWindow(parentWindow)) {
        mode = RunMode::Nothing;
        return;
    }

    // Comes before StartDirect3D, which ties adapters to these records by monitor handle.
    ListMonitors();
    if (RunsSaver()) {
        if (const HRESULT result = OpenSaverWindows(); FAILED(result))
            EnterErrorState(result);
    }
    if (mode == RunMode::Preview && mainWindow)
        WaitBeforePreview();

    if (const HRESULT result = StartDirect3D(); FAILED(result)) {
        EnterErrorState(result);
        return;
    }
    // Needs the adapter records, since screen settings are stored into them. After a Direct3D
    // failure neither settings nor music are loaded.
    LoadUserSettings();
    OpenMusic();
}

void CSaverHost::ReadCommandLine(const wchar_t* line)
{
    const CommandLine parsed = ParseCommandLine(line);
    mode = parsed.mode;
    parentWindow = parsed.parent;
}

bool CSaverHost::RunsSaver() const
{
    return mode == RunMode::Preview || mode == RunMode::FullScreen || mode == RunMode::TestWindow;
}

HRESULT CSaverHost::StartDirect3D()
{
    if (!direct3D)
        *direct3D.Put() = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3D)
        return kErrNoDirect3D;
    // Runs before the scan, so that a rasterizer registered by the hook can be found as a software
    // device.
    if (const HRESULT result = AddSoftwareRasterizer(); FAILED(result))
        return result;

    try {
        EnumerateAdapters();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const auto isCompatible = [](const AdapterRecord& adapter) {
        return adapter.hardware == DeviceSupport::Compatible || adapter.software == DeviceSupport::Compatible;
    };
    return std::ranges::any_of(adapters, isCompatible) ? S_OK : kErrNoCompatibleDevice;
}

void CSaverHost::OpenMusic()
{
    if (mode == RunMode::FullScreen || mode == RunMode::TestWindow)
        music.OpenMusicGraph(mainWindow);
}

int CSaverHost::Execute()
{
    switch (mode) {
    case RunMode::Settings:
        if (error)
            ShowErrorBox(*error);
        else
            ShowSettingsDialog();
        break;
    case RunMode::Preview:
    case RunMode::FullScreen:
    case RunMode::TestWindow:
        // Without a main window the loop cannot run, so the error from start-up is shown, or
        // E_FAIL if none was stored.
        if (const HRESULT result = mainWindow ? RunSaverLoop() : error.value_or(E_FAIL); FAILED(result))
            ShowErrorBox(result);
        break;
    case RunMode::ChangePassword:
        ChangeLegacyPassword();
        break;
    case RunMode::ModeN:
        RunModeN(nullptr);
        break;
    case RunMode::Nothing:
        break;
    }

    // From here on the adapter indices in the monitor records point at nothing.
    adapters.clear();
    direct3D.Reset();
    return 0;
}

void CSaverHost::ChangeLegacyPassword()
{
    using ChangePassword = DWORD(WINAPI*)(const char* provider, HWND parent, DWORD flags, void* reserved);
    if (const HMODULE library = LoadLibraryW(L"MPR.DLL")) {
        // Looked up at run time because newer Windows versions lack this function; without it
        // nothing happens.
        if (const auto change = FindFunction<ChangePassword>(library, "PwdChangePasswordA"))
            change("SCRSAVE", parentWindow, 0, nullptr);
        FreeLibrary(library);
    }
}

void CSaverHost::LoadScreenSettings(const RegistryKey& settings)
{
    for (const MonitorRecord& monitor : monitors) {
        // A monitor that no adapter was matched to has no record to hold settings and is passed
        // over.
        if (monitor.adapterIndex != kNone)
            ReadScreenSettings(settings, adapters[monitor.adapterIndex]);
    }
}

void CSaverHost::StoreScreenSettings(const RegistryKey& settings) const
{
    for (const MonitorRecord& monitor : monitors) {
        if (monitor.adapterIndex != kNone)
            WriteScreenSettings(settings, adapters[monitor.adapterIndex]);
    }
}

void CSaverHost::ShowDisplaySettings(HWND owner)
{
    const int best = PickBestAdapter();
    AdapterRecord* adapter = best == kNone ? nullptr : &adapters[best];
    // The monitor index is valid here, because PickBestAdapter reaches an adapter through its
    // monitor. The dialog keeps a pointer into the adapters, so that list must not change while it
    // is open.
    DisplayDialog dialog(adapter ? monitors[adapter->monitorIndex].name : windowTitle, adapter);
    RunDialog(IDD_DISPLAY, owner, std::bind_front(&DisplayDialog::DisplaySettingsDialogProc, &dialog));
}
