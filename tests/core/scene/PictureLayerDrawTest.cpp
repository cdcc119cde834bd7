/*
 * Draws meshes through the picture layer's methods and reads back what reached the screen. The
 * fixture lays squares of 100 pixels in a row, and Lit turns a frame into a string with one
 * character for each of six positions, so an expected string shows where geometry landed and what
 * was culled or skipped. Where blending matters, the tests compare colours at single pixels
 * instead.
 */
#include "tests/support/DeviceTest.h"

namespace {

using testing::ElementsAre;

class PictureLayerDraw : public RendererTest {
protected:
    /// Squares of 100 pixels side by side along the top of the screen, wound clockwise.
    template <class V, class MakeVertex>
    static void FillWithSquares(LW_IndexedMesh<V>& mesh, unsigned count, MakeVertex make)
    {
        mesh.CreateVertexBuffer(count * 4);
        // Takes the number of triangles: two for each square, with six indices between them.
        mesh.indices.Create(count * 2);
        mesh.primitiveCount = count * 2;
        const auto vertices = mesh.vertices.Lock();
        const auto indices = mesh.indices.Lock();
        for (unsigned square = 0; square < count; ++square) {
            const QuadGeometry quad(RectF{100.0f * square, 0, 100, 100});
            std::ranges::transform(quad.corners, vertices.begin() + square * 4, make);
            // The triangles 0 1 2 and 2 1 3 share a diagonal and turn the same way, so culling
            // treats a square as one. Indices have sixteen bits, which limits a mesh to 16384
            // squares.
            for (unsigned i = 0; unsigned corner : {0, 1, 2, 2, 1, 3})
                indices[square * 6 + i++] = static_cast<uint16_t>(square * 4 + corner);
        }
    }

    static void FillBatch(QuadBatchMesh& batch, D3DCOLOR colour)
    {
        FillWithSquares(batch, 6, [=](const auto& c) { return DX_V::PCT{c.x, c.y, 0, colour, c.u, c.v}; });
    }

    static void FillMesh(TexturedMesh& mesh)
    {
        FillWithSquares(mesh, 1, [](const auto& c) { return DX_V::PNT{c.x, c.y, 0, 0, 0, -1, c.u, c.v}; });
        mesh.texture = SolidTexture(kRed);
    }

    /// Which of the six squares are not black.
    template <class Draw>
    std::string Lit(Draw draw)
    {
        const Image frame = Drawn(draw);
        std::string lit;
        for (unsigned square = 0; square < 6; ++square)
            lit += frame.Rgb(square * 100 + 50, 50) != kBlack ? '#' : '.';
        return lit;
    }

