/*
 * Checks the plain, the scrolling and the linked text: their records, the shadow, the scrolling,
 * and how the link reacts to the mouse. The fixture sets up one of each with the same images and
 * the same quad, and tests change these before calling Make. Make clones the text into a particle
 * system, so later changes have to go to the runtime object behind Controller(). After Update,
 * Rendered draws over a blue background, and the pixels or the effect's values are read back.
 */
#include "sprites/text/StaticText.h"
#include "particles/ParticleSystemMech.h"
#include "tests/support/Bytes.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tools/support/Png.h"

namespace {

using testing::ElementsAre;

/// Every style value set: "Hi", "Arial", then 1 to 13 with colours among them.
Bytes Style()
{
    // The colours sit between the numbered values, after the third, the sixth and the ninth. The
    // two negative numbers would come back wrong if those fields were read as unsigned.
    return Bytes().Text("Hi").Text("Arial").Int(
        {1, 2, -3, 0x0000FF, 4, 5, 6, 0x00FF00, 7, 8, -9, 0xFF0000, 10});
}

/// Shadow on, colour 0x336699 at 20 %, distance 4, angle 90, the two carried colours and values.
Bytes TextFields()
{
    return Bytes().Raw(Style()).Int({1, 0x336699, 20, 4, 90}).Int({0x112233, 30, 0x445566, 40}).Int({11, 12});
}

Bytes StaticObjectRecord()
{
    // The render data in the middle of the record are written by a default object, so this test
    // does not fix their layout itself.
    const QMI_StaticObject defaults;
    // The twelve floats are four corners in the order upper left, lower left, upper right, lower
    // right. They describe a quad of 300 x 41 around 400, 300.
    return Bytes()
        .Head("QMI_StaticObject", 1)
        .Int({0, 0})
        .Head("QMI_SingleParticle", 1)
        .Float({250, 279.5f, 0, 250, 320.5f, 0, 550, 279.5f, 0, 550, 320.5f, 0})
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({10})
        .Text("")
        .Raw(Written([&](IOF_Archive& a) { defaults.renderData.WriteRecord(a); }))
        .Int({100})
        .DefaultObjectBase();
}

Bytes StaticTextRecord()
{
    return Bytes().Head("LW_StaticText", 1).Raw(TextFields()).Raw(StaticObjectRecord());
}

// Taking the base class lets the same checks serve the scrolling text and the link, whose records
// contain a whole plain text record.
void ExpectTextFields(const LW_StaticText& text)
{
    const TextStyle& style = text.textStyle;
    EXPECT_EQ(style.styleText.value, L"Hi");
    EXPECT_EQ(style.styleFace.value, L"Arial");
    EXPECT_EQ(std::tuple(style.styleValue1.value, style.styleValue3.value, style.styleColour1.value),
              std::tuple(1u, -3, 0x0000FFul));
    EXPECT_EQ(std::tuple(style.styleValue9.value, style.styleColour3.value, style.styleValue10.value),
              std::tuple(-9, 0xFF0000ul, 10u));
    EXPECT_EQ(text.shadowOn.value, 1);
    EXPECT_EQ(text.shadowColour.color.value, 0x336699ul);
    // The record holds a transparency in percent: 20 leaves 80 % of 255, which is 204. In the same
    // way the 40 stored with the third colour gives 153 below.
    EXPECT_EQ(text.shadowColour.Alpha(), 204) << "the transparency notifies";
    EXPECT_EQ(text.shadowDistance.value, 4u);
    EXPECT_EQ(text.shadowAngle.value, 90u);
    EXPECT_EQ(text.colour3.Alpha(), 153);
    EXPECT_EQ(std::tuple(text.value4.value, text.value5.value), std::tuple(11u, 12u));
    EXPECT_EQ(text.quad.corners[3].value.y, 320.5f);
}

TEST(StaticTextRecord, TheThreeTextsReadTheirFieldsAndWriteThemBack)
{
    const Bytes plain = Bytes().Raw(StaticTextRecord());
    const auto text = Loaded<LW_StaticText>(plain);
    ExpectTextFields(*text);
    EXPECT_EQ(Saved(*text), plain);

    // The derived class writes its own head and its one number first, then the plain text record
    // without any change.
    const Bytes scrolling = Bytes().Head("LW_ScrollingTex", 1).Int({3}).Raw(StaticTextRecord());
    const auto scroller = Loaded<LW_ScrollingTex>(scrolling);
    EXPECT_EQ(scroller->scrollDirection.value, 3);
    ExpectTextFields(*scroller);
    EXPECT_EQ(Saved(*scroller), scrolling);

    const Bytes link = Bytes().Head("LW_TextLink", 1).Int({77}).Raw(StaticTextRecord());
    const auto linked = Loaded<LW_TextLink>(link);
    EXPECT_EQ(linked->linkValue.value, 77u);
    ExpectTextFields(*linked);
    EXPECT_EQ(Saved(*linked), link);
}

/// A timeline in one state, with a cycle length.
class Held final : public QMI_Timing {
public:
    // The state is entered once, at construction, so a test can put an object into any state
    // without playing a timeline up to it.
    Held(TimingState state, float visibility, float cycle) : cycle_(cycle) { Enter(state, visibility); }
    float CycleLength() const override { return cycle_; }

private:
    float cycle_;
};

// This replaces the object's timeline, and the new one is handed over with its ownership. It has
// to be called on the runtime object, since a clone already made does not see changes to its
// source.
void Hold(QMI_RenderObjData& object, TimingState state, float visibility = 1, float cycle = 0)
{
    object.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<Held>(state, visibility, cycle)));
}

