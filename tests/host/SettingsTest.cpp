/*
 * Checks that stored settings survive the registry and that malformed values fall back to
 * defaults, then covers the display dialog and the browser launch. The registry and launch tests
 * share a fixture whose scratch registry lives as long as one test. The dialog tests build a
 * DisplayDialog from an AdapterRecord and compare the text identifiers it picks, or run a real
 * dialog and read a control. The browser is tested both end to end, through a file that the
 * started command writes, and as a plain command line.
 */
#include "host/Settings.h"
#include "core/resources/FileData.h"
#include "host/Browser.h"
#include "host/Dialog.h"
#include "host/DisplayDialog.h"
#include "res/ResourceIds.h"
#include "tests/support/Matchers.h"
#include "tests/support/Scratch.h"

namespace {

class Settings : public testing::Test {
    ScratchRegistry registry_;
};

TEST_F(Settings, DefaultsWithoutAKeyWhichGetsCreated)
{
    EXPECT_EQ(ReadPicturePosition(), PicturePosition::Fill);
    EXPECT_EQ(ReadSoundSettings().volume, 100u);
    EXPECT_FALSE(ReadSoundSettings().mute);
    // RegDeleteKeyW fails for a key that does not exist, so success shows that the reads above
    // created it.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Quillmere\\Lumaweave\\Screensaver"),
              ERROR_SUCCESS);
}

TEST_F(Settings, OnlyQuotedNamesWithFourByteNumbersCount)
{
    // Writes the first size bytes of value, so a size of 2 leaves a REG_DWORD that is too short,
    // then reads the position back.
    const auto store = [](const wchar_t* name, DWORD type, uint64_t value, DWORD size) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKeyPath, name, type, &value, size);
        return ReadPicturePosition();
    };
    // The first four writes each miss one condition: quotes, type, size, and a number that names a
    // position. All four read as the default, Fill; the fifth meets them all.
    EXPECT_EQ(store(L"PicPos", REG_DWORD, 0, 4), PicturePosition::Fill);
    EXPECT_EQ(store(L"\"PicPos\"", REG_BINARY, 0, 4), PicturePosition::Fill);
    EXPECT_EQ(store(L"\"PicPos\"", REG_DWORD, 0, 2), PicturePosition::Fill);
    EXPECT_EQ(store(L"\"PicPos\"", REG_DWORD, 0xFFFFFFFF, 4), PicturePosition::Fill);
    EXPECT_EQ(store(L"\"PicPos\"", REG_DWORD, 0, 4), PicturePosition::Stretch);
    store(L"\"SoundVolume\"", REG_DWORD, 4000, 4);
    EXPECT_EQ(ReadSoundSettings().volume, 100u);
}

TEST_F(Settings, AnotherAdaptersScreenValuesAreIgnoredButForLeaveBlack)
{
    AdapterRecord stored;
    stored.monitorIndex = 1;
    stored.identifier.DeviceIdentifier = IID_IUnknown;
    // Both copies are taken before the settings are filled in, so whatever they show later was
    // read from the registry.
    AdapterRecord same = stored, other = stored;
    other.identifier.DeviceIdentifier = IID_IDirect3D9;
    stored.settings = {{800, 600, D3DFMT_X8R8G8B8}, true, true};

    WriteScreenSettings(OpenSettingsKey(), stored);
    ReadScreenSettings(OpenSettingsKey(), same);
    ReadScreenSettings(OpenSettingsKey(), other);
    // Monitor index 1 is stored under "Screen 2", as the key counts from one.
    EXPECT_EQ(OpenSettingsKey().CreateSubkey(L"Screen 2").ReadDword(L"Height"), 600u);
    EXPECT_TRUE(same.settings.mode == stored.settings.mode && same.settings.disableHardware);
    EXPECT_TRUE(other.settings.leaveBlack);
    EXPECT_FALSE(other.settings.mode.width || other.settings.disableHardware);
}

