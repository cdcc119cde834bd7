#pragma once

#include "core/render/Buffers.h"
#include "core/render/Frame.h"
#include "core/render/Vertex.h"

/// A loaded mesh as the resource store hands it out; empty when loading failed.
struct MeshBuffers {
    ComRef<IDirect3DVertexBuffer9> vertexBuffer;
    ComRef<IDirect3DIndexBuffer9> indexBuffer;
    unsigned vertexCount = 0;
    unsigned faceCount = 0;
    BoundingSphere bounds;
};

template <class V>
class LW_SimpleMesh : public LW_Frame {
public:
    /// For a triangle list that is still to be filled.
    bool CreateVertexBuffer(unsigned vertexCount)
    {
        primitiveType = D3DPT_TRIANGLELIST;
        primitiveCount = 0;
        return vertices.Create(vertexCount);
    }

    /// Four vertices, drawn as a strip of two triangles.
    bool CreateQuad()
    {
        primitiveType = D3DPT_TRIANGLESTRIP;
        primitiveCount = 2;
        return vertices.Create(4);
    }

    /// Draws the bound stream, but no more primitives than the buffer holds.
    void DrawPrimitives() const
    {
        const unsigned held =
            primitiveType == D3DPT_TRIANGLELIST ? vertices.count / 3 : std::max(vertices.count, 2u) - 2;
        if (const unsigned count = std::min(primitiveCount, held))
            CurrentDevice()->DrawPrimitive(primitiveType, 0, count);
    }

    VertexBufferT<V> vertices;
    D3DPRIMITIVETYPE primitiveType = D3DPT_TRIANGLESTRIP;
    unsigned primitiveCount = 0;
};

/// `primitiveCount` is the number of triangles in use, `indices.triangleCount` the number that exist.
template <class V>
class LW_IndexedMesh : public LW_SimpleMesh<V> {
public:
    void BindStreams() const
    {
        CurrentDevice()->SetIndices(indices.buffer.Get());
        this->vertices.Bind();
    }

    void BindStreams(IDirect3DTexture9* texture) const
    {
        CurrentDevice()->SetTexture(0, texture);
        BindStreams();
    }

    /// Draws those triangles of the range that exist, from the bound streams.
    void DrawTriangles(uint64_t first, uint64_t count) const
    {
        const uint64_t end = std::min<uint64_t>(first + count, indices.triangleCount);
        if (first<end&& this->vertices.count> 0)
            CurrentDevice()->DrawIndexedPrimitive(this->primitiveType, 0, 0, this->vertices.count,
                                                  static_cast<UINT>(first * 3),
                                                  static_cast<UINT>(end - first));
    }

    void DrawPrimitives() const { DrawTriangles(0, this->primitiveCount); }

    GridIndices indices;
};
