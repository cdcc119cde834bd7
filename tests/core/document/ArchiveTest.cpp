/*
 * Pins the byte format of the document archive by comparing hand-written hex with decoded values,
 * and in most cases with the bytes written back. ExpectEncoding checks both directions through
 * pointers to the archive's read and write methods, while Decoded serves input that has no
 * identical written form. The last test feeds oversized counts to the readers and expects an error
 * instead of an allocation.
 */
#include "core/paths/PathPoints.h"
#include "core/resources/FileLink.h"
#include "core/scene/DocumentObject.h"
#include "tests/support/Bytes.h"

#include <functional>

namespace {

using Slots = LW_IOF_Virtual;

template <class T>
T Decoded(ByteSpan bytes, void (Slots::*read)(T&))
{
    T value{};
    // The operator ->* does not pass through an overloaded operator->, so the object pointer is
    // fetched explicitly before the member pointer is applied.
    ReadAll(GuardedBytes(bytes), [&](IOF_Archive& archive) { (archive.operator->()->*read)(value); });
    return value;
}

// T is deduced from the read method alone, because type_identity_t keeps the value out of
// deduction; a plain -1 can therefore stand for a 64-bit value. Argument is separate since a
// writer's parameter type may differ from T.
template <class T, class Argument>
void ExpectEncoding(const Bytes& bytes, std::type_identity_t<T> value, void (Slots::*read)(T&),
                    void (Slots::*write)(Argument))
{
    EXPECT_EQ(Decoded(bytes, read), value);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { (archive.operator->()->*write)(value); }), bytes);
}

TEST(Archive, ScalarsAreLittleEndian)
{
    ExpectEncoding(Bytes().Hex("FE FF FF FF"), -2, &Slots::ReadInt, &Slots::WriteInt);
    ExpectEncoding(Bytes().Hex("04 03 02 01"), 0x01020304, &Slots::ReadCount, &Slots::WriteCount);
    ExpectEncoding(Bytes().Hex("00 00 00 80"), 0x80000000, &Slots::ReadUInt, &Slots::WriteUInt);
    ExpectEncoding(Bytes().Hex("00 00 C0 3F"), 1.5f, &Slots::ReadFloat, &Slots::WriteFloat);
    ExpectEncoding(Bytes().Hex("34 12"), 0x1234, &Slots::ReadShort, &Slots::WriteShort);
    ExpectEncoding(Bytes().Hex("AB"), 0xAB, &Slots::ReadByte, &Slots::WriteByte);
    ExpectEncoding(Bytes().Hex("01"), true, &Slots::ReadBool, &Slots::WriteBool);
    // The low half comes first: 1 + 2 * 2^32 = 0x200000001.
    ExpectEncoding(Bytes().Hex("01 00 00 00 02 00 00 00"), 0x200000001, &Slots::ReadInt64,
                   &Slots::WriteInt64);
    ExpectEncoding(Bytes().Hex("FF FF FF FF FF FF FF FF"), -1, &Slots::ReadLongLong, &Slots::WriteInt64);

    // These cases only decode. The byte 02 reads as true, but true is written as 01, so a round
    // trip would not return the same bytes.
    EXPECT_TRUE(Decoded(Bytes().Hex("02"), &Slots::ReadBool));
    EXPECT_EQ(Decoded(Bytes().Hex("01 00 00 00 FD FF FF FF"), &Slots::ReadPair).y, -3);
    EXPECT_EQ(Decoded(Bytes(), &Slots::ReadNarrowString), "");
}

TEST(Archive, StringsHaveThreeLengthForms)
{
    // The cases sit on both sides of each limit. One byte holds lengths up to 254, since FF
    // announces a 16-bit length; there FFFF in turn announces a 32-bit one, so 65535 already needs
    // the longest form. For example, 300 is 0x012C and becomes FF 2C01.
    const std::pair<size_t, const char*> cases[] = {{0, "00"},
                                                    {254, "FE"},
                                                    {255, "FF FF00"},
                                                    {300, "FF 2C01"},
                                                    {65534, "FF FEFF"},
                                                    {65535, "FF FFFF FFFF0000"},
                                                    {70000, "FF FFFF 70110100"}};
    for (const auto& [length, prefix] : cases) {
        SCOPED_TRACE(length);
        Bytes bytes = Bytes().Hex("FF FE FF").Hex(prefix);
        for (size_t i = 0; i < length; ++i)
            bytes.Hex("AC 20");
        ExpectEncoding(bytes, qmi_string(length, L'\u20AC'), &Slots::ReadString, &Slots::WriteString);
    }
}

