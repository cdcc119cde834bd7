#pragma once

#include "core/Platform.h"

/// What follows the last backslash; empty when there is none.
qmi_string FileNameFromPath(const qmi_string& path);

/// Whether a path from a document may be opened: not a network share, a device, a stream or a URL.
bool IsLocalPath(const qmi_string& path);

/// The last component of a path from a document, made safe to join to a folder. Keeps the extension.
qmi_string SafeFileName(const qmi_string& path);

qmi_string LowerAscii(qmi_string text);
