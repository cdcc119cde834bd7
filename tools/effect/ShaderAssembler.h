#pragma once

#include "tools/effect/Effect.h"

/// Assembles a shader whose text names the effect's parameters as $Name. Each gets registers that the text
/// does not use itself, and an entry in the constant table by which D3DX binds it. Throws EffectError.
std::vector<DWORD> AssembleShader(const std::string& text, int firstLine, const Effect& effect);
