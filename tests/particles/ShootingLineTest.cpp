/*
 * Checks a system that sends shots along a path. A shot consists of a head in the particle list
 * and a trail record with a front and a tail body, which follow the same path with the tail up to
 * one trail length behind. Ages here are distances travelled in pixels, which ties positions,
 * widths, fades and texture coordinates together. The particle system keeps head quads in set 0
 * and trail quads in set 1. Tests change the settings first, build a clone with Make, and then
 * call Update with rising absolute times.
 */
#include "particles/ShootingLine.h"
#include "core/math/Vector.h"
#include "core/timing/ManualTimeLine.h"
#include "particles/ParticleSystemMech.h"
#include "tests/particles/EnvelopeShapes.h"
#include "tests/particles/LineRecords.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/EffectScene.h"
#include "tools/support/Png.h"

#include <chrono>
#include <set>

namespace {

Bytes ShootingFields(int version)
{
    // Two blocks of render settings are stored, marked by their sizes: 7 in the block after the
    // picture name and 9 in the system base at the end. The tests tell from these numbers which
    // block was read into which member.
    return Bytes()
        .Head("QMI_ShootingLine", version)
        .Raw(SplinePoints({{100, 300}, {400, 300}, {700, 300}}))
        .Int({10})
        .Text("trail")
        .Raw(DefaultBlock(7))
        .Float({0.25f, 0.75f})
        .Int({120, 15, 100, 12, 10, 90, 20, 30, 500, 1})
        .Float({1.5f, 2.5f})
        .Raw(SystemBase(9));
}

TEST(ShootingLineRecords, BothVersionsAndTears)
{
    for (int version : {2, 1}) {
        const Bytes bytes = ShootingFields(version);
        const auto line = Loaded<QMI_ShootingLine>(bytes);
        EXPECT_EQ(line->path.Count(), 3);
        EXPECT_EQ(std::tuple(line->emissionCounter.shortest.value, line->emissionCounter.longest.value),
                  std::tuple(0.25f, 0.75f));
        // The result is derived from the stored value, so this also shows that reading updates it
        // and does not just fill in the value.
        EXPECT_EQ(line->speed.result, 120) << "notified";
        EXPECT_EQ(std::tuple(line->waveAmplitude.value, line->trailLength.value), std::tuple(15u, 100u));
        EXPECT_EQ(line->trailWidth.width.result, 12);
        // The end factor is stored in percent, 30 for 0.3. The wave frequency is scaled by 0.0002,
        // so 500 becomes 0.1 radians a pixel.
        EXPECT_FLOAT_EQ(line->trailWidth.envelope.endFactor.result, 0.3f);
        EXPECT_FLOAT_EQ(line->waveFrequency.result, 0.1f);
        EXPECT_EQ(line->showHeads.value, 1);
        EXPECT_EQ(std::tuple(line->unusedFirst.value, line->unusedSecond.value), std::tuple(1.5f, 2.5f));
        const auto sizes = std::tuple(line->trail.block.size.value, line->renderData.size.value);
        // The two versions have the same layout but swap the meaning of the blocks. In version 1
        // the first block, size 7, describes the heads and the base, size 9, the trail; in version
        // 2 it is the other way round.
        EXPECT_EQ(sizes, version == 1 ? std::tuple(9u, 7u) : std::tuple(7u, 9u)) << version;
        EXPECT_EQ(line->GetKind(), ObjectKind::ParticleSystem);
        // Only a version 2 record is expected to come back byte for byte.
        if (version == 2) {
            EXPECT_EQ(Written([&](IOF_Archive& archive) { line->Save(archive); }), bytes);
        }
    }

    // The record wraps a complete shooting line record, head included, in a head of its own with
    // its own version 1.
    const Bytes tears = Bytes().Head("QMI_Tears", 1).Raw(ShootingFields(2));
    const auto read = Loaded<QMI_Tears>(tears);
    EXPECT_EQ(read->speed.result, 120);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { read->Save(archive); }), tears);
    EXPECT_EQ(Written([&](IOF_Archive& archive) { read->Clone()->Save(archive); }), tears);
    EXPECT_THROW(Loaded<QMI_ShootingLine>(Bytes().Head("QMI_ShootingLine", 3)), DocumentError);
}

