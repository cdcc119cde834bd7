#pragma once

#include "core/render/Mesh.h"
#include "core/resources/FileData.h"

// .X meshes as DX_V::PNT vertices with computed normals, on the current device. Any failure gives empty
// buffers, and so does a stride that is 0 or larger than such a vertex.

MeshBuffers LoadMeshFromMemory(ByteSpan bytes, unsigned stride);
/// Refuses a path that is not local.
MeshBuffers LoadMeshFromFile(const qmi_string& path, unsigned stride);
/// A null module is this program.
MeshBuffers LoadModuleMesh(HMODULE module, int id, unsigned stride);
