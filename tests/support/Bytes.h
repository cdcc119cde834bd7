#pragma once

#include "core/document/DocumentError.h"
#include "core/document/ResourceBuffer.h"
#include "tools/support/WritingArchive.h"

#include <gmock/gmock.h>

/// Spells a record out field by field. It shares no code with the archives, so it can check them both.
class Bytes : public std::vector<uint8_t> {
public:
    /// Pairs of digits; blanks do not count.
    Bytes& Hex(std::string_view digits);
    Bytes& Raw(ByteSpan bytes);
    Bytes& Ascii(std::string_view text);
    Bytes& Int(std::initializer_list<int64_t> values, int width = 4);
    Bytes& Float(std::initializer_list<float> values);
    /// A short string in the document's form.
    Bytes& Text(std::string_view text);

    Bytes& Head(std::string_view className, int version) { return Text(className).Int({version}); }
    Bytes& Link(std::string_view path, int64_t stamp) { return Text(path).Int({stamp}, 8); }
    Bytes& Blob(ByteSpan bytes, std::string_view name)
    {
        return Int({std::ssize(bytes)}).Raw(bytes).Text(name);
    }
    Bytes& FileRecord(ByteSpan bytes, std::string_view name) { return Int({0}).Text("").Blob(bytes, name); }

    /// The newest base record of a default document object.
    Bytes& DefaultObjectBase();
};

constexpr const char* kNullGuidText = "{00000000-0000-0000-0000-000000000000}";

/// Lets a reader, called with an archive, read the bytes, and expects it to take all of them.
template <class Reader>
void ReadAll(ByteSpan bytes, Reader read)
{
    ResourceBuffer buffer(bytes);
    IOF_Archive archive(buffer);
    read(archive);
    EXPECT_EQ(buffer.Remaining(), 0u) << "bytes were left unread";
}

/// Reads a whole record, head included.
template <class T>
std::unique_ptr<T> Loaded(ByteSpan bytes)
{
    auto object = std::make_unique<T>();
    ReadAll(bytes, [&](IOF_Archive& archive) { object->ReadRecord(archive, archive.ReadHead()); });
    return object;
}

/// A copy of some bytes that ends where readable memory ends: reading past it faults.
class GuardedBytes {
public:
    explicit GuardedBytes(ByteSpan bytes);
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { VirtualFree(block_, 0, MEM_RELEASE); }

    operator ByteSpan() const { return copy_; }

private:
    void* block_;
    ByteSpan copy_;
};
