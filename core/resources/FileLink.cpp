/*
 * Builds the keys that links carry and moves links to and from an archive. A key is a path with a
 * stamp, which is the file's time, a serial number or a resource id, depending on the constructor.
 * Writers hand the link to the current resource manager, when there is one, before they write its
 * key; readers only fill the key.
 */
#include "core/resources/FileLink.h"

#include "core/resources/DocResManager.h"
#include "core/resources/FileNames.h"

#include <sys/stat.h>

namespace {

int64_t ModificationTime(const qmi_string& path)
{
    struct _stat64 status;
    // The path check runs first, so the disk is not asked about a path that is not local.
    return IsLocalPath(path) && _wstat64(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

FileLinkKey KeyFor(const FileLinkData& record)
{
    // Two records of the same file name still get different keys: if the first "a.png" gets stamp
    // 0, the next gets 1 or more.
    static int64_t nextSerial = 0;
    if (record.resourceId != 0)
        return {record.library, static_cast<uint32_t>(record.resourceId)};
    return {record.fileName, nextSerial++};
}

} // namespace

void ReadFileLinkKey(IOF_Archive& archive, FileLinkKey& key)
{
    archive->ReadString(key.path);
    archive->ReadInt64(key.stamp);
}

void WriteFileLinkKey(IOF_Archive& archive, const FileLinkKey& key)
{
    archive->WriteString(key.path);
    archive->WriteInt64(key.stamp);
}

LW_FileLink3::LW_FileLink3(const qmi_string& path) : MediaParamTB({path, ModificationTime(path)}) {}

LW_FileLink3::LW_FileLink3(const FileLinkData& record) : MediaParamTB(KeyFor(record)) {}

qmi_string LW_FileLink3::GetExtension() const
{
    const size_t dot = value.path.rfind(L'.');
    return dot == qmi_string::npos ? qmi_string() : LowerAscii(value.path.substr(dot));
}

qmi_string LW_FileLink3::GetFileName() const
{
    return FileNameFromPath(value.path);
}

void ReadFileLink(IOF_Archive& archive, LW_FileLink3& link)
{
    ReadFileLinkKey(archive, link.value);
}

void ReadImageFileLink(IOF_Archive& archive, LW_ImageFileLink& link)
{
    ReadFileLinkKey(archive, link.value);
}

void WriteFileLink(IOF_Archive& archive, const LW_FileLink3& link)
{
    if (LW_DocResManager* manager = TlsDocResManager.Get())
        manager->CollectLinkForSave(link);
    WriteFileLinkKey(archive, link.value);
}

void WriteImageFileLink(IOF_Archive& archive, const LW_ImageFileLink& link)
{
    if (LW_DocResManager* manager = TlsDocResManager.Get())
        manager->CollectImageForSave(link);
    WriteFileLinkKey(archive, link.value);
}

void IOF_Archive::ReadImageLinkVector(std::vector<LW_ImageFileLink>& links)
{
    for (size_t left = ReadElementCount(); left > 0; --left)
        ReadImageFileLink(*this, links.emplace_back());
}

void IOF_Archive::WriteImageLinkVector(const std::vector<LW_ImageFileLink>& links)
{
    // The count goes first because ReadImageLinkVector takes it to know how many links follow.
    WriteElementCount(links.size());
    for (const LW_ImageFileLink& link : links)
        WriteImageFileLink(*this, link);
}
