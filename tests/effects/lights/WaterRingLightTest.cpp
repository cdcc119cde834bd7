/*
 * Tests the water layer from its stored record to the drawn picture. Stored whole numbers are
 * scaled and bounded on their way into the grid, device states set up light and material, and
 * UpdateCamera lets drops fall by slide time before a frame is drawn. In mode 1 the objects are
 * drawn with the picture into an offscreen target and ripple with it; in mode 0 they lie unlit on
 * top of the water. Random drops would disturb exact checks, so tests either take their strength
 * away or predict them from a seed.
 */
#include "effects/lights/WaterRingLight.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/TestObject.h"
#include "tools/support/Png.h"

namespace {

using enum PicturePosition;

Bytes DefaultCamera()
{
    // The camera block that version 3 of LW_2D_Light keeps after its picture link; version 2 ends
    // with the link.
    return Bytes().Head("LWM_Camera", 3).Int({0, 0, 0, 0, 120, 50}).Link("quorvel.dll", 6);
}

TEST(WaterRingRecord, NewestVersionHoldsNineValuesBeforeTheMode)
{
    // The values differ from one another, so two fields read in the wrong order would show.
    const Bytes record = Bytes()
                             .Head("LW_WaterRingLight", 2)
                             .Int({1, 2, 3, 4, 5, 6, 120, 50, 25})
                             .Int({1})
                             .Head("LW_2D_Light", 3)
                             .Link("sky.png", 8)
                             .Raw(DefaultCamera());
    const auto layer = Loaded<LW_WaterRingLight>(record);
    EXPECT_EQ(layer->waveHeight.value, 1u);
    EXPECT_EQ(layer->rowFactor.value, 2u);
    EXPECT_EQ(layer->resolution.value, 3u);
    EXPECT_EQ(layer->dropStrength.value, 4u);
    EXPECT_EQ(layer->damping.value, 5u);
    EXPECT_EQ(layer->refractionDepth.value, 6u);
    // The drop rate is stored for a minute and used for a second: 120 / 60 = 2. The level is a
    // percentage, and the power is scaled by 0.8, from 25 to 20.
    EXPECT_FLOAT_EQ(layer->dropRate.result, 2);
    EXPECT_FLOAT_EQ(layer->specularLevel.result, 0.5f);
    EXPECT_FLOAT_EQ(layer->specularPower.result, 20);
    EXPECT_EQ(layer->mode.value, 1);
    EXPECT_EQ(layer->pictureLink.value, (FileLinkKey{L"sky.png", 8}));
    EXPECT_EQ(Saved(*layer), record);

    Bytes newer = record;
    // The version number comes right after the class name, so its low byte sits at the length of
    // the encoded name. A record marked 3 is read by the layout of version 2 and saved as version
    // 2 again.
    newer[Bytes().Text("LW_WaterRingLight").size()] = 3;
    EXPECT_EQ(Saved(*Loaded<LW_WaterRingLight>(newer)), record);
}

TEST(WaterRingRecord, FirstVersionHoldsOnlyTheMode)
{
    const auto layer = Loaded<LW_WaterRingLight>(
        Bytes().Head("LW_WaterRingLight", 1).Int({1}).Head("LW_2D_Light", 2).Link("sky.png", 8));
    // Mode and picture link come from the old record; the nine values and the camera, which it
    // does not hold, come from the defaults.
    EXPECT_EQ(Saved(*layer), Bytes()
                                 .Head("LW_WaterRingLight", 2)
                                 .Int({0, 0, 0, 50, 50, 20, 30, 90, 50})
                                 .Int({1})
                                 .Head("LW_2D_Light", 3)
                                 .Link("sky.png", 8)
                                 .Raw(DefaultCamera()));
}

SharedBytes QuadrantsPng(unsigned width, unsigned height)
{
    // The corners have four different colours, so a mirrored or turned picture would fail the
    // samples.
    Image image{width, height, std::vector<D3DCOLOR>(size_t{width} * height)};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.pixels[y * width + x] = bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
        }
    }
    return SharedBytes(EncodePng(image));
}

