#pragma once

#include "core/document/Archive.h"
#include "core/params/MediaParamT.h"

struct FileLinkKey {
    /// Of a file on the authoring machine, or the file name of a resource library.
    qmi_string path;
    /// The file's modification time or a serial number, or the resource id in the library.
    int64_t stamp = 0;

    auto operator<=>(const FileLinkKey&) const = default;
};

void ReadFileLinkKey(IOF_Archive& archive, FileLinkKey& key);
void WriteFileLinkKey(IOF_Archive& archive, const FileLinkKey& key);

/// Names external data. The document's resource store files the bytes under the link's value.
class LW_FileLink3 : public MediaParamTB<FileLinkKey> {
public:
    LW_FileLink3() = default;
    explicit LW_FileLink3(FileLinkKey key) : MediaParamTB(std::move(key)) {}
    /// The stamp is the file's modification time, or 0 when the file cannot be examined.
    explicit LW_FileLink3(const qmi_string& path);
    LW_FileLink3(int resourceId, const qmi_string& library) : MediaParamTB({library, resourceId}) {}
    /// A file record gets the next serial number of the process as its stamp.
    explicit LW_FileLink3(const FileLinkData& record);

    /// From the last dot on, in lower case; empty when there is no dot.
    qmi_string GetExtension() const;
    qmi_string GetFileName() const;
    const qmi_string& GetPath() const { return value.path; }

    bool NamesLibrary() const { return GetExtension() == L".dll"; }
    /// The link read as a library link: a record without bytes.
    FileLinkData LibraryRecord() const { return {static_cast<int>(value.stamp), value.path}; }

    bool operator==(const LW_FileLink3& other) const { return value == other.value; }
};

class LW_HLSLEffectFile : public LW_FileLink3 {
public:
    using LW_FileLink3::LW_FileLink3;
};

class LW_MeshFile : public LW_FileLink3 {
public:
    using LW_FileLink3::LW_FileLink3;
};

class LW_ImageFileLink : public LW_FileLink3 {
public:
    using UndoImage = UndoCtrlT<FileLinkKey>;

    static constexpr int kDefaultImageId = 62;

    LW_ImageFileLink() = default;
    LW_ImageFileLink(int resourceId, const qmi_string& library) : LW_FileLink3(resourceId, library) {}
    /// The library's default image.
    explicit LW_ImageFileLink(const qmi_string& library) : LW_FileLink3(kDefaultImageId, library) {}
    LW_ImageFileLink(const LW_FileLink3& link) : LW_FileLink3(link) {}
    LW_ImageFileLink(const LW_ImageFileLink& other) : LW_FileLink3(other) {}

    LW_ImageFileLink& operator=(const LW_ImageFileLink& other)
    {
        value = other.value;
        undo.OnChange(nullptr);
        return *this;
    }

    UndoImage undo{*this};
};

// Reading tells no control. Writing also hands the link's data to the current resource manager, if there is
// one, so that it is saved with the document.
void ReadFileLink(IOF_Archive& archive, LW_FileLink3& link);
void ReadImageFileLink(IOF_Archive& archive, LW_ImageFileLink& link);
void WriteFileLink(IOF_Archive& archive, const LW_FileLink3& link);
void WriteImageFileLink(IOF_Archive& archive, const LW_ImageFileLink& link);

inline bool ImageLinkListsDiffer(const std::vector<LW_ImageFileLink>& a,
                                 const std::vector<LW_ImageFileLink>& b)
{
    return a != b;
}

struct LW_NamedFileLinkData {
    qmi_string name;
    std::vector<LW_ImageFileLink> links;
    int number = 0;

    /// Only the images count as a change.
    bool operator==(const LW_NamedFileLinkData& other) const
    {
        return !ImageLinkListsDiffer(links, other.links);
    }
};

class LW_NamedFileLink : public MediaParamT<LW_NamedFileLinkData> {};
