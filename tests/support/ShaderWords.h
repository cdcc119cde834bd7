#pragma once

#include "core/resources/FileData.h"

#include <cstring>
#include <initializer_list>
#include <vector>

// Shader and preshader tokens spelled out word by word, for the checks of compiled effects.

using Words = std::vector<uint32_t>;

inline ByteSpan AsBytes(const Words& words)
{
    return {reinterpret_cast<const uint8_t*>(words.data()), words.size() * sizeof(uint32_t)};
}

constexpr uint32_t kShaderEnd = 0x0000FFFF;

inline Words Joined(std::initializer_list<Words> parts)
{
    Words words;
    for (const Words& part : parts)
        words.insert(words.end(), part.begin(), part.end());
    return words;
}

/// A comment block of a four-character code and its words.
inline Words Comment(const char (&code)[5], const Words& body)
{
    uint32_t fourCC;
    std::memcpy(&fourCC, code, sizeof fourCC);
    return Joined({{uint32_t(body.size() + 1) << 16 | 0xFFFE, fourCC}, body});
}

// ps_2_0: mov oC0, c0
inline const Words kPixelMove{0x02000001, 0x800F0800, 0xA0E40000};

/// A table of one float4 constant, c, and the three names after it: 80 bytes. `registers` is the register
/// set in its low half and the first register in its high half.
inline Words ConstantTable(uint32_t nameOffset = 64, uint32_t constants = 1, uint32_t registers = 2)
{
    const Words header{28, 68, 0xFFFF0200, constants, 28, 0, 72};
    const Words constant{nameOffset, registers, 1, 48, 0};
    const Words float4{1 | 3 << 16, 1 | 4 << 16, 0, 0};
    const Words names{'c', 't', 'p' | 's' << 8 | '_' << 16 | '2' << 24, '_' | '0' << 8};
    return Joined({header, constant, float4, names});
}

/// A preshader that moves its first literal, 1.0, to the shader's c0.x.
inline Words Preshader(uint32_t instructions = 1, uint32_t inputTable = 1)
{
    constexpr uint32_t kOne = 0x3FF00000; // high word of the double 1.0
    return Joined({{0x46580200},
                   Comment("FXLC", {instructions, 0x10000001, 1, 0, inputTable, 0, 0, 4, 0}),
                   Comment("CLIT", {4, 0, kOne, 0, kOne, 0, kOne, 0, kOne}),
                   {kShaderEnd}});
}