/// Thin dark lines on grey, which show every bend of the water.
SharedBytes GridLinesPng(unsigned width, unsigned height)
{
    Image image{width, height, std::vector<D3DCOLOR>(size_t{width} * height, 0xA0A0A0)};
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            if (x % 40 < 3 || y % 40 < 3)
                image.pixels[y * width + x] = 0x202020;
        }
    }
    return SharedBytes(EncodePng(image));
}

/// Colours within a tolerance that leaves room for the faint highlight that calm water shows.
MATCHER_P(IsWaterColour, expected, "")
{
    *result_listener << "0x" << std::hex << arg;
    // Compares blue, green and red one by one; alpha plays no part.
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(arg >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 16)
            return false;
    }
    return true;
}

/// A rectangle drawn through DrawQuadRange, which modulates a white texture by its colour.
class QuadRangeObject final : public LW_ABObj {
public:
    QuadRangeObject(D3DCOLOR colour, const RectF& rect, TextureRef white)
        : LW_ABObj(std::make_unique<TestObject>()), white_(std::move(white))
    {
        quads_.primitiveType = D3DPT_TRIANGLELIST;
        quads_.vertices.Create(4);
        // Two triangles over four corners, with the same corner order and index pattern as a quad
        // of a QuadBatch.
        quads_.indices.Create(2);
        const float left = rect.x, right = rect.x + rect.width, top = rect.y, bottom = rect.y + rect.height;
        const DX_V::PCT corners[] = {{left, bottom, 0, colour, 0, 1},
                                     {left, top, 0, colour, 0, 0},
                                     {right, bottom, 0, colour, 1, 1},
                                     {right, top, 0, colour, 1, 0}};
        quads_.vertices.Write(corners);
        const auto indices = quads_.indices.Lock();
        std::ranges::copy(std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}, indices.begin());
    }

    void Draw(LW_ABRender& renderer) override
    {
        CurrentDevice()->SetTexture(0, white_.Get());
        renderer.DrawQuadRange(quads_, nullptr, 0, 1);
    }
    void Update(float) override {}

private:
    QuadBatchMesh quads_;
    TextureRef white_;
};

/// A layer over a 16:9 picture, which Fit lays from y 75 to 525 of the screen.
class WaterRing : public DeviceTest {
protected:
    // RebuildPicture loads the stored values into the grid, so a test that changes one of them
    // later has to call it again. The device states come last, once the grid and the position of
    // the picture are known.
    void Prepare(SharedBytes picture = QuadrantsPng(1600, 900))
    {
        layer.pictureLink = resources.AddImageData(FileLinkData(L"water.png", std::move(picture)));
        layer.RebuildPicture();
        layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
        layer.SetPicturePosition(Fit);
        layer.PrepareDeviceStates();
    }

    /// Still water: the drop of the preparation has no strength.
    void PrepareCalm(SharedBytes picture = QuadrantsPng(1600, 900))
    {
        // The strength can be set only after Prepare, which puts the stored default of 0.45 into
        // the grid. The second PrepareDeviceStates then repeats the start without a push.
        Prepare(std::move(picture));
        layer.grid.dropStrength = 0;
        layer.PrepareDeviceStates();
    }

    Image Frame(float time, const RuntimeObjectList& objects = {})
    {
        layer.UpdateCamera(time);
        int waiting = layer.NeedsOffscreen() ? 1 : 0;
        return Drawn([&] {
            // The offscreen pass has to begin before the picture is drawn, so that the picture
            // lands in its target together with the objects.
            if (waiting > 0)
                layer.BeginOffscreen();
            layer.DrawPicture(false);
            layer.DrawObjects(objects, waiting);
            layer.FinishFrame(false);
        });
    }

    /// Whether slide time `time` lets a drop fall, seen by the draws it takes from the generator.
    bool DropsAt(float time)
    {
        // If the update draws no numbers, the next one is first again. One drop takes two numbers,
        // so the next is third. Two drops would leave the fifth and fail the check below.
        std::srand(9);
        const int first = std::rand();
        std::rand();
        const int third = std::rand();
        std::srand(9);
        layer.UpdateCamera(time);
        const int next = std::rand();
        if (next == first)
            return false;
        // A drop takes a column and a row.
        EXPECT_EQ(next, third) << "more than one drop at " << time;
        return true;
    }

