#pragma once

#include "core/resources/ShaderCheck.h"

/// A compiled effect (fx_2_0) as D3DXCreateEffect reads it: every offset, size and count inside the bytes,
/// names that end inside them, object and state references that exist, state values of the kind their
/// state takes, and every shader and expression in it. Null when D3DX may have the bytes.
BytecodeCheck CheckEffect(ByteSpan bytes);
