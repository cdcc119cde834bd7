/*
 * Checks the shared vertex and index buffers that hold many quads, from their layout to one large
 * draw. CreateQuadBuffers sizes both buffers and writes the indices at once; the vertices are
 * filled later under a lock, and drawing binds the set and then asks for a range of triangles.
 * Most tests read the buffers back, and the last one looks at pixels, because only these show that
 * the indices reach the right vertices.
 */
#include "core/render/QuadBuffers.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/DeviceTest.h"

namespace {

using QuadBuffers = DeviceTest;

template <class Index>
std::vector<unsigned> Indices(const QuadBatchMesh& set, unsigned first, unsigned count)
{
    // Locks from the start of the buffer through the last wanted index. The result is copied out
    // while the lock still holds. The caller must name the index type that the buffer really has.
    const BufferLock<IDirect3DIndexBuffer9, Index> all(set.indices.buffer.Get(), first + count);
    return {all.begin() + first, all.end()};
}

D3DFORMAT IndexFormat(const QuadBatchMesh& set)
{
    D3DINDEXBUFFER_DESC desc{};
    set.indices.buffer->GetDesc(&desc);
    return desc.Format;
}

TEST_F(QuadBuffers, HoldFourVerticesAndTwoTrianglesAQuad)
{
    // Has to exist before the buffers are made, or their creation would not be counted.
    CountingDevice counting;
    QuadBatchMesh set;
    ASSERT_TRUE(CreateQuadBuffers(set, 3));

    EXPECT_EQ(counting.Counts().vertexBuffersCreated, 1u);
    EXPECT_EQ(counting.Counts().indexBuffersCreated, 1u);
    EXPECT_EQ(set.vertices.count, 12u);
    EXPECT_EQ(set.indices.triangleCount, 6u);
    // New buffers hold nothing to draw until the caller sets a count.
    EXPECT_EQ(set.primitiveCount, 0u);
    EXPECT_EQ(set.primitiveType, D3DPT_TRIANGLELIST);

    D3DVERTEXBUFFER_DESC vertices{};
    set.vertices.buffer->GetDesc(&vertices);
    // A vertex takes 24 bytes: three floats of position, a four-byte colour and two floats of
    // texture coordinates.
    EXPECT_EQ(vertices.Size, 12u * 24);
    EXPECT_EQ(vertices.FVF, 0x142u);
    EXPECT_EQ(vertices.Usage, DWORD{D3DUSAGE_WRITEONLY});
    EXPECT_EQ(vertices.Pool, D3DPOOL_MANAGED);
    D3DINDEXBUFFER_DESC indices{};
    set.indices.buffer->GetDesc(&indices);
    EXPECT_EQ(indices.Format, D3DFMT_INDEX16);
    // The buffer reserves 32 bytes a quad, while six short indices fill 12, so its size does not
    // tell how many indices are in use.
    EXPECT_EQ(indices.Size, 3u * 32);
    EXPECT_EQ(indices.Usage, DWORD{D3DUSAGE_WRITEONLY});
    EXPECT_EQ(indices.Pool, D3DPOOL_MANAGED);

    // Wine keeps managed buffers readable, write-only or not.
    EXPECT_THAT(Indices<uint16_t>(set, 0, 18),
                testing::ElementsAre(0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11));
}

TEST_F(QuadBuffers, TakeWideIndicesOnlyBeyondTheReachOfShortOnes)
{
    QuadBatchMesh set;
    ASSERT_TRUE(CreateQuadBuffers(set, kMostShortIndexQuads));
    EXPECT_EQ(IndexFormat(set), D3DFMT_INDEX16);
    // Six indices a quad, so this is the last quad. It ends at vertex 65535, the highest that 16
    // bits can name.
    EXPECT_THAT(Indices<uint16_t>(set, 6 * (kMostShortIndexQuads - 1), 6),
                testing::ElementsAre(65532, 65533, 65534, 65534, 65533, 65535));

    // One quad more needs vertex 65536, and the whole buffer changes to 32-bit indices.
    ASSERT_TRUE(CreateQuadBuffers(set, kMostShortIndexQuads + 1));
    EXPECT_EQ(IndexFormat(set), D3DFMT_INDEX32);
    EXPECT_EQ(set.indices.triangleCount, 2 * kMostShortIndexQuads + 2);
    // Reads the quads on both sides of the limit, to show that the numbering runs on without a
    // break.
    EXPECT_THAT(Indices<uint32_t>(set, 6 * (kMostShortIndexQuads - 1), 12),
                testing::ElementsAre(65532, 65533, 65534, 65534, 65533, 65535, 65536, 65537, 65538, 65538,
                                     65537, 65539));
}

TEST_F(QuadBuffers, ReplaceWhatTheSetHeldAndLeaveNoneWhenTheyCannotBeMade)
{
    QuadBatchMesh set;
    ASSERT_TRUE(CreateQuadBuffers(set, 10));
    ASSERT_TRUE(CreateQuadBuffers(set, 11));
    EXPECT_EQ(set.vertices.count, 44u);
    EXPECT_EQ(set.indices.triangleCount, 22u);

    // Zero asks for nothing; UINT_MAX / 4 still has a vertex count that fits 32 bits but a byte
    // size that does not; UINT_MAX overflows on the first multiplication.
    for (unsigned quads : {0u, UINT_MAX / 4, UINT_MAX}) {
        // A value planted to show that failure clears the count too. In the first round the
        // buffers of 11 quads must go as well.
        set.primitiveCount = 5;
        EXPECT_FALSE(CreateQuadBuffers(set, quads)) << quads;
        EXPECT_FALSE(set.vertices.buffer);
        EXPECT_FALSE(set.indices.buffer);
        EXPECT_EQ(set.vertices.count, 0u);
        EXPECT_EQ(set.indices.triangleCount, 0u);
        EXPECT_EQ(set.primitiveCount, 0u);
    }
}

// A square of pixels as quad k, corners in the order the quads' indices expect.
void PutSquare(std::span<DX_V::PCT> vertices, unsigned k, float x, float y, D3DCOLOR colour)
{
    const float size = 20;
    const DX_V::PCT square[] = {{x, y + size, 0, colour, 0, 1},
                                {x, y, 0, colour, 0, 0},
                                {x + size, y + size, 0, colour, 1, 1},
                                {x + size, y, 0, colour, 1, 0}};
    // Four vertices a quad, so quad k starts at vertex 4 * k.
    std::copy(std::begin(square), std::end(square), vertices.begin() + 4 * k);
}

TEST_F(QuadBuffers, DrawEveryQuadOfALargeSetAtItsOwnPlaceInOneCall)
{
    // More than short indices can serve, so the set has wide ones.
    constexpr unsigned kQuads = 20000;
    CountingDevice counting;
    QuadBatchMesh set;
    ASSERT_TRUE(CreateQuadBuffers(set, kQuads));
    {
        // Every other quad has no area.
        const auto vertices = set.vertices.Lock();
        ASSERT_EQ(vertices.size(), 4 * kQuads);
        std::fill(vertices.begin(), vertices.end(), DX_V::PCT{});
        PutSquare(vertices, 0, 100, 100, kOpaque | kGreen);
        // The first quad beyond the short range. An index cut to 16 bits would fetch quad 0's
        // vertices instead, and the blue square would be missing.
        PutSquare(vertices, kMostShortIndexQuads, 300, 100, kOpaque | kBlue);
        PutSquare(vertices, kQuads - 1, 500, 100, kOpaque | kRed);
    }
    EXPECT_EQ(counting.Counts().vertexLocks, 1u);

    const Image image = Drawn([&] {
        IDirect3DDevice9* device = CurrentDevice();
        D3DXMATRIX identity, pixels;
        D3DXMatrixIdentity(&identity);
        // Maps one unit to one pixel with y running down, so the corners can be given in screen
        // pixels.
        D3DXMatrixOrthoOffCenterLH(&pixels, 0, 800, 600, 0, -1, 1);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &identity);
        device->SetTransform(D3DTS_PROJECTION, &pixels);
        // Without this the vertices, which have no normals, would be lit instead of showing their
        // own colours.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        set.BindStreams(nullptr);
        set.DrawTriangles(0, set.indices.triangleCount);
    });

    // A single draw call must cover all 20000 quads rather than one call for each range.
    ASSERT_EQ(counting.Counts().indexedDraws.size(), 1u);
    EXPECT_EQ(counting.Counts().indexedDraws[0].vertexCount, 4 * kQuads);
    EXPECT_EQ(counting.DrawnTriangles(), 2 * kQuads);
    EXPECT_THAT(image.Rgb(110, 110), IsColour(kGreen));
    EXPECT_THAT(image.Rgb(310, 110), IsColour(kBlue));
    EXPECT_THAT(image.Rgb(510, 110), IsColour(kRed));
    // Just past the squares' 20 pixels, to the right and below.
    EXPECT_THAT(image.Rgb(130, 110), IsColour(kBlack));
    EXPECT_THAT(image.Rgb(110, 130), IsColour(kBlack));
}

} // namespace