    DWORD State(D3DRENDERSTATETYPE state) const
    {
        DWORD value = 0;
        screen.Device()->GetRenderState(state, &value);
        return value;
    }

    LW_WaterRingLight layer;
};

TEST_F(WaterRing, DefaultsGiveTheGridAndMaterialOfTheAuthoringTool)
{
    Prepare();
    EXPECT_EQ(layer.grid.Columns(), 128u);
    EXPECT_EQ(layer.grid.Rows(), 72u);
    // The grid is 30 units high and takes its width from the 16:9 picture, 53.33 units.
    EXPECT_FLOAT_EQ(layer.grid.Width(), 30 * 16 / 9.0f);
    EXPECT_FLOAT_EQ(layer.grid.heightFactor, 1);
    // Stored defaults of 50 for damping, 50 for strength and 20 for depth become 0.99, 0.45 and
    // 0.2.
    EXPECT_FLOAT_EQ(layer.grid.damping, 0.99f);
    EXPECT_FLOAT_EQ(layer.grid.dropStrength, 0.45f);
    EXPECT_FLOAT_EQ(layer.grid.refractionDepth, 0.2f);
    // The default of 30 drops a minute is 0.5 a second, one every 2 seconds.
    EXPECT_FLOAT_EQ(1 / layer.dropRate.result, 2);

    D3DMATERIAL9 material{};
    screen.Device()->GetMaterial(&material);
    EXPECT_FLOAT_EQ(material.Specular.g, 0.9f);
    EXPECT_FLOAT_EQ(material.Power, 40);
    EXPECT_FLOAT_EQ(material.Diffuse.a, 1);
    EXPECT_EQ(material.Diffuse.r, 0);
    D3DLIGHT9 light{};
    screen.Device()->GetLight(0, &light);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(D3DXVECTOR3(light.Direction), D3DXVECTOR3(0.5f, 1, -1));
    // The eye stands 120 units above the water.
    EXPECT_EQ(D3DXVECTOR3(layer.eye._41, layer.eye._42, layer.eye._43), D3DXVECTOR3(0, 120, 0));
    // A view matrix moves the eye to the origin.
    EXPECT_THAT(Transformed({0, 120, 0}, layer.view), IsAt(0, 0));
}

TEST_F(WaterRing, StoredValuesScaleIntoTheGridWithinStableBounds)
{
    // The height factor is 1 + value / 50, held at 10: 50 gives 2 and 450 gives 10. The damping
    // fits 0.9 + 0.0018 x value, held at 0.999: 49 gives 0.9882, but 100 would give 1.08, a factor
    // above 1 that would make velocities grow from pass to pass.
    const struct {
        unsigned waveHeight, damping;
        float heightFactor, gridDamping;
    } cases[] = {{0, 49, 1, 0.9882f},
                 {50, 50, 2, 0.99f},
                 {450, 100, 10, 0.999f},
                 {4000000000u, 101, 10, 0.999f},
                 {10, 0, 1.2f, 0.9f}};
    Prepare();
    for (const auto& c : cases) {
        layer.waveHeight.value = c.waveHeight;
        layer.damping.value = c.damping;
        layer.RebuildPicture();
        EXPECT_FLOAT_EQ(layer.grid.heightFactor, c.heightFactor) << c.waveHeight;
        EXPECT_FLOAT_EQ(layer.grid.damping, c.gridDamping) << c.damping;
    }

    // Even such values must end in a grid that 16-bit indices can address and for which buffers
    // can be made.
    layer.resolution.value = layer.rowFactor.value = 4000000000u;
    layer.RebuildPicture();
    EXPECT_GE(layer.grid.Columns(), 4u);
    EXPECT_LE(layer.grid.PointCount(), 65536u);
    EXPECT_TRUE(layer.grid.HasBuffers());
}

