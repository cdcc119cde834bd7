#pragma once

#include "tools/effect/Effect.h"

/// The fx_2_0 binary that D3DXCreateEffect loads.
std::vector<uint8_t> WriteEffect(const Effect& effect);