/// Shots along (100, 300) to (700, 300) at 100 pixels a second, a shot a second, trails 100 long, on a
/// timeline that shows them without a prewarm, over a black picture layer.
class ShootingDraw : public RendererTest {
protected:
    ShootingDraw()
    {
        screen.layout.pictureSize = {800, 600};
        // Glow uses the blur effect, which is looked up by its library id, so it has to be filed
        // there before a test turns glow on.
        FileLibraryEffect(resources, ParticleRenderData::kBlurEffectId, BuiltEffect(L"blur"));
        SetPath(line.path, {{100, 300}, {700, 300}});
        // Trails and heads have separate render settings, and each needs an effect and a picture
        // of its own.
        for (ParticleRenderData* block : {&line.trail.block, &line.renderData}) {
            block->effectLink = FileEffect(resources, BuiltEffect(L"particle"));
            block->imageSet.value.links = {
                resources.AddImageData(FileLinkData(L"white.png", SolidPng(32, 32, kWhite)))};
        }
        line.speed.SetValue(100);
        line.trailLength.value = 100;
        // The width of 10 puts the sides of a trail 5 from the path. With a square picture, one
        // repeat of the texture also covers 10 pixels of path.
        line.trailWidth.width.SetValue(10);
        line.renderData.size.value = 8;
        // Equal limits take the chance out of the interval, so the number of shots follows from
        // the time alone.
        line.emissionCounter.shortest.value = line.emissionCounter.longest.value = 1;
        Show(line);
    }

    static void Show(QMI_ShootingLine& shooting)
    {
        shooting.timing.value = QMI_SmartTiming::Manual;
        shooting.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<FixedVisibility>(1.0f)));
    }

    std::unique_ptr<QMI_ParticleSystemMech> Make() const
    {
        // The clone is independent of the fixture's line, so later changes to it do not reach this
        // system. The caller owns the result, and references from Shooting are valid only as long
        // as it lives.
        return std::make_unique<QMI_ParticleSystemMech>(line.Clone());
    }

    static QMI_ShootingLine& Shooting(QMI_ParticleSystemMech& mech)
    {
        return static_cast<QMI_ShootingLine&>(mech.Controller());
    }

    static std::vector<DX_V::PCT> Vertices(QMI_ParticleSystemMech& mech, size_t set)
    {
        // Copies the vertices out of the locked range, so they can be kept and compared after
        // later updates.
        const auto locked = mech.ReadSet(set, mech.QuadCount(set));
        return {locked.begin(), locked.end()};
    }

    static unsigned ExpectedQuads(const QMI_ShootingLine& shooting)
    {
        unsigned q = 0;
        for (const TrailRecord& record : shooting.trails)
            q += static_cast<unsigned>(record.front->pathIndex - record.tail->pathIndex + 1);
        return q;
    }

    QMI_ShootingLine line;
};

TEST_F(ShootingDraw, TrailsHoldAQuadASampleBetweenTailAndFront)
{
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    float t = 0;
    for (int frame = 0; frame < 150; ++frame) {
        mech->Update(t += 1 / 60.0f);
        ASSERT_EQ(mech->QuadCount(1), ExpectedQuads(shooting)) << frame;
        ASSERT_EQ(mech->QuadCount(0), shooting.particles.size());
    }
    // In 2.5 s, shots start at about 0, 1 and 2 s.
    EXPECT_EQ(shooting.trails.size(), 3u) << "a shot a second";
    const TrailRecord& oldest = shooting.trails.front();
    // The front has gone 2.5 s x 100 = 250 pixels and the tail is one trail length of 100 behind
    // it. From the path start at x = 100, they are at x 350 and 250.
    EXPECT_NEAR(oldest.front->age, 250, 0.5f);
    EXPECT_NEAR(oldest.tail->age, 150, 0.5f);
    // Straight along y = 300 without a wave: the trail's sides 5 either way, from x 250 to 350.
    const auto vertices = Vertices(*mech, 1);
    ASSERT_GE(vertices.size(), 8u);
    EXPECT_NEAR(vertices[1].x, 250, 0.5f);
    // Trails are written in the order of their records, so the oldest one's quads lead the set.
    // The check stops after them.
    for (int i = 0; i < 4 * (oldest.front->pathIndex - oldest.tail->pathIndex + 1); ++i)
        EXPECT_NEAR(std::abs(vertices[i].y - 300), 5, 1e-3) << i;
}