TEST_F(WaterRing, DropsFallOncePerIntervalOfSlideTime)
{
    Prepare();
    EXPECT_FALSE(DropsAt(0));
    EXPECT_FALSE(DropsAt(1.9f));
    // The interval of 2 seconds counts from the last drop: after the one at 2.1, time 4.0 is only
    // 1.9 later and gives none. By 30 many intervals have gone by, yet a single drop falls.
    EXPECT_TRUE(DropsAt(2.1f));
    EXPECT_FALSE(DropsAt(4.0f));
    EXPECT_TRUE(DropsAt(30));
    // A new slide: time runs back and starts the interval again.
    EXPECT_FALSE(DropsAt(1));
    EXPECT_FALSE(DropsAt(2.9f));
    EXPECT_TRUE(DropsAt(3.1f));

    // A rate of 0 has no interval to divide out; it means no drops, however long the wait.
    layer.dropRate.SetValue(0);
    EXPECT_FALSE(DropsAt(1000));
}

TEST_F(WaterRing, CalmWaterShowsThePicture)
{
    PrepareCalm();
    const Image frame = Frame(0);
    // The picture covers y 75 to 525, so 187 and 412 are the middles of its upper and lower half.
    // The samples at 40 and 560 lie in the black bars.
    EXPECT_THAT(frame.At(200, 187), IsWaterColour(kRed));
    EXPECT_THAT(frame.At(600, 187), IsWaterColour(kGreen));
    EXPECT_THAT(frame.At(200, 412), IsWaterColour(kBlue));
    EXPECT_THAT(frame.At(600, 412), IsWaterColour(kYellow));
    EXPECT_THAT(frame.At(400, 40), IsColour(kBlack));
    EXPECT_THAT(frame.At(400, 560), IsColour(kBlack));
    // Lighting is off once the frame is over.
    EXPECT_EQ(State(D3DRS_LIGHTING), FALSE);
}

TEST_F(WaterRing, ARingBendsThePictureAroundItsDrop)
{
    PrepareCalm(GridLinesPng(1600, 900));
    const Image calm = Frame(0.01f);

    layer.grid.dropStrength = 2;
    std::srand(21);
    // Draws column and row just as AddRandomDrop does. The seed is then set again, so the real
    // drop lands where the test expects it.
    const int column = std::rand() % 126 + 1, row = std::rand() % 70 + 1;
    std::srand(21);
    layer.grid.AddRandomDrop();
    // The times stay far below the drop interval of 2 seconds, so no second ring joins in.
    for (int step = 1; step < 6; ++step)
        layer.UpdateCamera(0.01f * static_cast<float>(step));
    const Image rippled = Frame(0.06f);

    // 128 columns span 800 pixels in 127 steps, and 72 rows span 450 pixels in 71 steps below the
    // bar of 75.
    const int dropX = column * 800 / 127, dropY = 75 + row * 450 / 71;
    int close = 0, away = 0;
    for (int y = 80; y < 520; y += 2) {
        for (int x = 0; x < 800; x += 2) {
            // The level of the whole water moves a little with the drop: edges shift by a fraction of a
            // pixel.
            if (std::abs(static_cast<int>(calm.At(x, y) & 0xFF) - static_cast<int>(rippled.At(x, y) & 0xFF)) <
                40)
                continue;
            // Takes the larger of the two offsets, so the close area is a square reaching 120
            // pixels from the drop to each side.
            const int distance = std::max(std::abs(x - dropX), std::abs(y - dropY));
            ++(distance < 120 ? close : away);
        }
    }
    EXPECT_GT(close, 100) << "around " << dropX << ", " << dropY;
    EXPECT_EQ(away, 0);
}

TEST_F(WaterRing, ObjectsOverTheWaterAreDrawnUnlit)
{
    PrepareCalm();
    const RuntimeObjectList objects{LW_SafePtr<LW_ABObj>(
        std::make_unique<QuadRangeObject>(0xFF00FFFF, RectF{100, 100, 400, 200}, SolidTexture(0xFFFFFFFF)))};
    const Image frame = Frame(0, objects);
    // The rectangle lies from 50 to 250 across and 125 to 225 down.
    EXPECT_THAT(frame.At(150, 175), IsColour(0x00FFFF));
    // This is the last pixel inside the lower right corner. The exact colour is asked for here,
    // without the tolerance for water, so a highlight on the rectangle would fail.
    EXPECT_THAT(frame.At(249, 224), IsColour(0x00FFFF));
    EXPECT_THAT(frame.At(700, 412), IsWaterColour(kYellow));
}

