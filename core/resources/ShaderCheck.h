#pragma once

#include "core/resources/FileData.h"

#include <optional>

/// Why bytes meant for D3DX or the device cannot be handed to them, and the byte where that shows.
struct BytecodeFault {
    const char* reason;
    size_t offset;
};

using BytecodeCheck = std::optional<BytecodeFault>;

enum class ShaderKind { kVertex, kPixel };

/// Direct3D 9 shader bytecode of shader models 1_1 to 3_0: the version, every instruction's length, the
/// comment blocks with their constant table and preshader, and the end token, all inside the bytes.
/// Offsets in a fault count from the first byte given.
BytecodeCheck CheckShaderBytecode(ByteSpan bytes, ShaderKind kind);

/// The expression that an effect evaluates for a state or an array index: a preshader stream on its own.
BytecodeCheck CheckExpressionBytecode(ByteSpan bytes);

/// A constant table, the bytes after its four-character code; its offsets count from its first byte.
BytecodeCheck CheckConstantTable(ByteSpan table);