/// Texts of 300 x 41 at (400, 300) with the library's text effect; a white text over a green underlay.
class StaticTextTest : public RendererTest {
protected:
    StaticTextTest()
    {
        // The effect has to be in the library before any text is made, as that is where the text
        // takes it from.
        FileLibraryEffect(resources, LW_StaticText::kEffectId, BuiltEffect(L"static_text"));
        Place(text);
        Place(scroller);
        Place(link);
    }

    void Place(LW_StaticText& object)
    {
        // The first image is the text and the second the underlay.
        object.renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"text.png", SolidPng(256, 64, kWhite))),
            resources.AddImageData(FileLinkData(L"under.png", SolidPng(64, 64, kGreen)))};
        // With no effect named by the text, an effect found at run time can only have come from
        // the library.
        object.renderData.effectLink = {};
        // Without rotation the quad stays upright, at x 250 to 550 and y 279.5 to 320.5, which the
        // pixel checks and hit tests rely on.
        object.rotationSpeed.value = 0;
        object.quad.SetCenteredRect(300, 41, {400, 300, 0});
    }

    static std::unique_ptr<QMI_ParticleSystemMech> Make(const LW_StaticText& object)
    {
        return std::make_unique<QMI_ParticleSystemMech>(object.Clone());
    }

    Image Rendered(QMI_ParticleSystemMech& mech)
    {
        int waiting = 0;
        return Drawn([&] {
            // Blue differs from the white text and the green underlay, so a pixel that is still
            // blue was not drawn on.
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaque | kBlue, 1, 0);
            mech.Render(layer, &waiting);
        });
    }

    static std::vector<float> Floats(ID3DXEffect* effect, const char* name, unsigned count)
    {
        std::vector<float> values(count);
        effect->GetFloatArray(name, values.data(), count);
        return values;
    }

    LW_StaticText text;
    LW_ScrollingTex scroller;
    LW_TextLink link;
};

TEST_F(StaticTextTest, DrawsWithTheLibraryEffectWhateverTheRecordNames)
{
    // The text names a different effect on purpose. The runtime object must still end up with the
    // library link and with an effect that has a Shadow technique.
    text.renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    const auto mech = Make(text);
    const ParticleRenderData& data = mech->Controller().renderData;
    EXPECT_EQ(data.effectLink.value, (FileLinkKey{L"quorvel.dll", 198}));
    ASSERT_TRUE(data.effect);
    EXPECT_NE(data.effect->GetTechniqueByName("Shadow"), nullptr);
}

