/*
 * Checks the growing and the sliding line from their stored records up to the rendered picture.
 * The record tests build bytes by hand, load them and compare what Save writes. The drawing tests
 * clone a line into a QMI_ParticleSystemMech, move a scripted timeline, call Update and then read
 * the vertices or render. The timeline is shared by the fixture's lines and their clones, so a
 * state set after Make still reaches the mech, and it has to be set before the Update that should
 * see it.
 */
#include "particles/LineCtrl.h"
#include "particles/ParticleSystemMech.h"
#include "tests/particles/EnvelopeShapes.h"
#include "tests/particles/LineRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

#include <functional>

namespace {

/// The line records below the class's own fields, with a strip block of size 7 and a head block of size 9.
Bytes LineBase(int version)
{
    Bytes bytes = Bytes()
                      .Head("QMI_StaticLineCtrl", 1)
                      .Int({20, 10, 90, 30, 40, 5, 80, 0, 50})
                      .Head("QMI_LineCtrl", version)
                      .Raw(SplinePoints({{100, 300}, {700, 300}}))
                      .Int({1, 10})
                      .Text("strip")
                      .Raw(DefaultBlock(7))
                      .Float({3, 4});
    // Version 1 has one more integer between the head offsets and the particle-system record; a
    // reader that didn't skip it would take everything after it from the wrong place.
    if (version == 1)
        bytes.Int({99});
    // The strip block has size 7 and the head block size 9, so that a swap of the two can be seen
    // after loading.
    return bytes.Raw(SystemBase(9));
}

TEST(LineRecords, GrowingLineOverBothLineVersions)
{
    for (int version : {2, 1}) {
        const Bytes bytes =
            Bytes().Head("QMI_GrovingLine", 1).Int({10, 90, 20, 30, 5, 95, 40, 50}).Raw(LineBase(version));
        const auto line = Loaded<QMI_GrovingLine>(bytes);
        // The eight integers of the growing line are two envelopes of four: 10, 90, 20, 30 for the
        // width at the start and 5, 95, 40, 50 for the alpha there. The last 50 is the end factor
        // of the second, hence 0.5.
        EXPECT_EQ(line->startWidthEnvelope.growInEnd.value, 10u);
        EXPECT_FLOAT_EQ(line->startAlphaEnvelope.endFactor.result, 0.5f);
        EXPECT_EQ(line->widthSettings.width.value, 20u);
        // A result holds the percentage as a fraction, 90 as 0.9, and is right only if loading
        // also runs the conversion that follows a change of value.
        EXPECT_FLOAT_EQ(line->widthSettings.envelope.fadeOutStart.result, 0.9f) << "notified";
        EXPECT_EQ(line->alphaEnvelope.fadeOutStart.value, 80u);
        ASSERT_EQ(line->path.Count(), 2);
        EXPECT_EQ(line->path.points[1]->value, D3DXVECTOR3(700, 300, 0));
        EXPECT_EQ(line->showHeads.value, 1);
        // The texture name goes with its block, so in version 1 the strip ends up with the name
        // stored in the head's place.
        EXPECT_EQ(line->strip.block.textureName.value, version == 1 ? L"head" : L"strip");
        EXPECT_EQ(std::tuple(line->headSideOffset.value, line->headForwardOffset.value),
                  std::tuple(3.0f, 4.0f));
        // The first records held the two blocks the other way round.
        const auto sizes = std::tuple(line->strip.block.size.value, line->renderData.size.value);
        EXPECT_EQ(sizes, version == 1 ? std::tuple(9u, 7u) : std::tuple(7u, 9u)) << version;
        EXPECT_EQ(line->GetKind(), ObjectKind::LineParticleSystem);
        // Just the version 2 bytes are compared with the saved ones, since Save is expected to
        // give back that layout.
        if (version == 2) {
            EXPECT_EQ(Written([&](IOF_Archive& archive) { line->Save(archive); }), bytes);
        }
    }
    // The record ends right after the heading with version 3, as the version alone has to be
    // enough to refuse it.
    EXPECT_THROW(Loaded<QMI_GrovingLine>(Bytes()
                                             .Head("QMI_GrovingLine", 1)
                                             .Int({0, 0, 0, 0, 0, 0, 0, 0})
                                             .Head("QMI_StaticLineCtrl", 1)
                                             .Int({0, 0, 0, 0, 0, 0, 0, 0, 0})
                                             .Head("QMI_LineCtrl", 3)),
                 DocumentError);
}

TEST(LineRecords, SlidingLine)
{
    const Bytes bytes = Bytes().Head("QMI_SlidingLine", 1).Int({150, 1}).Raw(LineBase(2));
    const auto line = Loaded<QMI_SlidingLine>(bytes);
    EXPECT_EQ(std::tuple(line->segmentLength.value, line->slideMode.value), std::tuple(150u, 1));
    EXPECT_FALSE(line->armed);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { line->Save(archive); }), bytes);

    const QMI_GrovingLine fresh;
    EXPECT_EQ(std::tuple(fresh.headDistance, fresh.lastState), std::tuple(0.0f, 1));
}