TEST_F(ShootingDraw, TrailsGrowInFromTheTailAndFadeOutTowardsTheFrontWithTheTextureFixedToThePath)
{
    GrowIn(line.trailWidth.envelope);
    FadeOut(line.trail.block.alphaEnvelope);
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    float t = 0;
    for (int frame = 0; frame < 150; ++frame)
        mech->Update(t += 1 / 60.0f);
    const TrailRecord& oldest = shooting.trails.front();
    const float front = oldest.front->age;
    // Until the front has gone 100 pixels, the tail waits at the start and the trail is shorter.
    // The formula for u below holds then too, but u would not begin at 0.
    ASSERT_NEAR(front - oldest.tail->age, 100, 1e-3) << "fully drawn out";

    // Along y = 300 from x = 100: a trail point at x has gone x - 100, and u runs from 0 at the tail to 1 at
    // the front.
    const auto vertices = Vertices(*mech, 1);
    const size_t count = 4 * static_cast<size_t>(oldest.front->pathIndex - oldest.tail->pathIndex + 1);
    ASSERT_GE(vertices.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const float travelled = vertices[i].x - 100;
        // With the front at 250, a vertex at x = 300 has travelled 200, so u = 1 - 50 / 100 = 0.5,
        // the middle of the trail.
        const float u = 1 - (front - travelled) / 100;
        EXPECT_NEAR(2 * std::abs(vertices[i].y - 300), 10 * GrownIn(u), 0.02f) << i << ", u " << u;
        // Alpha is packed into a whole number, so it may be off by up to one step.
        EXPECT_NEAR(static_cast<float>(vertices[i].colour >> 24), 255 * FadedOut(u), 1.01f)
            << i << ", u " << u;
        // v depends on the distance along the path alone, 200 / 10 = 20 for the same vertex. The
        // picture therefore stays put while the trail moves over it.
        EXPECT_NEAR(vertices[i].v, travelled / 10, 1e-3f) << i;
    }
}

TEST_F(ShootingDraw, ATrailPointSitsWhereTheHeadPassed)
{
    line.waveAmplitude.value = 20;
    line.waveFrequency.SetValue(300); // 0.06 radians a pixel
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    // This first update launches the shot, so the loop below has a head and a tail to compare.
    mech->Update(0.1f);
    ASSERT_EQ(shooting.particles.size(), 1u);
    float t = 0.1f;
    for (int frame = 0; frame < 30; ++frame) {
        mech->Update(t += 1 / 60.0f);
        ParticleBody& head = *shooting.particles[0];
        ParticleBody& tail = *shooting.trails.front().tail;
        const float age = tail.age;
        // Giving the tail the head's age and stepping by 0 works out its position anew without
        // letting time pass. The two agree only if both use the same wave phase and offset, so the
        // trail follows the head's wave and not one of its own.
        tail.age = head.age;
        tail.Step(0);
        EXPECT_NEAR(tail.position.x, head.position.x, 1e-3) << frame;
        EXPECT_NEAR(tail.position.y, head.position.y, 1e-3) << frame;
        // Puts the real age back; otherwise the next update would carry the tail on from the
        // head's place.
        tail.age = age;
    }
}

