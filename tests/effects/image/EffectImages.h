#pragma once

#include "core/resources/FileData.h"

// Images that stand in for the library's, generated as 8-bit PNG.

/// Grey from black at the top to white at the bottom.
SharedBytes GradientPng(unsigned width, unsigned height);
/// Grey noise that repeats seamlessly, from a fixed seed.
SharedBytes NoisePng(unsigned size);
/// Vertical stripes of two colours, `period` pixels wide.
SharedBytes StripesPng(unsigned width, unsigned height, unsigned period, D3DCOLOR a, D3DCOLOR b);