TEST_F(StaticTextTest, ShiftsTheShadowByItsDistanceInTexels)
{
    text.shadowOn.value = 1;
    text.shadowDistance.value = 4;
    // The shift is in texture coordinates, so the distance is divided by the image size in that
    // direction: 4 / 256 = 0.015625 across and 4 / 64 = 0.0625 down. At 90 degrees it is negative,
    // which is up.
    for (const auto& [angle, x, y] : {std::tuple(0u, 4 / 256.0f, 0.0f), {90u, 0.0f, -4 / 64.0f}}) {
        text.shadowAngle.SetValue(angle);
        const auto mech = Make(text);
        const auto& runtime = static_cast<const LW_StaticText&>(mech->Controller());
        const D3DXVECTOR2 shift = runtime.ShadowShift(0, 0);
        EXPECT_NEAR(shift.x, x, 1e-6f) << angle;
        EXPECT_NEAR(shift.y, y, 1e-6f) << angle;
        // The arguments are a starting offset to which the shadow's shift is added.
        EXPECT_NEAR(runtime.ShadowShift(0.5f, 0.25f).y, 0.25f + y, 1e-6f);
        mech->Update(0.1f);
        Rendered(*mech);
        ID3DXEffect* effect = runtime.renderData.effect.Get();
        // The effect keeps the values set last. They are those of the text, which is drawn after
        // its shadow with no shift and in plain white.
        EXPECT_THAT(Floats(effect, "Shift", 2), ElementsAre(0, 0)) << "the text itself is not shifted";
        EXPECT_THAT(Floats(effect, "Color", 4), ElementsAre(0xFF / 255.0f, 0xFF / 255.0f, 0xFF / 255.0f, 1));
    }
    // With a single empty link there is no image size to divide by, and the shift has to be zero
    // instead of infinite.
    text.renderData.imageSet.value.links.resize(1);
    text.renderData.imageSet.value.links[0] = {};
    const auto sizeless = Make(text);
    const D3DXVECTOR2 none = static_cast<const LW_StaticText&>(sizeless->Controller()).ShadowShift(0, 0);
    EXPECT_EQ(std::pair(none.x, none.y), std::pair(0.0f, 0.0f));
}

TEST_F(StaticTextTest, LightsItsQuadOverItsUnderlayAndNothingWithoutItsEffect)
{
    const auto mech = Make(text);
    mech->Update(0.1f);
    const Image frame = Rendered(*mech);
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kWhite));
    // This point is just inside the upper left corner at 250, 279.5, while the next two lie about
    // 3 pixels outside the left and the lower edge.
    EXPECT_THAT(frame.Rgb(252, 282), IsColour(kWhite));
    EXPECT_THAT(frame.Rgb(247, 300), IsColour(kBlue));
    EXPECT_THAT(frame.Rgb(400, 323), IsColour(kBlue));

    text.renderData.imageSet.value.links.resize(1);
    const auto single = Make(text);
    single->Update(0.1f);
    EXPECT_THAT(Rendered(*single).Rgb(400, 300), IsColour(kWhite)) << "without an underlay";

    LW_DocResManager empty;
    // The text looks for its effect while it is made, so the empty manager is in place for Make
    // alone. It must be swapped back before the function ends, because the pointer leads to a
    // local object.
    TlsDocResManager.Set(&empty);
    const auto effectless = Make(text);
    TlsDocResManager.Set(&resources);
    effectless->Update(0.1f);
    EXPECT_FALSE(effectless->Controller().renderData.effect);
    EXPECT_THAT(Rendered(*effectless).Rgb(400, 300), IsColour(kBlue));
}

/// 256 x 64, clear but for an opaque white bar from x 96 to 160.
SharedBytes BarPng()
{
    Image bar{256, 64, std::vector<D3DCOLOR>(256 * 64, 0)};
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 96; x < 160; ++x)
            bar.pixels[y * 256 + x] = 0xFFFFFFFF;
    return SharedBytes(EncodePng(bar, true));
}