TEST(DisplayDialog, TextsFollowWhatTheAdapterCanDo)
{
    using enum DeviceSupport;
    // Hardware that is compatible and not disabled gives 2210, otherwise compatible software gives
    // 2211, and the rest 2212. The help text differs for all ten rows.
    const struct {
        DeviceSupport hardware, software;
        bool disabled;
        UINT rendering, help;
    } cases[] = {
        {Compatible, Missing, false, 2210, 2200},        {Incompatible, Compatible, false, 2211, 2201},
        {Incompatible, Incompatible, false, 2212, 2202}, {Incompatible, Missing, false, 2212, 2203},
        {Missing, Compatible, true, 2211, 2204},         {Missing, Incompatible, false, 2212, 2205},
        {Missing, Missing, false, 2212, 2206},           {Compatible, Compatible, true, 2211, 2207},
        {Compatible, Incompatible, true, 2212, 2208},    {Compatible, Missing, true, 2212, 2209}};
    for (const auto& c : cases) {
        AdapterRecord adapter;
        adapter.hardware = c.hardware;
        adapter.software = c.software;
        adapter.settings.disableHardware = c.disabled;
        const DisplayDialog dialog(L"", &adapter);
        EXPECT_EQ(std::pair(dialog.RenderingText(), dialog.HelpText()), std::pair(c.rendering, c.help));
    }
    // No adapter reads like one with both kinds of support missing.
    const DisplayDialog without(L"", nullptr);
    EXPECT_EQ(std::pair(without.RenderingText(), without.HelpText()), std::pair(2212u, 2206u));
}

TEST(DisplayDialog, OpensOnTheStoredModeOrSaysThatThereIsNoAdapter)
{
    const auto shown = [](AdapterRecord* adapter, int control) {
        DisplayDialog page(L"Monitor", adapter);
        wchar_t text[200]{};
        RunDialog(IDD_DISPLAY, nullptr, [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            // The page has to handle WM_INITDIALOG first, since that fills the control read below.
            const INT_PTR handled = page.DisplaySettingsDialogProc(dialog, message, wParam, lParam);
            if (message == WM_INITDIALOG) {
                GetDlgItemTextW(dialog, control, text, std::size(text));
                // Posted rather than sent, so the dialog finishes its set-up before it is
                // cancelled.
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            return handled;
        });
        return qmi_string(text);
    };
    EXPECT_EQ(shown(nullptr, IDC_RENDERING), L"The screen saver cannot be displayed on this monitor.");

    AdapterRecord adapter;
    adapter.devices.emplace_back().modes = {{{640, 480, D3DFMT_X8R8G8B8}, {}},
                                            {{800, 600, D3DFMT_R5G6B5}, {}}};
    EXPECT_EQ(shown(&adapter, IDC_MODES), L"Automatic");
    // R5G6B5 has 5 + 6 + 5 = 16 bits, hence the 16 in the text.
    adapter.settings.mode = {800, 600, D3DFMT_R5G6B5};
    EXPECT_EQ(shown(&adapter, IDC_MODES), L"800 by 600, 16 bit color");
}

TEST_F(Settings, TheRegisteredBrowserIsStartedWithTheAddress)
{
    const ScratchFolder folder;
    const qmi_string command = L"%ComSpec% /c echo %1>\"" + folder / L"opened\"";
    HKEY classes;
    RegCreateKeyW(HKEY_CURRENT_USER, L"Classes", &classes);
    // The null name sets the key's default value, and the size counts the terminating null.
    RegSetKeyValueW(classes, L"http\\shell\\open\\command", nullptr, REG_EXPAND_SZ, command.c_str(),
                    (command.size() + 1) * sizeof(wchar_t));
    // Redirects HKEY_CLASSES_ROOT for this process until the call with nullptr puts it back.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, classes);
    OpenUrlInBrowser(L"http://example.com/a");
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(classes);

    // The command runs in a process of its own, so its file may appear late.
    EXPECT_TRUE(Eventually([&] {
        const SharedBytes text = ReadDocumentFile(folder / L"opened");
        return std::string(text.data(), text.data() + text.size()).starts_with("http://example.com/a");
    }));
}

TEST(Browser, GetsOnlyWebAddressesAndTheWholeCommand)
{
    const qmi_string address = L"https://example.com/a", longCommand(400, L'x');
    EXPECT_EQ(BrowserCommandLine(L"b.exe -url \"%1\" -new", address),
              L"b.exe -url \"https://example.com/a\" -new");
    EXPECT_EQ(BrowserCommandLine(L"b.exe --single-argument %1", address),
              L"b.exe --single-argument " + address);
    // A command without %1 gets the address appended after a space, and its 400 characters must
    // not be cut.
    EXPECT_EQ(BrowserCommandLine(longCommand, address), longCommand + L' ' + address);
    EXPECT_EQ(BrowserCommandLine(qmi_string(), address), std::nullopt);
    // Refused are another scheme, no scheme, a quote that would end the argument early, and a
    // space that would split it.
    for (const wchar_t* bad : {L"file:///C:/a.exe", L"calc.exe", L"http://a\" --flag", L"http://a b"})
        EXPECT_EQ(BrowserCommandLine(L"b.exe \"%1\"", bad), std::nullopt) << bad;
}

} // namespace
