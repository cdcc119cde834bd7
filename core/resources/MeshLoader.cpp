/*
 * Turns .X data into managed index and vertex buffers with a bounding sphere. Files and module
 * resources are first reduced to bytes, then LoadMeshFromMemory prepares a mesh in system memory
 * and copies it out, indices before vertices. A failure at any step discards what was built so
 * far.
 */
#include "core/resources/MeshLoader.h"

#include "core/resources/ResourceLibrary.h"

namespace {

ComRef<ID3DXMesh> LoadPrepared(ByteSpan bytes)
{
    ComRef<ID3DXMesh> loaded, mesh;
    ComRef<ID3DXBuffer> adjacency;
    // The order matters: the loaded mesh is used only after the load has succeeded, and the vertex
    // limit is tested before cloning. Cloning to DX_V::PNT gives one known layout, whatever the
    // file held, with room for the normals.
    if (FAILED(D3DXLoadMeshFromXInMemory(bytes.data(), bytes.size(), D3DXMESH_SYSTEMMEM, CurrentDevice(),
                                         adjacency.Put(), nullptr, nullptr, nullptr, loaded.Put())) ||
        !adjacency || loaded->GetNumVertices() > GridIndices::kMostVertices ||
        FAILED(loaded->CloneMeshFVF(D3DXMESH_SYSTEMMEM, DX_V::PNT::kFvf, CurrentDevice(), mesh.Put())) ||
        FAILED(D3DXComputeNormals(mesh.Get(), nullptr)))
        return {};

    // Wine cannot reorder for the vertex cache; the mesh draws the same without.
    const HRESULT optimised = mesh->OptimizeInplace(
        D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE,
        static_cast<const DWORD*>(adjacency->GetBufferPointer()), nullptr, nullptr, nullptr);
    return SUCCEEDED(optimised) || optimised == E_NOTIMPL ? mesh : nullptr;
}

template <class Buffer>
bool Fill(Buffer* buffer, const void* source, size_t size)
{
    // Copies as many bytes as the lock spans; an empty span counts as failure.
    const BufferLock<Buffer, uint8_t> target(buffer, size);
    std::copy_n(static_cast<const uint8_t*>(source), target.size(), target.begin());
    return !target.empty();
}

bool CopyMeshIndices(ID3DXMesh& mesh, MeshBuffers& out)
{
    GridIndices indices;
    void* source;
    if (!indices.Create(out.faceCount) || FAILED(mesh.LockIndexBuffer(D3DLOCK_READONLY, &source)))
        return false;
    out.indexBuffer = indices.buffer;
    // Three 16-bit indices a face: 12 faces take 72 bytes.
    const bool copied = Fill(out.indexBuffer.Get(), source, out.faceCount * 3 * sizeof(uint16_t));
    mesh.UnlockIndexBuffer();
    return copied;
}

bool CopyMeshVertices(ID3DXMesh& mesh, unsigned stride, MeshBuffers& out)
{
    const unsigned size = stride * out.vertexCount;
    void* source;
    if (FAILED(CurrentDevice()->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                                   out.vertexBuffer.Put(), nullptr)) ||
        FAILED(mesh.LockVertexBuffer(D3DLOCK_READONLY, &source)))
        return false;
    // The sphere is computed from the locked source because the new buffer is write-only; both
    // uses must end before the unlock.
    const bool copied =
        Fill(out.vertexBuffer.Get(), source, size) &&
        SUCCEEDED(D3DXComputeBoundingSphere(static_cast<const D3DXVECTOR3*>(source), out.vertexCount,
                                            sizeof(DX_V::PNT), &out.bounds.centre, &out.bounds.radius));
    mesh.UnlockVertexBuffer();
    return copied;
}

} // namespace

MeshBuffers LoadMeshFromMemory(ByteSpan bytes, unsigned stride)
{
    // The upper limit keeps stride * vertexCount bytes within the prepared vertices.
    if (bytes.empty() || stride == 0 || stride > sizeof(DX_V::PNT))
        return {};
    const ComRef<ID3DXMesh> mesh = LoadPrepared(bytes);
    if (!mesh)
        return {};

    MeshBuffers buffers;
    // Both copies size their buffers by these counts, which are read after preparation because
    // compacting can change them.
    buffers.vertexCount = mesh->GetNumVertices();
    buffers.faceCount = mesh->GetNumFaces();
    if (!CopyMeshIndices(*mesh.Get(), buffers) || !CopyMeshVertices(*mesh.Get(), stride, buffers))
        return {};
    return buffers;
}

MeshBuffers LoadMeshFromFile(const qmi_string& path, unsigned stride)
{
    return LoadMeshFromMemory(ReadDocumentFile(path), stride);
}

MeshBuffers LoadModuleMesh(HMODULE module, int id, unsigned stride)
{
    return LoadMeshFromMemory(FindResourceBytes(module, kMediaResourceType, id), stride);
}
