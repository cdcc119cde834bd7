#pragma once

#include "core/Platform.h"

#include <functional>

/// An entry of the program's string table; empty when there is none.
qmi_string LoadText(UINT id);

/// Returns whether it handled the message.
using DialogHandler = std::function<INT_PTR(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

/// Runs one of the program's dialogs modally. The handler gets every message from WM_INITDIALOG on.
INT_PTR RunDialog(UINT id, HWND owner, const DialogHandler& handler);

void AddComboItem(HWND dialog, int combo, const wchar_t* text);
/// -1 when nothing is selected.
int ComboSelection(HWND dialog, int combo);
void SelectComboItem(HWND dialog, int combo, int index);
