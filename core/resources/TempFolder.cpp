#include "core/resources/TempFolder.h"

#include "core/document/Guid.h"
#include "core/resources/FileNames.h"

#include <filesystem>

TempFolder& TempFolder::OfProcess()
{
    static TempFolder folder;
    return folder;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

qmi_string TempFolder::Write(const qmi_string& name, ByteSpan bytes)
{
    if (path_.empty() && !Create())
        return {};
    const qmi_string file = path_ + L'\\' + std::to_wstring(++fileCount_) + L'-' + SafeFileName(name);
    return WriteWholeFile(file, bytes) ? file : qmi_string();
}

bool TempFolder::Create()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(std::size(temp), temp);
    if (length == 0 || length >= std::size(temp))
        return false;

    const qmi_string path = temp + (L"lumaweave-" + GuidToText(NewGuid()));
    if (!CreateDirectoryW(path.c_str(), nullptr))
        return false;
    path_ = path;
    return true;
}