TEST_F(StaticTextTest, DrawsTheShadowMovedAlongItsAngleUnderTheText)
{
    text.renderData.imageSet.value.links = {resources.AddImageData(FileLinkData(L"bar.png", BarPng()))};
    text.quad.SetCenteredRect(256, 64, {400, 300, 0}); // a texel a pixel: the bar lies on x 368 to 432
    text.shadowOn.value = 1;
    // The lowest byte is red in this colour value, so 0x0000FF gives the red shadow expected
    // below, unlike in a D3DCOLOR, where it would be blue.
    text.shadowColour.color.value = 0x0000FF;
    text.shadowDistance.value = 16;
    const auto mech = Make(text);
    mech->Update(0.1f);
    const Image frame = Rendered(*mech);
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kWhite));
    // The bar ends at x 432 and its shadow lies on 384 to 448, so 440 shows only shadow. 452 is
    // past both, and 360 is left of both.
    EXPECT_THAT(frame.Rgb(440, 300), IsColour(kRed)) << "16 pixels to the right";
    EXPECT_THAT(frame.Rgb(452, 300), IsColour(kBlue));
    EXPECT_THAT(frame.Rgb(360, 300), IsColour(kBlue));
}

TEST_F(StaticTextTest, ScrollsFromItsSpanToTheFarSideOnceACycle)
{
    // The image is 64 high in a texture of 64: a quad of 128 holds it twice.
    scroller.quad.SetCenteredRect(300, 128, {400, 300, 0});
    scroller.scrollDirection.value = 0;
    const auto mech = Make(scroller);
    auto& runtime = static_cast<LW_ScrollingTex&>(mech->Controller());
    // The span is the number of times the image fits into the quad's height: 128 / 64 = 2.
    EXPECT_FLOAT_EQ(runtime.scrollSpan, 2);
    EXPECT_FLOAT_EQ(runtime.scrollPos, 2) << "continuous: at the start";
    const auto vertices = mech->ReadSet(0, 1);
    // The scroll position goes straight into the v coordinates of the vertices, while u is left as
    // it is.
    EXPECT_EQ(std::pair(vertices[0].v, vertices[3].u), std::pair(2.0f, 1.0f));

    for (int frame = 1; frame <= 10; ++frame)
        mech->Update(0.1f * static_cast<float>(frame));
    EXPECT_FLOAT_EQ(runtime.scrollPos, 2) << "a continuous timeline never moves it";

    // In one cycle the text goes from its span of 2 to -1, a way of 3. With a cycle of 10 s that
    // is -0.3 a second.
    Hold(runtime, TimingState::Shown, 1, 10);
    // These are 100 steps of 0.1 s, one full cycle, which leads from 2 to 2 - 3 = -1.
    for (int frame = 11; frame <= 110; ++frame)
        mech->Update(0.1f * static_cast<float>(frame));
    EXPECT_NEAR(runtime.scrollVel, -0.3f, 1e-6f);
    EXPECT_NEAR(runtime.scrollPos, -1, 1e-3f);

    Hold(runtime, TimingState::Hidden, 0, 10);
    mech->Update(11.1f);
    EXPECT_FLOAT_EQ(runtime.scrollPos, 2) << "hidden, it starts over";
}

TEST_F(StaticTextTest, TheLinkHitsItsQuadAndShowsTheHandOnlyWhileShown)
{
    // Windows returns the same shared handle each time a system cursor is loaded, so the handles
    // can be compared directly.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const auto mech = Make(link);
    auto& runtime = static_cast<LW_TextLink&>(mech->Controller());
    // Points exactly on the edges count as hits, as this corner and the opposite one show.
    EXPECT_TRUE(runtime.HitTest(250, 279.5f));
    EXPECT_TRUE(runtime.HitTest(550, 320.5f));
    EXPECT_FALSE(runtime.HitTest(249, 300));
    EXPECT_FALSE(runtime.HitTest(400, 321));

    Hold(runtime, TimingState::Hidden, 0);
    // The cursor starts from a known one, so a change made by the hidden link would be seen. The
    // point is inside the quad, so only the hidden state can hold the link back.
    SetCursor(arrow);
    EXPECT_EQ(runtime.OnMouseMove(400, 300), 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(runtime.OnClick(400, 300));

    Hold(runtime, TimingState::Shown);
    // Outside the quad the link returns 0 and leaves the cursor alone, even while it is shown.
    // Only a point inside gives 1 and the hand.
    EXPECT_EQ(runtime.OnMouseMove(100, 300), 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(runtime.OnMouseMove(400, 300), 1);
    EXPECT_EQ(GetCursor(), hand);
    EXPECT_TRUE(runtime.OnClick(400, 300));
    EXPECT_FALSE(runtime.OnClick(600, 300));
}

} // namespace
