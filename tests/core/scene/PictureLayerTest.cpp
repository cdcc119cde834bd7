/*
 * Plays a slide with a green picture and test objects on it, and checks the pixels, the
 * backgrounds the objects were handed and the view state left behind. Objects and camera are set
 * up in source before Played makes the document that is drawn. The object list runs from top to
 * bottom: index 0 is drawn last and lies over the others, and the last index is the first to
 * receive a background.
 */
#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"

namespace {

using enum PicturePosition;
using testing::ElementsAre;

/// One slide with a green picture of 200 x 100: under Fit, 4 screen pixels for each, from y 100 to 500.
class PictureLayer : public DeviceTest {
protected:
    TestObject& Add(D3DCOLOR colour, const RectF& rect, TestObject::Background use = TestObject::Ignores)
    {
        return static_cast<TestObject&>(
            *slide.drawnDocs.emplace_back(std::make_unique<TestObject>(colour, rect, use)));
    }

    /// Blue, red and yellow, each covering the right part of the one drawn before it.
    void AddStaircase(TestObject::Background top, TestObject::Background middle,
                      TestObject::Background bottom)
    {
        Add(kYellow, {120, 0, 40, 100}, top);
        Add(kRed, {80, 0, 80, 100}, middle);
        Add(kBlue, {40, 0, 120, 100}, bottom);
        document = Played(source, Fit);
    }

    void ExpectStaircase(const Image& frame, D3DCOLOR top = kYellow)
    {
        // Picture coordinates times 4 give screen x: blue starts at 160, red at 320 and yellow at
        // 480, and the samples lie between these edges. The last one is above the picture, where
        // the screen is black.
        EXPECT_THAT(
            (std::array{frame.At(80, 300), frame.At(240, 300), frame.At(400, 300), frame.At(560, 300),
                        frame.At(400, 50)}),
            ElementsAre(IsColour(kGreen), IsColour(kBlue), IsColour(kRed), IsColour(top), IsColour(kBlack)));
        EXPECT_TRUE(DrawsToBackBuffer());
        EXPECT_TRUE(GetViewStateStack().empty());
        EXPECT_EQ(screen.layout.mode, Fit);
    }

    LW_SlideContainer& Playing() const { return *document.root->slides[0]; }
    IDirect3DTexture9* BackgroundOf(size_t object) const
    {
        return static_cast<TestRuntimeObject&>(*Playing().drawn[object]).backgroundSeen;
    }
    IDirect3DTexture9* Picture() const { return Playing().mainLayer->GetBackground().Get(); }

    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kGreen);
    SceneDocument document;
};

TEST_F(PictureLayer, PlacesThePictureByItsPosition)
{
    // A mark on the picture's left eighth, which Fill pushes off the screen, reaching far beyond the picture.
    Add(kRed, {-100, -100, 125, 300});
    // Fill scales by 6 to 1200 x 600 and cuts 200 pixels from either side. The mark ends at
    // picture x 25, or 150 after scaling, so it is out of sight; under Fit it reaches screen x
    // 100.
    const struct {
        PicturePosition position;
        D3DCOLOR topAndBottom, left, corner;
    } cases[] = {{Fit, kBlack, kRed, kBlack}, {Fill, kGreen, kGreen, kGreen}, {Stretch, kGreen, kRed, kRed}};

    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        document = Played(source, c.position);
        const Image frame = FrameAt(document, 0);
        for (unsigned y : {0, 98, 502, 599})
            EXPECT_THAT(frame.At(400, y), IsColour(c.topAndBottom));
        for (unsigned y : {102, 498})
            EXPECT_THAT(frame.At(799, y), IsColour(kGreen));
        EXPECT_THAT(frame.At(10, 300), IsColour(c.left));
        EXPECT_THAT(frame.At(10, 10), IsColour(c.corner));
    }
    EXPECT_EQ(GetViewportInfo().width, 200);
    EXPECT_EQ(GetViewportInfo().quad.Bounds(), (RectF{0, 100, 800, 400}));
}

TEST_F(PictureLayer, HandsTheCompositeFromObjectToObjectAlsoAfterADeviceReset)
{
    AddStaircase(TestObject::Redraws, TestObject::Redraws, TestObject::Ignores);
    ExpectStaircase(FrameAt(document, 0));
    EXPECT_EQ(BackgroundOf(2), Picture());
    // In Direct3D 9 a texture cannot be read while it is the render target, so the composite an
    // object reads must differ from the one it draws into.
    EXPECT_NE(BackgroundOf(1), BackgroundOf(0));
    EXPECT_EQ(TextureRef(BackgroundOf(1)).Desc().Width, 2400u);

    // Resources in the default pool must be released before the reset, or Direct3D 9 refuses it;
    // they are made again afterwards.
    document.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    document.OnResetDevice();
    ExpectStaircase(FrameAt(document, 1));
}

