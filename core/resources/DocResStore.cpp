/*
 * Turns the resource record into archive bytes and back, part by part. Each part is a map stored
 * as an entry count and then its keys and values in turn, with overloads of one pair of functions
 * handling each key and value type. Nothing in the stream names or delimits a part, so reading and
 * writing must keep the same order throughout.
 */
#include "core/resources/DocResStore.h"

namespace {

void ReadValue(IOF_Archive& archive, FileLinkKey& key)
{
    ReadFileLinkKey(archive, key);
}

void WriteValue(IOF_Archive& archive, const FileLinkKey& key)
{
    WriteFileLinkKey(archive, key);
}

void ReadValue(IOF_Archive& archive, TextureGuidKey& key)
{
    key.Read(archive);
}

void WriteValue(IOF_Archive& archive, const TextureGuidKey& key)
{
    key.Write(archive);
}

void ReadValue(IOF_Archive& archive, LinkRecords& records)
{
    archive.ReadFileLinkList(records);
}

void WriteValue(IOF_Archive& archive, const LinkRecords& records)
{
    archive.WriteFileLinkList(records);
}

void ReadValue(IOF_Archive& archive, std::vector<float>& delays)
{
    archive.ReadFloatVector(delays);
}

void WriteValue(IOF_Archive& archive, const std::vector<float>& delays)
{
    archive.WriteFloatVector(delays);
}

void ReadValue(IOF_Archive& archive, FileData& image)
{
    archive->ReadBlob(image);
}

void WriteValue(IOF_Archive& archive, const FileData& image)
{
    archive->WriteBlob(image);
}

void ReadValue(IOF_Archive& archive, ImageFrames& frames)
{
    for (size_t left = archive.ReadElementCount(); left > 0; --left) {
        ImageFrameData& frame = frames.emplace_back();
        // Read only to move past it; the layout does not depend on its value.
        int version;
        archive->ReadCount(version);
        const std::span<uint8_t> bytes = frame.AllocBytes(archive.ReadElementCount());
        archive->ReadRaw(bytes.size(), bytes.data());
        archive->ReadFloat(frame.duration);
    }
}

void WriteValue(IOF_Archive& archive, const ImageFrames& frames)
{
    archive.WriteElementCount(frames.size());
    for (const ImageFrameData& frame : frames) {
        archive->WriteCount(1);
        archive.WriteElementCount(frame.bytes.size());
        archive->WriteRaw(frame.bytes.size(), frame.bytes.data());
        archive->WriteFloat(frame.duration);
    }
}

// The value overloads must stay declared above these templates: argument-dependent lookup does not
// search an unnamed namespace.
template <class Key, class Value>
void ReadMap(IOF_Archive& archive, std::map<Key, Value>& map)
{
    for (size_t left = archive.ReadElementCount(); left > 0; --left) {
        Key key;
        // Fresh for each entry, since the frame reader appends to what it is given.
        Value value;
        ReadValue(archive, key);
        ReadValue(archive, value);
        // A repeated key's value has been read by now, so dropping it leaves the archive at the
        // next entry.
        map.try_emplace(std::move(key), std::move(value));
    }
}

template <class Key, class Value>
void WriteMap(IOF_Archive& archive, const std::map<Key, Value>& map)
{
    archive.WriteElementCount(map.size());
    for (const auto& [key, value] : map) {
        WriteValue(archive, key);
        WriteValue(archive, value);
    }
}

} // namespace

void DocResRecord::Read(IOF_Archive& archive, int version)
{
    ReadMap(archive, images);
    ReadMap(archive, delays);
    // Later parts stay as they were: version 2 reads images, delays and links, then stops.
    if (version == 1)
        return;
    ReadMap(archive, links);
    if (version == 2)
        return;
    ReadMap(archive, guidImages);
    if (version == 3)
        return;
    ReadMap(archive, animatedFrames);
}

// Writes all five parts, the layout that reading expects from version 4, whatever version was
// loaded.
void DocResRecord::Write(IOF_Archive& archive) const
{
    WriteMap(archive, images);
    WriteMap(archive, delays);
    WriteMap(archive, links);
    WriteMap(archive, guidImages);
    WriteMap(archive, animatedFrames);
}