TEST_F(WaterRing, OutsideModeOneAnOffscreenPassEndsInFit)
{
    Prepare();
    for (int mode : {0, 1}) {
        layer.mode.value = mode;
        // Fill is set first so that the end of the pass shows what becomes of it: mode 1 brings
        // Fill back, mode 0 leaves Fit.
        layer.SetPicturePosition(Fill);
        layer.BeginOffscreen();
        EXPECT_EQ(screen.layout.mode, mode == 1 ? Offscreen : Stretch);
        layer.EndOffscreen(false);
        EXPECT_EQ(screen.layout.mode, mode == 1 ? Fill : Fit) << mode;
        // A finished pass must give the back buffer back and leave no saved view on the stack.
        EXPECT_TRUE(DrawsToBackBuffer());
        EXPECT_TRUE(GetViewStateStack().empty());
    }
    std::vector<RectF> rects;
    EXPECT_TRUE(layer.AddScreenRect(rects));
    EXPECT_THAT(rects, testing::ElementsAre(RectF{0, 0, 1600, 900}));
}

/// A played slide of the water layer with a red rectangle in the middle.
class WaterRingSlide : public WaterRing {
protected:
    SceneDocument PlayedWith(int mode)
    {
        SceneDocument source = EmptyDocument();
        LW_SlideContainer& slide = AddSlide(source, kBlack);
        auto water = std::make_unique<LW_WaterRingLight>();
        water->mode.value = mode;
        water->pictureLink = source.resources->AddImageData(FileLinkData(L"q.png", QuadrantsPng(1600, 900)));
        slide.mainLayer = LW_SafePtr<LW_2D_Light>(std::move(water));
        // The rectangle is given in picture pixels: 600 to 1000 across is 300 to 500 on the
        // screen, and 300 to 600 down is 75 + 150 = 225 to 375.
        slide.drawnDocs.push_back(std::make_unique<TestObject>(kWhite, RectF{600, 300, 400, 300}));
        return Played(source, Fit);
    }
};

TEST_F(WaterRingSlide, InModeOneTheObjectsRippleWithThePicture)
{
    SceneDocument document = PlayedWith(1);
    const Image frame = FrameAt(document, 0);
    // The object is seen through the water, so its white gets the same tolerance as the picture.
    EXPECT_THAT(frame.At(400, 300), IsWaterColour(kWhite));
    EXPECT_THAT(frame.At(100, 100), IsWaterColour(kRed));
    EXPECT_TRUE(DrawsToBackBuffer());

    // The composite of the picture and the object goes through the water again after a reset.
    document.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    document.OnResetDevice();
    const Image again = FrameAt(document, 0.5f);
    // White shows that the object is in the new composite, yellow that the picture is.
    EXPECT_THAT(again.At(400, 300), IsWaterColour(kWhite));
    EXPECT_THAT(again.At(700, 500), IsWaterColour(kYellow));
}

TEST_F(WaterRingSlide, OverTheWaterObjectsThatDrawThemselvesAreNotLit)
{
    // The test object draws its rectangle straight through the device, as particle systems do.
    SceneDocument document = PlayedWith(0);
    // The second frame shows whether lighting left on by the first one would reach the object.
    for (float time : {0.0f, 0.5f}) {
        const Image frame = FrameAt(document, time);
        EXPECT_THAT(frame.At(400, 300), IsColour(kWhite)) << time;
        EXPECT_THAT(frame.At(100, 100), IsWaterColour(kRed)) << time;
    }
}

TEST_F(WaterRingSlide, AfterADeviceResetTheWaterDrawsAgain)
{
    SceneDocument document = PlayedWith(0);
    // One frame before the loss, so that the layer has already drawn with its buffers when they
    // have to be given up.
    FrameAt(document, 0);
    document.OnLostDevice();
    ASSERT_HRESULT_SUCCEEDED(screen.Reset());
    document.OnResetDevice();
    const Image frame = FrameAt(document, 0.5f);
    EXPECT_THAT(frame.At(100, 100), IsWaterColour(kRed));
    EXPECT_THAT(frame.At(700, 500), IsWaterColour(kYellow));
}

} // namespace
