/*
 * Drives the settings dialogs from outside, as window messages to a separate saver process, and
 * then reads the registry to see which choices were kept. The fixture starts the process with /c
 * and waits for its main dialog; a test opens child dialogs, changes controls and closes them from
 * the inside out. The last test starts another executable under an environment variable and reads
 * its message box.
 */
#include "res/ResourceIds.h"
#include "tests/e2e/SaverTest.h"

#include <commctrl.h>

namespace {

class SettingsDialogs : public SaverTest {
protected:
    HWND Open(int button, const wchar_t* title) const
    {
        // Posted, so the test goes on even if the handler runs a modal loop until the new dialog
        // closes.
        PostMessageW(main, WM_COMMAND, button, 0);
        return saver.AwaitWindow(kDialogClass, title);
    }

    static void Close(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        EXPECT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    }

    static void Choose(HWND dialog, int combo, int item)
    {
        EXPECT_EQ(SendDlgItemMessageW(dialog, combo, CB_SETCURSEL, item, 0), item);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog is notified by hand, as if a user had
        // chosen.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), 0);
    }

    void ChooseFirstDisplayMode(int button) const
    {
        const HWND display = Open(IDC_DISPLAY_SETTINGS, L"Display Settings");
        Choose(display, IDC_MODES, 1);
        Close(display, button);
    }

    static std::optional<DWORD> Stored(const wchar_t* name) { return OpenSettingsKey().ReadDword(name); }
    static std::optional<DWORD> StoredWidth()
    {
        return OpenSettingsKey().CreateSubkey(L"Screen 1").ReadDword(L"Width");
    }

    // Must stay declared ahead of main, whose initializer waits on this process.
    Process saver{kSaver, L"/c"};
    HWND main = saver.AwaitWindow(kDialogClass, L"Lumaweave");
};

TEST_F(SettingsDialogs, TheTrackbarsBottomIsSilence)
{
    const HWND sound = Open(IDC_SOUND_SETTINGS, L"Sound Settings");
    EXPECT_EQ(SendDlgItemMessageW(sound, IDC_VOLUME, TBM_GETPOS, 0, 0), 0);
    // End moves a trackbar to its maximum, and volume 0 is expected from there: the volume runs
    // against the position.
    SendDlgItemMessageW(sound, IDC_VOLUME, WM_KEYDOWN, VK_END, 0);
    CheckDlgButton(sound, IDC_MUTE, BST_CHECKED);
    Close(sound, IDOK);
    EXPECT_EQ(Stored(L"\"SoundVolume\""), 0u);
    EXPECT_EQ(Stored(L"\"MuteSound\""), 1u);
}

TEST_F(SettingsDialogs, OkStoresThePositionAndTheDisplayMode)
{
    EXPECT_EQ(SendDlgItemMessageW(main, IDC_PICTURE_POSITION, CB_GETCURSEL, 0, 0), 2);
    Choose(main, IDC_PICTURE_POSITION, 1);
    ChooseFirstDisplayMode(IDOK);
    Close(main, IDOK);
    EXPECT_EQ(saver.AwaitExit(), 0u);
    EXPECT_EQ(Stored(L"\"PicPos\""), 1u);
    EXPECT_GE(StoredWidth(), 640u);
}

TEST_F(SettingsDialogs, CancelLeavesTheRegistryAsItWas)
{
    Choose(main, IDC_PICTURE_POSITION, 1);
    ChooseFirstDisplayMode(IDOK);
    Close(main, IDCANCEL);
    EXPECT_EQ(saver.AwaitExit(), 0u);
    EXPECT_EQ(Stored(L"\"PicPos\""), std::nullopt);
    // A width of 0 must really be stored; an empty optional would fail here.
    EXPECT_EQ(StoredWidth(), 0u);
}

TEST_F(SettingsDialogs, CancelInTheDisplayDialogDropsItsChange)
{
    ChooseFirstDisplayMode(IDCANCEL);
    Close(main, IDOK);
    EXPECT_EQ(StoredWidth(), 0u);
}

using SettingsMode = SaverTest;

TEST_F(SettingsMode, WithoutACompatibleDeviceShowsAMessageInstead)
{
    // Set before the process starts, since a child gets its environment at creation.
    const ScopedVariable refuse(L"LW_REFUSE_DEVICES", L"1");
    const Process saver(kObservedSaver, L"/c");
    const HWND box = saver.AwaitWindow(kDialogClass, L"Lumaweave");
    wchar_t text[200]{};
    // 0xFFFF is the id of a message box's text control.
    SendDlgItemMessageW(box, 0xFFFF, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Could not find any compatible Direct3D devices.");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(saver.AwaitExit(), 0u);
}

} // namespace
