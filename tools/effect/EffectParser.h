#pragma once

#include "tools/effect/Effect.h"

/// Reads the text form that README.md in this folder describes and assembles its shaders. Throws EffectError.
Effect ParseEffect(std::string text);
