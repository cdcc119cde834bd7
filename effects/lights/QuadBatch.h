#pragma once

#include "core/render/Drawables.h"

/// Many textured, coloured quads in chunks that 16-bit indices can address, rewritten each frame.
///
/// The vertices are dynamic and live in the default pool: a managed buffer that the device has drawn from
/// takes ten times as long to lock again. They go with the device and come back with OnResetDevice.
class QuadBatch {
public:
    static constexpr unsigned kChunkQuads = 16383;

    struct Chunk {
        unsigned quads = 0;
        QuadBatchMesh mesh;
        TextureRef texture;
        /// Four vertices for each quad while the batch is locked.
        DX_V::PCT* written = nullptr;
    };

    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch() { UnlockAll(); }

    /// Makes the chunks for this many quads, unless the batch already has them.
    void Resize(unsigned quads);
    /// Also for the chunks that later resizes make.
    void SetTexture(const TextureRef& texture);

    void OnLostDevice();
    /// Makes the vertex buffers that are missing.
    void OnResetDevice();

    /// Each frame's contents replace the last.
    void LockAll();
    void UnlockAll();
    /// The four vertices of a quad while locked: bottom-left, top-left, bottom-right, top-right. Null when
    /// its chunk could not be made or locked.
    DX_V::PCT* Quad(unsigned index) const
    {
        DX_V::PCT* chunk = chunks_[index / kChunkQuads].written;
        return chunk ? chunk + 4 * (index % kChunkQuads) : nullptr;
    }

    /// With the transforms and blend states already set.
    void Draw() const;

    unsigned Count() const { return count_; }
    const std::vector<Chunk>& Chunks() const { return chunks_; }

private:
    static void BuildChunk(Chunk& chunk, unsigned quads);
    static void CreateVertices(Chunk& chunk);

    std::vector<Chunk> chunks_;
    TextureRef texture_;
    unsigned count_ = 0;
};
