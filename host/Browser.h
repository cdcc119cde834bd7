#pragma once

#include "core/Platform.h"

#include <optional>

/// The browser's registered command with the address in the place of %1, or appended when there is none.
/// Nothing unless the address is http or https and cannot break out of its argument.
std::optional<qmi_string> BrowserCommandLine(const qmi_string& command, const qmi_string& address);

/// Starts the default browser. Failures are silent.
void OpenUrlInBrowser(const qmi_string& address);
