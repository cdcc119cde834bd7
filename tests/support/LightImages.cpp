/*
 * Computes small images pixel by pixel, in row order from the top, and encodes them as PNG.
 */
#include "tests/support/LightImages.h"

#include "core/math/Scalar.h"
#include "tools/support/Png.h"

#include <cmath>

SharedBytes Encoded(const Image& image)
{
    return SharedBytes(EncodePng(image, true));
}

Image SoftDisc(unsigned side, D3DCOLOR rgb, float peakAlpha)
{
    Image image{side, side, {}};
    const float middle = static_cast<float>(side) / 2;
    for (unsigned y = 0; y < side; ++y) {
        for (unsigned x = 0; x < side; ++x) {
            // Measured from pixel centres, as a share of the radius. With side 4, pixel (1, 1) has
            // a reach of about 0.35 and, at peak 1, alpha 164; the corner pixel reaches 1.06,
            // which would turn the alpha negative without Saturate.
            const float reach =
                std::hypot(static_cast<float>(x) + 0.5f - middle, static_cast<float>(y) + 0.5f - middle) /
                middle;
            const float alpha = peakAlpha * Saturate(1 - reach);
            image.pixels.push_back(static_cast<D3DCOLOR>(Truncate(alpha * 255)) << 24 | (rgb & 0xFFFFFF));
        }
    }
    return image;
}

Image BumpPattern(unsigned side)
{
    Image image{side, side, {}};
    // One step is a full turn divided by the side, so 8 waves across and 6 down fit exactly and
    // opposite edges join without a seam.
    const float step = 2 * kPi / static_cast<float>(side);
    for (unsigned y = 0; y < side; ++y) {
        for (unsigned x = 0; x < side; ++x) {
            const float wave =
                std::sin(8 * step * static_cast<float>(x)) * std::cos(6 * step * static_cast<float>(y));
            // The wave spans -1 to 1, giving levels 0 to 254. Where it is 0 the level is 127, and
            // the multiplication copies that into red, green and blue as 0x7F7F7F.
            const D3DCOLOR level = static_cast<D3DCOLOR>(Truncate(127.5f + 127 * wave));
            image.pixels.push_back(0xFF000000 | level * 0x010101);
        }
    }
    return image;
}

Image SolidImage(unsigned width, unsigned height, D3DCOLOR rgb)
{
    return {width, height, std::vector<D3DCOLOR>(width * height, 0xFF000000 | rgb)};
}