/// A timeline whose state and values a test sets.
class Scripted final : public QMI_Timing {
public:
    // Progress and cycle length fall back to 0 when left out, so each call replaces the whole
    // state and keeps nothing from the one before.
    void Set(TimingState newState, float newVisibility, float newProgress = 0, float cycle = 0)
    {
        Enter(newState, newVisibility);
        progress = newProgress;
        cycleLength = cycle;
    }
    float Progress() const override { return progress; }
    float CycleLength() const override { return cycleLength; }

    float progress = 0;
    float cycleLength = 0;
};

/// Lines along (100, 300) to (700, 300) in white 32 x 32 pictures, over a black picture layer.
class LineDraw : public RendererTest {
protected:
    LineDraw()
    {
        screen.layout.pictureSize = {800, 600};
        FileLibraryEffect(resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
        // Both lines get the same path, pictures and width, so that expected positions in the
        // tests differ only through the kind of line and the timeline.
        for (QMI_StaticLineCtrl* line : std::initializer_list<QMI_StaticLineCtrl*>{&growing, &sliding}) {
            SetPath(line->path, {{100, 300}, {700, 300}});
            for (ParticleRenderData* block : {&line->strip.block, &line->renderData}) {
                block->effectLink = FileEffect(resources, BuiltEffect(L"particle"));
                block->imageSet.value.links = {
                    resources.AddImageData(FileLinkData(L"white.png", SolidPng(32, 32, kWhite)))};
            }
            line->widthSettings.width.SetValue(20);
            line->renderData.size.value = 10;
            line->timing.SetTimeline(shared);
        }
        // A segment of 200 on a path of 600 has to travel 800 in a cycle until its tail has left
        // the path too.
        sliding.segmentLength.value = 200;
    }

    template <class Line>
    std::unique_ptr<QMI_ParticleSystemMech> Make(const Line& line) const
    {
        // The mech works on a clone, so a test changes the fixture's line before calling Make and
        // looks at the results through Line(mech).
        return std::make_unique<QMI_ParticleSystemMech>(line.Clone());
    }

    static QMI_StaticLineCtrl& Line(QMI_ParticleSystemMech& mech)
    {
        // The unchecked cast holds because Make is given nothing but lines derived from
        // QMI_StaticLineCtrl in these tests.
        return static_cast<QMI_StaticLineCtrl&>(mech.Controller());
    }

    static std::vector<DX_V::PCT> Vertices(QMI_ParticleSystemMech& mech, size_t set)
    {
        // Set 0 holds the strip and set 1 the heads. The vertices are copied out while the locked
        // range is alive, so the caller can keep them.
        const auto locked = mech.ReadSet(set, mech.QuadCount(set));
        return {locked.begin(), locked.end()};
    }

    /// The distance of the strip's leading end, from the head's quad.
    static float HeadX(QMI_ParticleSystemMech& mech) { return Line(mech).GetHead()->position.x; }

    QMI_GrovingLine growing;
    QMI_SlidingLine sliding;
    // Both lines and their clones run on it.
    Scripted* timeline = new Scripted;
    // Takes ownership of the object that timeline points to. Members are initialised in the order
    // of their declaration, so timeline has to stay above this one.
    LW_SafePtr<QMI_Timing> shared{std::unique_ptr<QMI_Timing>(timeline)};
};

TEST_F(LineDraw, StraightPathGivesOneQuadASegmentAcrossItsWidth)
{
    const auto mech = Make(growing);
    mech->Update(0.1f);
    const QMI_StaticLineCtrl& line = Line(*mech);
    // A second walker over the same samples gives the expected number of quads, independent of the
    // one used during the update.
    PathWalker walker(line.stripSamples);
    const float length = line.PathLength();
    EXPECT_NEAR(length, 600, 1e-2);
    ASSERT_EQ(mech->QuadCount(0), static_cast<unsigned>(walker.CountSegmentsAhead(length)));
    // At least 100 quads on 600 pixels means segments of 6 pixels or less on average, even though
    // the path is straight.
    EXPECT_GE(mech->QuadCount(0), 100u);

    const auto vertices = Vertices(*mech, 0);
    ASSERT_EQ(vertices.size(), 4 * mech->QuadCount(0));
    for (size_t i = 0; i < vertices.size(); ++i) {
        const DX_V::PCT& v = vertices[i];
        // A quad stores the leading and the trailing point of side A, then the same two of side B,
        // so the first two of four lie on side A. With a width of 20 around y = 300 the sides are
        // at 310 and 290.
        const bool sideA = i % 4 < 2;
        EXPECT_NEAR(v.y, sideA ? 310 : 290, 1e-3) << i;
        EXPECT_EQ(v.u, sideA ? 1 : 0) << i;
        // The texture repeats every 20 pixels, counted back from the leading end.
        EXPECT_NEAR(v.v, (700 - v.x) / 20, 1e-3) << i;
        EXPECT_EQ(v.colour, 0xFFFFFFFFu) << i;
    }
    EXPECT_NEAR(HeadX(*mech), 700, 1e-2);
    EXPECT_EQ(mech->QuadCount(1), 1u);
}

TEST_F(LineDraw, GrowingStripFollowsVisibilityAndResetsItsHeadOnLeavingHidden)
{
    // Starting hidden with a visibility of 0 and a cycle of 4 gives the later change to FadingIn
    // something to leave.
    timeline->Set(TimingState::Hidden, 0, 0, 4);
    const auto mech = Make(growing);
    mech->Update(0.1f);
    EXPECT_EQ(mech->QuadCount(0), 0u) << "an empty span";
    EXPECT_TRUE(Line(*mech).GetHead()->routines.empty()) << "not reset while hidden";

    timeline->Set(TimingState::FadingIn, 0.25f, 0, 4);
    mech->Update(0.2f);
    // A visibility of 0.25 on 600 pixels puts the leading end 150 along the path, at x = 100 +
    // 150.
    EXPECT_NEAR(HeadX(*mech), 250, 1e-2);
    EXPECT_NEAR(static_cast<QMI_GrovingLine&>(Line(*mech)).headDistance, 150, 1e-2);
    // The pointer is kept over the following updates, so the ages below belong to one and the same
    // head.
    const LW_SafePtr<ParticleBody> head = Line(*mech).GetHead();
    ASSERT_TRUE(head->lifeRoutine);
    // The head's lifetime is taken from the length of the timeline's cycle, here 4.
    EXPECT_EQ(head->lifeRoutine->AsAge()->GetLifetime(), 4);
    // The step from 0.1 to 0.2 is applied after the age went back to 0. Without the reset the age
    // would still hold time from the hidden phase.
    EXPECT_NEAR(head->age, 0.1f, 1e-6) << "reset, then stepped with the strip";

    timeline->Set(TimingState::Shown, 1, 0, 4);
    mech->Update(0.3f);
    EXPECT_NEAR(HeadX(*mech), 700, 1e-2);
    // Going from FadingIn to Shown isn't leaving Hidden, so the age runs on: 0.1 + 0.1.
    EXPECT_NEAR(head->age, 0.2f, 1e-6) << "reset once a cycle";

    // A timeline without a cycle resets the head every frame.
    timeline->Set(TimingState::Shown, 1, 0, 0);
    for (float t : {0.4f, 0.5f}) {
        mech->Update(t);
        EXPECT_NEAR(head->age, 0.1f, 1e-6) << t;
        EXPECT_EQ(head->lifeRoutine->AsAge()->GetLifetime(), 0);
    }
}

TEST_F(LineDraw, SlidingLineArmsOnLeavingShownAndFiresOnReturning)
{
    // Mode 1 is the one that turns the direction of travel round each time the line fires.
    sliding.slideMode.value = 1;
    timeline->Set(TimingState::Shown, 1, 0.5f, 8);
    const auto mech = Make(sliding);
    auto& line = static_cast<QMI_SlidingLine&>(Line(*mech));
    mech->Update(0.1f);
    EXPECT_FALSE(line.armed) << "already shown at the first update: no fire";
    EXPECT_TRUE(line.GetHead()->routines.empty());
    // m = 0.5 x (200 + 600) = 400 from the start; the tail 200 behind.
    EXPECT_NEAR(HeadX(*mech), 500, 1e-2);
    // Vertex 1 is the trailing point of the first quad, and the strip is written from the tail on,
    // so this is the tail: 500 - 200.
    EXPECT_NEAR(Vertices(*mech, 0)[1].x, 300, 1e-2);

    timeline->Set(TimingState::FadingOut, 0.5f, 0, 8);
    mech->Update(0.2f);
    // Leaving Shown only arms the line; the head is reset and the direction turned when Shown
    // comes back.
    EXPECT_TRUE(line.armed);
    timeline->Set(TimingState::Shown, 1, 0.25f, 8);
    mech->Update(0.3f);
    EXPECT_FALSE(line.armed);
    EXPECT_TRUE(line.reversed) << "mode 1 turns round";
    // The leading end covers 800 in a cycle of 8 but has just 600 of path to cross, so the head
    // lives for 6.
    EXPECT_NEAR(line.GetHead()->lifeRoutine->AsAge()->GetLifetime(), 8 * 600 / 800.0f, 1e-4);
    // Progress 0.25 of 800 is 200, now measured from x = 700 back towards the start.
    EXPECT_NEAR(HeadX(*mech), 500, 1e-2) << "200 from the far end";

    // Two more rounds of hiding and showing turn the line forwards and then backwards again. It
    // has to end up reversed, because the check past the path end below counts from x = 700.
    for (int cycle = 0; cycle < 2; ++cycle) {
        timeline->Set(TimingState::Hidden, 0, 0, 8);
        mech->Update(0.4f + cycle * 0.2f);
        timeline->Set(TimingState::Shown, 1, 0.25f, 8);
        mech->Update(0.5f + cycle * 0.2f);
        EXPECT_EQ(line.reversed, cycle == 1) << cycle;
    }

    // Past the path end the head fades out with a seed of 0, and the strip shrinks to the end.
    timeline->Set(TimingState::Shown, 1, 0.9f, 8);
    mech->Update(1.0f);
    EXPECT_EQ(line.GetHead()->alphaSeed, 0);
    const auto vertices = Vertices(*mech, 0);
    ASSERT_FALSE(vertices.empty());
    // With progress 0.9 the leading end would be at 720, past the path's 600, while the tail is at
    // 520. What remains of the strip runs from x = 180 to the end of the path at 100.
    EXPECT_NEAR(vertices[1].x, 700 - 520, 1e-2) << "the tail at 720 - 200 from the start, backwards";
}

TEST_F(LineDraw, OtherSlideModesRestoreTheForwardDirectionOnce)
{
    const auto mech = Make(sliding);
    auto& line = static_cast<QMI_SlidingLine&>(Line(*mech));
    // Reversed and armed are set by hand in place of a mode 1 run. The samples are built again
    // after the change of direction, so that the line starts out backwards in full.
    line.reversed = true;
    line.Retessellate();
    line.armed = true;
    // The first update already finds Shown, and as the line is armed it fires at once.
    timeline->Set(TimingState::Shown, 1, 0.25f, 8);
    mech->Update(0.1f);
    EXPECT_FALSE(line.reversed);
    // 0.25 x 800 = 200 from the start of the path at x = 100; still reversed, the head would be at
    // 500.
    EXPECT_NEAR(HeadX(*mech), 300, 1e-2);
}

/// Every vertex of a strip along y = 300 against the width and alpha wanted at its distance from the leading
/// end.
void ExpectAlongStrip(const std::vector<DX_V::PCT>& vertices, float leadX,
                      const std::function<float(float)>& width, const std::function<float(float)>& alpha,
                      const std::string& what)
{
    // Without vertices the loop below would check nothing and the test would pass.
    ASSERT_FALSE(vertices.empty()) << what;
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Assumes a line running towards larger x, so d is 0 at the leading end and grows towards
        // the tail.
        const float d = leadX - vertices[i].x;
        EXPECT_NEAR(2 * std::abs(vertices[i].y - 300), width(d), 0.02f)
            << what << ", vertex " << i << ", d " << d;
        // Alpha is the top byte of the colour; the tolerance of just over 1 lets it be rounded or
        // cut to a whole number.
        EXPECT_NEAR(static_cast<float>(vertices[i].colour >> 24), alpha(d), 1.01f)
            << what << ", vertex " << i << ", d " << d;
    }
}

