#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

/// A hash of the bytes that a benchmark's hot path writes, frame after frame, so that a faster form of it
/// can be shown to write the very same vertices. Word by word FNV-1a: the bytes are whole floats and colours.
class VertexFingerprint {
public:
    void Add(const void* data, size_t bytes)
    {
        const auto* at = static_cast<const unsigned char*>(data);
        for (; bytes >= 4; bytes -= 4, at += 4) {
            uint32_t word;
            std::memcpy(&word, at, 4);
            hash_ = (hash_ ^ word) * 0x100000001B3ull;
        }
        for (; bytes > 0; --bytes)
            hash_ = (hash_ ^ *at++) * 0x100000001B3ull;
    }
    uint64_t Value() const { return hash_; }

    /// Prints the hash beside the one that the code gave before its hot paths were reworked, and answers
    /// whether they agree.
    bool Check(const char* name, uint64_t recorded) const
    {
        const bool same = hash_ == recorded;
        std::printf("  vertex bytes of %s over %d frames: %016llx, %s\n", name, kFrames,
                    static_cast<unsigned long long>(hash_), same ? "as recorded" : "CHANGED");
        return same;
    }

    static constexpr int kFrames = 300;

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};
