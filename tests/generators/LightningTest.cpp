/*
 * Checks the lightning generator from its stored record to the pixels of a rendered frame.
 * BoltRecord writes records as bytes and SeededBolt loads them, so a test gives its settings as
 * the ten stored integers. The shape tests compare the tree of points with the independent model
 * or with counts worked out by hand. The drawing tests read vertices back after an Update, which
 * is what fills the layers, and compare them with the points or with quads rebuilt by BandQuads.
 * Bolts of varying shape draw from the C runtime's shared rand, so a test that needs a given shape
 * calls std::srand first.
 */
#include "generators/Lightning.h"
#include "core/math/Noise.h"
#include "core/timing/RandomTimeLine.h"
#include "generators/ParticlesObj.h"
#include "tests/generators/GeneratorFixtures.h"
#include "tests/generators/LightningModel.h"
#include "tests/support/DeviceTest.h"

#include <cstring>
#include <functional>
#include <set>

namespace {

constexpr const wchar_t* kBoltStrip = LW_BUILD_DIR "/res/bolt_strip.png";

/// The own fields of a bolt: core width, subdivisions, displacement, seed, branch length, branch angle, tip
/// width, the three branch counts.
const std::initializer_list<int64_t> kOwn = {6, 2, 250, 7, 60, 30, 40, 2, 1, 1};

/// A bolt from (100, 300) to (700, 300) with the given own fields, then flicker, glow width and shape switch.
Bytes BoltRecord(int version, std::initializer_list<int64_t> own, std::initializer_list<int64_t> oldTimes,
                 std::initializer_list<int64_t> rest = {30, 24, 0})
{
    // The old times sit between the own fields and the flicker; records of version 2 pass an empty
    // list there. The two ends of the string follow under a head of their own.
    Bytes bytes;
    bytes.Head("LW_LightningGN", version).Int(own).Int(oldTimes).Int(rest);
    bytes.Head("LW_StringGenerator", 1).Float({100, 300, 0, 700, 300, 0});
    return TexRecord(bytes);
}

TEST(LightningRecord, ReadsItsFieldsAndTheStringsEnds)
{
    const Bytes bytes = BoltRecord(2, kOwn, {});
    const auto bolt = Loaded<LW_LightningGN>(bytes);
    EXPECT_EQ(std::tuple(bolt->coreWidth.value, bolt->subdivisions.value, bolt->seed.value),
              std::tuple(6u, 2u, 7u));
    // Stored whole numbers become fractions: 60 gives 0.6, an angle of 30 gives 0.3 of a right
    // angle (0.3 * 1.5708 = 0.4712), and a taper of 40 leaves 1 - 0.4 = 0.6 of the width at the
    // tip.
    EXPECT_FLOAT_EQ(bolt->displacement.result, 1);
    EXPECT_FLOAT_EQ(bolt->branchLength.result, 0.6f);
    EXPECT_FLOAT_EQ(bolt->branchAngle.result, 0.47123891f);
    EXPECT_FLOAT_EQ(bolt->tipWidth.result, 0.6f);
    EXPECT_EQ(
        std::tuple(bolt->primaryBranches.value, bolt->secondaryBranches.value, bolt->tertiaryBranches.value),
        std::tuple(2u, 1u, 1u));
    EXPECT_FLOAT_EQ(bolt->flicker.result, 0.3f);
    EXPECT_EQ(bolt->glowWidth.value, 24u);
    EXPECT_EQ(bolt->varyShape.value, 0);
    EXPECT_EQ(bolt->start.value, D3DXVECTOR3(100, 300, 0));
    EXPECT_EQ(bolt->end.value, D3DXVECTOR3(700, 300, 0));
    EXPECT_EQ(bolt->timing.value, QMI_SmartTiming::Continuous);
    // Saving has to give back the same bytes, from the clone as well, so a value lost in saving or
    // cloning shows up as a difference.
    EXPECT_EQ(Saved(*bolt), bytes);
    EXPECT_EQ(Saved(*bolt->Clone()), bytes);
    // A record cut short at different depths, down to a single missing byte, has to end in a
    // DocumentError.
    for (const size_t cut : {size_t{20}, size_t{60}, size_t{80}, bytes.size() - 1}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_LightningGN>(guarded), DocumentError) << cut;
    }
}