/// The trail quads as a particle that walks each trail's samples with the wave's routines gives them, one
/// point at a time, for a count of quads.
std::vector<DX_V::PCT> WalkedTrails(const QMI_ShootingLine& shooting, size_t quads)
{
    // The result has exactly the size asked for. Writing stops when it is full, so a count that is
    // too small cuts the last trails off and does not run past the end.
    std::vector<DX_V::PCT> vertices(4 * quads);
    const float trailLength = static_cast<float>(shooting.trailLength.value);
    const float width = static_cast<float>(shooting.trailWidth.width.value);
    const float texLength = width * shooting.trail.Aspect();
    const D3DXVECTOR3 rgb = ColourOf(shooting.trail.block.colour.color.value);
    const float alpha = static_cast<float>(shooting.trail.block.colour.Alpha());
    const auto along = [&](const TrailRecord& record, float age) {
        // The place in the trail, measured back from the front: with the front at 250 and a length
        // of 100, an age of 200 gives 0.5. A trail that is still growing does not start at 0: a
        // front at 30 and a tail at 0 put the tail at 0.7. A length of 0 would divide by zero, so
        // it counts as the front.
        return trailLength != 0 ? 1 - (record.front->age - age) / trailLength : 1;
    };
    const auto widthAt = [&](const TrailRecord& record, float age) {
        return width * EnvelopeFactor(shooting.trailWidth.envelope, along(record, age));
    };
    const auto pointOf = [&](const ParticleBody& particle, const TrailRecord& record) {
        StripPoint point;
        point.position = particle.position;
        point.r = rgb.x, point.g = rgb.y, point.b = rgb.z;
        point.a =
            alpha * EnvelopeFactor(shooting.trail.block.alphaEnvelope, along(record, particle.age)) / 255;
        // With no picture the length of a repeat is 0, and v stays 0 instead of dividing by it.
        point.v = texLength > 0 ? particle.age / texLength : 0;
        return point;
    };
    const std::vector<PathSample>& samples = shooting.trailSamples;
    const int last = static_cast<int>(samples.size()) - 1;
    ParticleBody walker({0, 0, 0});
    auto wave = std::make_unique<IPR_Harmonic>(6, 0.0f, 0.0f, shooting.waveFrequency.result, 1.0f);
    // The routine moves into the walker on the next line, but the object itself stays where it is.
    // This reference is needed to set the phase of each trail.
    IPR_Harmonic& phased = *wave;
    walker.AddRoutine(std::move(wave));
    walker.AddRoutine(std::make_unique<IPR_IndexedPathPoint>(samples, shooting.waveAmplitude));

    DX_V::PCT* out = vertices.data();
    DX_V::PCT* const end = out + vertices.size();
    for (const TrailRecord& record : shooting.trails) {
        const ParticleBody& front = *record.front;
        const ParticleBody& tail = *record.tail;
        walker.Reset({0, 0, 0});
        // One walker serves all trails, so it takes over the offset and phase of the shot in hand.
        // With those left from the trail before, the wave would be shifted.
        walker.pathOffset = tail.pathOffset;
        phased.phase = record.phase;
        StripPoint previous = pointOf(tail, record);
        // The first point of a trail has no direction until the point after it is known, so its
        // sides are placed just before the first quad is written. On later calls the sides are
        // already there and nothing happens.
        const auto giveSides = [&](const StripPoint& next) {
            if (previous.sidesDone == 0) {
                previous.direction = Normalised(next.position - previous.position);
                previous.PlaceSides(widthAt(record, tail.age) * 0.5f);
            }
        };
        // Starts one past the tail, because the tail's own position is the first point, and stops
        // at the front's index. The last stretch to the front itself follows after the loop.
        for (walker.pathIndex = tail.pathIndex + 1; walker.pathIndex <= front.pathIndex && out != end;
             ++walker.pathIndex, out += 4) {
            const int index = std::min(walker.pathIndex, last);
            // A sample sits where the one before it ends, so its distance is that sample's
            // endDistance; sample 0 sits at 0. The index is limited to the last sample, as a
            // front's index may lie beyond it.
            walker.age = index < 1 ? 0 : samples[index - 1].endDistance;
            walker.Step(0);
            StripPoint current = pointOf(walker, record);
            giveSides(current);
            WriteStripQuadSegmentDirection(out, previous, widthAt(record, walker.age), current);
            previous = current;
        }
        if (out == end)
            break;
        const ParticleBody* ending = &front;
        // Past the end of the path there is nothing to draw on, so the trail closes at the path's
        // last point. The front itself runs on, since the record lives until its tail has arrived
        // too.
        if (front.age >= shooting.PathLength()) {
            walker.pathIndex = last;
            walker.age = shooting.PathLength();
            walker.Step(0);
            ending = &walker;
        }
        StripPoint current = pointOf(*ending, record);
        giveSides(current);
        // The closing point takes over the direction of the segment before it. The front may be so
        // close to the last sample that a direction worked out from the two would be unreliable or
        // zero.
        current.direction = previous.direction;
        WriteStripQuadOwnDirection(out, previous, widthAt(record, ending->age), current);
        out += 4;
    }
    return vertices;
}

