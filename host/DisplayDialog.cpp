/*
 * Shows one adapter's rendering state and modes, and writes the user's choices straight into its
 * settings as controls change. WM_INITDIALOG fills the page, and toggling the hardware box fills
 * it again from the record. OK therefore has nothing left to store, while Cancel puts back the
 * copy taken at construction. The adapter may be null, so it is tested before use.
 */
#include "host/DisplayDialog.h"

#include "host/Dialog.h"
#include "res/ResourceIds.h"

#include <array>

DisplayDialog::DisplayDialog(qmi_string monitorName, AdapterRecord* adapter)
    : monitorName_(std::move(monitorName)), adapter_(adapter),
      before_(adapter ? adapter->settings : ScreenSettings())
{
}

INT_PTR DisplayDialog::DisplaySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        FillMonitorPage(dialog);
    else if (message == WM_COMMAND)
        OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    return message == WM_INITDIALOG || message == WM_COMMAND || message == WM_NOTIFY;
}

// Hardware counts when it is compatible and not disabled; otherwise compatible software is named,
// if there is any.
UINT DisplayDialog::RenderingText() const
{
    if (adapter_ && adapter_->hardware == DeviceSupport::Compatible && !adapter_->settings.disableHardware)
        return IDS_RENDERING_HARDWARE;
    return adapter_ && adapter_->software == DeviceSupport::Compatible ? IDS_RENDERING_SOFTWARE
                                                                       : IDS_RENDERING_NONE;
}

// The order of the tests decides the text: incompatible hardware that is also disabled gets a
// "disabled" text, because that test comes first.
UINT DisplayDialog::HelpText() const
{
    if (!adapter_)
        return IDS_INFO_NO_HW_NO_SW;

    const auto bySoftware = [&](UINT missing, UINT incompatible, UINT compatible) {
        // The enum value is the index, so the arguments must keep the order Missing, Incompatible,
        // Compatible.
        return std::array{missing, incompatible, compatible}[static_cast<size_t>(adapter_->software)];
    };
    if (adapter_->hardware == DeviceSupport::Missing)
        return bySoftware(IDS_INFO_NO_HW_NO_SW, IDS_INFO_NO_HW_BAD_SW, IDS_INFO_NO_HW_GOOD_SW);
    if (adapter_->settings.disableHardware)
        return bySoftware(IDS_INFO_DISABLED_HW_NO_SW, IDS_INFO_DISABLED_HW_BAD_SW,
                          IDS_INFO_DISABLED_HW_GOOD_SW);
    if (adapter_->hardware == DeviceSupport::Incompatible)
        return bySoftware(IDS_INFO_BAD_HW_NO_SW, IDS_INFO_BAD_HW_BAD_SW, IDS_INFO_BAD_HW_GOOD_SW);
    return IDS_INFO_GOOD_HW;
}

void DisplayDialog::FillMonitorPage(HWND dialog) const
{
    SetDlgItemTextW(dialog, IDC_ADAPTER_NAME, monitorName_.c_str());
    SetDlgItemTextW(dialog, IDC_RENDERING, LoadText(RenderingText()).c_str());

    const bool hasHardware = adapter_ && adapter_->hardware == DeviceSupport::Compatible;
    EnableWindow(GetDlgItem(dialog, IDC_DISABLE_HARDWARE), hasHardware);
    // Without compatible hardware the box is grey and unchecked, even if the stored setting is
    // true.
    CheckDlgButton(dialog, IDC_DISABLE_HARDWARE, hasHardware && adapter_->settings.disableHardware);

    // The page is filled more than once; without the reset the modes would be listed again below
    // the old ones.
    SendDlgItemMessageW(dialog, IDC_MODES, CB_RESETCONTENT, 0, 0);
    if (adapter_)
        FillModes(dialog);
}

/// Item 0 is automatic; item n is mode n - 1.
void DisplayDialog::FillModes(HWND dialog) const
{
    wchar_t text[100], format[100];
    GetDlgItemTextW(dialog, IDC_AUTOMATIC_TEXT, text, std::size(text));
    // The control's text serves as the format string, and must take width, height and colour depth
    // in that order.
    GetDlgItemTextW(dialog, IDC_MODE_FORMAT, format, std::size(format));
    AddComboItem(dialog, IDC_MODES, text);

    // Stays 0 when the stored mode is not in the list, so automatic is shown while the setting
    // keeps its value.
    int selected = 0;
    for (int item = 1; const auto& [mode, support] : Modes()) {
        const bool trueColour =
            mode.format == D3DFMT_R8G8B8 || mode.format == D3DFMT_A8R8G8B8 || mode.format == D3DFMT_X8R8G8B8;
        std::swprintf(text, std::size(text), format, mode.width, mode.height, trueColour ? 32 : 16);
        // The combo box must not sort its items, or their positions would no longer match the mode
        // indexes.
        AddComboItem(dialog, IDC_MODES, text);
        if (mode == adapter_->settings.mode)
            selected = item;
        ++item;
    }
    SelectComboItem(dialog, IDC_MODES, selected);
}

void DisplayDialog::OnCommand(HWND dialog, int control, int notification)
{
    switch (control) {
    case IDC_RENDERING_HELP:
        MessageBoxW(dialog, LoadText(HelpText()).c_str(), monitorName_.c_str(), MB_ICONINFORMATION);
        break;
    case IDC_DISABLE_HARDWARE:
        if (adapter_)
            adapter_->settings.disableHardware =
                IsDlgButtonChecked(dialog, IDC_DISABLE_HARDWARE) == BST_CHECKED;
        FillMonitorPage(dialog);
        break;
    case IDC_MODES:
        // CB_SETCURSEL sends no CBN_SELCHANGE, so filling the page does not overwrite the stored
        // mode.
        if (adapter_ && notification == CBN_SELCHANGE) {
            const int item = ComboSelection(dialog, IDC_MODES);
            // Item 3 stores mode 2. Item 0, or -1 for no selection, stores a default mode, whose
            // width of 0 means automatic.
            adapter_->settings.mode = item > 0 ? Modes()[item - 1].display : DisplayMode();
        }
        break;
    case IDCANCEL:
        if (adapter_)
            adapter_->settings = before_;
        [[fallthrough]];
    case IDOK:
        EndDialog(dialog, control);
        break;
    }
}
