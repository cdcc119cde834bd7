#pragma once

#include "core/resources/DocResManager.h"
#include "tools/support/Image.h"

// The shared library's images that the light layers name. The library is absent here, so tests make them and
// file them under the library's links, where a document stores them.

/// Files the image, as PNG with its alphas, under ("quorvel.dll", id).
LW_ImageFileLink FileLibraryImage(LW_DocResManager& resources, int id, const Image& image);

/// One colour whose alpha falls from `peakAlpha` at the centre to 0 at the rim.
Image SoftDisc(unsigned side, D3DCOLOR rgb, float peakAlpha);
/// A smooth, tiling pattern of grey levels, for bump maps.
Image BumpPattern(unsigned side);
/// Opaque, of one colour.
Image SolidImage(unsigned width, unsigned height, D3DCOLOR rgb);