    ComRef<ID3DXEffect> probe = LoadEffect(kProbeEffect);
};

TEST_F(PictureLayerDraw, QuadRangeDrawsExactlyTheQuadsThatAreAskedForAndExist)
{
    QuadBatchMesh batch;
    FillBatch(batch, kOpaque | kRed);
    const TextureRef white = SolidTexture(kWhite);
    screen.Device()->SetTexture(0, white.Get());

    for (ID3DXEffect* effect : {probe.Get(), static_cast<ID3DXEffect*>(nullptr)}) {
        EXPECT_EQ(Lit([&] { layer.DrawQuadRange(batch, effect, 3, 2); }), "...##.");
        // The count is cut to the two squares left; 4 + UINT_MAX would wrap to 3.
        EXPECT_EQ(Lit([&] { layer.DrawQuadRange(batch, effect, 4, UINT_MAX); }), "....##");
        // This start lies past the batch, but times six indices it wraps to 0 in 32 bits and would
        // light the first square.
        EXPECT_EQ(Lit([&] { layer.DrawQuadRange(batch, effect, 0x80000000, 1); }), "......");
    }
}

TEST_F(PictureLayerDraw, EffectDrawsPlaceTheirGeometryAndSkipANullEffect)
{
    QuadBatchMesh batch;
    FillBatch(batch, 0);
    // Four triangles are two squares, which the world matrix moves from positions 0 and 1 to 1 and
    // 2.
    batch.primitiveCount = 4;
    batch.world = Translation(100, 0);
    GridMesh grid;
    grid.Create(3, 2);
    grid.FillBilinear({200, 0, 0, 0, 0}, {500, 0, 0, 1, 0}, {200, 100, 0, 0, 1}, {500, 100, 0, 1, 1});

    EXPECT_EQ(Lit([&] { layer.DrawQuadBatch(batch, probe.Get()); }), ".##...");
    EXPECT_EQ(Lit([&] { layer.DrawGridWithEffect(grid, probe.Get()); }), "..###.");
    EXPECT_EQ(Lit([&] { layer.DrawQuadWithEffect(layer.GetScreenQuad(), probe.Get()); }), "######");
    EXPECT_EQ(Lit([&] {
                  layer.DrawQuadBatch(batch, nullptr);
                  layer.DrawGridWithEffect(grid, nullptr);
                  layer.DrawQuadWithEffect(layer.GetScreenQuad(), nullptr);
              }),
              "......");
}

TEST_F(PictureLayerDraw, MeshInstancesAreCulledByTheirFlagUnlessBothSidesShow)
{
    LW_Frame plain, mirrored, turnedAway;
    // Mirroring and shifting sends x 0 to 100 onto 200 to 300 and turns the winding around. The
    // cleared flag says so, and the square shows; turnedAway is mirrored with its flag left alone
    // and is culled.
    mirrored.world = Scaling(-1, 1) * Translation(300, 0);
    mirrored.frontFace = false;
    turnedAway.world = Scaling(-1, 1) * Translation(500, 0);

    MeshElement element;
    FillMesh(element);
    element.instances = {&plain, &mirrored, &turnedAway};
    EXPECT_EQ(Lit([&] { layer.DrawMeshFrames(element); }), "#.#...");
    element.transparent = true;
    EXPECT_EQ(Lit([&] { layer.DrawMeshFrames(element); }), "#.#.#.");

    // The two-sided draw goes by children, which is still empty, and not by instances.
    EXPECT_EQ(Lit([&] { layer.DrawMeshFramesTwoSided(element); }), "......");
    element.children = {&plain, &turnedAway};
    EXPECT_EQ(Lit([&] { layer.DrawMeshFramesTwoSided(element); }), "#...#.");
}

TEST_F(PictureLayerDraw, SpritesBlendOrAddAndTheSecondTextureKeepsItsColours)
{
    QuadBatchMesh quads;
    FillBatch(quads, kOpaque | kRed);
    const TextureRef white = SolidTexture(kWhite), green = SolidTexture(kGreen);
    ScreenQuad backdrop;
    backdrop.Set(QuadGeometry(SizeF{800, 600}), kOpaque | kBlue);

    const struct {
        IDirect3DTexture9* second;
        bool additive;
        D3DCOLOR expected;
    } cases[] = {{nullptr, false, kRed},
                 {nullptr, true, kRed | kBlue},
                 {green.Get(), false, kGreen},
                 {green.Get(), true, kYellow}};
    for (const auto& c : cases) {
        layer.PrepareDeviceStates();
        const Image frame = Drawn([&] {
            layer.DrawColorQuad(&backdrop);
            layer.DrawSpriteArray({quads, 2, white.Get(), c.second, c.additive});
        });
        // The count of 2 covers squares 0 and 1, so x 150 lies in the last one drawn and x 250
        // shows the backdrop.
        EXPECT_THAT((std::array{frame.At(150, 50), frame.At(250, 50)}),
                    ElementsAre(IsColour(c.expected), IsColour(kBlue)));
    }
}

TEST_F(PictureLayerDraw, APreparedMeshPlacesItself)
{
    struct Shifted : PreparedMesh {
        // The number given to DrawPreparedMesh arrives here as x, so 300 moves the grid to the
        // fourth square.
        void Prepare(int x) override { TlsViewLayout->ApplyWorld(Translation(static_cast<float>(x), 0)); }
    } mesh;
    mesh.grid.Create(1, 1);
    mesh.grid.FillBilinear({0, 0, 0, 0, 0}, {0, 100, 0, 0, 1}, {100, 0, 0, 1, 0}, {100, 100, 0, 1, 1});
    mesh.grid.texture = SolidTexture(kRed);
    EXPECT_EQ(Lit([&] { layer.DrawPreparedMesh(mesh, 300); }), "...#..");
}

TEST_F(PictureLayerDraw, AScreenImageIsBlendedByItsAlpha)
{
    TexturedScreenQuad image;
    image.Set(SolidTexture(kYellow), QuadGeometry(RectF{100, 100, 50, 50}));
    image.SetAlpha(0.5f);
    const Image frame = Drawn([&] {
        layer.DrawColorQuad(nullptr);
        layer.DrawScreenImage(image);
    });
    // Half of 255 is 127, or 7F. The image ends at x 150, so the pixel at 155 must stay black.
    EXPECT_THAT((std::array{frame.At(125, 125), frame.At(155, 125)}),
                ElementsAre(IsColour(0x7F7F00), IsColour(kBlack)));
}

} // namespace