TEST_F(ShootingDraw, TrailQuadsAreBitForBitThoseOfAParticleWalkingEachTrail)
{
    // A bend, a wave, both envelopes, a coloured, half transparent block with a picture twice as tall as
    // wide, and fronts that run past the end.
    SetPath(line.path, {{100, 300}, {400, 150}, {700, 320}});
    line.speed.SetValue(300);
    line.waveAmplitude.value = 20;
    line.waveFrequency.SetValue(300);
    line.emissionCounter.shortest.value = 0.3f;
    line.emissionCounter.longest.value = 0.6f;
    GrowIn(line.trailWidth.envelope);
    FadeOut(line.trail.block.alphaEnvelope);
    line.trail.block.colour.color.value = 0x3366CC;
    line.trail.block.colour.transparency.SetValue(50);
    line.trail.block.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"tall.png", SolidPng(16, 32, kWhite)))};
    // Intervals between 0.3 and 0.6 s are drawn at random. The seed makes the run repeatable and
    // is set before the system exists.
    std::srand(3);
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    // Without an aspect, v would be 0 on both sides and the comparison of texture coordinates
    // would show nothing.
    ASSERT_GT(shooting.trail.Aspect(), 0);
    float t = 0;
    bool pastTheEnd = false;
    size_t most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        mech->Update(t += 1 / 60.0f);
        const std::vector<DX_V::PCT> drawn = Vertices(*mech, 1);
        // The expected quads are built from the system's own count, so the sizes agree by
        // construction. Whether that count is right is the matter of the test on quads per sample.
        const std::vector<DX_V::PCT> walked = WalkedTrails(shooting, mech->QuadCount(1));
        ASSERT_EQ(drawn.size(), walked.size()) << frame;
        // Compares the bits, with no tolerance, so the arithmetic must match in kind and order and
        // not just in value.
        ASSERT_EQ(std::memcmp(drawn.data(), walked.data(), drawn.size() * sizeof(DX_V::PCT)), 0) << frame;
        for (const TrailRecord& record : shooting.trails)
            pastTheEnd = pastTheEnd || record.front->age >= shooting.PathLength();
        most = std::max(most, shooting.trails.size());
    }
    // Shows that the run reached the case that matters most. The path is about 680 pixels long, so
    // at 300 a second fronts pass the end after some 2.3 s, well within the 4 s played.
    EXPECT_TRUE(pastTheEnd);
    EXPECT_GE(most, 3u);
}

TEST_F(ShootingDraw, FrontsRunPastTheEndClampedAndRecordsDieWhenTheirTailsPassIt)
{
    // An interval of 100 s leaves a single shot, so the lists can be checked for being empty.
    line.emissionCounter.shortest.value = line.emissionCounter.longest.value = 100;
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    float t = 0;
    mech->Update(t += 0.1f);
    ASSERT_EQ(shooting.trails.size(), 1u);
    // The path is 600 long. At 650 the front is beyond it, while the tail at 550 is still on it.
    // The head has no trail to wait for and dies at 600.
    while (shooting.trails.front().front->age < 650)
        mech->Update(t += 0.1f);
    EXPECT_TRUE(shooting.particles.empty()) << "the head died at the end";
    // The last trail point is the path end, not the front beyond it.
    const auto vertices = Vertices(*mech, 1);
    ASSERT_GE(vertices.size(), 4u);
    // The last four vertices are the quad at the front. Its vertices 0 and 2 are the two sides at
    // the far end, so their y values add up to twice the path's 300.
    const DX_V::PCT* last = &vertices[vertices.size() - 4];
    EXPECT_NEAR(last[0].x, 700, 1e-2);
    EXPECT_NEAR(last[2].x, 700, 1e-2);
    EXPECT_NEAR(last[0].y + last[2].y, 600, 1e-2);

    // Each update moves the shot 10 pixels, so the tail is now near 590. Two more updates take it
    // to about 610, past the end.
    while (shooting.trails.front().front->age < 690)
        mech->Update(t += 0.1f);
    EXPECT_EQ(shooting.trails.size(), 1u) << "its tail has not passed the end yet";
    mech->Update(t += 0.1f);
    mech->Update(t += 0.1f);
    EXPECT_TRUE(shooting.trails.empty());
    EXPECT_EQ(mech->QuadCount(1), 0u);
}

