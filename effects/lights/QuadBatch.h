#pragma once

#include "core/render/Drawables.h"

/// Many textured, coloured quads in chunks that 16-bit indices can address, rewritten in place each frame.
class QuadBatch {
public:
    static constexpr unsigned kChunkQuads = 16383;

    struct Chunk {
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

    std::vector<Chunk> chunks_;
    TextureRef texture_;
    unsigned count_ = 0;
};