TEST_F(LineDraw, GrowingEnvelopesRunBackFromTheLeadingEndAndOnFromThePathStart)
{
    // A visibility of 1 makes the strip cover the whole path, so d runs from 0 to 600 and the
    // start envelopes can use 600 - d.
    timeline->Set(TimingState::Shown, 1, 0, 0);
    const auto full = [](float) { return 255.0f; };
    const auto wide = [](float) { return 20.0f; };
    const struct {
        const char* what;
        // Null stands for the envelope inside widthSettings, which a pointer to a direct member of
        // the line can't name.
        ParticleEnvelope QMI_GrovingLine::*envelope;
        void (*shape)(ParticleEnvelope&);
        // The expected value at a distance d from the leading end. For the plain width at d = 150,
        // u is 0.25 and the factor 0.2 + 1.6 x 0.25 = 0.6, so 12 pixels; the start width has u =
        // 0.75 there and keeps the full 20.
        std::function<float(float)> width, alpha;
    } cases[] = {
        {"width", nullptr, GrowIn, [](float d) { return 20 * GrownIn(d / 600); }, full},
        {"start width", &QMI_GrovingLine::startWidthEnvelope, GrowIn,
         [](float d) { return 20 * GrownIn((600 - d) / 600); }, full},
        {"alpha", &QMI_GrovingLine::alphaEnvelope, FadeOut, wide,
         [](float d) { return 255 * FadedOut(d / 600); }},
        {"start alpha", &QMI_GrovingLine::startAlphaEnvelope, FadeOut, wide,
         [](float d) { return 255 * FadedOut((600 - d) / 600); }},
    };
    for (const auto& c : cases) {
        // A new copy for each case, so that the envelope shaped in one case doesn't multiply into
        // the next.
        QMI_GrovingLine line(growing);
        c.shape(c.envelope ? line.*c.envelope : line.widthSettings.envelope);
        const auto mech = Make(line);
        mech->Update(0.1f);
        ExpectAlongStrip(Vertices(*mech, 0), 700, c.width, c.alpha, c.what);
    }
}

