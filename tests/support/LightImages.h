#pragma once

#include "core/resources/FileData.h"
#include "tools/support/Image.h"

// Stand-ins for the shared library's images that the light layers name, for tests to file with
// FileLibraryImage.

/// PNG with the alphas.
SharedBytes Encoded(const Image& image);

/// One colour whose alpha falls from `peakAlpha` at the centre to 0 at the rim.
Image SoftDisc(unsigned side, D3DCOLOR rgb, float peakAlpha);
/// A smooth, tiling pattern of grey levels, for bump maps.
Image BumpPattern(unsigned side);
/// Opaque, of one colour.
Image SolidImage(unsigned width, unsigned height, D3DCOLOR rgb);
