#pragma once

#include <cstdint>

/// The C runtime's rand() after srand(seed), worked out apart from it, for the draws a test expects.
struct Lcg {
    explicit Lcg(uint32_t seed) : state(seed) {}
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    }
    float Fraction() { return static_cast<float>(Next()) / 32767.0f; }

    uint32_t state;
};
