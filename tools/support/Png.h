#pragma once

#include "core/resources/FileData.h"
#include "tools/support/Image.h"

// PNG through GDI+, which needs no device. Both throw std::runtime_error.

/// 8 bits for each channel; the alphas are kept only when asked for.
std::vector<uint8_t> EncodePng(const Image& image, bool withAlpha = false);
Image DecodePng(ByteSpan bytes);