TEST_F(ShootingDraw, ASpentShotLendsItsBodiesAndRoutinesToTheNext)
{
    // A shot every 10 s: the first is gone, trail and all, 7 s after its launch.
    line.emissionCounter.shortest.value = line.emissionCounter.longest.value = 10;
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    const auto shot = [&] {
        // Collects the addresses of the head, the front and the tail with their routines. Being a
        // set, it does not record which role an object had, so the next shot may use a body in
        // another role.
        std::set<const void*> parts;
        const auto add = [&](const ParticleBody& body) {
            parts.insert(&body);
            parts.insert(body.lifeRoutine.Get());
            for (const RoutineRef& routine : body.routines)
                parts.insert(routine.Get());
        };
        EXPECT_EQ(shooting.particles.size(), 1u);
        EXPECT_EQ(shooting.trails.size(), 1u);
        // An EXPECT does not end the test, so empty lists have to be kept from being indexed here.
        if (!shooting.particles.empty() && !shooting.trails.empty()) {
            add(*shooting.particles[0]);
            add(*shooting.trails[0].front);
            add(*shooting.trails[0].tail);
        }
        return parts;
    };
    float t = 0.1f;
    mech->Update(t);
    const std::set<const void*> first = shot();
    // The head ends after 6 s and the tail after 7 s, while the second shot starts at about 10 s.
    // At 9 s the system is therefore empty and all parts of the first shot are back in their
    // pools.
    for (; t < 9; t += 0.1f)
        mech->Update(t);
    ASSERT_TRUE(shooting.trails.empty());
    ASSERT_TRUE(shooting.particles.empty());
    // Blocks of the same sizes held meanwhile, so that freed memory could not come back by chance.
    std::vector<std::unique_ptr<ParticleBody>> heldBodies;
    std::vector<std::unique_ptr<InnerParticleRoutine>> heldRoutines;
    for (int i = 0; i < 3; ++i) {
        heldBodies.push_back(std::make_unique<ParticleBody>(D3DXVECTOR3(0, 0, 0)));
        heldRoutines.push_back(std::make_unique<IPR_PathPoint>(shooting.walker, line.waveAmplitude));
        heldRoutines.push_back(std::make_unique<IPR_Harmonic>(6, 0.0f, 0.0f, 1.0f, 1.0f));
    }
    heldRoutines.push_back(std::make_unique<IPR_ConstPath>(shooting.path, line.speed));
    heldRoutines.push_back(std::make_unique<IPR_ConstDistance>(1.0f, line.speed));
    while (shooting.particles.empty())
        mech->Update(t += 0.1f);
    // The same addresses mean that the second shot was built wholly from the parts of the first.
    EXPECT_EQ(shot(), first);
}

TEST_F(ShootingDraw, PrewarmsForTheTimeAShotTakesAndBuildsNoQuads)
{
    // The fixture's manual timing starts without a prewarm, so the test has to switch to the
    // continuous one before it builds the system.
    line.timing.value = QMI_SmartTiming::Continuous;
    line.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<FixedVisibility>(1.0f)));
    const auto mech = Make();
    QMI_ShootingLine& shooting = Shooting(*mech);
    // A path of 600 pixels at 100 a second takes 6 s, so the picture starts with shots spread over
    // its whole length.
    EXPECT_NEAR(shooting.GetPrewarmTime(), 6, 1e-4);
    const int steps = QMI_ParticleSystemCtrl::PrewarmSteps(shooting.GetPrewarmTime());
    // One step more or less is allowed, since 6 / 0.1 in floats may fall just short of or just
    // above 60.
    EXPECT_NEAR(steps, 60, 1);
    // Steps of 0.1 s: the first shot's front has gone 10 pixels a step.
    ASSERT_FALSE(shooting.trails.empty());
    EXPECT_NEAR(shooting.trails.front().front->age, 10.0f * steps, 1e-2);
    EXPECT_NEAR(shooting.trails.size(), 6.5, 0.5) << "a shot a second";
    // The prewarm moves the particles only. Quads are written by a later update, so 60
    // intermediate states cost no geometry.
    EXPECT_EQ(mech->QuadCount(0) + mech->QuadCount(1), 0u);
}

