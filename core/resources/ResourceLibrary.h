#pragma once

#include "core/resources/FileData.h"

/// The authoring tool's shared library. The player works without it.
constexpr const wchar_t* kSharedLibrary = L"quorvel.dll";
/// The resource type of images, meshes, sounds, frame lists and the scene document.
constexpr const wchar_t* kMediaResourceType = L"LWD";

/// Loads a library as data, never as code, and keeps it under its file name until the program ends.
/// Null when it cannot be loaded or the path is not local; the next request tries again.
HMODULE LoadResourceLibrary(const qmi_string& path);

/// The resource with the low 16 bits of the id, in place; empty when missing. A null module is this program.
ByteSpan FindResourceBytes(HMODULE module, const wchar_t* type, int64_t id);
