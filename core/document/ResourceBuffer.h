#pragma once

#include "core/Platform.h"
#include "core/resources/FileData.h"

#include <cstring>
#include <vector>

/// A read cursor over bytes that it does not own. A read past their end throws DocumentError.
class ResourceBuffer {
public:
    explicit ResourceBuffer(ByteSpan bytes)
        : begin_(bytes.data()), cursor_(begin_), end_(begin_ + bytes.size())
    {
    }

    size_t Position() const { return cursor_ - begin_; }
    size_t Remaining() const { return end_ - cursor_; }

    /// Steps over the next bytes and returns them in place.
    ByteSpan Take(size_t count)
    {
        if (count > Remaining()) [[unlikely]]
            ThrowTruncated();
        cursor_ += count;
        return {cursor_ - count, count};
    }

    template <class T>
    T Read()
    {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    uint32_t ReadUInt() { return Read<uint32_t>(); }
    POINT ReadPair() { return Read<POINT>(); }
    std::string ReadNarrowString() { return {}; }
    qmi_string ReadString();
    FileData ReadBlob();
    FileLinkData ReadLinkData();
    std::vector<uint32_t> ReadUIntVector();

private:
    ByteSpan TakeArray(size_t count, size_t elementSize);
    [[noreturn]] void ThrowTruncated() const;

    const uint8_t* begin_;
    const uint8_t* cursor_;
    const uint8_t* end_;
};