TEST_F(LineDraw, SlidingEnvelopesRunFromTheTailToTheLeadingEnd)
{
    // The segment from 300 to 500, 200 long.
    timeline->Set(TimingState::Shown, 1, 0.5f, 8);
    // In contrast to the growing line, u is 0 at the tail and 1 at the leading end. At the tail, d
    // = 200, the width is 20 x 0.2 = 4; at d = 40, u is 0.8 and the alpha has fallen to half.
    QMI_SlidingLine line(sliding);
    GrowIn(line.widthSettings.envelope);
    FadeOut(line.alphaEnvelope);
    const auto mech = Make(line);
    mech->Update(0.1f);
    ExpectAlongStrip(
        Vertices(*mech, 0), 500, [](float d) { return 20 * GrownIn(1 - d / 200); },
        [](float d) { return 255 * FadedOut(1 - d / 200); }, "sliding");
}

TEST_F(LineDraw, BackgroundCountMatchesTheHandOversOfRender)
{
    // The three bits of strip choose the multiplying blend, the strip's glow mode 2 and the
    // showing of heads, so that the settings are met in all their combinations.
    for (int strip = 0; strip < 8; ++strip) {
        growing.strip.block.blend.value = strip & 1;
        growing.strip.block.glowMode.value = strip & 2 ? 2 : 0;
        growing.showHeads.value = strip & 4 ? 1 : 0;
        for (int headGlow : {0, 1, 2}) {
            growing.renderData.glowMode.value = headGlow;
            const auto mech = Make(growing);
            mech->Update(0.1f);
            // Head glow counts only in mode 2 and with the heads shown: strip 7 with head glow 2
            // gives 1 + 1 + 1 = 3, strip 3 with the same glow gives 2.
            const int expected = (strip & 1) + (strip & 2 ? 1 : 0) + (strip & 4 && headGlow == 2 ? 1 : 0);
            EXPECT_EQ(mech->BackgroundCount(), expected) << strip << " " << headGlow;
            // Render lowers the counter by one for each hand-over. Starting at 10 keeps it above 0
            // even for three, and the difference is the number taken.
            int waiting = 10;
            Drawn([&] { mech->Render(layer, &waiting); });
            EXPECT_EQ(10 - waiting, expected) << strip << " " << headGlow;
        }
    }

    // A block without an effect takes nothing and counts nothing; blend 5 draws as blend 0.
    growing.strip.block.effectLink = {};
    growing.strip.block.glowMode.value = 2;
    growing.strip.block.blend.value = 1;
    // With the heads hidden the strip's block alone decides the count in the two cases that
    // follow.
    growing.showHeads.value = 0;
    const auto effectless = Make(growing);
    EXPECT_EQ(effectless->BackgroundCount(), 0);
    growing.strip.block.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    growing.strip.block.glowMode.value = 0;
    growing.strip.block.blend.value = 5;
    const auto odd = Make(growing);
    EXPECT_EQ(odd->BackgroundCount(), 0);
    EXPECT_FALSE(odd->NeedsBackground());
}

