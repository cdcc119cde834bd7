#include "core/scene/AudioFile.h"

#include "core/resources/FileNames.h"
#include "core/resources/TempFolder.h"

void LW_AudioFile::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadString(name);
    archive->ReadBlob(data);
}

void LW_AudioFile::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_AudioFile", 1);
    archive->WriteString(name);
    archive->WriteBlob(data);
}

bool LW_AudioFile::ExtractToTempFile()
{
    // A folder or a missing file has the directory bit set in what this returns.
    if (IsLocalPath(data.fileName) &&
        !(GetFileAttributesW(data.fileName.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) {
        data.bytes = {};
        return true;
    }
    if (data.bytes.empty())
        return false;

    const qmi_string path = TempFolder::OfProcess().Write(data.fileName, data.bytes);
    if (!path.empty())
        data.SetName(path);
    return !path.empty();
}
