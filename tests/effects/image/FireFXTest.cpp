/*
 * Tests the fire effect in three settings: its record in three versions, its drawing on a device,
 * and its life as an object on a slide. The record helpers build the fields and the base
 * separately, because older versions divide them differently. The drawing fixture files an effect
 * and two images under the links that a new fire already has, so LoadEffect finds them without
 * further setup. Its tests then draw with a chosen visibility and read back shader values, render
 * states or pixels.
 */
#include "effects/image/FireFX.h"
#include "effects/image/BrushObj.h"
#include "tests/effects/image/EffectImages.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;

constexpr const char* kMaskGuid = "{00000000-0000-0000-C000-000000000046}";
// Top-left, bottom-left, top-right, bottom-right, three floats each; the last corner is (300, 400,
// 0).
const float kQuad[] = {100, 200, 0, 100, 400, 0, 300, 200, 0, 300, 400, 0};

/// The image-effect record as a fire writes it by default, at a version.
Bytes BaseRecord(int version)
{
    Bytes bytes = Bytes().Head("LW_FX_Constructor", version).Int({50, 0}).Text(kMaskGuid).Text("").Hex("01");
    bytes.Link("quorvel.dll", 92);
    // Zoom came with version 2, the region and its value with version 3 and the phase offset with
    // version 4. The order of these blocks is the order in the record.
    if (version > 1)
        bytes.Int({50});
    if (version > 2)
        bytes.Float({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int({0});
    if (version > 3)
        bytes.Int({0});
    return bytes.DefaultObjectBase();
}

Bytes FireFields(int version)
{
    Bytes bytes = Bytes().Head("LW_FireFX", version);
    // Version 2 keeps the region corners in front of the colours and the region value behind the
    // links. Version 3 leaves both to the base record, so they appear there and not here.
    if (version == 2)
        bytes.Float({kQuad[0], kQuad[1], kQuad[2], kQuad[3], kQuad[4], kQuad[5], kQuad[6], kQuad[7], kQuad[8],
                     kQuad[9], kQuad[10], kQuad[11]});
    bytes.Int({0xFF8000, 0x000080, 4}).Link("p.png", 1).Link("n.png", 2);
    if (version == 2)
        bytes.Int({7});
    return bytes.Int({150, 40, 50});
}

TEST(FireRecord, FirstVersionKeepsTheConstructionValues)
{
    // A version 1 record has no fields of its own after the head, so the base follows at once and
    // the fire keeps what its constructor set.
    const auto fire = Loaded<LW_FireFX>(Bytes().Head("LW_FireFX", 1).Raw(BaseRecord(1)));
    EXPECT_EQ(std::tuple(fire->hotColour.value, fire->coolColour.value), std::tuple(0x00FFFFul, 0x0000FFul));
    EXPECT_EQ(fire->patternLink.value, (FileLinkKey{L"quorvel.dll", 93}));
    EXPECT_EQ(fire->noiseLink.value, (FileLinkKey{L"quorvel.dll", 8}));
    EXPECT_EQ(std::tuple(fire->density.result, fire->patternScale.result), std::tuple(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(fire->brightness.result, 0.3f);
    EXPECT_EQ(std::tuple(fire->speed.value, fire->speed.result), std::tuple(50u, 1.0f));
    // Saving upgrades both heads, the fire's to 3 and the base's to 4, and writes the
    // constructor's values in full. An old record therefore does not come back byte for byte.
    EXPECT_EQ(Saved(*fire), Bytes()
                                .Head("LW_FireFX", 3)
                                .Int({0x00FFFF, 0x0000FF, 0})
                                .Link("quorvel.dll", 93)
                                .Link("quorvel.dll", 8)
                                .Int({100, 15, 100})
                                .Raw(BaseRecord(4)));
}

TEST(FireRecord, SecondVersionHoldsTheRegionOfTheBase)
{
    // The base is version 2 here and has no region, so the corners and the region value can come
    // from nowhere but the fire's own fields.
    const auto fire = Loaded<LW_FireFX>(Bytes().Raw(FireFields(2)).Raw(BaseRecord(2)));
    EXPECT_EQ(fire->region.corners[3].value, D3DXVECTOR3(300, 400, 0));
    EXPECT_EQ(fire->regionValue.value, 7);
    EXPECT_EQ(std::tuple(fire->hotColour.value, fire->coolColour.value, fire->reserved.value),
              std::tuple(0xFF8000ul, 0x000080ul, 4));
    EXPECT_EQ(fire->noiseLink.value, (FileLinkKey{L"n.png", 2}));
    // The stored 150, 40 and 50 become (150 - 100) / 100, 40 / 50 and 50 / 100. The density is
    // centred on 100, so a stored 100 means no change.
    EXPECT_FLOAT_EQ(fire->density.result, 0.5f);
    EXPECT_FLOAT_EQ(fire->brightness.result, 0.8f);
    EXPECT_FLOAT_EQ(fire->patternScale.result, 0.5f);
}

TEST(FireRecord, NewestVersionStartsWithTheHotColour)
{
    Bytes base = BaseRecord(4);
    const Bytes record = Bytes().Raw(FireFields(3)).Raw(base);
    const auto fire = Loaded<LW_FireFX>(record);
    EXPECT_EQ(fire->hotColour.value, 0xFF8000ul);
    EXPECT_EQ(fire->patternLink.value, (FileLinkKey{L"p.png", 1}));
    EXPECT_EQ(Saved(*fire), record);
    EXPECT_EQ(Saved(*fire->Clone()), record);
}

/// Reports a visibility of its own.
class FixedVisibility final : public QMI_Timing {
public:
    explicit FixedVisibility(float visibility) : visibility_(visibility) {}
    float Visibility() const override { return visibility_; }

private:
    float visibility_;
};

/// A fire with the library's effect and images, drawn into a region of a black 800 x 600 picture.
class Fire : public RendererTest {
protected:
    Fire()
    {
        FileLibraryEffect(resources, 92, BuiltEffect(L"fire"));
        FileLibraryImage(resources, 93, GradientPng(64, 64));
        FileLibraryImage(resources, 8, NoisePng(64));
        SetRegion({200, 150, 400, 300});
    }

    void SetRegion(const RectF& rect)
    {
        // The rectangle is left, top, width and height: the default region reaches from (200, 150)
        // to (600, 450).
        const QuadGeometry quad(rect);
        // The quad's strip order is the region's too: top-left, bottom-left, top-right, bottom-right.
        const size_t order[] = {1, 0, 3, 2};
        // Swapping the two corners of each pair puts the top-left at index 0 and the bottom-left
        // at index 1, which the grid test relies on when it expects its first vertex at (200,
        // 150).
        for (size_t i = 0; i < 4; ++i)
            fire.region.corners[i].value = {quad.corners[order[i]].x, quad.corners[order[i]].y, 0};
    }

    Image Draw(float visibility = 1)
    {
        // The fire takes ownership of a new timeline for each draw, so no visibility carries over
        // from an earlier one.
        fire.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<FixedVisibility>(visibility)));
        return Drawn([&] {
            layer.DrawPicture(false);
            fire.Draw(layer);
        });
    }

    std::vector<float> Read(const char* name, unsigned count) const
    {
        std::vector<float> values(count);
        fire.effect->GetFloatArray(name, values.data(), count);
        return values;
    }

    LW_FireFX fire;
};

TEST_F(Fire, HandsItsColoursAndStrengthsToTheShader)
{
    fire.LoadEffect({});
    ASSERT_TRUE(fire.effect);
    ASSERT_TRUE(fire.patternTexture && fire.noiseTexture);
    fire.StepClock(0.1f);
    // The clock is asked to advance by 0.5 but moves by 0.2, so the phase is 0.3 and not 0.6.
    fire.StepClock(0.6f);
    Draw();
    EXPECT_THAT(Read("ColorK1", 3), ElementsAre(1, 0, 0));
    // Red sits in the low byte, so the cool colour 0x0000FF is (1, 0, 0) and the hot 0x00FFFF is
    // (1, 1, 0). ColorK2 is the hot colour minus the cool one, (0, 1, 0), and not the hot colour
    // itself.
    EXPECT_THAT(Read("ColorK2", 3), ElementsAre(0, 1, 0));
    EXPECT_THAT(Read("Brightness", 1), ElementsAre(FloatNear(0.3f, 1e-6f)));
    EXPECT_THAT(Read("Density", 1), ElementsAre(0));
    EXPECT_THAT(Read("bg_scale_factor", 2), ElementsAre(1 / 800.0f, 1 / 600.0f));
    // A tenth of a second, then the longest step of a fifth.
    EXPECT_THAT(Read("c11", 2), ElementsAre(0, FloatNear(1.3f * 0.3f, 1e-6f)));
    EXPECT_THAT(Read("c12", 2), ElementsAre(0, FloatNear(2.1f * 0.3f, 1e-6f)));
    EXPECT_THAT(Read("c13", 2), ElementsAre(0, FloatNear(2.3f * 0.3f, 1e-6f)));

    D3DXMATRIX placed;
    fire.effect->GetMatrix("WorldViewProj", &placed);
    EXPECT_THAT(Transformed({400, 300, 0}, placed), IsAt(0, 0)) << "the middle of the picture";
    // Picture coordinates run downwards and clip space upwards, so the picture's origin lands at
    // the top-left corner (-1, 1).
    EXPECT_THAT(Transformed({0, 0, 0}, placed), IsAt(-1, 1));

    Draw(0);
    EXPECT_THAT(Read("Density", 1), ElementsAre(-1));
    EXPECT_THAT(Read("Brightness", 1), ElementsAre(0));
    // Brightness falls with the square of the visibility, 0.3 * 0.5 * 0.5 = 0.075, while the
    // density shifts by visibility - 1, here 0 - 0.5.
    Draw(0.5f);
    EXPECT_THAT(Read("Brightness", 1), ElementsAre(FloatNear(0.3f / 4, 1e-6f)));
    EXPECT_THAT(Read("Density", 1), ElementsAre(-0.5f));

    // The factor is one over the size, so a zero size must give 0 instead of an infinite value.
    resources.viewport.width = resources.viewport.height = 0;
    Draw();
    EXPECT_THAT(Read("bg_scale_factor", 2), ElementsAre(0, 0)) << "a picture without size";
}

TEST_F(Fire, GridSpansThePatternOverItsScale)
{
    // The pattern repeats 1 / scale times across: 50 is a scale of 0.5 and gives 2. A value of 0
    // has no reciprocal and counts as one repeat.
    const std::pair<unsigned, float> cases[] = {{100, 1}, {50, 2}, {0, 1}};
    for (const auto& [value, across] : cases) {
        fire.patternScale.SetValue(value);
        // Loading rebuilds the grid, so the scale has to be set first.
        fire.LoadEffect({});
        const auto vertices = fire.grid.vertices.Lock();
        // Nine rows of nine vertices; stopping here on another size keeps index 80 below in range.
        ASSERT_EQ(vertices.size(), 81u);
        EXPECT_EQ(std::tuple(vertices[0].x, vertices[0].y, vertices[0].u, vertices[0].v),
                  std::tuple(200.0f, 150.0f, 0.0f, 0.0f));
        EXPECT_EQ(std::tuple(vertices[80].x, vertices[80].y, vertices[80].u, vertices[80].v),
                  std::tuple(600.0f, 450.0f, across, 1.0f))
            << value;
    }
}

TEST_F(Fire, BurnsOnlyInItsRegionWhateverClipPlaneIsOn)
{
    fire.LoadEffect({});
    // With these coefficients the plane gives -w for a point, which is negative for whatever is in
    // view. Left enabled during the draw, it would cut the whole fire away.
    const float cutEverything[] = {0, 0, 0, -1};
    screen.Device()->SetClipPlane(0, cutEverything);
    for (int mainFX : {0, 1}) {
        fire.mainFX.value = mainFX;
        screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
        const Image frame = Drawn([&] { fire.Draw(layer); });
        DWORD clipping = 0;
        // The draw has to switch the plane off and then put the state back, so it is read before
        // the test clears it for the following steps.
        screen.Device()->GetRenderState(D3DRS_CLIPPLANEENABLE, &clipping);
        screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        EXPECT_EQ(clipping, D3DCLIPPLANE0);

        // Hot near the bottom of the region, where the pattern is bright.
        int burning = 0;
        // That makes 75 rows of 100 samples. The threshold of 1000 out of 7500 leaves room for
        // dark parts of the pattern and noise.
        for (unsigned y = 152; y < 450; y += 4) {
            for (unsigned x = 202; x < 600; x += 4)
                burning += frame.Rgb(x, y) != 0;
        }
        EXPECT_GT(burning, 1000) << mainFX;
        EXPECT_THAT(frame.At(300, 440), testing::Not(IsColour(kBlack)));
        for (const auto& [x, y] : {std::pair(198u, 300u), {602, 300}, {400, 148}, {400, 452}, {50, 50}})
            EXPECT_THAT(frame.At(x, y), IsColour(kBlack)) << x << ", " << y << " with MainFX " << mainFX;
    }
}

TEST_F(Fire, ImagesWithoutFramesLeaveNoTexture)
{
    fire.patternLink.value = {L"quorvel.dll", 4321};
    fire.noiseLink.value = {L"missing.png", 1};
    fire.LoadEffect({});
    EXPECT_FALSE(fire.patternTexture);
    EXPECT_FALSE(fire.noiseTexture);
    // With both textures empty the draw has nothing to sample, yet it must still finish.
    Draw();
}

TEST_F(Fire, DrawsAsAnEffectOnAQuadInItsOwnLook)
{
    fire.LoadEffect({});
    fire.brightness.SetValue(25);
    LW_SimpleMesh<DX_V::PT> quad;
    quad.CreateQuad();
    // Bottom-left, top-left, bottom-right, top-right, with v = 1 at the bottom, so that the white
    // end of the gradient lies along the lower edge.
    const DX_V::PT corners[] = {{0, 600, 0, 0, 1}, {0, 0, 0, 0, 0}, {800, 600, 0, 1, 1}, {800, 0, 0, 1, 0}};
    quad.vertices.Write(corners);
    screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    const Image frame = Drawn([&] { fire.DrawAsEffect(layer, quad); });
    DWORD clipping = 0;
    screen.Device()->GetRenderState(D3DRS_CLIPPLANEENABLE, &clipping);
    screen.Device()->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    EXPECT_EQ(clipping, D3DCLIPPLANE0);
    EXPECT_THAT(Read("Brightness", 1), ElementsAre(FloatNear(0.5f, 1e-6f))) << "its own, at full strength";
    EXPECT_THAT(frame.At(400, 590), testing::Not(IsColour(kBlack)));
    EXPECT_LT(frame.At(400, 10) >> 16 & 0xFF, 0x20u) << "the pattern is dark at the top";
}

/// The fire as a slide's object, through its brush.
TEST_F(DeviceTest, FireObjectOfADocumentBurnsInItsRegion)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kBlue, 800, 600);
    FileLibraryEffect(*source.resources, 92, BuiltEffect(L"fire"));
    FileLibraryImage(*source.resources, 93, GradientPng(64, 64));
    FileLibraryImage(*source.resources, 8, NoisePng(64));
    auto fire = std::make_unique<LW_FireFX>();
    // The region spans 300 to 500 across and 200 to 400 down: the first sample lies 5 pixels above
    // its lower edge, the other two outside it.
    fire->region.SetCenteredRect(200, 200, {400, 300, 0});
    slide.drawnDocs.push_back(std::move(fire));

    SceneDocument document = Played(source, PicturePosition::Fit);
    const Image frame = FrameAt(document, 0.5f);
    EXPECT_THAT(frame.At(400, 395), testing::Not(IsColour(kBlue)));
    EXPECT_THAT(frame.At(400, 100), IsColour(kBlue));
    EXPECT_THAT(frame.At(100, 390), IsColour(kBlue));
    const auto& brush = static_cast<LW_BrushObj&>(*document.root->slides[0]->drawn[0]);
    // A phase above zero shows that playing the document steps the effect's clock, with no
    // StepClock call in the test.
    EXPECT_GT(brush.Effect().Phase(), 0);
}

} // namespace
