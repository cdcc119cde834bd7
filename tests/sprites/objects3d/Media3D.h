#pragma once

#include "core/resources/DocResManager.h"
#include "tests/support/Bytes.h"

// The built textures and meshes of the 3D objects, stored as a document stores them.

/// A file that the build made in its res folder.
SharedBytes BuiltMedia(const wchar_t* name);

/// Stores every built-in image and mesh of the butterflies and clocks under its library link.
void StoreObjectMedia(LW_DocResManager& resources);

/// The wing texture, which documents carry as a file of their own.
LW_ImageFileLink StoreWingImage(LW_DocResManager& resources);

/// The base record of a default 3D object: count, size, links, then a default whole-view record.
Bytes Obj3DBase(int count, int size, std::string_view image, int64_t imageStamp, std::string_view mesh,
                int64_t meshStamp);

/// The newest base record of a document object of this name.
Bytes NamedObjectBase(std::string_view name);
