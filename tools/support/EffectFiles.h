#pragma once

#include "core/resources/DocResManager.h"

// Where a document keeps the effects and images that the authoring tool's library would serve: the player
// has no compiled effects of its own, so the built-in scene and the tests' documents file the build's in the
// resource store.

/// Files a compiled effect as the library's effect `id`, and returns the link that names it.
LW_HLSLEffectFile FileLibraryEffect(LW_DocResManager& resources, int id, const qmi_string& compiled);
/// Files a compiled effect under a link of its own file.
LW_HLSLEffectFile FileEffect(LW_DocResManager& resources, const qmi_string& compiled);
/// Files an encoded image as the library's image `id`, and returns the link that names it.
LW_ImageFileLink FileLibraryImage(LW_DocResManager& resources, int id, const SharedBytes& image);
