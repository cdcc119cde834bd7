#pragma once

#include "core/resources/FileData.h"

/// A private folder under the user's temporary folder, for data that a platform component wants as a file.
/// It is made on first use and removed with its contents on destruction.
class TempFolder {
public:
    /// The one that lasts until the program ends.
    static TempFolder& OfProcess();

    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// Writes a new file and returns its path, or an empty string on failure. The name may come from a
    /// document: it is made safe and unique, and keeps its extension.
    qmi_string Write(const qmi_string& name, ByteSpan bytes);

private:
    bool Create();

    qmi_string path_;
    unsigned fileCount_ = 0;
};
