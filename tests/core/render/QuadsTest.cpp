/*
 * Checks the single-quad classes: what each setter changes, what it keeps, and what reaches the
 * screen. Quads are set up once with Set or SetQuad and then altered by narrower calls, so the
 * tests make several changes in a row and look for values that a later call should have left
 * alone. Results are read from the quads' corners, from their vertex buffers or from a drawn
 * frame.
 */
#include "tests/support/DeviceTest.h"

namespace {

using Quads = RendererTest;

TEST_F(Quads, CornerAlphasAreClampedAndKeepTheColour)
{
    ScreenQuad quad;
    quad.Set(QuadGeometry(), 0x00123456);
    // Arguments and stored corners differ in order: the second argument ends up in corner 2. 7 is
    // held to 1, -1 and NAN become 0, and 0.5 * 255 is cut to 0x7F.
    quad.SetCornerAlphas(7, 0.5f, -1, NAN);
    std::vector<D3DCOLOR> colours;
    for (const auto& corner : quad.Corners())
        colours.push_back(corner.colour);
    EXPECT_THAT(colours, testing::ElementsAre(0xFF123456, 0x00123456, 0x7F123456, 0x00123456));
}

TEST_F(Quads, AColourQuadBlendsInPictureSpace)
{
    ColourQuad quad;
    quad.Set({0, 0, 10, 10}, kRed);
    quad.SetAlpha(0.5f);
    // Replaces the rectangle with x and y from 50 to 100; the alpha set before must survive this
    // and the new colour.
    quad.WriteRect({50, 50, 50, 50});
    quad.SetRGB(RgbFromColorRef(RGB(0, 255, 0)));
    const Image frame = Drawn([&] {
        screen.layout.ApplyViewAndProjection();
        // Doubles the rectangle to 100 to 200, so (150, 150) is inside, while (75, 75), inside
        // before scaling, stays black.
        screen.layout.ApplyWorld(Scaling(2, 2));
        quad.Draw();
    });
    // Green at half alpha over black. Full green would mean that SetRGB had reset the alpha.
    EXPECT_THAT(frame.At(150, 150), IsColour(0x007F00));
    EXPECT_THAT(frame.At(75, 75), IsColour(kBlack));
}

TEST_F(Quads, RewritingCornersKeepsTheColoursAndTheTexture)
{
    ScreenQuad strip;
    strip.Set(QuadGeometry(), 0xFF00FF00);
    // Shrinks the green quad from the full screen; a pixel at (50, 75) would still be green if the
    // old corners were drawn.
    strip.WritePositions(QuadGeometry(RectF{0, 0, 100, 50}));
    TexturedScreenQuad image;
    image.Set(SolidTexture(kRed), QuadGeometry());
    QuadGeometry flipped(RectF{700, 500, 100, 100});
    // Mirrors the image, so the check on corner 0 can tell new texture coordinates from the old
    // ones.
    for (auto& corner : flipped.corners)
        corner.u = 1 - corner.u;
    image.WriteVertices(flipped);

    const Image frame = Drawn([&] {
        strip.Draw();
        layer.DrawScreenImage(image);
    });
    EXPECT_THAT(frame.At(50, 25), IsColour(kGreen));
    EXPECT_THAT(frame.At(50, 75), IsColour(kBlack));
    EXPECT_THAT(frame.At(750, 550), IsColour(kRed));
    EXPECT_THAT(frame.At(650, 550), IsColour(kBlack));
    EXPECT_EQ(image.Corners()[0].u, 1);
    EXPECT_EQ(image.Corners()[0].colour, 0xFFFFFFFF);
}

TEST_F(Quads, ARewriteThatMovesNothingLeavesTheBufferAlone)
{
    // A mark put into the buffer behind the quad's back shows whether the quad wrote it again.
    const auto mark = [](const auto& quad, float x) {
        void* data = nullptr;
        // A size of 0 locks the whole buffer; its first float is the x of corner 0.
        Check(quad.vertices.buffer->Lock(0, 0, &data, 0), "Lock");
        static_cast<float*>(data)[0] = x;
        quad.vertices.buffer->Unlock();
    };
    const auto marked = [](const auto& quad) {
        void* data = nullptr;
        Check(quad.vertices.buffer->Lock(0, 0, &data, D3DLOCK_READONLY), "Lock");
        const float x = static_cast<const float*>(data)[0];
        quad.vertices.buffer->Unlock();
        return x;
    };
    const QuadGeometry place(RectF{10, 20, 100, 50}), moved(RectF{30, 20, 100, 50});
    ScreenQuad strip;
    strip.Set(place, 0xFF00FF00);
    TexturedScreenQuad image;
    image.Set(SolidTexture(kRed), place);
    // -1 is the x of neither rectangle, so it can only come from the mark.
    mark(strip, -1);
    mark(image, -1);
    strip.WritePositions(place);
    image.WriteVertices(place);
    EXPECT_EQ(marked(strip), -1);
    EXPECT_EQ(marked(image), -1);

    // A real move must still be written, or skipping equal corners would prove nothing.
    strip.WritePositions(moved);
    image.WriteVertices(moved);
    EXPECT_EQ(marked(strip), moved.corners[0].x);
    EXPECT_EQ(marked(image), moved.corners[0].x);
}

TEST_F(Quads, ATexturedQuadMovesAndKeepsItsTextureCoordinates)
{
    TexturedQuad quad;
    // Positions alone do not create a buffer, since SetQuad has not yet supplied the texture
    // coordinates.
    quad.SetQuadPositions({{{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}}}); // nothing to move yet
    EXPECT_FALSE(quad.vertices.buffer);
    ASSERT_TRUE(
        quad.SetQuad({{{0, 100, 0, 0, 1}, {0, 0, 0, 0, 0}, {100, 100, 0, 0.5f, 1}, {100, 0, 0, 0.5f, 0}}}));
    // Only positions are passed, in the same corner order as above: bottom left, top left, bottom
    // right, top right. The u of 0.5 on the right-hand corners must remain.
    quad.SetQuadPositions({{{400, 600, 0}, {400, 300, 0}, {800, 600, 0}, {800, 300, 0}}});
    EXPECT_EQ(quad.Corners()[3].u, 0.5f);

    // The left half of a texture whose right half is blue.
    TextureRef halves;
    Check(D3DXCreateTexture(screen.Device(), 2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, halves.Put()),
          "D3DXCreateTexture");
    D3DLOCKED_RECT texels;
    Check(halves->LockRect(0, &texels, nullptr, 0), "LockRect");
    static_cast<D3DCOLOR*>(texels.pBits)[0] = 0xFF000000 | kRed;
    static_cast<D3DCOLOR*>(texels.pBits)[1] = 0xFF000000 | kBlue;
    halves->UnlockRect(0);
    const Image frame = Drawn([&] {
        // Point sampling keeps blue from bleeding into the red half where u nears 0.5.
        screen.Device()->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        screen.Device()->SetTexture(0, halves.Get());
        screen.layout.ApplyViewAndProjection();
        screen.layout.ApplyWorld(quad.world);
        // The vertices must be bound before DrawPrimitives; texture and world matrix are set by
        // hand here too.
        quad.vertices.Bind();
        quad.DrawPrimitives();
    });
    EXPECT_THAT(frame.At(600, 450), IsColour(kRed));
    EXPECT_THAT(frame.At(300, 450), IsColour(kBlack));
}

TEST_F(Quads, TheSplashIsACentredSquareOfTwoThirdsOfTheHeight)
{
    TexturedScreenQuad splash;
    splash.SetSplash();
    const Image frame = Drawn([&] {
        screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kYellow, 1, 0);
        layer.DrawScreenImage(splash);
    });
    // Two thirds of 600 is 400, so the square covers x 200 to 599 and y 100 to 499. These four
    // pixels lie just outside its edges, the two below in its corners.
    for (const auto& [x, y] : {std::pair{199, 300}, {600, 300}, {400, 99}, {400, 500}})
        EXPECT_THAT(frame.At(x, y), IsColour(kYellow));
    for (const auto& [x, y] : {std::pair{200, 100}, {599, 499}})
        EXPECT_THAT(frame.At(x, y), IsColour(kBlack));
    EXPECT_GT(std::ranges::count(frame.pixels, kWhite, [](D3DCOLOR pixel) { return pixel & kWhite; }), 500)
        << "the product's name";
}

} // namespace
