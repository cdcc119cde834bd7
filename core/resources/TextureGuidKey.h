#pragma once

#include "core/document/Archive.h"
#include "core/document/Guid.h"

/// Names a mask or a pre-rendered text image of the document. The GUID alone tells keys apart.
struct TextureGuidKey {
    GUID id{};
    qmi_string name;
    bool flag = true;

    bool operator<(const TextureGuidKey& other) const { return GuidLess()(id, other.id); }

    void Read(IOF_Archive& archive)
    {
        archive.ReadGuid(id);
        archive->ReadString(name);
        archive->ReadBool(flag);
    }

    void Write(IOF_Archive& archive) const
    {
        archive.WriteGuid(id);
        archive->WriteString(name);
        archive->WriteBool(flag);
    }
};
