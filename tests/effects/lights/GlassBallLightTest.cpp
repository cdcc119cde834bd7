/*
 * Checks a layer that shows the slide inside a magnifying ball over a gradient or a background
 * picture. Record tests compare loaded fields and saved bytes. Other tests read the generated
 * textures texel by texel, follow the ball's motion through time, and compare pixels of drawn
 * frames. The motion's phase and previous time are static state shared between layers, so the
 * fixture resets them before each test. Changes of background mode or view are made through the
 * layer's methods, since these lay out the quads that drawing uses.
 */
#include "effects/lights/GlassBallLight.h"
#include "core/render/TextureLock.h"
#include "tests/effects/lights/LayerFrames.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/LightImages.h"
#include "tests/support/ScopedView.h"

#include <bit>
#include <cmath>

namespace {

/// The own fields of a record, base excluded.
Bytes GlassBallFields(int version, unsigned speed)
{
    Bytes bytes;
    bytes.Head("LW_GlassBallLight", version);
    for (int id : {58, 59, 184, 5})
        bytes.Link("quorvel.dll", id);
    // Position, size and magnification follow the speed, then the switches with the motion, and
    // last the top and bottom gradient colours.
    return bytes.Int({speed}).Int({-20, 30}).Int({80, 40}).Int({0, 1, 1, 1, 2}).Int({0x0000FF, 0xFF0000});
}

TEST(GlassBallRecord, VersionOneCountsTheSpeedOnItsOwnScale)
{
    const Bytes base = Bytes().Head("LW_2D_Light", 2).Link("sky.png", 4);
    const auto first = Loaded<LW_GlassBallLight>(Bytes(GlassBallFields(1, 33)).Raw(base));
    // Version 1 speeds are multiplied by 5/3 on loading: 33 becomes 55. The result is then 55 *
    // 0.03 = 1.65, as for any speed. Version 2 keeps 33 as it is.
    EXPECT_EQ(first->speed.value, 55u);
    EXPECT_FLOAT_EQ(first->speed.result, 55 * 0.03f);
    EXPECT_EQ(first->pictureLink.value, (FileLinkKey{L"sky.png", 4}));

    const auto second = Loaded<LW_GlassBallLight>(Bytes(GlassBallFields(2, 33)).Raw(base));
    EXPECT_EQ(second->speed.value, 33u);
    EXPECT_EQ(second->position.value.x, -20);
    EXPECT_EQ(second->position.value.y, 30);
    EXPECT_EQ(second->size.value, 80u);
    EXPECT_EQ(second->magnification.value, 40u);
    EXPECT_EQ(second->firstOverlayShown.value, 0);
    EXPECT_EQ(second->motion.value, LW_GlassBallLight::ScrollRight);
    EXPECT_EQ(second->gradientBottom.value, 0xFF0000u);

    // Newer versions read as the newest; the writer writes that.
    const auto third = Loaded<LW_GlassBallLight>(Bytes(GlassBallFields(3, 12)).Raw(base));
    LW_2D_Light plain;
    plain.pictureLink = third->pictureLink;
    EXPECT_EQ(Saved(*third), Bytes(GlassBallFields(2, 12)).Raw(Saved(plain)));
}

TEST(GlassBallRecord, DefaultsAsDocumentsExpectThem)
{
    const LW_GlassBallLight layer;
    EXPECT_EQ(layer.secondOverlayImage.value, (FileLinkKey{L"quorvel.dll", 59}));
    // A speed of 33 times 0.03, the rate that the timing tests below calculate with.
    EXPECT_FLOAT_EQ(layer.speed.result, 0.99f);
    EXPECT_EQ(layer.size.value, 100u);
    EXPECT_EQ(layer.motion.value, LW_GlassBallLight::Swing);
    EXPECT_EQ(layer.baseShown.value, 0);
    EXPECT_TRUE(layer.NeedsOffscreen());
}

// Files soft white discs for the two overlays, yellow for the base and grey for the background, so
// that a pixel's colour tells which part drew it. The slide's picture is green and the gradient
// runs from red to blue.
class GlassBall : public DeviceTest {
protected:
    GlassBall()
    {
        FileLibraryImage(resources, 58, Encoded(SoftDisc(64, kWhite, 0.5f)));
        FileLibraryImage(resources, 59, Encoded(SoftDisc(64, kWhite, 0.25f)));
        FileLibraryImage(resources, 184, Encoded(SolidImage(32, 16, kYellow)));
        FileLibraryImage(resources, 5, Encoded(SolidImage(1000, 500, 0x808080)));
        layer.pictureLink = resources.AddImageData(FileLinkData(L"green.png", SolidPng(800, 600, kGreen)));
        layer.gradientTop.value = RGB(255, 0, 0);
        layer.gradientBottom.value = RGB(0, 0, 255);
        // The motion is static and outlives a test. Without this reset, the phase left by one test
        // would be the starting point of the next.
        SharedMotion() = {};
    }

