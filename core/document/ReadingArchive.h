/*
 * Adapts a buffer to the archive interface, so that document classes can read themselves through
 * virtual slots. Plain numbers go through Copy, while strings, blobs, links and pairs use the
 * buffer's own readers. Values are taken in sequence from the one shared buffer, so calls must
 * follow the order of the fields in the document.
 */
#pragma once

#include "core/document/ArchiveInterface.h"
#include "core/document/ResourceBuffer.h"

#include <algorithm>

/// The player's archive: reads from a buffer that it does not own and discards every write.
template <class Buffer>
class LW_IOF_R final : public LW_IOF_Virtual {
public:
    // Keeps a reference only, so the buffer must outlive the archive, and reads made on the buffer
    // directly also move the archive on.
    explicit LW_IOF_R(Buffer& buffer) : buffer_(buffer) {}

    void WriteLinkData(const FileLinkData&) override {}
    void WriteBlob(const FileData&) override {}
    void WriteString(const qmi_string&) override {}
    void WriteInt64(int64_t) override {}
    void WriteFloat(float) override {}
    void WritePair(POINT) override {}
    void WriteCount(int) override {}
    void WriteShort(int16_t) override {}
    void WriteUInt(unsigned) override {}
    void WriteByte(uint8_t) override {}
    void WriteBool(bool) override {}
    void WriteInt(int) override {}
    void WriteRaw(size_t, const void*) override {}

    void ReadLinkData(FileLinkData& value) override { value = buffer_.ReadLinkData(); }
    void ReadBlob(FileData& value) override { value = buffer_.ReadBlob(); }
    void ReadNarrowString(std::string& value) override { value = buffer_.ReadNarrowString(); }
    void ReadString(qmi_string& value) override { value = buffer_.ReadString(); }
    void ReadLongLong(int64_t& value) override { Copy(value); }
    void ReadInt64(int64_t& value) override { Copy(value); }
    void ReadFloat(float& value) override { Copy(value); }
    void ReadPair(POINT& value) override { value = buffer_.ReadPair(); }
    void ReadCount(int& value) override { Copy(value); }
    void ReadShort(int16_t& value) override { Copy(value); }
    void ReadUInt(unsigned& value) override { Copy(value); }
    void ReadByte(uint8_t& value) override { Copy(value); }
    // Reads a byte and compares it, so that 2 or 255 also counts as true; a bool filled with such
    // a raw byte would not hold a valid value.
    void ReadBool(bool& value) override { value = buffer_.template Read<uint8_t>() != 0; }
    void ReadInt(int& value) override { Copy(value); }
    void ReadRaw(size_t count, void* buffer) override
    {
        // The destination must have room for count bytes, as its size is not known here. Take runs
        // before the copy, so if it throws, the destination is untouched.
        std::ranges::copy(buffer_.Take(count), static_cast<uint8_t*>(buffer));
    }

    size_t Remaining() const override { return buffer_.Remaining(); }

private:
    // The caller's variable picks the type that is read: an int16_t calls Read<int16_t>. Changing
    // a slot's parameter type therefore changes the format that it reads.
    template <class T>
    void Copy(T& value)
    {
        value = buffer_.template Read<T>();
    }

    Buffer& buffer_;
};