TEST_F(LineDraw, WhiteStripLightsOnlyItsWidth)
{
    const auto mech = Make(growing);
    mech->Update(0.1f);
    int waiting = 0;
    const Image frame = Drawn([&] { mech->Render(layer, &waiting); });
    // The width of 20 covers y from 290 to 310. The rows tested keep some pixels away from both
    // edges, where the outcome would depend on rasterising.
    for (int y : {291, 300, 308})
        EXPECT_THAT(frame.Rgb(400, y), IsColour(kWhite)) << y;
    for (int y : {287, 313, 200})
        EXPECT_THAT(frame.Rgb(400, y), IsColour(kBlack)) << y;
    // The path goes from x = 100 to 700, so these two pixels lie beyond its ends on the line's own
    // height.
    EXPECT_THAT(frame.Rgb(50, 300), IsColour(kBlack));
    EXPECT_THAT(frame.Rgb(750, 300), IsColour(kBlack));
}

TEST_F(LineDraw, MultiplyingStripLeavesTheEffectWithItsTextures)
{
    growing.strip.block.blend.value = 1;
    const auto mech = Make(growing);
    mech->Update(0.1f);
    // The blend takes one hand-over of the background, and the counter starts with exactly that
    // one.
    int waiting = 1;
    Drawn([&] { mech->Render(layer, &waiting); });
    // The effect and the surface are read from the mech's clone, the line that was rendered, not
    // from growing.
    const LineRenderData& strip = Line(*mech).strip;
    ID3DXEffect* effect = strip.block.effect.Get();
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechniqueByName("BlendMultiplay"));
    ComRef<IDirect3DBaseTexture9> texture, background;
    effect->GetTexture("Texture0", texture.Put());
    effect->GetTexture("Background", background.Put());
    // Compares the texture objects themselves, which shows that the effect still holds this
    // strip's own texture after the drawing.
    EXPECT_EQ(texture.Get(), strip.surface.Texture().Get());
    EXPECT_EQ(background.Get(), layer.GetBackground().Get());
}

