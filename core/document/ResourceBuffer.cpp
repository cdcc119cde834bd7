/*
 * Decodes the variable-length values of a document: strings, blobs, links and integer arrays.
 * Lengths come from the data, so arrays pass through TakeArray, which checks them against the
 * bytes left before any memory is allocated for them.
 */
#include "core/document/ResourceBuffer.h"

#include "core/document/DocumentError.h"

#include <algorithm>

qmi_string ResourceBuffer::ReadString()
{
    constexpr size_t kMarkerSize = 3;
    Take(kMarkerSize);

    uint32_t length = Read<uint8_t>();
    // The length counts code units and widens when a field is all ones: 300 is stored as FF 2C 01,
    // and 255 itself needs the form FF FF 00.
    if (length == 0xFF) {
        length = Read<uint16_t>();
        if (length == 0xFFFF)
            length = ReadUInt();
    }

    const ByteSpan units = TakeArray(length, sizeof(wchar_t));
    qmi_string text(length, L'\0');
    std::memcpy(text.data(), units.data(), units.size());
    // Cuts the text at its first null; without one, find gives npos and min keeps the full size.
    text.resize(std::min(text.find(L'\0'), text.size()));
    return text;
}

FileData ResourceBuffer::ReadBlob()
{
    FileData blob;
    blob.SetBytes(Take(ReadUInt()));
    blob.fileName = ReadString();
    return blob;
}

FileLinkData ResourceBuffer::ReadLinkData()
{
    FileLinkData record;
    record.resourceId = Read<int32_t>();
    record.library = ReadString();
    // Assigns only the base part, so the id and library read above survive.
    static_cast<FileData&>(record) = ReadBlob();
    return record;
}

std::vector<uint32_t> ResourceBuffer::ReadUIntVector()
{
    const uint32_t count = ReadUInt();
    const ByteSpan bytes = TakeArray(count, sizeof(uint32_t));
    std::vector<uint32_t> values(count);
    std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(values.data()));
    return values;
}

// For 4-byte elements a count of 0x40000001 would wrap to a product of 4 in 32 bits; the division
// refuses it.
ByteSpan ResourceBuffer::TakeArray(size_t count, size_t elementSize)
{
    // Divide rather than multiply: the product can wrap in 32 bits.
    if (count > Remaining() / elementSize)
        ThrowTruncated();
    return Take(count * elementSize);
}

void ResourceBuffer::ThrowTruncated() const
{
    throw DocumentError("the document ends inside the value at offset " + std::to_string(Position()));
}
