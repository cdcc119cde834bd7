#pragma once

#include "host/DisplayRecords.h"

/// The display-settings dialog for one adapter. It changes the record only, and Cancel changes that back.
class DisplayDialog {
public:
    /// The adapter is null when no monitor can show the saver.
    DisplayDialog(qmi_string monitorName, AdapterRecord* adapter);

    INT_PTR DisplaySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // Ids in the string table.
    UINT RenderingText() const;
    UINT HelpText() const;

private:
    void FillMonitorPage(HWND dialog) const;
    void FillModes(HWND dialog) const;
    void OnCommand(HWND dialog, int control, int notification);
    const std::vector<ModeRecord>& Modes() const { return adapter_->devices[adapter_->chosenDevice].modes; }

    qmi_string monitorName_;
    AdapterRecord* adapter_;
    ScreenSettings before_;
};