    static GlassBallMotion& SharedMotion() { return LW_GlassBallLight::SharedMotion(); }

    void Activate() { ::Activate(layer); }

    /// A slide's frame without objects, over a target cleared to yellow.
    Image Frame(float time = 0)
    {
        layer.UpdateCamera(time);
        return Drawn([&] { DrawSlideFrame(layer, false); });
    }

    LW_GlassBallLight layer;
};

TEST_F(GlassBall, TheBumpMapIsTheSlopeOfAHemisphere)
{
    ASSERT_HRESULT_SUCCEEDED(layer.BuildBumpTexture());
    EXPECT_EQ(layer.BumpMap().Desc().Format, D3DFMT_V16U16);
    const TextureLock<int16_t[2]> texels(layer.BumpMap().Get());
    ASSERT_TRUE(texels);
    ASSERT_EQ(texels.Width(), 256u);
    // Takes the row first, then the column, and returns the horizontal slope before the vertical
    // one.
    const auto at = [&](unsigned row, unsigned column) {
        const int16_t* texel = texels.Row(row)[column];
        return std::pair<int, int>{texel[0], texel[1]};
    };
    // Left of the centre the height rises to the right, which gives a negative slope; right of it
    // or below it the slope is positive.
    EXPECT_EQ(at(128, 0), std::pair(-24580, 0));
    EXPECT_EQ(at(0, 128), std::pair(0, -24580));
    // At the very centre a symmetric difference would be 0. The small positive value shows that a
    // texel is compared with its next neighbour to the right and below.
    EXPECT_EQ(at(128, 128), std::pair(63, 63));
    EXPECT_EQ(at(255, 128), std::pair(510, 24580)) << "below the last row the hemisphere is 0";
    EXPECT_EQ(at(128, 255), std::pair(0, 0)) << "the last column has no slope";
    // Row 10, column 78 is 118 and 50 texels from the centre, a distance of 128.2, just outside
    // the radius of 128. Its right neighbour at 127.8 and its lower one at 127.2 are inside, so
    // both slopes are steep although the texel itself has no height.
    EXPECT_EQ(at(10, 78), std::pair(-23490, -24434)) << "outside, beside the rim";
    EXPECT_EQ(at(5, 5), std::pair(0, 0));
    EXPECT_EQ(at(250, 3), std::pair(0, 0));
}

TEST_F(GlassBall, TheCircleMaskHidesNothingWithinItsRadius)
{
    ASSERT_HRESULT_SUCCEEDED(layer.BuildCircleMask());
    EXPECT_EQ(layer.CircleMask().Desc().Format, D3DFMT_A8);
    const TextureLock<uint8_t> texels(layer.CircleMask().Get());
    ASSERT_EQ(texels.Width(), 1024u);
    EXPECT_EQ(texels.Row(512)[512], 0);
    // The edge lies between 508 and 509 texels from the centre at 512, and is tested both along a
    // row and up a column. A value of 0 lets the ball show, 255 hides it.
    EXPECT_EQ(texels.Row(512)[512 + 508], 0);
    EXPECT_EQ(texels.Row(512)[512 + 509], 255);
    EXPECT_EQ(texels.Row(512 - 508)[512], 0);
    EXPECT_EQ(texels.Row(512 - 509)[512], 255);
    EXPECT_EQ(texels.Row(0)[0], 255);
}

TEST_F(GlassBall, WithoutAResourceManagerItsBackgroundPictureIsMissing)
{
    Activate();
    {
        // The manager is absent just while the image is reloaded and is back before the mode is
        // applied. The quad must end up without a texture although image 5 is in the library.
        const ScopedNoResources none;
        layer.LoadBackgroundImage();
    }
    layer.backgroundMode.value = 1;
    layer.ApplyBackgroundMode();
    EXPECT_EQ(layer.BackgroundQuad().Texture().Get(), nullptr);
}

TEST_F(GlassBall, TheGradientRunsFromTopToBottom)
{
    layer.gradientTop.value = RGB(255, 100, 0);
    layer.gradientBottom.value = RGB(0, 0, 255);
    ASSERT_HRESULT_SUCCEEDED(layer.BuildGradientTexture());
    const Image gradient = Pixels(layer.Gradient());
    // RGB puts red in the lowest byte, whereas the texture has it in the third, so the expected
    // numbers look reversed beside the colours set above.
    EXPECT_EQ(gradient.At(0, 0), 0x00FF6400u);
    EXPECT_EQ(gradient.At(200, 255), 0x000000FFu);
    // Row 51 of 255 is 0.2 of the way: red 255 * 0.8 = 204 (CC), green 100 * 0.8 = 80 (50) and
    // blue 255 * 0.2 = 51 (33).
    EXPECT_EQ(gradient.At(17, 51), 0x00CC5033u) << "a fifth of the way";
    EXPECT_GT(layer.Gradient()->GetLevelCount(), 1u);
}

TEST_F(GlassBall, ScrollingRepeatsTheCompositeSideBySide)
{
    layer.motion.value = LW_GlassBallLight::ScrollLeft;
    Activate();
    layer.UpdateCamera(5);
    // These are references to the live corners, so the checks after the second UpdateCamera see
    // the moved quads without fetching them again.
    const auto& first = layer.ScrollQuads()[0].Corners();
    const auto& second = layer.ScrollQuads()[1].Corners();
    const float width = first[3].x - first[0].x;
    EXPECT_THAT(width, testing::AnyOf(800, 1600, 2400)) << "the off-screen targets";
    // The first update sets the starting time without moving the phase, whatever that time is.
    EXPECT_EQ(SharedMotion().phase, 0);
    EXPECT_FLOAT_EQ(first[0].x, 0);
    EXPECT_FLOAT_EQ(first[3].x, width);
    EXPECT_FLOAT_EQ(second[0].x, -width);
    EXPECT_FLOAT_EQ(second[3].x, 0);
    EXPECT_EQ(layer.SwingValue(), 0);

    // A quarter of the way: the phase moves by a sixteenth of the speed each second.
    layer.UpdateCamera(5 + 0.5f / (0.99f * 0.0625f));
    EXPECT_NEAR(SharedMotion().phase, 0.5f, 1e-4f);
    EXPECT_NEAR(first[0].x, 0.75f * width, 0.5f);
    EXPECT_NEAR(second[0].x, -0.25f * width, 0.5f);
}

TEST_F(GlassBall, TheSwingIsATriangleWaveSharedByEveryBall)
{
    Activate();
    LW_GlassBallLight other;
    // One unit of phase takes about 16.2 seconds, and a whole swing, from 1 to -1 and back, takes
    // two units.
    const float second = 1 / (0.99f * 0.0625f); // of phase
    const std::pair<float, float> swings[] = {{0, 1}, {0.5f, 0}, {1, -1}, {1.5f, 0}, {2, 1}};
    for (const auto& [phase, swing] : swings) {
        layer.UpdateCamera(phase * second);
        EXPECT_NEAR(layer.SwingValue(), swing, 1e-3f) << phase;
    }
    // A slide that starts again steps back first.
    other.UpdateCamera(0.25f * second);
    EXPECT_NEAR(SharedMotion().phase, 0.25f, 1e-4f);

    layer.motion.value = LW_GlassBallLight::Still;
    layer.UpdateCamera(100);
    EXPECT_EQ(layer.SwingValue(), 0);
    // The previous time is still the one from the other ball's update, not 100.
    EXPECT_NEAR(SharedMotion().previousTime, 0.25f * second, 1e-3f) << "a still ball keeps no time";
}

TEST_F(GlassBall, TheBallShowsTheSlideInFrontOfTheGradient)
{
    // The overlays would tint the green in the middle, so they are off for the exact colour
    // checks.
    layer.firstOverlayShown.value = layer.secondOverlayShown.value = 0;
    Activate();
    const Image frame = Frame();
    EXPECT_THAT(frame.At(400, 300), IsColour(kGreen)) << "the middle of the ball";
    EXPECT_THAT(frame.At(20, 5), IsColour(0xFE0001)) << "the gradient's top, beside the ball";
    EXPECT_THAT(frame.At(20, 595), IsColour(0x0100FE));
    // This point is 280 and 260 pixels from the centre, thus 382 away and beyond the circle,
    // although each offset alone would fit in the square. The point at (130, 300) is just 270
    // away.
    EXPECT_THAT(frame.At(120, 40), IsColour(0xF0000F)) << "outside the circle, inside the square";
    EXPECT_THAT(frame.At(130, 300), IsColour(kGreen)) << "inside the circle";
}

TEST_F(GlassBall, OverlaysLightenTheBallAndTheBaseLiesBelowIt)
{
    Activate();
    const Image plain = Frame();
    layer.baseShown.value = 1;
    const Image based = Frame();
    // The slide's green has no red in it, so red in the middle can only come from the white
    // overlays.
    EXPECT_GT(plain.At(400, 300) & 0xFF0000, 0x400000u) << "white over green";
    EXPECT_THAT(based.At(400, 580), IsColour(kYellow));
}

TEST_F(GlassBall, TheStripsFrameAFittedBackgroundPicture)
{
    layer.backgroundMode.value = 1;
    Activate();
    layer.SetPicturePosition(PicturePosition::Fit);
    const Image fitted = Frame();
    // The 1000 by 500 background fits as 800 by 400, so the rows above 100 belong to a strip and
    // row 300 to the picture.
    EXPECT_THAT(fitted.At(20, 50), IsColour(kBlack));
    EXPECT_THAT(fitted.At(20, 300), IsColour(0x808080));

    layer.SetPicturePosition(PicturePosition::Stretch);
    EXPECT_THAT(Frame().At(20, 50), IsColour(0x808080));
    layer.backgroundMode.value = 0;
    // Setting the value alone does not switch the background; this call applies it.
    layer.ApplyBackgroundMode();
    EXPECT_THAT(Frame().At(20, 50), IsColour(0xEE0011));
}

TEST_F(GlassBall, WithTheBallOffItIsAPlainPictureLayer)
{
    // A blue background would stand out in either pixel if it were still drawn with the ball off.
    layer.backgroundImage = FileLibraryImage(resources, 77, Encoded(SolidImage(800, 600, kBlue)));
    layer.ballOff.value = 1;
    Activate();
    EXPECT_FALSE(layer.NeedsOffscreen());
    const Image frame = Frame();
    EXPECT_THAT(frame.At(20, 5), IsColour(kGreen));
    EXPECT_THAT(frame.At(400, 300), IsColour(kGreen));
}

TEST_F(GlassBall, ADeviceResetWithTheLayerCurrentSucceeds)
{
    layer.motion.value = LW_GlassBallLight::ScrollRight;
    Activate();
    const D3DCOLOR before = Frame(1).At(400, 300);
    // Default-pool resources must be released before a Direct3D 9 reset can succeed, by the layer
    // as well as by the manager.
    layer.ReleaseDeviceObjects();
    resources.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    layer.PrepareDeviceStates();
    EXPECT_THAT(Frame(2).At(400, 300), IsColour(before));
}

TEST_F(GlassBall, AViewWithoutAreaKeepsTheLastPlacement)
{
    Activate();
    const Image before = Frame();
    const float distance = layer.CameraDistance();
    // An empty quad has no width or height to divide by. The layer must ignore it and keep its
    // camera distance, or infinities would reach the texture matrix.
    layer.SetViewQuad(QuadGeometry());
    EXPECT_EQ(layer.CameraDistance(), distance);
    const Image after = Drawn([&] { layer.FinishFrame(false); });
    EXPECT_TRUE(std::isfinite(layer.TextureMatrix()._11) && std::isfinite(layer.TextureMatrix()._41));
    EXPECT_THAT(after.At(20, 5), IsColour(before.At(20, 5)));
}

TEST_F(GlassBall, FramesWhoseTransformsCannotBeSetLeaveTheBallsTextureMatrixAsItWas)
{
    // A filled background picture stretches the ball's placement, which the mask pass divides out again.
    layer.backgroundMode.value = 1;
    Activate();
    layer.SetPicturePosition(PicturePosition::Fill);
    Frame();
    // Turns the matrix into an array so that all 16 elements are compared exactly, with no
    // tolerance.
    const auto elements = [](const D3DXMATRIX& m) { return std::bit_cast<std::array<float, 16>>(m); };
    const auto placed = elements(layer.TextureMatrix());

    layer.SetViewQuad(QuadGeometry());
    const auto stalled = [&] { return Drawn([&] { layer.FinishFrame(false); }); };
    const Image first = stalled();
    Image later = first;
    // Repeating the frame lets an error add up: if the stretch were divided out without having
    // been put in first, the matrix would drift a little further each time.
    for (int frame = 0; frame < 10; ++frame)
        later = stalled();
    EXPECT_EQ(later.pixels, first.pixels) << "the mask stays where it was";
    EXPECT_EQ(elements(layer.TextureMatrix()), placed);
}

TEST_F(GlassBall, ASavedDocumentPlaysItsBallWithTheImagesItStored)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kGreen, 800, 600);
    auto ball = std::make_unique<LW_GlassBallLight>();
    ball->pictureLink = slide.mainLayer->pictureLink;
    // Both ends are red, so the background has one colour at any height.
    ball->gradientTop.value = RGB(255, 0, 0);
    ball->gradientBottom.value = RGB(255, 0, 0);
    ball->firstOverlayShown.value = 0;
    ball->baseShown.value = 1;
    slide.mainLayer = std::move(ball);
    // The fixture's own image 59 is white and faint. An opaque blue one makes it plain that the
    // played layer uses the document's copy.
    FileLibraryImage(*source.resources, 59, Encoded(SoftDisc(64, kBlue, 1)));
    FileLibraryImage(*source.resources, 184, Encoded(SolidImage(32, 16, kYellow)));

    SceneDocument played = Played(source, PicturePosition::Fit);
    ASSERT_NE(dynamic_cast<LW_GlassBallLight*>(played.root->slides[0]->mainLayer.Get()), nullptr);
    const Image frame = FrameAt(played, 0);
    EXPECT_THAT(frame.At(20, 300), IsColour(kRed));
    EXPECT_THAT(frame.At(400, 580), IsColour(kYellow));
    const D3DCOLOR middle = frame.Rgb(400, 300);
    // Shifted down, the value holds red and green together, so staying under 0x10 means no red and
    // hardly any green.
    EXPECT_TRUE((middle & 0xFF) > 0xF0 && middle >> 8 < 0x10) << std::hex << middle << ": the blue overlay";
}

