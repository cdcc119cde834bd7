/*
 * Checks where a picture lands on an 800 x 600 view and how that placement carries on into zoom,
 * parallax, borders, the screen camera and hit tests. The pure rectangle function is tested on its
 * own; the layout tests first place a picture with Show and then read the matrices, pixels or hits
 * that result.
 */
#include "core/params/ShapeParams.h"
#include "tests/support/DeviceTest.h"

namespace {

using enum PicturePosition;

TEST(FitPictureRect, PlacesByMode)
{
    const struct {
        SizeF picture;
        PicturePosition mode;
        RectF expected;
    } cases[] = {{{1000, 500}, Fit, {0, 100, 800, 400}},   {{1000, 500}, Fill, {-200, 0, 1200, 600}},
                 {{500, 1000}, Fit, {250, 0, 300, 600}},   {{500, 1000}, Fill, {0, -500, 800, 1600}},
                 {{1000, 500}, Stretch, {0, 0, 800, 600}}, {{1000, 500}, Offscreen, {0, 0, 800, 600}},
                 {{400, 300}, Fit, {0, 0, 800, 600}},      {{400, 300}, Fill, {0, 0, 800, 600}},
                 {{0, 0}, Fit, {0, 0, 800, 600}}};
    for (int i = 0; const auto& c : cases)
        EXPECT_EQ(FitPictureRect({800, 600}, c.picture, c.mode), c.expected) << "case " << i++;
}

class Layout : public RendererTest {
protected:
    void Show(unsigned width, unsigned height, PicturePosition mode, const RectF& view = {0, 0, 800, 600})
    {
        layout.ApplyCameraView(QuadGeometry(view), {{}, width, height}, SizeOf(width, height), mode, false);
    }

    PictureLayout& layout = screen.layout;
};

TEST_F(Layout, ComposesZoomAndParallaxByMode)
{
    const struct {
        PicturePosition mode;
        bool zoomOn;
        float x, y;
    } cases[] = {{Fit, false, 411, 210},
                 {Fit, true, 572, 295},
                 {Offscreen, false, 411, 210},
                 {Offscreen, true, 461, 235}};
    for (const auto& c : cases) {
        Show(1000, 500, c.mode);
        layout.SetZoom({1000, 500}, {400, 200, 0}, 2, c.zoomOn);
        layout.SetParallax(0.5f);
        EXPECT_THAT(Transformed({410, 210, 0}, layout.ComposeWorld(Translation(1, 0))), IsAt(c.x, c.y));
    }
}

TEST_F(Layout, KeepsItsLastGoodPlacementForSizesWithoutArea)
{
    Show(1000, 500, Fill, {10, 20, 800, 600});
    // Neither an empty picture nor a view of negative height may replace what the first call set
    // up.
    Show(0, 500, Fill);
    Show(1000, 500, Fill, {0, 0, 800, -1});
    // Fill puts x = 500 at 500 * 1.2 - 200 = 400. The view matrix adds the view's corner (10, 20);
    // the placement does not.
    EXPECT_THAT(Transformed({500, 0, 0}, layout.view), IsAt(410, 20));
    EXPECT_THAT(Transformed({500, 0, 0}, layout.placement), IsAt(400, 0));
    EXPECT_THAT(layout.screenCamera.scale, IsAt(2 / 3.0, 2 / 3.0));
}

TEST_F(Layout, BordersHideAllButThePicture)
{
    Show(400, 300, Stretch, {200, 150, 400, 300});
    const Image frame = Drawn([&] {
        screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kWhite, 1, 0);
        layout.DrawBorders();
    });
    // The projection drops alpha before comparing. The count proves the size of the opening, the
    // two pixels below its place.
    EXPECT_EQ(std::ranges::count(frame.pixels, kWhite, [](D3DCOLOR pixel) { return pixel & kWhite; }),
              400 * 300);
    EXPECT_THAT(frame.At(201, 151), IsColour(kWhite));
    EXPECT_THAT(frame.At(598, 448), IsColour(kWhite));
}

TEST_F(Layout, ScreenCameraStretchesAboutThePicturesCentre)
{
    const struct {
        PicturePosition mode;
        float u, v;
    } cases[] = {{Fit, 1, 1}, {Fill, 1.5f, 1.5f}, {Stretch, 1, 1.5f}};
    for (const auto& c : cases) {
        Show(1000, 500, c.mode);
        const ScreenCamera& camera = layout.screenCamera;
        EXPECT_THAT(camera.scale, IsAt(1 / c.u, 1 / c.v));
        EXPECT_THAT(Transformed({600, 350, 0}, camera.stretch), IsAt(500 + 100 * c.u, 250 + 100 * c.v));
        // The fitted placement is the same in every mode: Fit's rectangle ends at (800, 100 +
        // 400).
        EXPECT_THAT(Transformed({1000, 500, 0}, camera.fittedPlacement), IsAt(800, 500));
    }
}

TEST_F(Layout, HitTestsMapScreenPointsIntoThePictureEdgesIncluded)
{
    // The scale is 4 with 100 left free above, so the rectangle from 10 to 20 covers x 40 to 80
    // and y 140 to 180 on the screen.
    Show(200, 100, Fit);
    MediaRectangle rectangle;
    rectangle.left.value = rectangle.top.value = 10;
    rectangle.right.value = rectangle.bottom.value = 20;
    EXPECT_TRUE(rectangle.HitTest(40, 140));
    EXPECT_TRUE(rectangle.HitTest(80, 180));
    EXPECT_FALSE(rectangle.HitTest(81, 160));
    // Inside in picture coordinates, but above the picture on the screen.
    EXPECT_FALSE(rectangle.HitTest(15, 15));
}

} // namespace
