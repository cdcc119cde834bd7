/*
 * Splits a run of quads into chunks with their own index and vertex buffers, lets the caller
 * rewrite the vertices between LockAll and UnlockAll, and draws the chunks that have both buffers.
 * A chunk's written pointer is its lock state: set while the vertex buffer is locked, and cleared
 * before anything here drops that buffer.
 */
#include "effects/lights/QuadBatch.h"

void QuadBatch::Resize(unsigned quads)
{
    if (quads == count_ && !chunks_.empty())
        return;

    // Unlocking goes through the old buffers, so it has to come before the chunks are cleared.
    UnlockAll();
    chunks_.clear();
    // Rounded up: 20000 quads make two chunks, of 16383 and 3617.
    chunks_.resize((quads + kChunkQuads - 1) / kChunkQuads);
    for (unsigned i = 0; i < chunks_.size(); ++i) {
        BuildChunk(chunks_[i], std::min(quads - kChunkQuads * i, kChunkQuads));
        chunks_[i].texture = texture_;
    }
    count_ = quads;
}

void QuadBatch::BuildChunk(Chunk& chunk, unsigned quads)
{
    chunk.quads = quads;
    QuadBatchMesh& mesh = chunk.mesh;
    mesh.primitiveType = D3DPT_TRIANGLELIST;
    mesh.primitiveCount = 2 * quads;
    if (mesh.indices.Create(2 * quads)) {
        const auto indices = mesh.indices.Lock();
        for (unsigned j = 0; j < indices.size() / 6; ++j) {
            // Quad 1 gets vertices 4, 5, 6 and 6, 5, 7: two triangles that share the edge from 5
            // to 6.
            const unsigned first = 4 * j;
            for (unsigned i = 0; unsigned corner : {0, 1, 2, 2, 1, 3})
                indices[6 * j + i++] = static_cast<uint16_t>(first + corner);
        }
    }
    CreateVertices(chunk);
}

void QuadBatch::CreateVertices(Chunk& chunk)
{
    QuadBatchMesh& mesh = chunk.mesh;
    if (!mesh.vertices.Create(4 * chunk.quads, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT))
        return;
    const auto vertices = mesh.vertices.Lock();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const bool right = i % 4 >= 2, top = i % 2 == 1;
        vertices[i] = {0, 0, 0, 0, right ? 1.0f : 0.0f, top ? 0.0f : 1.0f};
    }
}

void QuadBatch::SetTexture(const TextureRef& texture)
{
    texture_ = texture;
    for (Chunk& chunk : chunks_)
        chunk.texture = texture;
}

void QuadBatch::OnLostDevice()
{
    UnlockAll();
    for (Chunk& chunk : chunks_)
        chunk.mesh.vertices = {};
}

void QuadBatch::OnResetDevice()
{
    for (Chunk& chunk : chunks_) {
        if (!chunk.mesh.vertices.buffer)
            CreateVertices(chunk);
    }
}

void QuadBatch::LockAll()
{
    for (Chunk& chunk : chunks_) {
        void* data = nullptr;
        IDirect3DVertexBuffer9* buffer = chunk.mesh.vertices.buffer.Get();
        // A chunk that is already locked keeps its pointer. The discard gives up the old contents,
        // texture coordinates included, so the caller has to write whole vertices.
        if (!chunk.written && buffer && chunk.mesh.indices.buffer &&
            SUCCEEDED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD)))
            chunk.written = static_cast<DX_V::PCT*>(data);
    }
}

void QuadBatch::UnlockAll()
{
    for (Chunk& chunk : chunks_) {
        if (std::exchange(chunk.written, nullptr))
            chunk.mesh.vertices.buffer->Unlock();
    }
}

void QuadBatch::Draw() const
{
    for (const Chunk& chunk : chunks_) {
        if (!chunk.mesh.vertices.buffer || !chunk.mesh.indices.buffer)
            continue;
        chunk.mesh.BindStreams(chunk.texture.Get());
        chunk.mesh.DrawPrimitives();
    }
}
