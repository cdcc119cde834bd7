/*
 * Builds the compound forms of a document, such as record heads, GUIDs, vectors and lists, from
 * the typed slots that slots_ provides. Each writer emits its fields in the order in which its
 * reader takes them, so the two must change together. Lists start with a count that is checked
 * before any element is read.
 */
#include "core/document/Archive.h"

#include "core/document/DocumentError.h"
#include "core/document/Guid.h"

int IOF_Archive::ReadHead()
{
    qmi_string className;
    int version;
    slots_->ReadString(className);
    slots_->ReadCount(version);
    return version;
}

void IOF_Archive::WriteHead(const qmi_string& className, int version)
{
    slots_->WriteString(className);
    slots_->WriteCount(version);
}

size_t IOF_Archive::ReadElementCount()
{
    int count;
    slots_->ReadCount(count);
    // With 10 bytes left, a count of 11 is refused at once; a count of 10 floats passes here and
    // runs out of data in the element reads instead.
    if (count < 0 || static_cast<size_t>(count) > slots_->Remaining())
        throw DocumentError("a list of " + std::to_string(count) + " elements does not fit the document");
    return count;
}

void IOF_Archive::ReadGuid(GUID& guid)
{
    qmi_string text;
    slots_->ReadString(text);
    // The text has been consumed whole even when it is malformed, so the next field is still read
    // from the right place.
    guid = GuidFromText(text).value_or(GUID{});
}

void IOF_Archive::WriteGuid(const GUID& guid)
{
    slots_->WriteString(GuidToText(guid));
}

void IOF_Archive::ReadVector3(D3DXVECTOR3& vector)
{
    slots_->ReadFloat(vector.x);
    slots_->ReadFloat(vector.y);
    slots_->ReadFloat(vector.z);
}

void IOF_Archive::WriteVector3(const D3DXVECTOR3& vector)
{
    slots_->WriteFloat(vector.x);
    slots_->WriteFloat(vector.y);
    slots_->WriteFloat(vector.z);
}

void IOF_Archive::ReadFloatVector(std::vector<float>& values)
{
    // Each element is appended before it is filled, so a read that throws leaves the elements so
    // far, and the unfinished one, in the caller's vector.
    for (size_t left = ReadElementCount(); left > 0; --left)
        slots_->ReadFloat(values.emplace_back());
}

void IOF_Archive::WriteFloatVector(const std::vector<float>& values)
{
    WriteElementCount(values.size());
    for (float value : values)
        slots_->WriteFloat(value);
}

void IOF_Archive::ReadFileLinkList(std::vector<FileLinkData>& records)
{
    for (size_t left = ReadElementCount(); left > 0; --left)
        slots_->ReadLinkData(records.emplace_back());
}

void IOF_Archive::WriteFileLinkList(const std::vector<FileLinkData>& records)
{
    WriteElementCount(records.size());
    for (const FileLinkData& record : records)
        slots_->WriteLinkData(record);
}