TEST_F(GlassBall, APushedViewIsLaidOutInItsOwnSizeAndGivesTheScreenBack)
{
    layer.backgroundMode.value = 1;
    Activate();
    layer.SetPicturePosition(PicturePosition::Fit);
    // A copy, not a reference, because the corners change while the view is pushed and would
    // otherwise be compared with themselves.
    const auto screenCorners = layer.BackgroundQuad().Corners();
    const float distance = layer.CameraDistance();

    layer.PushView(256, 256, PicturePosition::Stretch);
    EXPECT_EQ(layer.EffectiveMode(), PicturePosition::Stretch);
    EXPECT_FLOAT_EQ(layer.BackgroundQuad().Corners()[3].x, 256) << "not scaled to the back buffer";
    layer.PopView();

    EXPECT_EQ(layer.EffectiveMode(), PicturePosition::Fit);
    EXPECT_FLOAT_EQ(layer.CameraDistance(), distance);
    // Popping must bring back the quad's layout as well as the mode and the camera distance.
    for (size_t i = 0; i < screenCorners.size(); ++i) {
        EXPECT_FLOAT_EQ(layer.BackgroundQuad().Corners()[i].x, screenCorners[i].x);
        EXPECT_FLOAT_EQ(layer.BackgroundQuad().Corners()[i].y, screenCorners[i].y);
    }
    EXPECT_TRUE(GetViewStateStack().empty());
}

TEST_F(GlassBall, TheScreensPicturePositionStaysForTheNextSlide)
{
    LW_2D_Light plain;
    // A plain layer's picture position is recorded in the screen's layout. The ball's own choice
    // of Stretch must not replace it, even after an update.
    plain.SetPicturePosition(PicturePosition::Fill);
    Activate();
    layer.SetPicturePosition(PicturePosition::Stretch);
    layer.UpdateCamera(1);
    EXPECT_EQ(screen.layout.mode, PicturePosition::Fill);
}

TEST_F(GlassBall, ItCoversThePicture)
{
    Activate();
    std::vector<RectF> rects;
    EXPECT_TRUE(layer.AddScreenRect(rects));
    EXPECT_THAT(rects, testing::ElementsAre(RectF{0, 0, 800, 600}));
}

} // namespace
