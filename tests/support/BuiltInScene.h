#pragma once

#include "tools/support/Image.h"

#include <algorithm>
#include <array>

constexpr const wchar_t* kBuiltInScene = LW_BUILD_DIR "/res/scene.lwd";

/// Which of the built-in scene's pictures an image shows, by the colour that prevails: "dunes" are red,
/// "forest" is green and "night" blue. Empty for an image too dark to be any of them, such as the splash.
inline std::string PictureIn(const Image& image)
{
    std::array<uint64_t, 3> sums{};
    for (D3DCOLOR pixel : image.pixels) {
        for (size_t channel = 0; channel < sums.size(); ++channel)
            sums[channel] += pixel >> 8 * channel & 0xFF;
    }
    const auto strongest = std::ranges::max_element(sums);
    return *strongest < 80 * image.pixels.size()
               ? ""
               : std::array{"night", "forest", "dunes"}[strongest - sums.begin()];
}