/// The whole player: a line multiplying a white picture, with its glow screened over it, counts twice.
class LineScene : public EffectSceneTest {};

TEST_F(LineScene, MultiplyingRedStripOverWhiteCountsBothHandOvers)
{
    auto line = std::make_unique<QMI_GrovingLine>();
    SetPath(line->path, {{100, 300}, {700, 300}});
    ParticleRenderData& block = line->strip.block;
    block.effectLink = FileEffect(*source.resources, BuiltEffect(L"particle"));
    FileLibraryEffect(*source.resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
    block.imageSet.value.links = {
        source.resources->AddImageData(FileLinkData(L"white.png", SolidPng(32, 32, kWhite)))};
    // Red in the low byte of the colour value; multiplied with the white picture it leaves pure
    // red.
    block.colour.color.value = 0x0000FF;
    block.blend.value = 1;
    block.glowMode.value = 2;
    // The glow still needs its hand-over but adds no light, so the colours below can be compared
    // exactly.
    block.glowBrightness.SetValue(0);
    line->widthSettings.width.SetValue(40);
    Add(std::move(line));
    SetPicture(SplitPicture(kWhite, kWhite, 800));
    const Image frame = Play();
    const LW_ABObj& object = *document.root->slides.at(0)->drawn.at(0);
    // One hand-over for the multiplying blend and one for the glow.
    EXPECT_EQ(object.BackgroundCount(), 2);
    EXPECT_THAT(frame.Rgb(400, 300), IsColour(kRed));
    // The width of 40 reaches from y = 280 to 320, so this pixel shows the untouched picture.
    EXPECT_THAT(frame.Rgb(400, 250), IsColour(kWhite));
    EXPECT_THAT(frame.Rgb(50, 300), IsColour(kWhite));
}

} // namespace
