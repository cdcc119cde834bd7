#pragma once

#include "core/SafePtr.h"
#include "core/document/ReadingArchive.h"

#include <memory>
#include <vector>

class DX_SmartPnt;
class LW_ABObj;
class LW_ABObj_Constructor;
class LW_DocResManager;
class LW_ImageFileLink;
class LW_SlideShow_Light;
template <class T>
class MediaParamT;

using DocumentObjectList = std::vector<std::unique_ptr<LW_ABObj_Constructor>>;
using RuntimeObjectList = std::vector<LW_SafePtr<LW_ABObj>>;

/// The handle that readers and writers take. The typed slots are reached with `->`; the members are the
/// forms built from them. Every read throws DocumentError on data that cannot be a document.
class IOF_Archive {
public:
    explicit IOF_Archive(std::unique_ptr<LW_IOF_Virtual> slots) : slots_(std::move(slots)) {}
    /// The player's reading archive; the buffer must outlive it.
    // Inline on purpose: with the class in every reader's sight, the compiler inlines its virtual reads.
    explicit IOF_Archive(ResourceBuffer& buffer) : slots_(std::make_unique<LW_IOF_R<ResourceBuffer>>(buffer))
    {
    }

    LW_IOF_Virtual* operator->() const { return slots_.get(); }

    /// Reads the head of a record whose class is known: drops the name and returns the version.
    int ReadHead();
    void WriteHead(const qmi_string& className, int version);

    /// Reads a count that the remaining bytes can hold at one byte or more for each element.
    size_t ReadElementCount();
    void WriteElementCount(size_t count) { slots_->WriteCount(static_cast<int>(count)); }

    /// A malformed text gives the all-zero GUID, which names no object.
    void ReadGuid(GUID& guid);
    void WriteGuid(const GUID& guid);

    void ReadVector3(D3DXVECTOR3& vector);
    void WriteVector3(const D3DXVECTOR3& vector);

    // The list readers append.
    void ReadFloatVector(std::vector<float>& values);
    void WriteFloatVector(const std::vector<float>& values);
    void ReadFileLinkList(std::vector<FileLinkData>& records);
    void WriteFileLinkList(const std::vector<FileLinkData>& records);

    // These are defined with the types that they fill.
    void ReadObjectList(DocumentObjectList& objects);
    void WriteObjectList(const DocumentObjectList& objects);
    void WriteObjectList(const RuntimeObjectList& objects);
    void ReadImageLinkVector(std::vector<LW_ImageFileLink>& links);
    void WriteImageLinkVector(const std::vector<LW_ImageFileLink>& links);
    void ReadIntParamVector(std::vector<MediaParamT<int>>& params);
    void ReadPointVector(std::vector<LW_SafePtr<DX_SmartPnt>>& points);
    void WritePointVector(const std::vector<LW_SafePtr<DX_SmartPnt>>& points);
    std::unique_ptr<LW_SlideShow_Light> ReadSlideShow();
    std::unique_ptr<LW_DocResManager> ReadDocResManager();

private:
    std::unique_ptr<LW_IOF_Virtual> slots_;
};