TEST(LightningRecord, TheFirstVersionsMillisecondsBecomeARandomTimelineAfterTheBaseRecord)
{
    // 500 milliseconds become a fade of 50, and 1000, 2000 and 4000 become 100, 200 and 400, so
    // the timeline counts in hundredths of a second. The single shown time fills both ends of its
    // range, while the hidden time has a minimum and a maximum of its own.
    const Bytes bytes = BoltRecord(1, kOwn, {500, 500, 1000, 2000, 4000, 77, 88});
    const auto bolt = Loaded<LW_LightningGN>(bytes);
    EXPECT_EQ(bolt->timing.value, QMI_SmartTiming::Random);
    const auto* random = dynamic_cast<const QMI_RandomTimeLine*>(&bolt->timing.Current());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(std::tuple(random->fadeIn.value, random->fadeOut.value), std::tuple(50u, 50u));
    EXPECT_EQ(std::tuple(random->shownRange.minimum.value, random->shownRange.maximum.value),
              std::tuple(100u, 100u));
    EXPECT_EQ(std::tuple(random->hiddenRange.minimum.value, random->hiddenRange.maximum.value),
              std::tuple(200u, 400u));
    EXPECT_FLOAT_EQ(random->fadeIn.result, 0.5f);
    EXPECT_FLOAT_EQ(random->fadeOut.result, 0.5f);
    // Flicker and glow width stand behind the seven old times, so the right values here show that
    // the reader took in all seven.
    EXPECT_FLOAT_EQ(bolt->flicker.result, 0.3f);
    EXPECT_EQ(bolt->glowWidth.value, 24u);
    // Saved in the newest form: the times go with the timeline now.
    const auto saved = Saved(*bolt);
    const Bytes own = Bytes().Head("LW_LightningGN", 2).Int(kOwn).Int({30, 24, 0});
    // The comparison runs over the length of own only; whatever is saved behind it stays out.
    EXPECT_TRUE(std::equal(own.begin(), own.end(), saved.begin()));

    for (size_t cut : {60u, 80u}) {
        const GuardedBytes guarded(ByteSpan(bytes).first(cut));
        EXPECT_THROW(Loaded<LW_LightningGN>(guarded), DocumentError) << cut;
    }
}

