#pragma once

#include "tests/support/Bytes.h"

/// A mono 16-bit format chunk.
inline Bytes FormatChunk(int rate = 44100)
{
    return Bytes().Ascii("fmt ").Int({16}).Int({1, 1}, 2).Int({rate, rate * 2}).Int({2, 16}, 2);
}

inline Bytes Riff(const Bytes& chunks)
{
    return Bytes().Ascii("RIFF").Int({std::ssize(chunks) + 4}).Ascii("WAVE").Raw(chunks);
}

/// A WAV file of a square wave, at 88,200 bytes a second.
inline Bytes Tone(int dataSize)
{
    Bytes chunks = FormatChunk().Ascii("data").Int({dataSize});
    for (int i = 0; i < dataSize / 2; ++i)
        chunks.Int({i / 50 % 2 ? 8000 : -8000}, 2);
    return Riff(chunks);
}
