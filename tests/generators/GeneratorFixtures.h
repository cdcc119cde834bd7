#pragma once

#include "tests/support/Bytes.h"
#include "tools/support/Png.h"

#include <cmath>

/// The textured generator's record with its defaults, and the generators' base record after it.
inline Bytes& TexRecord(Bytes& bytes, int64_t brushColour = 0xFFFFFF)
{
    return bytes.Head("LW_TexParticleGenerator", 3)
        .Int({0})
        .Link("", 0)
        .Int({brushColour, 0, 0xFFFFFF, 0, 0, 0, 0, 0})
        .Head("LW_ParticleGenerator", 3)
        .Int({0, 0, 0, 0, 0, 0})
        .DefaultObjectBase();
}

/// A dot of the colour whose alpha falls from 1 at the middle to 0 at the edge.
inline SharedBytes SoftDot(unsigned size, D3DCOLOR rgb)
{
    Image dot{size, size, std::vector<D3DCOLOR>(size * size)};
    const float middle = static_cast<float>(size - 1) / 2;
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const float reach = std::hypot(static_cast<float>(x) - middle, static_cast<float>(y) - middle);
            const float alpha = std::max(0.0f, 1 - reach / (middle + 0.5f));
            dot.pixels[y * size + x] = static_cast<D3DCOLOR>(alpha * 255 + 0.5f) << 24 | (rgb & 0xFFFFFF);
        }
    }
    return SharedBytes(EncodePng(dot, true));
}

constexpr const wchar_t* kGeneratorEffect = LW_BUILD_DIR "/res/effects/generator.fxo";