TEST_F(PictureLayer, AnInactiveObjectIsNeitherDrawnNorWaitedFor)
{
    AddStaircase(TestObject::Redraws, TestObject::Ignores, TestObject::Redraws);
    Playing().drawn[0]->SetActive(false);
    ExpectStaircase(FrameAt(document, 0), kRed);
    EXPECT_EQ(BackgroundOf(1), Picture());
}

TEST_F(PictureLayer, ClosesAPassThatAnObjectLeftOpen)
{
    AddStaircase(TestObject::OnlyClaims, TestObject::Redraws, TestObject::Ignores);
    // The staircase check also asks for an empty view stack and the back buffer as target, which a
    // pass left open would fail.
    ExpectStaircase(FrameAt(document, 0));
}

TEST_F(PictureLayer, WithoutOffscreenTargetsHandsOverThePlainPicture)
{
    AddStaircase(TestObject::Ignores, TestObject::Ignores, TestObject::Redraws);
    document.root->Update(0);
    document.root->Invalidate();
    ExpectStaircase(FrameAt(document, 0));
    EXPECT_EQ(BackgroundOf(2), Picture());
}

TEST_F(PictureLayer, DepthShiftsObjectsWhileTheCameraPans)
{
    // The focus lies 20 picture pixels right of the middle, so the picture moves left by 20.
    LWM_Camera& camera = slide.mainLayer->camera;
    camera.mode.value = LWM_Camera::Path;
    camera.path.AddPoint(DX_SmartPnt({120, 50, 0}), nullptr);
    // An object moves by the picture's shift times 100 / depth: 20 for depth 100, 40 for 50 and 10
    // for 200, which turns x 100 into 80, 60 and 90. Depth 0 has no such quotient and moves as 100
    // does.
    const std::pair<unsigned, unsigned> leftEdgeByDepth[] = {{100, 80}, {50, 60}, {200, 90}, {0, 80}};
    for (float y = 0; const auto& [depth, edge] : leftEdgeByDepth)
        Add(kRed, {100, std::exchange(y, y + 25), 50, 25}).percent.value = depth;

    document = Played(source, Fit);
    const Image frame = FrameAt(document, 0);
    for (unsigned y = 150; const auto& [depth, edge] : leftEdgeByDepth) {
        EXPECT_THAT(frame.At(edge * 4 - 2, y), IsColour(kGreen)) << depth;
        EXPECT_THAT(frame.At(edge * 4 + 2, y), IsColour(kRed)) << depth;
        y += 100;
    }
}

TEST_F(PictureLayer, NestedViewsUnwindToTheModeAndViewBefore)
{
    document = Played(source, Fit);
    document.root->Update(0);
    LW_2D_Light& layer = *Playing().mainLayer;

    layer.PushView(64, 64, Offscreen);
    layer.PushView(32, 32, Offscreen);
    layer.SetViewQuad(QuadGeometry(SizeF{5, 5}));
    EXPECT_EQ(screen.layout.viewBox, (SizeF{32, 32}));
    // SetViewQuad saves a state too, so the two pushes and that call need three pops.
    for (int i = 0; i < 3; ++i)
        layer.PopView();
    EXPECT_EQ(screen.layout.mode, Fit);
    EXPECT_EQ(screen.layout.viewBox, (SizeF{800, 600}));
}

TEST_F(PictureLayer, FollowsItsPictureLink)
{
    document = Played(source, Fit);
    document.root->Update(0);
    LW_2D_Light& layer = *Playing().mainLayer;
    layer.pictureLink.SetValue(
        document.resources->AddImageData(FileLinkData(L"b.png", SolidPng(50, 100, kBlue))).value);

    const Image frame = FrameAt(document, 0);
    // The new picture of 50 x 100 is scaled by 6 to 300 x 600 and covers x 250 to 550.
    EXPECT_THAT(frame.At(400, 10), IsColour(kBlue));
    EXPECT_THAT(frame.At(200, 300), IsColour(kBlack));
    EXPECT_EQ(layer.camera.pathViewWidth.value, 40u);
}

} // namespace
