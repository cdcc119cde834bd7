#pragma once

#include "core/Platform.h"

#include <array>
#include <cstring>
#include <span>
#include <vector>

/// The 32-bit words that effects and shaders are made of.
struct WordStream {
    /// Of the next word, in bytes.
    DWORD Offset() const { return words.size() * sizeof(DWORD); }

    // These return the offset of what they add.
    DWORD Add(std::span<const DWORD> more)
    {
        const DWORD offset = Offset();
        words.insert(words.end(), more.begin(), more.end());
        return offset;
    }

    template <class... Numbers>
    DWORD Put(Numbers... numbers)
    {
        return Add(std::array{static_cast<DWORD>(numbers)...});
    }

    /// With its terminator, padded to whole words.
    DWORD AddText(const std::string& text)
    {
        std::vector<DWORD> padded(text.size() / sizeof(DWORD) + 1);
        std::memcpy(padded.data(), text.data(), text.size());
        return Add(padded);
    }

    /// The same after its length.
    DWORD AddCountedText(const std::string& text)
    {
        const DWORD offset = Put(text.size() + 1);
        AddText(text);
        return offset;
    }

    std::vector<DWORD> words;
};
