/*
 * Runs the settings dialog and the sound dialog opened from it. Screen settings are changed in
 * memory, then stored by OK or read back from the registry by Cancel. Picture position, volume and
 * mute are written only when the dialog that shows them is closed with OK.
 */
#include "host/SceneSaver.h"

#include "host/Browser.h"
#include "host/Dialog.h"
#include "res/ResourceIds.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* kPositionNames[] = {L"Stretch", L"Fit", L"Fill"};
// The list index doubles as the PicturePosition value, so the names must follow the order of the
// enum. Offscreen comes right after them and cannot be chosen.
static_assert(std::size(kPositionNames) == static_cast<size_t>(PicturePosition::Offscreen));

} // namespace

void CSceneSaver::ReloadScreenSettings()
{
    LoadScreenSettings(OpenSettingsKey());
}

void CSceneSaver::StoreAllSettings() const
{
    StoreScreenSettings(OpenSettingsKey());
}

void CSceneSaver::ShowSettingsDialog()
{
    // The parent window belongs to another process and may be gone by now; the dialog then opens
    // without an owner.
    RunDialog(IDD_SETTINGS, IsWindow(parentWindow) ? parentWindow : nullptr,
              std::bind_front(&CSceneSaver::HandleMainDialog, this));
}

INT_PTR CSceneSaver::HandleMainDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // So that Cancel has something to return to.
        StoreAllSettings();
        SetWindowTextW(dialog, windowTitle.c_str());
        SetDlgItemTextW(dialog, IDC_INFORMATION, LoadText(IDS_INFORMATION).c_str());
        for (const wchar_t* name : kPositionNames)
            AddComboItem(dialog, IDC_PICTURE_POSITION, name);
        SelectComboItem(dialog, IDC_PICTURE_POSITION, static_cast<int>(GetPicturePosition()));
        return TRUE;
    case WM_COMMAND:
        OnMainCommand(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void CSceneSaver::OnMainCommand(HWND dialog, int control)
{
    switch (control) {
    case IDOK:
        // A negative index means that nothing is selected, and the stored position is kept.
        if (const int position = ComboSelection(dialog, IDC_PICTURE_POSITION); position >= 0)
            SetPicturePosition(static_cast<PicturePosition>(position));
        StoreAllSettings();
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        // Overwrites the changes in memory with what WM_INITDIALOG stored when the dialog opened.
        ReloadScreenSettings();
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_DISPLAY_SETTINGS:
        ShowDisplaySettings(dialog);
        break;
    case IDC_SOUND_SETTINGS:
        RunDialog(IDD_SOUND, dialog, std::bind_front(&CSceneSaver::ExtraDialogProc, this));
        break;
    case IDC_WEBSITE:
        OpenUrlInBrowser(LoadText(IDS_WEBSITE));
        break;
    }
}

/// The sound dialog. A vertical trackbar counts downwards, and the loudest belongs at the top.
INT_PTR CSceneSaver::ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    constexpr unsigned kFull = SoundSettings::kFullVolume;
    const HWND trackbar = GetDlgItem(dialog, IDC_VOLUME);

    if (message == WM_INITDIALOG) {
        const SoundSettings sound = ReadSoundSettings();
        SendMessageW(trackbar, TBM_SETTICFREQ, 10, 0);
        SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, kFull));
        // The scale is turned over here and back again on OK: volume 80 puts the thumb at 100 - 80
        // = 20, and reading 20 gives 100 - 20 = 80.
        SendMessageW(trackbar, TBM_SETPOS, TRUE, kFull - sound.volume);
        CheckDlgButton(dialog, IDC_MUTE, sound.mute);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;

    const int control = LOWORD(wParam);
    if (control == IDOK) {
        WriteSoundVolume(kFull - SendMessageW(trackbar, TBM_GETPOS, 0, 0));
        WriteMuteSound(IsDlgButtonChecked(dialog, IDC_MUTE) == BST_CHECKED);
    }
    // Both buttons close the dialog, but only OK has written anything by then. Other controls just
    // count as handled.
    if (control == IDOK || control == IDCANCEL)
        EndDialog(dialog, control);
    return TRUE;
}
