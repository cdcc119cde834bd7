/*
 * Reads back and draws batches of textured quads that are split into chunks, because 16-bit
 * indices reach only a limited number of vertices. Resize sets the number of quads and with it the
 * chunks, and the texture may be set before or after it. Vertices are written between LockAll and
 * UnlockAll. Quad numbers run on across the chunks, so a caller need not know where one ends.
 */
#include "effects/lights/QuadBatch.h"
#include "tests/support/DeviceTest.h"

namespace {

using testing::ElementsAre;

class QuadBatchTest : public RendererTest {
protected:
    static std::vector<unsigned> ChunkSizes(const QuadBatch& batch)
    {
        std::vector<unsigned> sizes;
        for (const QuadBatch::Chunk& chunk : batch.Chunks())
            sizes.push_back(chunk.mesh.vertices.count / 4);
        return sizes;
    }

    /// A managed buffer keeps a copy that can be read back.
    static std::vector<uint16_t> Indices(const QuadBatch::Chunk& chunk, unsigned quads)
    {
        void* data = nullptr;
        std::vector<uint16_t> indices;
        // A quad takes six indices of two bytes, 12 bytes in all. If the lock fails, the result
        // stays empty.
        if (SUCCEEDED(chunk.mesh.indices.buffer->Lock(0, quads * 12, &data, D3DLOCK_READONLY))) {
            indices.assign(static_cast<uint16_t*>(data), static_cast<uint16_t*>(data) + quads * 6);
            chunk.mesh.indices.buffer->Unlock();
        }
        return indices;
    }
};

TEST_F(QuadBatchTest, HoldsAtMostAChunkfulInEachChunk)
{
    QuadBatch batch;
    const TextureRef glyphs = SolidTexture(kWhite);
    batch.SetTexture(glyphs);
    // 16383 quads use 65532 vertices, with 65531 as the highest index. One quad more opens a
    // second chunk, and 0 quads leave no chunk at all.
    const std::pair<unsigned, std::vector<unsigned>> cases[] = {
        {1, {1}}, {16383, {16383}}, {16384, {16383, 1}}, {32766, {16383, 16383}}, {0, {}}};
    for (const auto& [quads, sizes] : cases) {
        batch.Resize(quads);
        EXPECT_EQ(batch.Count(), quads);
        EXPECT_EQ(ChunkSizes(batch), sizes) << quads;
        for (const QuadBatch::Chunk& chunk : batch.Chunks()) {
            EXPECT_EQ(chunk.texture.Get(), glyphs.Get());
            EXPECT_EQ(chunk.mesh.primitiveType, D3DPT_TRIANGLELIST);
            EXPECT_EQ(chunk.mesh.primitiveCount, chunk.mesh.indices.triangleCount);
        }
    }

    // Indices count from the start of their own chunk: the last quad of the first begins at 16382
    // x 4 = 65528, and the second chunk starts at 0 again.
    batch.Resize(16384);
    EXPECT_THAT(Indices(batch.Chunks()[0], 2), ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7));
    const std::vector<uint16_t> last = Indices(batch.Chunks()[0], 16383);
    EXPECT_THAT(std::vector(last.end() - 6, last.end()),
                ElementsAre(65528, 65529, 65530, 65530, 65529, 65531));
    EXPECT_THAT(Indices(batch.Chunks()[1], 1), ElementsAre(0, 1, 2, 2, 1, 3));
}

TEST_F(QuadBatchTest, DrawsTheQuadsOfEveryChunkAsWritten)
{
    QuadBatch batch;
    batch.Resize(16384);
    batch.SetTexture(SolidTexture(kWhite));
    batch.LockAll();
    // The last quad of the first chunk on the left, the one quad of the second on the right.
    for (const auto& [quad, left] : {std::pair{16382u, 0.0f}, std::pair{16383u, 400.0f}}) {
        DX_V::PCT* v = batch.Quad(quad);
        ASSERT_NE(v, nullptr);
        // Bottom left, top left, bottom right, top right: the order that the index pattern 0 1 2,
        // 2 1 3 expects.
        v[0] = {left, 600, 0, kOpaque | kRed, 0, 1};
        v[1] = {left, 0, 0, kOpaque | kRed, 0, 0};
        v[2] = {left + 400, 600, 0, kOpaque | kRed, 1, 1};
        v[3] = {left + 400, 0, 0, kOpaque | kRed, 1, 0};
    }
    batch.UnlockAll();
    EXPECT_EQ(batch.Quad(0), nullptr);

    const Image frame = Drawn([&] {
        screen.layout.ApplyViewAndProjection();
        screen.layout.ApplyWorld(Identity());
        // Multiplies the white texture by the vertex colour, so the quads come out red.
        screen.Device()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        batch.Draw();
    });
    EXPECT_THAT(frame.Rgb(200, 300), IsColour(kRed));
    EXPECT_THAT(frame.Rgb(600, 300), IsColour(kRed));
}

} // namespace
