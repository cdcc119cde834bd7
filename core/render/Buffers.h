#pragma once

#include "core/ComRef.h"
#include "core/DrawContext.h"

#include <algorithm>
#include <span>

/// Keeps the first elements of a vertex or index buffer locked for writing.
/// It is empty when the buffer is missing or the lock fails.
template <class Buffer, class Element>
class BufferLock : public std::span<Element> {
public:
    BufferLock(Buffer* buffer, size_t count, DWORD flags = 0)
    {
        void* data = nullptr;
        if (buffer && count > 0 && SUCCEEDED(buffer->Lock(0, count * sizeof(Element), &data, flags))) {
            buffer_ = buffer;
            std::span<Element>::operator=({static_cast<Element*>(data), count});
        }
    }
    BufferLock(const BufferLock&) = delete;
    BufferLock& operator=(const BufferLock&) = delete;
    ~BufferLock()
    {
        if (buffer_)
            buffer_->Unlock();
    }

private:
    Buffer* buffer_ = nullptr;
};

/// A copy shares the device's buffer. A failed creation leaves no buffer and a count of 0.
template <class V>
struct VertexBufferT {
    bool Create(unsigned vertexCount, DWORD usage = D3DUSAGE_WRITEONLY, D3DPOOL pool = D3DPOOL_MANAGED)
    {
        *this = {};
        if (vertexCount > 0 && vertexCount <= UINT_MAX / sizeof(V) &&
            SUCCEEDED(CurrentDevice()->CreateVertexBuffer(vertexCount * sizeof(V), usage, V::kFvf, pool,
                                                          buffer.Put(), nullptr)))
            count = vertexCount;
        return count > 0;
    }

    BufferLock<IDirect3DVertexBuffer9, V> Lock(unsigned used = UINT_MAX, DWORD flags = 0) const
    {
        return {buffer.Get(), std::min(used, count), flags};
    }

    void Write(std::span<const V> source) const
    {
        const auto target = Lock(source.size());
        std::copy_n(source.begin(), target.size(), target.begin());
    }

    void Bind() const
    {
        CurrentDevice()->SetFVF(V::kFvf);
        CurrentDevice()->SetStreamSource(0, buffer.Get(), 0, sizeof(V));
    }

    ComRef<IDirect3DVertexBuffer9> buffer;
    unsigned count = 0;
};

/// The 16-bit indices of a triangle list.
struct GridIndices {
    static constexpr unsigned kMostVertices = 0x10000;

    bool Create(unsigned triangles);
    BufferLock<IDirect3DIndexBuffer9, uint16_t> Lock() const { return {buffer.Get(), triangleCount * 3}; }

    ComRef<IDirect3DIndexBuffer9> buffer;
    unsigned triangleCount = 0;
};
