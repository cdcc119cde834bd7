/*
 * Builds the test images pixel by pixel in memory and encodes them as PNG, with the same result on
 * each run.
 */
#include "tests/effects/image/EffectImages.h"

#include "tools/support/Png.h"

SharedBytes GradientPng(unsigned width, unsigned height)
{
    Image image{width, height, std::vector<D3DCOLOR>(size_t{width} * height)};
    for (unsigned y = 0; y < height; ++y) {
        // Integer arithmetic: at height 64, row 32 gives 255 * 32 / 63 = 129. The maximum avoids a
        // division by zero for a single row.
        const D3DCOLOR grey = 255 * y / std::max(height - 1, 1u) * 0x010101;
        std::fill_n(image.pixels.begin() + y * width, width, grey);
    }
    return SharedBytes(EncodePng(image));
}

SharedBytes NoisePng(unsigned size)
{
    Image image{size, size, std::vector<D3DCOLOR>(size_t{size} * size)};
    uint32_t state = 12345;
    for (D3DCOLOR& pixel : image.pixels) {
        // Unsigned overflow wraps, which the sequence relies on. The first state is 2644521496,
        // whose bits 16 to 23 give a grey of 160.
        state = state * 214013 + 2531011;
        pixel = (state >> 16 & 0xFF) * 0x010101;
    }
    return SharedBytes(EncodePng(image));
}

SharedBytes StripesPng(unsigned width, unsigned height, unsigned period, D3DCOLOR a, D3DCOLOR b)
{
    Image image{width, height, std::vector<D3DCOLOR>(size_t{width} * height)};
    for (unsigned y = 0; y < height; ++y) {
        // With a period of 8, columns 0 to 7 take a and 8 to 15 take b; the period must not be
        // zero.
        for (unsigned x = 0; x < width; ++x)
            image.pixels[y * width + x] = x / period % 2 ? b : a;
    }
    return SharedBytes(EncodePng(image));
}