TEST(Archive, StringEndsAtAZeroUnitAndTakesAnyMarker)
{
    // The stored length is 5, but the third unit is zero, so only two characters remain. The
    // marker bytes differ from the FF FE FF that the writer produces and are accepted all the
    // same.
    EXPECT_EQ(Decoded(Bytes().Hex("11 22 33 05 6100 6200 0000 6300 6400"), &Slots::ReadString), L"ab");
}

TEST(Archive, BlobsAndLinkRecords)
{
    // A blob is a 32-bit size, its bytes and a file name. Size 0 must leave a null data pointer
    // and still read the name.
    const FileData empty = Decoded(Bytes().Hex("00000000 FFFEFF 01 6100"), &Slots::ReadBlob);
    EXPECT_EQ(empty.bytes.data(), nullptr);
    EXPECT_EQ(empty.fileName, L"a");

    const Bytes bytes = Bytes().Hex("3E000000 FFFEFF 01 6C00 02000000 CAFE FFFEFF 01 6600");
    const FileLinkData record = Decoded(bytes, &Slots::ReadLinkData);
    EXPECT_EQ(record.resourceId, 62);
    EXPECT_EQ(record.library, L"l");
    EXPECT_EQ(Bytes().Raw(record.bytes), Bytes().Hex("CAFE"));
    EXPECT_EQ(record.fileName, L"f");
    EXPECT_EQ(Written([&](IOF_Archive& archive) { archive->WriteLinkData(record); }), bytes);
}

TEST(Archive, GuidTextMapsToMemoryBytes)
{
    const auto read = [](const char* text) {
        // Starts from a GUID that is not zero, so that the malformed cases below prove the reader
        // clears it rather than leaving it untouched.
        GUID guid = IID_IUnknown;
        ReadAll(Bytes().Text(text), [&](IOF_Archive& archive) { archive.ReadGuid(guid); });
        return guid;
    };
    const char* text = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
    const GUID guid = read(text);
    // The first three groups are stored as little-endian integers, so their bytes turn round,
    // while the last eight bytes keep the order of the text.
    EXPECT_EQ(Bytes().Raw({reinterpret_cast<const uint8_t*>(&guid), sizeof guid}),
              Bytes().Hex("33221100 5544 7766 8899 AABBCCDDEEFF"));
    EXPECT_EQ(Written([&](IOF_Archive& archive) { archive.WriteGuid(guid); }), Bytes().Text(text));
    EXPECT_TRUE(read("{00112233-4455-6677-8899-aabbccddeeff}") == guid);

    for (const char* malformed :
         {"", "{00112233-4455-6677-8899-AABBCCDDEEFG}", "{0011223x-4455-6677-8899-AABBCCDDEEFF}",
          "(00112233-4455-6677-8899-AABBCCDDEEFF)", "{00112233-4455-6677-8899-AABBCCDDEEFF} "})
        EXPECT_TRUE(read(malformed) == GUID{}) << malformed;
}

TEST(Archive, HugeCountsFailBeforeAnythingIsAllocated)
{
    FileData blob;
    qmi_string text;
    std::vector<float> floats;
    std::vector<FileLinkData> records;
    std::vector<LW_ImageFileLink> links;
    std::vector<MediaParamT<int>> params;
    DocumentObjectList objects;
    const std::pair<const char*, std::function<void(IOF_Archive&)>> readers[] = {
        {"", [&](IOF_Archive& archive) { archive->ReadBlob(blob); }},
        {"FFFEFF FF FFFF", [&](IOF_Archive& archive) { archive->ReadString(text); }},
        {"", [&](IOF_Archive& archive) { archive.ReadFloatVector(floats); }},
        {"", [&](IOF_Archive& archive) { archive.ReadFileLinkList(records); }},
        {"", [&](IOF_Archive& archive) { archive.ReadImageLinkVector(links); }},
        {"", [&](IOF_Archive& archive) { archive.ReadIntParamVector(params); }},
        {"", [&](IOF_Archive& archive) { archive.ReadObjectList(objects); }}};

    // 0x80000001 elements of 2 or 4 bytes would wrap to a size that fits.
    for (int64_t count : {0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}) {
        // The string's prefix selects its 32-bit length form; the other readers meet the count at
        // once. The zeros after it leave some data to read, so the input does not end right at the
        // count.
        for (const auto& [prefix, read] : readers)
            EXPECT_THROW(ReadAll(Bytes().Hex(prefix).Int({count, 0, 0, 0}), read), DocumentError);
        EXPECT_THROW(ResourceBuffer(Bytes().Int({count, 0})).ReadUIntVector(), DocumentError);
    }
    // Capacity is checked rather than size, because a reserve made before the failure would leave
    // the vectors empty but allocated.
    EXPECT_EQ(floats.capacity() + records.capacity() + links.capacity() + params.capacity(), 0u);
}

} // namespace
