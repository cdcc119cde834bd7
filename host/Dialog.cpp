#include "host/Dialog.h"

namespace {

INT_PTR CALLBACK ForwardToHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    const auto* handler = reinterpret_cast<const DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
    try {
        return handler ? (*handler)(dialog, message, wParam, lParam) : FALSE;
    } catch (const std::exception&) {
        // It must not unwind through the system's frames, and the dialog is in no state to go on.
        EndDialog(dialog, IDABORT);
        return TRUE;
    }
}

} // namespace

qmi_string LoadText(UINT id)
{
    // With no buffer size, LoadString hands out the resource itself.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? qmi_string(text, length) : qmi_string();
}

INT_PTR RunDialog(UINT id, HWND owner, const DialogHandler& handler)
{
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), owner, ForwardToHandler,
                           reinterpret_cast<LPARAM>(&handler));
}

void AddComboItem(HWND dialog, int combo, const wchar_t* text)
{
    SendDlgItemMessageW(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int ComboSelection(HWND dialog, int combo)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, combo, CB_GETCURSEL, 0, 0));
}

void SelectComboItem(HWND dialog, int combo, int index)
{
    SendDlgItemMessageW(dialog, combo, CB_SETCURSEL, index, 0);
}
