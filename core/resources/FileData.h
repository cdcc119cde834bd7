#pragma once

#include "core/Platform.h"

#include <memory>
#include <optional>
#include <span>

using ByteSpan = std::span<const uint8_t>;

/// A block of bytes that never changes once filled, so that copies can share it.
class SharedBytes {
public:
    SharedBytes() = default;
    explicit SharedBytes(ByteSpan source);

    /// Replaces the block with a new one and returns it for filling.
    std::span<uint8_t> Allocate(size_t count);

    const uint8_t* data() const { return block_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    operator ByteSpan() const { return {data(), size_}; }

private:
    std::shared_ptr<uint8_t[]> block_;
    size_t size_ = 0;
};

/// Nothing when the file cannot be read.
std::optional<SharedBytes> ReadWholeFile(const qmi_string& path);
/// For a path that a document names: empty when the file is not local or cannot be read.
SharedBytes ReadDocumentFile(const qmi_string& path);
bool WriteWholeFile(const qmi_string& path, ByteSpan bytes);

/// One embedded file.
struct FileData {
    /// Another name means another file: the bytes are dropped.
    void SetName(const qmi_string& name);
    void SetBytes(ByteSpan source) { bytes = SharedBytes(source); }

    qmi_string fileName;
    SharedBytes bytes;
};

/// The data behind a file link: a file record, or a library record when it has a resource id.
struct FileLinkData : FileData {
    FileLinkData() = default;
    FileLinkData(int id, qmi_string libraryName) : resourceId(id), library(std::move(libraryName)) {}
    explicit FileLinkData(qmi_string name, SharedBytes content = {})
        : FileData{std::move(name), std::move(content)}
    {
    }

    /// Fills the bytes from the library, or from this program when the library cannot be loaded.
    bool LoadBytes();

    int resourceId = 0;
    qmi_string library;
};

/// One stored frame of an animated image.
struct ImageFrameData {
    std::span<uint8_t> AllocBytes(size_t count) { return bytes.Allocate(count); }
    void LoadFile(const qmi_string& path) { bytes = ReadDocumentFile(path); }

    SharedBytes bytes;
    /// Seconds.
    float duration = 0;
    qmi_string name;
};
