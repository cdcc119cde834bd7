/*
 * Finds the format and data chunks of a wave file in memory and rejects rates and block sizes of
 * 0, by which other code divides. The format is copied, but the samples point into the caller's
 * bytes, which must outlive the WaveFile.
 */
#include "host/audio/WaveFile.h"

#include "core/math/Scalar.h"

#include <cstring>

namespace {

/// The content of the first chunk with the id in a RIFF WAVE file; empty when there is none.
ByteSpan FindChunk(ByteSpan file, FOURCC id)
{
    MMIOINFO memory{};
    memory.fccIOProc = FOURCC_MEM;
    memory.pchBuffer = const_cast<char*>(reinterpret_cast<const char*>(file.data()));
    memory.cchBuffer = static_cast<LONG>(file.size());
    const HMMIO reader = mmioOpenW(nullptr, &memory, MMIO_READ);
    if (!reader)
        return {};

    // mmio's own search trusts the sizes, and one that wraps around would keep it going for ever.
    constexpr size_t kHeader = 8;
    ByteSpan found;
    MMCKINFO chunk{};
    if (mmioDescend(reader, &chunk, nullptr, 0) == MMSYSERR_NOERROR && chunk.ckid == FOURCC_RIFF &&
        chunk.fccType == mmioFOURCC('W', 'A', 'V', 'E')) {
        // The walk starts at 12, behind the RIFF header and the form type. Chunks are padded to
        // even lengths: one at 12 with 17 bytes is followed by one at 12 + 8 + 17 + 1 = 38. The
        // 64-bit sum cannot wrap around.
        for (uint64_t at = kHeader + sizeof(FOURCC); found.empty() && at + kHeader <= file.size();
             at += kHeader + uint64_t{chunk.cksize} + chunk.cksize % 2) {
            mmioSeek(reader, static_cast<LONG>(at), SEEK_SET);
            if (mmioDescend(reader, &chunk, nullptr, 0) != MMSYSERR_NOERROR)
                break;
            if (const ByteSpan rest = file.subspan(static_cast<size_t>(at) + kHeader); chunk.ckid == id)
                found = rest.first(std::min<size_t>(chunk.cksize, rest.size()));
        }
    }
    mmioClose(reader, 0);
    return found;
}

} // namespace

unsigned WaveFile::Duration() const
{
    // Adding 0.5 rounds to the nearest: 44,100 bytes at 176,400 a second give 25.
    return Truncate(static_cast<double>(samples.size()) * 100 / format.Format.nAvgBytesPerSec + 0.5);
}

std::optional<WaveFile> ParseWave(ByteSpan bytes)
{
    if (bytes.empty())
        return std::nullopt;

    WaveFile wave;
    const ByteSpan stored = FindChunk(bytes, mmioFOURCC('f', 'm', 't', ' '));
    const size_t held = std::min(stored.size(), sizeof wave.format);
    std::copy_n(stored.begin(), held, reinterpret_cast<uint8_t*>(&wave.format));

    WAVEFORMATEX& format = wave.format.Format;
    // The extra size may not exceed what was read. The basic format takes 18 bytes, so a chunk of
    // 16 allows 0 extra bytes and one of 40 allows 22.
    format.cbSize =
        static_cast<WORD>(std::min<size_t>(format.cbSize, std::max(held, sizeof format) - sizeof format));
    wave.samples = FindChunk(bytes, mmioFOURCC('d', 'a', 't', 'a'));
    if (wave.samples.empty() || format.nSamplesPerSec == 0 || format.nAvgBytesPerSec == 0 ||
        format.nBlockAlign == 0)
        return std::nullopt;
    return wave;
}