/// Compares a tree with the model's point by point; returns the number of points and polylines compared.
std::pair<size_t, size_t> ExpectSameTree(const BoltPolyline& line,
                                         const std::vector<model::BoltPoint>& expected,
                                         const std::string& where)
{
    std::pair<size_t, size_t> seen{0, 1};
    EXPECT_EQ(line.size(), expected.size()) << where;
    // A difference in length is reported once and ends the comparison of this line, which keeps
    // expected[i] within its range.
    if (line.size() != expected.size())
        return seen;
    for (size_t i = 0; i < line.size(); ++i) {
        const BoltPoint& point = line[i];
        const model::BoltPoint& want = expected[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        EXPECT_FLOAT_EQ(point.position.x, want.p.x) << at;
        EXPECT_FLOAT_EQ(point.position.y, want.p.y) << at;
        EXPECT_FLOAT_EQ(point.position.z, want.p.z) << at;
        EXPECT_FLOAT_EQ(point.width, want.width) << at;
        EXPECT_FLOAT_EQ(point.tipDistance, want.tip) << at;
        // Called for empty branches too, so that a branch on one side only is reported as a
        // difference in size. An empty one still returns one line for itself, which the sum below
        // leaves out.
        const auto [points, lines] = ExpectSameTree(point.branch, want.branch, at + ".branch");
        seen.first += points + 1;
        seen.second += want.branch.empty() ? 0 : lines;
    }
    return seen;
}

/// The bolt of kOwn, read from its record.
std::unique_ptr<LW_LightningGN> SeededBolt(std::initializer_list<int64_t> own = kOwn)
{
    return Loaded<LW_LightningGN>(BoltRecord(2, own, {}));
}

model::BoltSettings SettingsOf(const LW_LightningGN& bolt)
{
    // The braces fill BoltSettings by position, so the order here has to follow the order of its
    // members; two floats exchanged would compile all the same.
    return {bolt.displacement.result,     bolt.branchLength.result,   bolt.branchAngle.result,
            bolt.tipWidth.result,         bolt.subdivisions.value,    bolt.primaryBranches.value,
            bolt.secondaryBranches.value, bolt.tertiaryBranches.value};
}

TEST(Lightning, ASeededBoltIsTheModelsWhateverDrewBefore)
{
    const auto bolt = SeededBolt();
    // The seed 7 is the fourth number of kOwn.
    const auto expected = model::Bolt(7, SettingsOf(*bolt), {100, 300, 0}, {700, 300, 0});
    bolt->NewBolt();
    const auto [points, lines] = ExpectSameTree(bolt->bolt, expected, "bolt");
    // Two passes make 5 points, and cutting the corners 8.
    EXPECT_EQ(bolt->bolt.size(), 8u);
    // More than two lines means at least two branches, so the comparison has gone through the
    // recursion.
    EXPECT_GT(lines, 2u);
    // Each line has two ends, and a line of n points has n - 1 segments, so points less lines
    // gives the segments of the whole tree.
    EXPECT_EQ(lines, bolt->CountPolylineEnds(bolt->bolt) / 2);
    EXPECT_EQ(points - lines, bolt->CountSegments(bolt->bolt));

    // Draws from the shared generator in between must not reach a bolt with a fixed seed.
    std::srand(1);
    for (int i = 0; i < 5; ++i)
        std::rand();
    bolt->NewBolt();
    ExpectSameTree(bolt->bolt, expected, "again");
    EXPECT_NE(bolt->bolt.back().position, D3DXVECTOR3(700, 300, 0)) << "the bolt ends short of its end";
}

TEST(Lightning, AVaryingShapeGoesOnWithTheSharedSequence)
{
    auto own = SeededBolt({6, 2, 250, 7, 60, 30, 40, 2, 1, 1});
    // The switch makes NewBolt draw from std::rand in place of its stored seed 7, so the model run
    // from 123 gives the same shape.
    own->varyShape.value = 1;
    std::srand(123);
    own->NewBolt();
    const auto expected = model::Bolt(123, SettingsOf(*own), {100, 300, 0}, {700, 300, 0});
    ExpectSameTree(own->bolt, expected, "varied");
}

TEST(Lightning, NewBoltsReuseTheStorageOfTheLast)
{
    // 3 primary, 4 secondary and 5 tertiary slots: never more than 13 lines at once.
    auto varied = SeededBolt({6, 3, 250, 7, 60, 30, 40, 3, 4, 5});
    varied->varyShape.value = 1;
    const std::function<void(const BoltPolyline&, std::set<const void*>&)> lines =
        [&](const BoltPolyline& line, std::set<const void*>& seen) {
            // The address of a line's points stands for its storage; a line that was given new
            // storage adds an address to the set.
            seen.insert(line.data());
            for (const BoltPoint& point : line)
                if (!point.branch.empty())
                    lines(point.branch, seen);
        };
    std::srand(5);
    std::set<const void*> seen;
    // Lines of the same sizes held meanwhile, so that freed memory could not come back by chance.
    std::vector<std::vector<BoltPoint>> held;
    for (int bolt = 0; bolt < 10; ++bolt) {
        varied->NewBolt();
        lines(varied->bolt, seen);
        for (int i = 0; i < 13; ++i)
            held.emplace_back(16);
    }
    // One main line and 3 + 4 + 5 branches make the 13; storage taken anew for each bolt would
    // push the count past it.
    EXPECT_LE(seen.size(), 13u) << "shapes of ten bolts, the lines of one";
}

TEST(Lightning, ShapesOfTheEdgeSettings)
{
    // No displacement: a straight bolt, the corners cut along the line.
    auto straight = SeededBolt({6, 3, 0, 7, 60, 30, 40, 0, 0, 0});
    straight->NewBolt();
    // 3 passes make 9 points, and each of the 7 inner ones is cut into two: 2 + 14 = 16.
    ASSERT_EQ(straight->bolt.size(), 16u);
    for (const BoltPoint& point : straight->bolt)
        EXPECT_EQ(point.position.y, 300);

    // No subdivision: the start, and the end moved two thirds of the way.
    auto two = SeededBolt({6, 0, 250, 7, 60, 30, 40, 0, 0, 0});
    two->NewBolt();
    ASSERT_EQ(two->bolt.size(), 2u);
    EXPECT_EQ(two->bolt[0].position, D3DXVECTOR3(100, 300, 0));
    // 100 + 0.67 * 600 = 502.
    EXPECT_FLOAT_EQ(two->bolt[1].position.x, 502);
    EXPECT_EQ(two->bolt[1].position.y, 300);
    // The tip distance runs from 1 at the start of the main line down to 0 at its last point.
    EXPECT_EQ(two->bolt[0].tipDistance, 1);
    EXPECT_EQ(two->bolt[1].tipDistance, 0);

    // A full taper ends every polyline at width 0; none keeps the width throughout.
    for (const auto& [tip, last] : {std::pair(100, 0.0f), {0, 1.0f}}) {
        auto tapered = SeededBolt({6, 2, 250, 7, 60, 30, tip, 2, 1, 1});
        tapered->NewBolt();
        EXPECT_EQ(tapered->bolt.back().width, last);
        // From the tip back the width grows by (1 - last) / 8 per point, and the first of the 8
        // points is 7 such steps away: 0.875 for the full taper, 1 for none.
        EXPECT_FLOAT_EQ(tapered->bolt.front().width, last + (1 - last) * 7 / 8);
        for (const BoltPoint& point : tapered->bolt) {
            if (!point.branch.empty()) {
                // A branch takes over the width of the point it leaves, so its own tip has that
                // width times last.
                EXPECT_FLOAT_EQ(point.branch.back().width, last * point.width);
            }
        }
    }

    // No primary branches, no branches whatever the others say.
    auto bare = SeededBolt({6, 2, 250, 7, 60, 30, 40, 0, 5, 5});
    bare->NewBolt();
    // Two ends are those of the main line alone.
    EXPECT_EQ(LW_LightningGN::CountPolylineEnds(bare->bolt), 2u);
}

TEST(Lightning, TheTreeStaysWithinItsBounds)
{
    // Far past every bound: 12 passes, and as many branches as fit 65536 points.
    auto huge = SeededBolt({6, 40, 250, 7, 60, 30, 40, 5000, 5000, 5000});
    huge->NewBolt();
    // 12 passes give 2^12 + 1 points, and cutting the corners brings that to 2^13 = 8192.
    EXPECT_EQ(huge->bolt.size(), 8192u);
    const std::function<size_t(const BoltPolyline&)> points = [&](const BoltPolyline& line) {
        size_t count = line.size();
        for (const BoltPoint& point : line)
            count += points(point.branch);
        return count;
    };
    const size_t total = points(huge->bolt);
    EXPECT_LE(total, LW_LightningGN::kMostPoints);
    // A branch of the main line runs one pass less and holds 2^12 = 4096 points, so the room left
    // over is smaller than one such branch.
    EXPECT_GT(total, LW_LightningGN::kMostPoints - 4096);
}

TEST(Lightning, ABoltThatGoesNowhereHasNoNaN)
{
    auto still = Loaded<LW_LightningGN>(BoltRecord(2, kOwn, {}));
    // With start and end equal the direction has length 0, and dividing by that length would give
    // NaN.
    still->end.value = still->start.value;
    still->NewBolt();
    const std::function<void(const BoltPolyline&)> check = [&](const BoltPolyline& line) {
        for (const BoltPoint& point : line) {
            EXPECT_EQ(point.position, D3DXVECTOR3(100, 300, 0));
            EXPECT_TRUE(std::isfinite(point.width) && std::isfinite(point.tipDistance));
            check(point.branch);
        }
    };
    check(still->bolt);
    // Branches still grow on such a bolt, so the check above has gone through them as well.
    EXPECT_GT(LW_LightningGN::CountPolylineEnds(still->bolt), 2u);
}

TEST(Lightning, BrightnessFollowsTheTimelinesState)
{
    LW_LightningGN bolt;
    bolt.flicker.SetValue(40);
    bolt.boltLastTime = 0.25f;
    ScriptedTimeline& timeline = Script(bolt);
    // The 250.0 is a thousand times the 0.25 set in boltLastTime, so the two have to change
    // together.
    const float noise = static_cast<float>(ValueNoise1D(4, 250.0, 75.0, 0.5));
    // A noise of -1 leaves the brightness at 1, and a noise of 1 takes the full 0.4 off, down to
    // 0.6.
    const float flickered = 1 - (noise + 1) * 0.4f * 0.5f;
    // While fading in, the light spreads from the start, where the tip distance is 1, toward the
    // tip. At visibility 0.5 a distance of 0.8 gives (0.5 + 0.8 - 0.666) * 3 = 1.9, capped at 1,
    // and 0.3 gives 0.4. Visibility 0.1 at the tip gives about -1.7, which is returned as it is,
    // with no lower bound. Fading out squares the visibility, 0.6 to 0.36. Neither fade has
    // flicker in it.
    const struct {
        TimingState state;
        float visibility, tip, brightness;
    } cases[] = {
        {TimingState::Shown, 1, 1, flickered},
        {TimingState::Shown, 1, 0, flickered},
        {TimingState::FadingIn, 0.5f, 0.8f, 1},
        {TimingState::FadingIn, 0.5f, 0.3f, (0.5f + 0.3f - 0.666f) * 3},
        {TimingState::FadingIn, 0.1f, 0, (0.1f - 0.666f) * 3},
        {TimingState::FadingOut, 0.6f, 1, 0.36f},
        {TimingState::Hidden, 0, 1, 0},
    };
    for (const auto& c : cases) {
        timeline.Set(c.state, c.visibility);
        EXPECT_FLOAT_EQ(bolt.BoltBrightness(c.tip), c.brightness)
            << static_cast<int>(c.state) << " at " << c.visibility << ", tip " << c.tip;
    }
    // A noise of 0 would make the expected value a plain 0.8, which a bolt that left the noise out
    // could match.
    EXPECT_NE(noise, 0);
}

TEST(Lightning, ANewBoltComesOnlyAfterTheTimelineWasSeenHidden)
{
    auto generator = SeededBolt();
    // With a fixed seed a new bolt would have the shape of the last one, so the shape has to vary
    // for a renewal to be seen.
    generator->varyShape.value = 1;
    // Taken before the generator moves into the object; the test steers the timeline through this
    // reference from then on.
    ScriptedTimeline& timeline = Script(*generator);
    LW_ParticlesObj object(std::move(generator));
    auto& bolt = static_cast<LW_LightningGN&>(object.Generator());
    // An inner point stands for the shape, because the first point stays at the start whatever the
    // shape.
    const auto shape = [&] { return bolt.bolt[3].position; };
    const D3DXVECTOR3 built = shape();
    object.Update(0.1f);
    const D3DXVECTOR3 first = shape();
    EXPECT_NE(first, built) << "the first update replaces the bolt of the build";
    // A hidden frame only prepares the renewal; the new bolt comes with the first frame that is no
    // longer hidden, here the fade-in.
    const struct {
        TimingState state;
        bool renewed;
    } frames[] = {{TimingState::Shown, false},  {TimingState::FadingOut, false}, {TimingState::Hidden, false},
                  {TimingState::Hidden, false}, {TimingState::FadingIn, true},   {TimingState::Shown, false}};
    D3DXVECTOR3 last = first;
    for (int frame = 2; const auto& f : frames) {
        // The visibility is 1 even for Hidden, so the renewal has to go by the state.
        timeline.Set(f.state, 1);
        object.Update(static_cast<float>(frame++) / 10);
        EXPECT_EQ(shape() != last, f.renewed) << frame;
        last = shape();
    }
    // Six frames counted from 2 end with the update at 0.7.
    EXPECT_FLOAT_EQ(bolt.boltLastTime, 0.7f);
    bolt.Reset();
    EXPECT_EQ(bolt.boltLastTime, 0);
}

class LightningDraw : public RendererTest {
protected:
    LW_ParticlesObj& Make(std::initializer_list<int64_t> own)
    {
        // The image is set while the bolt is still held here, before the object takes it over. A
        // second call replaces the object and ends the references handed out for the first.
        auto bolt = SeededBolt(own);
        bolt->images = {resources.AddImageData(FileLinkData(L"bolt_strip.png", ReadInput(kBoltStrip)))};
        object_ = std::make_unique<LW_ParticlesObj>(std::move(bolt));
        return *object_;
    }

    // Needs object_ to be set, by Make or by the test itself. The cast is unchecked and holds
    // because the object is built from a SeededBolt.
    LW_LightningGN& Bolt() const { return static_cast<LW_LightningGN&>(object_->Generator()); }

    std::unique_ptr<LW_ParticlesObj> object_;
};

TEST_F(LightningDraw, TheLayersHoldCoreAndCapsGlowAndEndGlows)
{
    LW_ParticlesObj& object = Make(kOwn);
    ASSERT_EQ(object.LayerCount(), 3u);
    // Building the object writes no quads yet; the first Update does.
    EXPECT_EQ(object.Layer(0).quadCount, 0u);
    object.Update(0.1f);
    const unsigned segments = LW_LightningGN::CountSegments(Bolt().bolt);
    const unsigned ends = LW_LightningGN::CountPolylineEnds(Bolt().bolt);
    // The core has a quad for each segment and a cap for each line end, the glow has the segments
    // alone, and the last layer has a glow for each end.
    EXPECT_EQ(object.Layer(0).quadCount, segments + ends);
    EXPECT_EQ(object.Layer(1).quadCount, segments);
    EXPECT_EQ(object.Layer(2).quadCount, ends);
    std::vector<RectF> rects;
    object.CollectScreenRects(rects);
    // The three layers added up, (segments + ends) + segments + ends, with one rectangle for each
    // quad.
    EXPECT_EQ(rects.size(), 2 * (segments + ends));
}

TEST_F(LightningDraw, TheStartCapReachesBackAndTheTextureRunsAlongTheStrip)
{
    LW_ParticlesObj& object = Make({6, 2, 250, 7, 60, 30, 40, 0, 0, 0});
    object.Update(0.1f);
    const BoltPolyline& line = Bolt().bolt;
    // Corners 0 to 3 are the start cap and 4 to 7 the first segment. Within a quad, corners 0 and
    // 1 lie at its beginning and 2 and 3 at its far end.
    const auto core = object.Layer(0).quads.vertices.Lock(8);
    ASSERT_EQ(core.size(), 8u);
    const D3DXVECTOR3 along = line[1].position - line[0].position;
    const float length = D3DXVec3Length(&along);
    // 6 is the stored core width, which the width of the point scales.
    const float cap = 6 * line[0].width;
    // The cap reaches back half a core width, its v exchanged; the segment starts where the cap does.
    EXPECT_NEAR((core[2].x + core[3].x) / 2, line[0].position.x - cap / 2 * along.x / length, 1e-3f);
    EXPECT_NEAR((core[2].y + core[3].y) / 2, line[0].position.y - cap / 2 * along.y / length, 1e-3f);
    // The cap runs backwards, so its sides are exchanged against those of the segment: corner 0
    // meets 5 and corner 1 meets 4. With v exchanged too, corners that meet carry the same v and
    // the texture does not flip at the seam.
    EXPECT_EQ(std::tuple(core[0].v, core[1].v, core[4].v, core[5].v), std::tuple(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(core[0].x, core[5].x, 1e-3f);
    EXPECT_NEAR(core[1].y, core[4].y, 1e-3f);
    // The strip image is half as high as it is wide: the texture runs on by half the length over the width.
    EXPECT_EQ(std::tuple(core[0].u, core[2].u), std::tuple(0.0f, 0.25f));
    EXPECT_EQ(core[4].u, 0.0f);
    // The length is counted in core widths at the far end of the segment, line[1], not at its
    // start.
    EXPECT_NEAR(core[6].u, length / (6 * line[1].width) * 0.5f, 1e-4f);
}

TEST_F(LightningDraw, SegmentsJoinAtTheMidpointsOfTheirCorners)
{
    LW_ParticlesObj& object = Make({6, 1, 250, 7, 60, 30, 40, 0, 0, 0});
    object.Update(0.1f);
    const BoltPolyline& line = Bolt().bolt;
    // One pass gives 4 points and so 3 segments: with 2 caps the core has 5 quads or 20 corners,
    // the glow 3 quads or 12.
    ASSERT_EQ(line.size(), 4u);
    const auto core = object.Layer(0).quads.vertices.Lock(4 * object.Layer(0).quadCount);
    const auto glow = object.Layer(1).quads.vertices.Lock(4 * object.Layer(1).quadCount);
    ASSERT_EQ(core.size(), 20u);
    ASSERT_EQ(glow.size(), 12u);
    // The start cap is quad 0 of the core, so quad numbers there equal segment numbers; the glow
    // has no caps and lies one quad earlier. The bound stops before the end cap, which is not
    // joined to its segment.
    for (unsigned segment = 1; segment + 1 < 4; ++segment) {
        const DX_V::PCT *before = &core[4 * segment], *after = &core[4 * segment + 4];
        EXPECT_EQ(std::tuple(before[2].x, before[2].y), std::tuple(after[0].x, after[0].y)) << segment;
        EXPECT_EQ(std::tuple(before[3].x, before[3].y), std::tuple(after[1].x, after[1].y)) << segment;
        const DX_V::PCT *glowBefore = &glow[4 * segment - 4], *glowAfter = &glow[4 * segment];
        EXPECT_EQ(std::tuple(glowBefore[2].x, glowBefore[3].y), std::tuple(glowAfter[0].x, glowAfter[1].y));
    }
    // The last segment's far end stays unjoined, and the end cap tapers to 0.7 of the core.
    const DX_V::PCT* cap = &core[16];
    const float endWidth = 6 * line.back().width;
    EXPECT_NEAR(std::hypot(cap[0].x - cap[1].x, cap[0].y - cap[1].y), endWidth, 1e-3f);
    EXPECT_NEAR(std::hypot(cap[2].x - cap[3].x, cap[2].y - cap[3].y), 0.7f * endWidth, 1e-3f);
}

/// The quads of a tree as bands built whole and joined afterwards, in the order the bolt writes them.
struct BandQuads {
    void Polyline(const BoltPolyline& line, float u0)
    {
        // A cap takes its direction from two neighbouring points, so a shorter line writes
        // nothing.
        if (line.size() < 2)
            return;
        // Both end glows of a line come before its branches, whose own end glows land in the same
        // layer behind them.
        for (const BoltPoint* end : {&line.front(), &line.back()}) {
            GeneratorQuad quad = MakeCenteredQuad(glow * end->width, glow * end->width, end->position);
            PaintQuad(quad, PackColour(bolt.colour2, brightness.At(end->tipDistance)));
            layers[2].push_back(quad);
        }
        // The first point is not the far end of any segment, so its branch is written here; the
        // loop below takes the branches of the other points.
        if (!line.front().branch.empty())
            Polyline(line.front().branch, 0);
        // A cap is share widths long and points away from before, its neighbour on the line. At a
        // width of 6 the start cap (0.5) is 3 long and the end cap (0.7) is 4.2 long.
        const auto cap = [&](const BoltPoint& at, const BoltPoint& before, float share, float taper, float u,
                             float vLeft) {
            const float width = core * at.width, length = share * width;
            const D3DXVECTOR3 back = at.position - before.position;
            GeneratorQuad quad =
                MakeSegmentQuad(length, at.position, back / Length(back) * length, width, taper * width);
            Texture(quad, u, u + share * aspect, vLeft);
            PaintQuad(quad, PackColour(bolt.colour, brightness.At(at.tipDistance)));
            return quad;
        };
        layers[0].push_back(cap(line[0], line[1], 0.5f, 1, u0, 0));
        float u = u0;
        // The place of this line's last segment in each layer. Branches write into the same layers
        // between two segments, so that segment need not be the last quad, and an index stays good
        // when the vector grows.
        size_t held[2] = {};
        for (size_t j = 0; j + 1 < line.size(); ++j) {
            const BoltPoint &p = line[j], &q = line[j + 1];
            if (!q.branch.empty())
                Polyline(q.branch, 0);
            const D3DXVECTOR3 v = q.position - p.position;
            // The advance is the length in core widths at q. Both bands use it, so core and glow
            // run through the texture together.
            const float length = Length(v), advance = length / (core * q.width);
            GeneratorQuad bands[2] = {MakeSegmentQuad(length, p.position, v, core * p.width, core * q.width),
                                      MakeSegmentQuad(length, p.position, v, glow * p.width, glow * q.width)};
            for (int k = 0; k < 2; ++k) {
                Texture(bands[k], u, u + advance * aspect, 1);
                const TransparentColor& colour = k == 0 ? bolt.colour : bolt.colour2;
                // Near corners take the brightness at p and far corners that at q, so a band
                // shades from one point to the next.
                bands[k].v[0].colour = bands[k].v[1].colour =
                    PackColour(colour, brightness.At(p.tipDistance));
                bands[k].v[2].colour = bands[k].v[3].colour =
                    PackColour(colour, brightness.At(q.tipDistance));
                if (j > 0) {
                    // Joining changes a quad already stored, so a band has its final corners only
                    // once the next one is joined. The reference is no longer used when push_back
                    // below may move the vector.
                    GeneratorQuad& before = layers[k][held[k]];
                    // Far corners 2 and 3 of the last band meet near corners 0 and 1 of this one,
                    // and both sides take the same midpoint.
                    for (const auto& [end, start] : {std::pair{2, 0}, std::pair{3, 1}}) {
                        DX_V::PCT &a = before.v[end], &b = bands[k].v[start];
                        a.x = b.x = (a.x + b.x) / 2;
                        a.y = b.y = (a.y + b.y) / 2;
                        a.z = b.z = (a.z + b.z) / 2;
                    }
                }
                held[k] = layers[k].size();
                layers[k].push_back(bands[k]);
            }
            u += advance * aspect;
        }
        layers[0].push_back(cap(line.back(), line[line.size() - 2], 0.7f, 0.7f, u, 1));
    }

    static float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
    static void Texture(GeneratorQuad& quad, float u0, float u1, float vLeft)
    {
        // Corners 0 and 1 share one u and 2 and 3 the other, while v alternates between even and
        // odd corners.
        for (int k = 0; k < 4; ++k) {
            quad.v[k].u = k < 2 ? u0 : u1;
            quad.v[k].v = k % 2 == 0 ? vLeft : 1 - vLeft;
        }
    }

    const LW_LightningGN& bolt;
    LW_LightningGN::Brightness brightness;
    // aspect is the height of the image over its width; core and glow are the band widths where a
    // point's width is 1.
    float aspect, core, glow;
    // Numbered like the object's layers: 0 core and caps, 1 glow, 2 end glows.
    std::vector<GeneratorQuad> layers[3];
};

TEST_F(LightningDraw, EveryQuadIsItsBandBuiltWholeThenJoinedBitForBit)
{
    LW_ParticlesObj& object = Make({6, 3, 250, 7, 60, 30, 40, 3, 2, 2});
    object.Update(0.1f);
    // The strip image is half as high as it is wide.
    BandQuads expected{Bolt(), Bolt().CurrentBrightness(), 0.5f, 6, 24, {}};
    expected.Polyline(Bolt().bolt, 0);
    for (unsigned layer = 0; layer < 3; ++layer) {
        const std::vector<GeneratorQuad>& quads = expected.layers[layer];
        ASSERT_EQ(object.Layer(layer).quadCount, quads.size()) << layer;
        const auto vertices = object.Layer(layer).quads.vertices.Lock(4 * object.Layer(layer).quadCount);
        ASSERT_EQ(vertices.size(), 4 * quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            // The bits are compared, so BandQuads has to round just as the bolt does; reordering a
            // sum there can already fail this.
            EXPECT_EQ(std::memcmp(&vertices[4 * i], quads[i].v.data(), sizeof quads[i].v), 0)
                << "layer " << layer << " quad " << i;
            const RectF& rect = object.Layer(layer).rects[i];
            // The rectangle has to span the corners as they are after joining, since the move to
            // the midpoint can shift the outermost x.
            const auto [left, right] =
                std::minmax({quads[i].v[0].x, quads[i].v[1].x, quads[i].v[2].x, quads[i].v[3].x});
            EXPECT_EQ(std::tuple(rect.x, rect.width), std::tuple(left, right - left)) << layer << " " << i;
        }
    }
}

TEST_F(LightningDraw, ABoltThatGoesNowhereWritesNoNaN)
{
    auto bolt = SeededBolt();
    bolt->end.value = bolt->start.value;
    object_ = std::make_unique<LW_ParticlesObj>(std::move(bolt));
    object_->Update(0.1f);
    for (unsigned layer = 0; layer < 3; ++layer) {
        const auto vertices = object_->Layer(layer).quads.vertices.Lock(4 * object_->Layer(layer).quadCount);
        // An empty layer would pass the loop below without a single check.
        ASSERT_GT(vertices.size(), 0u);
        for (const DX_V::PCT& corner : vertices)
            EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.u))
                << layer;
    }
}

class LightningScene : public DeviceTest {};

TEST_F(LightningScene, AStraightBoltLightsItsLineAndNothingAboveIt)
{
    constexpr D3DCOLOR kPicture = 0x203040;
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, kPicture, 800, 600);
    // No displacement, no branches and no taper: a straight line of full width from x 100 to 502,
    // where the last point falls.
    auto bolt = SeededBolt({8, 0, 0, 7, 60, 30, 0, 0, 0, 0});
    bolt->glowWidth.value = 30;
    // Without flicker the brightness of a shown bolt is a steady 1.
    bolt->flicker.SetValue(0);
    bolt->images = {source.resources->AddImageData(FileLinkData(L"bolt_strip.png", ReadInput(kBoltStrip)))};
    bolt->effect = LW_HLSLEffectFile(
        source.resources->AddLinkData(FileLinkData(kGlowEffect, ReadInput(kGlowEffect))).value);
    bolt->blend.value = BlendScreen;
    bolt->colour.color.value = 0xFFFFFF;
    bolt->colour2.color.value = 0xFF8040;
    slide.drawnDocs.push_back(std::move(bolt));

    SceneDocument document = Played(source, PicturePosition::Fit);
    document.root->Update(0.1f);
    const Image frame = FrameAt(document, 0.2f);
    // x from 120 to 480 stays inside the bolt. At y 250 the probe is 50 above it, beyond the 15
    // that a glow of width 30 reaches to either side, so the picture has to show unchanged.
    for (unsigned x = 120; x <= 480; x += 60) {
        // The picture's own red is 0x20, so a value above 0xC0 has to come from the bolt.
        EXPECT_GT(frame.Rgb(x, 300) >> 16 & 0xFF, 0xC0u) << x;
        EXPECT_THAT(frame.Rgb(x, 250), IsColour(kPicture)) << x;
    }
    // The end glow reaches about 15 past 502, so x 600 is plain picture again, though it lies on
    // the line to the stored end at 700.
    EXPECT_THAT(frame.Rgb(600, 300), IsColour(kPicture));
}

} // namespace
