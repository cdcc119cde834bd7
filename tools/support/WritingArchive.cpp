/*
 * Implements the archive interface for writing only, appending each value to a byte vector owned
 * by the caller. Compound writers break their value into simpler writes, and all of them end in
 * WriteRaw, so the order of calls is the layout of the output. Every read method throws.
 */
#include "tools/support/WritingArchive.h"

#include <stdexcept>

namespace {

class WritingArchive final : public LW_IOF_Virtual {
public:
    // Keeps a reference, so the vector must outlive the archive.
    explicit WritingArchive(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    void WriteLinkData(const FileLinkData& value) override
    {
        // The id and library name come before the content; a reader has to take them in the same
        // order.
        WriteInt(value.resourceId);
        WriteString(value.library);
        WriteBlob(value);
    }

    void WriteBlob(const FileData& value) override
    {
        // The byte count goes first so that a reader knows where the content ends and the file
        // name begins. Empty content is just a zero count followed by the name.
        WriteUInt(value.bytes.size());
        WriteRaw(value.bytes.size(), value.bytes.data());
        WriteString(value.fileName);
    }

    void WriteString(const qmi_string& value) override
    {
        // A marker, then the length in wchar_t units, then the characters without a terminator.
        // The length grows by escape: 10 is the byte 0A; 300 is FF and then the 16-bit 2C 01;
        // 70000 is FF, FF FF and then 32 bits. A length of exactly 255 also takes the longer form,
        // since FF alone announces it.
        WriteRaw(3, "\xFF\xFE\xFF");
        const size_t length = value.size();
        WriteByte(static_cast<uint8_t>(std::min<size_t>(length, 0xFF)));
        if (length >= 0xFF)
            Put(static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF)));
        if (length >= 0xFFFF)
            WriteUInt(length);
        WriteRaw(length * sizeof(wchar_t), value.data());
    }

    void WriteInt64(int64_t value) override { Put(value); }
    void WriteFloat(float value) override { Put(value); }
    void WritePair(POINT value) override { Put(value); }
    void WriteCount(int value) override { Put(value); }
    void WriteShort(int16_t value) override { Put(value); }
    void WriteUInt(unsigned value) override { Put(value); }
    void WriteByte(uint8_t value) override { Put(value); }
    // Goes through WriteByte, so a bool takes one byte, 0 or 1.
    void WriteBool(bool value) override { WriteByte(value); }
    void WriteInt(int value) override { Put(value); }
    void WriteRaw(size_t count, const void* buffer) override
    {
        const auto* first = static_cast<const uint8_t*>(buffer);
        bytes_.insert(bytes_.end(), first, first + count);
    }

    void ReadLinkData(FileLinkData&) override { Refuse(); }
    void ReadBlob(FileData&) override { Refuse(); }
    void ReadNarrowString(std::string&) override { Refuse(); }
    void ReadString(qmi_string&) override { Refuse(); }
    void ReadLongLong(int64_t&) override { Refuse(); }
    void ReadInt64(int64_t&) override { Refuse(); }
    void ReadFloat(float&) override { Refuse(); }
    void ReadPair(POINT&) override { Refuse(); }
    void ReadCount(int&) override { Refuse(); }
    void ReadShort(int16_t&) override { Refuse(); }
    void ReadUInt(unsigned&) override { Refuse(); }
    void ReadByte(uint8_t&) override { Refuse(); }
    void ReadBool(bool&) override { Refuse(); }
    void ReadInt(int&) override { Refuse(); }
    void ReadRaw(size_t, void*) override { Refuse(); }
    // Nothing can be read back, so nothing is ever left.
    size_t Remaining() const override { return 0; }

private:
    template <class T>
    void Put(T value)
    {
        // Copies the value's memory as it is, so the parameter type of each caller fixes the
        // stored width: changing one changes the format.
        WriteRaw(sizeof value, &value);
    }

    [[noreturn]] static void Refuse() { throw std::logic_error("this archive only writes"); }

    std::vector<uint8_t>& bytes_;
};

} // namespace

IOF_Archive MakeWritingArchive(std::vector<uint8_t>& bytes)
{
    return IOF_Archive(std::make_unique<WritingArchive>(bytes));
}