TEST_F(ShootingDraw, TearsPlayAsAShootingLine)
{
    line.waveAmplitude.value = 10;
    line.waveFrequency.SetValue(100);
    // Shortest and longest now differ, so the intervals are random and the two systems match only
    // if they draw alike.
    line.emissionCounter.shortest.value = 0.2f;
    QMI_Tears tears;
    // A timeline with a record of its own while the record is written.
    line.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<QMI_ManualTimeLine>()));
    const std::vector<uint8_t> stored = Written([&](IOF_Archive& archive) { line.WriteRecord(archive); });
    // The tears object gets its settings through its record, so the test covers reading as well as
    // playing.
    ReadAll(stored, [&](IOF_Archive& archive) { tears.ReadRecord(archive, 1); });
    // Replaces the timeline used for writing; both systems must play on the same kind, or their
    // visibility could differ.
    Show(line);
    Show(tears);
    std::vector<std::vector<DX_V::PCT>> played[2];
    int which = 0;
    for (QMI_ParticleSystemCtrl* system : std::initializer_list<QMI_ParticleSystemCtrl*>{&line, &tears}) {
        // Seeded anew for each system, so that both start from the same random numbers.
        std::srand(7);
        QMI_ParticleSystemMech mech(system->Clone());
        float t = 0;
        for (int frame = 0; frame < 120; ++frame) {
            mech.Update(t += 1 / 60.0f);
            played[which].push_back(Vertices(mech, 0));
            played[which].push_back(Vertices(mech, 1));
        }
        ++which;
    }
    ASSERT_EQ(played[0].size(), played[1].size());
    for (size_t i = 0; i < played[0].size(); ++i) {
        ASSERT_EQ(played[0][i].size(), played[1][i].size()) << i;
        EXPECT_EQ(
            std::memcmp(played[0][i].data(), played[1][i].data(), played[0][i].size() * sizeof(DX_V::PCT)), 0)
            << i;
    }
    // Two runs that drew nothing would be equal too, so the last frame must hold trail vertices.
    EXPECT_GT(played[0].back().size(), 0u);
}

TEST_F(ShootingDraw, BackgroundCountMatchesTheHandOversOfRender)
{
    // The four bits of the counter stand for the trail's blend, the trail's glow, shown heads and
    // the heads' glow, which covers all 16 combinations.
    for (int settings = 0; settings < 16; ++settings) {
        line.trail.block.blend.value = settings & 1;
        line.trail.block.glowMode.value = settings & 2 ? 2 : 0;
        line.showHeads.value = settings & 4 ? 1 : 0;
        line.renderData.glowMode.value = settings & 8 ? 2 : 1;
        const auto mech = Make();
        mech->Update(0.1f);
        // The trail's blend and its glow mode 2 need one hand-over each. The heads add one only if
        // they are shown and have glow mode 2, hence the test for both bits of 12. Settings 8
        // gives 0, settings 7 gives 2 and settings 15 gives 3.
        const int expected = (settings & 1) + (settings & 2 ? 1 : 0) + ((settings & 12) == 12 ? 1 : 0);
        EXPECT_EQ(mech->BackgroundCount(), expected) << settings;
        // Render lowers this count by one for each hand-over. Starting at 10 leaves room for the
        // largest case, 3, so the difference is the exact number. It must equal what
        // BackgroundCount announced.
        int waiting = 10;
        Drawn([&] { mech->Render(layer, &waiting); });
        EXPECT_EQ(10 - waiting, expected) << settings;
    }
}

TEST_F(ShootingDraw, ShotsThatNeverEndStayBoundedOverAnHour)
{
    // At speed 0 a shot needs forever for the path, so a prewarm as long as that time would not
    // end. The interval limits are just as unusable, one not a number and the other negative.
    line.speed.SetValue(0);
    line.timing.value = QMI_SmartTiming::Continuous;
    line.timing.SetTimeline(LW_SafePtr<QMI_Timing>(std::make_unique<FixedVisibility>(1.0f)));
    line.emissionCounter.shortest.value = std::nanf("");
    line.emissionCounter.longest.value = -5;
    const auto start = std::chrono::steady_clock::now();
    const auto mech = Make();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "no endless prewarm";
    QMI_ShootingLine& shooting = Shooting(*mech);
    // The prewarm has not launched anything, so the shots counted below come from the updates.
    EXPECT_TRUE(shooting.trails.empty());
    // A frame every 10 s of the fake clock; every frame steps by the longest step. Some 200 shots a frame
    // reach the cap well within the hour.
    for (float t = 10; t <= 3600; t += 10)
        mech->Update(t);
    EXPECT_EQ(shooting.trails.size(), QMI_ParticleSystemCtrl::kMostParticles);
    EXPECT_EQ(shooting.particles.size(), QMI_ParticleSystemCtrl::kMostParticles);
    // Front and tail stay at the start with the same index, so each trail has 0 + 1 = 1 quad and
    // the quads reach the cap together with the trails.
    EXPECT_EQ(mech->QuadCount(1), QMI_ParticleSystemCtrl::kMostParticles);
    int waiting = 0;
    // Rendering with both lists at the cap only has to get through; the picture is not looked at.
    Drawn([&] { mech->Render(layer, &waiting); });
}

} // namespace
