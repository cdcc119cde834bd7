#pragma once

#include "core/resources/FileData.h"

#include <mmsystem.h>

#include <mmreg.h>

/// The playable content of a WAV file; the samples lie in the bytes that were parsed.
struct WaveFile {
    /// In hundredths of a second, rounded.
    unsigned Duration() const;

    WAVEFORMATEXTENSIBLE format{};
    ByteSpan samples;
};

/// Nothing for bytes that are no WAV file, have no samples or have a rate of 0.
/// A chunk that claims more than the bytes hold is taken for what is there.
std::optional<WaveFile> ParseWave(ByteSpan bytes);
