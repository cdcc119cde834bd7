#pragma once

#include "core/resources/DocResManager.h"

#include <string_view>

// Where a document keeps the effects and images that the authoring tool's library would serve: the player
// has no compiled effects of its own, so tests and fixture documents file the build's in the resource store.

/// The compiled form of res/effects/NAME.effect.
qmi_string BuiltEffect(std::wstring_view name);
/// The compiled form of tests/fixtures/NAME.effect.
qmi_string FixtureEffect(std::wstring_view name);

/// Files a compiled effect as the library's effect `id`, and returns the link that names it.
LW_HLSLEffectFile FileLibraryEffect(LW_DocResManager& resources, int id, const qmi_string& compiled);
/// Files a compiled effect under a link of its own file.
LW_HLSLEffectFile FileEffect(LW_DocResManager& resources, const qmi_string& compiled);
/// Files an encoded image as the library's image `id`, and returns the link that names it.
LW_ImageFileLink FileLibraryImage(LW_DocResManager& resources, int id, const SharedBytes& image);
