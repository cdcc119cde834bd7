// How fast the archive reads 64 MiB, beside the plainest code that copies the same bytes.
#include "bench/Stopwatch.h"
#include "core/document/ResourceBuffer.h"
#include "tools/support/WritingArchive.h"

#include <cstdio>

namespace {

constexpr size_t kStreamSize = 64 << 20;

/// Keeps the compiler from dropping a copy that nobody reads.
void Keep(const void* data)
{
    // The empty assembly claims to read the pointer and to touch all memory, so the writes made
    // before it have to happen.
    asm volatile("" : : "r"(data) : "memory");
}

// Four fields of 4 bytes without padding, so sizeof is also the 16 bytes that Read takes from the
// stream. Both benchmarks rely on that.
struct Scalars {
    void Read(IOF_Archive& archive)
    {
        archive->ReadInt(count);
        archive->ReadFloat(x);
        archive->ReadFloat(y);
        archive->ReadUInt(percent);
    }

    int count;
    float x, y;
    unsigned percent;
};

void Report(const char* name, size_t size, double seconds, const char* baseline, double baselineSeconds)
{
    const double megabytes = static_cast<double>(size) / (1 << 20);
    // The last column is a ratio of times: 2.00x means that the archive took twice as long as the
    // baseline.
    std::printf("%-13s %6.0f MiB/s   %-27s %6.0f MiB/s   %.2fx\n", name, megabytes / seconds, baseline,
                megabytes / baselineSeconds, seconds / baselineSeconds);
}

void MeasureBlobs()
{
    const FileData picture{L"C:\\Pictures\\picture.png", SharedBytes(std::vector<uint8_t>(256 << 10, 1))};
    std::vector<uint8_t> stream;
    IOF_Archive writer = MakeWritingArchive(stream);
    // The stream may end up to one record past 64 MiB, so the rates use its real size.
    while (stream.size() < kStreamSize) {
        writer.WriteHead(L"LW_AudioFile", 1);
        writer->WriteRaw(sizeof(Scalars), picture.bytes.data());
        writer->WriteBlob(picture);
    }

    // The blobs are kept, as a loader keeps them, so both sides pay for memory that is touched for the first
    // time.
    const double archiveTime = BestTime([&] {
        ResourceBuffer buffer(stream);
        IOF_Archive archive(buffer);
        std::vector<FileData> blobs;
        // Reads in the order of the writes: head, scalars, blob. Any other order would take one
        // part's bytes for another's.
        for (Scalars scalars; buffer.Remaining() > 0;) {
            archive.ReadHead();
            scalars.Read(archive);
            archive->ReadBlob(blobs.emplace_back());
        }
    });
    const double copyTime = BestTime([&] {
        // Left uninitialised, since zeroing would touch the new memory before the copy does.
        const auto copy = std::make_unique_for_overwrite<uint8_t[]>(stream.size());
        Keep(std::memcpy(copy.get(), stream.data(), stream.size()));
    });
    Report("blob-heavy", stream.size(), archiveTime, "memcpy into new memory", copyTime);
}

void MeasureScalars()
{
    const std::vector<uint8_t> stream(kStreamSize, 1);
    Scalars scalars;
    const double archiveTime = BestTime([&] {
        ResourceBuffer buffer(stream);
        IOF_Archive archive(buffer);
        // 64 MiB at 16 bytes a round makes 4,194,304 rounds.
        for (size_t left = kStreamSize / sizeof scalars; left > 0; --left) {
            scalars.Read(archive);
            Keep(&scalars);
        }
    });
    const double loopTime = BestTime([&] {
        const uint8_t* cursor = stream.data();
        const auto copy = [&](auto& field) {
            // exchange hands memcpy the old cursor and moves it on by the field's size. Keep after
            // each field stops the compiler from merging the four copies into one.
            std::memcpy(&field, std::exchange(cursor, cursor + sizeof field), sizeof field);
            Keep(&field);
        };
        for (size_t left = kStreamSize / sizeof scalars; left > 0; --left) {
            copy(scalars.count);
            copy(scalars.x);
            copy(scalars.y);
            copy(scalars.percent);
        }
    });
    Report("scalar-heavy", stream.size(), archiveTime, "unchecked loop, one by one", loopTime);
}

} // namespace

int wmain()
{
    MeasureBlobs();
    MeasureScalars();
    return 0;
}
