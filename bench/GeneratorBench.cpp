// What a particle generator's frame costs per particle: the update of its particles and processes, and the
// writing of one rotated quad each into a device's layer; and what it allocates and creates once settled.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "bench/VertexFingerprint.h"
#include "core/math/Scalar.h"
#include "core/math/SinCos.h"
#include "core/math/SinCosFour.h"
#include "core/params/ColorParams.h"
#include "core/resources/DocResManager.h"
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/FallingStars.h"
#include "generators/Lightning.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"
#include "generators/RadialRays.h"
#include "generators/Smoke.h"
#include "generators/TwinklingStars.h"
#include "tests/support/CountingDevice.h"
#include "tools/support/HiddenScreen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

/// The processor time of this thread, which a loaded machine does not inflate as it does the clock's.
double ThreadSeconds()
{
    // A FILETIME holds a count of 100 ns units in two 32-bit halves, so the high half is shifted
    // up by 32 and the whole multiplied by 1e-7: 10,000,000 units are 1 s. The callers take the
    // difference over 2,000 frames, because the system may advance these times in coarse steps.
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) *
               1e-7;
    };
    // Kernel time belongs to the cost too, as calls into the driver may spend part of theirs
    // there.
    return seconds(kernel) + seconds(user);
}

/// Thread time over the measured frames, per item and frame.
void ReportThreadTime(double seconds, double items)
{
    // The empty name keeps the figure in the column of the rows that Report prints. With 0.24 s
    // over 2,400 particles and 2,000 frames, that is 4,800,000 items at 50 ns.
    std::printf("  %-16s mean %5.1f ns per particle per frame of thread time\n", "", seconds * 1e9 / items);
}

/// Where the generator's update spent its time in the last frame, in seconds.
struct UpdateSections {
    // BenchGenerator::Update overwrites these at each profiled frame and adds nothing up. The
    // steps already contain the three parts below, so the two groups must not be summed.
    double steps = 0, origins = 0, emission = 0;
    /// Parts of the steps: the clock, the origins' list and the particles' list.
    double clock = 0, originList = 0, particleList = 0;
};

/// Eight origins circling the view, each emitting one particle a frame at 100 a second, whose particles live
/// 5 s and spin: 2,400 of them once settled. More a second, or a longer life, make more.
class BenchGenerator final : public LW_ParticleGenerator {
public:
    explicit BenchGenerator(unsigned seconds = 5, unsigned perSecond = 100)
    {
        life.SetValue(seconds);
        rate.SetValue(perSecond);
        speed.SetValue(60);
        emitting.value = 1;
        // All eight start at the centre of the view; Update puts them on their ellipse before
        // anything is emitted.
        for (int i = 0; i < 8; ++i)
            origins.Add({400, 300, 0});
    }

    // Draws nothing, because the benchmark calls WriteQuads itself and can so time the writing
    // apart from the update.
    void Render(LW_ABRender&, LW_ParticlesObj&) override {}
    void Build(LW_ParticlesObj& object) override { object.SetLayerCount(1, LayerVertices::EveryFrame); }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<BenchGenerator>(*this);
    }

    // Steps the clock and both lists, then moves the origins, then emits. With `sections` null the
    // base class does the stepping; otherwise the same steps run here one by one, so a change to
    // the base class's update has to be repeated here or the profile measures something else.
    void Update(float time, LW_ParticlesObj& object) override
    {
        UpdateSections parts;
        // The base class's update, part by part when profiled.
        const double steps = sections ? Time([&] {
            // The clock goes first, since both lists are stepped by the dt that it sets.
            parts.clock = Time([&] { clock.Step(time); });
            parts.originList = Time([&] { StepParticleList(origins, clock.dt); });
            parts.particleList = Time([&] { StepParticleList(particles, clock.dt); });
        })
                                      : Time([&] { LW_ParticleGenerator::Update(time, object); });
        const double moved = Time([&] {
            for (size_t i = 0; i < origins.size(); ++i) {
                // The origins stand an eighth of a turn apart on an ellipse of 250 by 200 around
                // (400, 300). At a total of 0, origin 2 has the angle pi/2 and lies at (400, 500).
                const float angle = clock.total + static_cast<float>(i) * kPi / 4;
                origins[i].position = {400 + 250 * std::cos(angle), 300 + 200 * std::sin(angle), 0};
            }
        });
        // Emission follows the move, so that it works from this frame's origins.
        const double emitted = Time([&] { EmitFromOrigins(clock.total); });
        // The values go in by position, so their order must stay that of the fields in
        // UpdateSections.
        if (sections)
            *sections = {steps, moved, emitted, parts.clock, parts.originList, parts.particleList};
    }

    void InitParticle(GeneratorParticle& particle, const GeneratorParticle& origin) override
    {
        // The base class sets the particle up first; the fixed size and the spin then go on top,
        // so the size of 8 stands whatever the base class chose.
        LW_ParticleGenerator::InitParticle(particle, origin);
        particle.Size() = 8;
        // One random draw for each particle. Another draw, or one in another place, shifts the
        // sequence for all later particles and with it the generator's fingerprint.
        particle.processes.Add<PSpin>(RandomBetween(-3, 3));
    }

    void WriteQuads(LW_ParticlesObj& object)
    {
        // The count is set before the lock and holds for the frame even if the lock fails. In that
        // case no quad is written and there is nothing to unlock.
        object.SetQuadCount(0, static_cast<unsigned>(particles.size()));
        if (!object.LockLayer(0))
            return;
        object.SetRotatedQuads(particles, 1, 1, 1, colour);
        object.UnlockLayer(0);
    }

    TransparentColor colour;
    /// Not copied.
    UpdateSections* sections = nullptr;
};

/// Every vertex and bounding rectangle of every layer of the object, read back; the layers' own locks would
/// discard what those written every frame hold.
void AddLayers(VertexFingerprint& print, LW_ParticlesObj& object)
{
    // A quad has four vertices, so 10 quads read 40 of them. A layer without quads adds nothing to
    // the print.
    for (unsigned layer = 0; layer < object.LayerCount(); ++layer) {
        const GeneratorLayer& quads = object.Layer(layer);
        if (quads.quadCount == 0)
            continue;
        const auto vertices = quads.quads.vertices.Lock(4 * quads.quadCount, D3DLOCK_READONLY);
        print.Add(vertices.data(), vertices.size_bytes());
        print.Add(quads.rects.data(), quads.quadCount * sizeof(RectF));
    }
}

/// The fingerprint of a fresh object's layers over its first frames at 60 a second, from a fixed seed.
bool CheckFingerprint(const char* name, uint64_t recorded,
                      const std::function<std::unique_ptr<LW_ParticlesObj>()>& make,
                      const std::function<void(LW_ParticlesObj&, float)>& frame)
{
    // Seeded before the object is made, because making it may already draw random numbers. Seeding
    // for each scene also keeps its fingerprint independent of the scenes checked before it.
    std::srand(4242);
    const std::unique_ptr<LW_ParticlesObj> object = make();
    VertexFingerprint print;
    for (int i = 0; i < VertexFingerprint::kFrames; ++i) {
        frame(*object, static_cast<float>(i) / 60);
        // Added after each frame and not just after the last, so a difference that later frames
        // would hide still shows.
        AddLayers(print, *object);
    }
    return print.Check(name, recorded);
}

// The frame of those objects whose update also writes their quads.
void UpdateOnly(LW_ParticlesObj& object, float time)
{
    object.Update(time);
}

// Nanoseconds per live particle, one entry for each measured frame. The same index in both lists
// is the same frame, which wmain needs to add them up.
struct Figures {
    std::vector<double> update, write;
};

// Takes the values by copy, since sorting the caller's list would lose the order of its frames.
// The list must not be empty, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    // The index is cut to a whole number: of 2,000 values, 0.95 picks index 1,899 and 0.5 picks
    // index 999, the lower of the two middle ones.
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Needs at least one value, since it divides by their number.
double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

void Report(const char* name, const std::vector<double>& nanoseconds)
{
    std::printf("  %-16s mean %5.1f   median %5.1f   p95 %5.1f ns per particle per frame\n", name,
                Mean(nanoseconds), Percentile(nanoseconds, 0.5), Percentile(nanoseconds, 0.95));
}

/// A settled frame of an object whose every frame writes its quads afresh, per item (a quad or a ray).
template <class Frame>
void MeasureFrames(const char* name, const char* row, size_t items, Frame frame)
{
    constexpr int kWarmUp = 300, kFrames = 2000;
    std::vector<double> nanoseconds;
    size_t allocated = 0;
    double cpu = 0;
    // At least 1, so that a scene without items does not divide by zero.
    const auto each = static_cast<double>(std::max<size_t>(items, 1));
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const float time = static_cast<float>(i) / 60;
        // Read once at the end of the warm-up, so the thread time also includes the loop's own
        // bookkeeping, unlike the cost of each frame.
        if (i == kWarmUp)
            cpu = ThreadSeconds();
        const size_t before = allocations;
        const double cost = Time([&] { frame(time); });
        if (i >= kWarmUp) {
            // Taken before the push_back below, whose growth of the list would otherwise count as
            // the frame's own allocation.
            allocated += allocations - before;
            nanoseconds.push_back(cost * 1e9 / each);
        }
    }
    cpu = ThreadSeconds() - cpu;
    std::printf("%s\n", name);
    Report(row, nanoseconds);
    ReportThreadTime(cpu, each * kFrames);
    std::printf("  %.2f allocations a frame\n", static_cast<double>(allocated) / kFrames);
}

/// The floor of a line's quad writing: the bytes that its last frame left in each of its layers, copied by
/// memcpy into the same layers locked as the line locks them; and the locks alone. Per item, as the line's
/// own row.
void MeasureFloor(LW_ParticlesObj& object, size_t items)
{
    constexpr int kFrames = 1000;
    // One copy for each layer, at the layer's index; an empty one marks a layer without quads,
    // which both loops below pass over. The copies are taken before the first LockLayer, which may
    // discard what the last frame wrote. The object must therefore have run a frame already.
    std::vector<std::vector<DX_V::PCT>> copies(object.LayerCount());
    for (unsigned layer = 0; layer < object.LayerCount(); ++layer) {
        const GeneratorLayer& quads = object.Layer(layer);
        if (quads.quadCount == 0)
            continue;
        const auto vertices = quads.quads.vertices.Lock(4 * quads.quadCount, D3DLOCK_READONLY);
        copies[layer].assign(vertices.begin(), vertices.end());
    }
    const auto each = static_cast<double>(std::max<size_t>(items, 1));
    std::vector<double> floor, locks;
    for (int i = 0; i < kFrames; ++i) {
        floor.push_back(Time([&] {
                            for (unsigned layer = 0; layer < object.LayerCount(); ++layer) {
                                if (copies[layer].empty() || !object.LockLayer(layer))
                                    continue;
                                // `locked` is valid only between LockLayer and UnlockLayer, so the
                                // copy has to stay between them.
                                std::memcpy(object.Layer(layer).locked, copies[layer].data(),
                                            copies[layer].size() * sizeof(DX_V::PCT));
                                object.UnlockLayer(layer);
                            }
                        }) *
                        1e9 / each);
        // A run of its own with the same locks and no copy. Subtracted from the floor, it leaves
        // roughly the cost of moving the bytes.
        locks.push_back(Time([&] {
                            for (unsigned layer = 0; layer < object.LayerCount(); ++layer)
                                if (!copies[layer].empty() && object.LockLayer(layer))
                                    object.UnlockLayer(layer);
                        }) *
                        1e9 / each);
    }
    Report("floor (memcpy)", floor);
    Report("locks alone", locks);
}

/// What one row of a scaling table measures: per item and frame, after the object has settled.
template <class Count>
void MeasureRow(const char* name, LW_ParticlesObj& object, int warmUp, int frames, Count count,
                const std::function<void(LW_ParticlesObj&, float)>& frame)
{
    // Unlike MeasureFrames, this asks for the number of items after each frame, so every frame is
    // divided by its own number. The count is read outside the timed part.
    std::vector<double> nanoseconds;
    size_t items = 0, allocated = 0;
    for (int i = 0; i < warmUp + frames; ++i) {
        const float time = static_cast<float>(i) / 60;
        const size_t before = allocations;
        const double cost = Time([&] { frame(object, time); });
        if (i >= warmUp) {
            allocated += allocations - before;
            const size_t now = count();
            items += now;
            nanoseconds.push_back(cost * 1e9 / static_cast<double>(std::max<size_t>(now, 1)));
        }
    }
    // The items printed are the average over the measured frames, rounded down.
    std::printf("  %-28s %6zu items   median %5.1f   p95 %5.1f ns per item per frame   %.2f allocations a "
                "frame\n",
                name, items / static_cast<size_t>(frames), Percentile(nanoseconds, 0.5),
                Percentile(nanoseconds, 0.95), static_cast<double>(allocated) / frames);
}

std::unique_ptr<LW_ParticlesObj> MakeGenerator(unsigned seconds = 5, unsigned perSecond = 100)
{
    return std::make_unique<LW_ParticlesObj>(std::make_unique<BenchGenerator>(seconds, perSecond));
}

void GeneratorFrame(LW_ParticlesObj& object, float time)
{
    // The update alone leaves the layer unwritten, so WriteQuads has to follow it. The cast holds
    // only for objects from MakeGenerator.
    object.Update(time);
    static_cast<BenchGenerator&>(object.Generator()).WriteQuads(object);
}

/// 5000 dabs on a grid.
template <class Brush, class SetUp>
std::unique_ptr<LW_ParticlesObj> MakeBrush(SetUp setUp)
{
    auto brush = std::make_unique<Brush>();
    brush->brushSize.value = 6;
    // The settings go in before the dabs, so that AddParticle finds them in place.
    setUp(*brush);
    for (int i = 0; i < 5000; ++i) {
        // 100 columns 8 apart and 50 rows 12 apart fill the 800 x 600 view. Dab 257 is in column
        // 57 of row 2, at (456, 24), and the last one is at (792, 588).
        const D3DXVECTOR3 at{static_cast<float>(i % 100) * 8, static_cast<float>(i / 100) * 12, 0};
        brush->AddParticle(at, RandomBetween(0.5f, 1), RandomBetween(0.5f, 1), RandomFraction(),
                           RandomFraction());
    }
    return std::make_unique<LW_ParticlesObj>(std::move(brush));
}

std::unique_ptr<LW_ParticlesObj> MakeTwinkles()
{
    return MakeBrush<LW_TwinklingStars>([](LW_TwinklingStars& stars) { stars.twinkleSpeed.SetValue(100); });
}

std::unique_ptr<LW_ParticlesObj> MakeBling()
{
    return MakeBrush<LW_Bling>([](LW_Bling& bling) {
        bling.growTime.SetValue(50);
        bling.shrinkTime.SetValue(150);
        bling.minSize.SetValue(20);
    });
}

std::unique_ptr<LW_ParticlesObj> MakeAurora()
{
    return MakeBrush<LW_Aurora>([](LW_Aurora& aurora) {
        aurora.rayLength.value = 40;
        aurora.heightWaveAmount.SetValue(30);
        aurora.alphaWaveAmount.SetValue(50);
        aurora.shiftWaveAmount.SetValue(20);
        aurora.shiftAngle.value = 30;
    });
}

/// Each brush's update with its quads.
void MeasureBrush(const char* name, const std::function<std::unique_ptr<LW_ParticlesObj>()>& make)
{
    const auto object = make();
    char title[64];
    std::snprintf(title, sizeof title, "%s, 5000 dabs", name);
    // The 5000 here and in the floor below must match the dabs that MakeBrush adds, or every
    // figure per item is off.
    MeasureFrames(title, "update and quads", 5000, [&](float time) { object->Update(time); });
    // Comes after the measured frames, as it copies the bytes that the last of them left.
    MeasureFloor(*object, 5000);
}

/// About 300 live puffs: 100 a second, each living 3 s.
std::unique_ptr<LW_ParticlesObj> MakeSmoke()
{
    auto smoke = std::make_unique<LW_Smoke>();
    smoke->position.value = {400, 500, 0};
    smoke->originLife.SetValue(75);
    smoke->originRate.value = 100;
    smoke->originExtra.value = 40;
    smoke->direction.SetValue(90);
    smoke->direction.spread.value = 15;
    smoke->originClock.SetValue(50);
    return std::make_unique<LW_ParticlesObj>(std::move(smoke));
}

void MeasureSmoke()
{
    const auto made = MakeSmoke();
    LW_ParticlesObj& object = *made;
    // A reference to the generator's own list, so its size is that of the current frame. The
    // object has to outlive it.
    const auto& puffs = static_cast<const LW_Smoke&>(object.Generator()).liveOrigins;

    constexpr int kWarmUp = 300, kFrames = 2000;
    std::vector<double> nanoseconds;
    size_t allocated = 0, live = 0;
    double cpu = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        const float time = static_cast<float>(frame) / 60;
        if (frame == kWarmUp)
            cpu = ThreadSeconds();
        const size_t before = allocations;
        const double update = Time([&] { object.Update(time); });
        if (frame >= kWarmUp) {
            allocated += allocations - before;
            // The number of puffs changes from frame to frame, which is why the smoke has its own
            // loop: each frame is divided by its own number. The sum then serves as the item count
            // for the thread time, and divided by the frames as the average.
            live += puffs.size();
            nanoseconds.push_back(update * 1e9 / static_cast<double>(std::max<size_t>(puffs.size(), 1)));
        }
    }
    cpu = ThreadSeconds() - cpu;
    std::printf("smoke, %zu live puffs on average\n", live / kFrames);
    Report("update and quads", nanoseconds);
    ReportThreadTime(cpu, static_cast<double>(live));
    std::printf("  %.2f allocations a frame\n", static_cast<double>(allocated) / kFrames);
    MeasureFloor(object, live / kFrames);
}

/// A bolt of six passes with eight branches of each generation, shown: its quads every frame.
std::unique_ptr<LW_ParticlesObj> MakeLightning()
{
    auto bolt = std::make_unique<LW_LightningGN>();
    bolt->start.value = {100, 100, 0};
    bolt->end.value = {700, 500, 0};
    bolt->coreWidth.value = 6;
    bolt->glowWidth.value = 24;
    bolt->subdivisions.value = 6;
    bolt->displacement.SetValue(60);
    bolt->branchLength.SetValue(60);
    bolt->branchAngle.SetValue(30);
    bolt->tipWidth.SetValue(70);
    bolt->primaryBranches.value = bolt->secondaryBranches.value = bolt->tertiaryBranches.value = 8;
    bolt->flicker.SetValue(30);
    return std::make_unique<LW_ParticlesObj>(std::move(bolt));
}

void MeasureLightning()
{
    const auto made = MakeLightning();
    LW_ParticlesObj& object = *made;
    // One update comes first, so that there is a bolt to count.
    object.Update(0);
    const auto& tree = static_cast<const LW_LightningGN&>(object.Generator()).bolt;
    // Two quads for each segment and two for each end of a polyline: 100 segments and 20 ends give
    // 240. The number is taken once and divides all the later frames.
    const unsigned quads =
        2 * LW_LightningGN::CountSegments(tree) + 2 * LW_LightningGN::CountPolylineEnds(tree);
    char name[64];
    std::snprintf(name, sizeof name, "lightning, %u quads", quads);
    MeasureFrames(name, "frame, a quad", quads, [&](float time) { object.Update(time); });
    MeasureFloor(object, quads);
}

/// 64 random rays, turning.
std::unique_ptr<LW_ParticlesObj> MakeRays()
{
    auto rays = std::make_unique<LW_RadialRays>();
    rays->position.value = {400, 300, 0};
    rays->rayLength.value = 250;
    rays->rayWidth.value = 30;
    rays->rayCount.value = 64;
    rays->randomize.value = 1;
    rays->seed.value = 5;
    rays->minScale.SetValue(50);
    rays->turnClock.SetValue(20);
    return std::make_unique<LW_ParticlesObj>(std::move(rays));
}

/// The update and the rebuild that each render starts with.
void RaysFrame(LW_ParticlesObj& object, float time)
{
    // The rays are built from the state that the update leaves, so the order matters. The cast
    // holds only for objects from MakeRays.
    object.Update(time);
    static_cast<LW_RadialRays&>(object.Generator()).BuildRays(object);
}

void MeasureRays()
{
    const auto object = MakeRays();
    MeasureFrames("radial rays, 64 rays", "frame, a ray", 64, [&](float time) { RaysFrame(*object, time); });
}

/// Falling stars over most of the view, each living 3 s and leaving some 15 trails, launched at `perSecond`.
std::unique_ptr<LW_ParticlesObj> MakeFallingStars(float perSecond)
{
    auto stars = std::make_unique<LW_FallingStars>();
    stars->region.SetCenteredRect(700, 500, {400, 300, 0});
    stars->starSpeed.SetValue(10);
    // The setting is 50 times the stars launched in a second: 21 a second become 1,050.
    stars->starRate.SetValue(static_cast<unsigned>(perSecond * 50));
    stars->starDirection.value = 60;
    // The angle above is written straight into the value, so the vectors that depend on it have to
    // be brought up to date by hand.
    stars->starDirection.UpdateVectors();
    stars->starSize.value = 12;
    stars->glowScale.SetValue(50);
    // Fading in, holding and fading out take up a star's 3 s: 50 + 200 + 50 is 300, in hundredths
    // of a second.
    stars->fadeInTime.SetValue(50);
    stars->holdTime.SetValue(200);
    stars->fadeOutTime.SetValue(50);
    stars->life.SetValue(50);
    stars->rate.SetValue(20);
    stars->size.SetValue(50);
    stars->speed.SetValue(10);
    stars->emitting.value = 1;
    return std::make_unique<LW_ParticlesObj>(std::move(stars));
}

/// Where the profile's loops leave their results, so that they are not optimised away.
volatile float profileSink;
// A write to a volatile variable may not be dropped, so the loop that worked out the value has to
// run.
volatile size_t profileKinds;

/// One kind of process of every particle run once on the particle, the others left out.
template <class Law>
double TimeKind(GeneratorParticleList& particles, float dt)
{
    // get_if gives null for a slot of another kind, so the whole list is walked but only Law runs.
    // &= does not short-circuit, so a law that returns false does not keep the later ones from
    // running. No particle is removed here.
    return Time([&] {
        bool alive = true;
        for (GeneratorParticle& particle : particles)
            for (size_t k = 0; k < particle.processes.size(); ++k)
                if (Law* law = std::get_if<Law>(&particle.processes.Slot(k)))
                    alive &= law->Process(dt, particle);
        profileKinds = alive;
    });
}

/// The generator's particles, by the parts of its frame and against the floor of its quad writing: the same
/// bytes copied into the same locked buffer. Medians over the frames, which a loaded machine disturbs less
/// than sums.
void ProfileGenerator()
{
    // A fixed seed, so that each run profiles the same particles.
    std::srand(12345);
    const auto made = MakeGenerator();
    LW_ParticlesObj& object = *made;
    auto& generator = static_cast<BenchGenerator&>(object.Generator());
    UpdateSections sections;
    constexpr int kWarmUp = 300, kFrames = 600;
    // Room for the list's cap at four vertices a quad, so it does not have to grow between the
    // timed parts.
    std::vector<DX_V::PCT> copy(4 * size_t{GeneratorParticleList::kMostParticles});
    // Indexes both `seconds` and `figures`. kSections sizes them and has to stay last, so a new
    // section goes before it.
    enum Section {
        Steps,
        Origins,
        Emission,
        Clock,
        OriginList,
        ParticleList,
        Walk,
        Records,
        AgeKind,
        FadeKind,
        KineticKind,
        SpinKind,
        CopyStep,
        Writing,
        Inside,
        Angles,
        Lanes,
        Colours,
        Locks,
        Floor,
        Unturned,
        kSections
    };
    std::array<std::vector<double>, kSections> figures;
    float sink = 0;
    D3DCOLOR packed = 0;
    size_t particles = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        // From here on the update runs part by part and fills `sections`. The warm-up uses the
        // base class's own update, and its zeroes are thrown away with the rest of its figures.
        if (frame == kWarmUp)
            generator.sections = &sections;
        // On a copy of the particles as the step finds them, its processes in fresh blocks in order: the
        // records alone, the records and their processes' kinds, each kind alone, then the whole step.
        std::array<double, kSections> seconds{};
        // Read before the update, so this is the step of the frame before. With frames an even
        // 1/60 s apart, it is about the step to come.
        const float dt = generator.clock.dt;
        // The copy is made outside the timed parts, and the laws below change only the copy, so
        // the generator's own course is not disturbed.
        GeneratorParticleList fresh = generator.particles;
        seconds[Records] = Time([&] {
            float ages = 0;
            for (const GeneratorParticle& particle : fresh)
                ages += particle.Age();
            profileSink = ages;
        });
        // Reads the kind of each process without running it. The timings of the single kinds
        // contain this walk as well: a kind at 6 ns beside a walk of 4 ns costs about 2 ns itself.
        seconds[Walk] = Time([&] {
            size_t kinds = 0;
            for (const GeneratorParticle& particle : fresh)
                for (size_t k = 0; k < particle.processes.size(); ++k)
                    kinds += particle.processes.Slot(k).index();
            profileKinds = kinds;
        });
        // The four kinds run in turn on the same copy and change it, and the whole step then moves
        // that copy on once more.
        seconds[AgeKind] = TimeKind<PAgeConst>(fresh, dt);
        seconds[FadeKind] = TimeKind<PFade>(fresh, dt);
        seconds[KineticKind] = TimeKind<PKinetic>(fresh, dt);
        seconds[SpinKind] = TimeKind<PSpin>(fresh, dt);
        seconds[CopyStep] = Time([&] { StepParticleList(fresh, dt); });
        // The real update, which also fills the sections read just below.
        object.Update(static_cast<float>(frame) / 60);
        seconds[Steps] = sections.steps;
        seconds[Origins] = sections.origins;
        seconds[Emission] = sections.emission;
        seconds[Clock] = sections.clock;
        seconds[OriginList] = sections.originList;
        seconds[ParticleList] = sections.particleList;
        seconds[Writing] = Time([&] { generator.WriteQuads(object); });
        // Counted after the update, so it includes what this frame emitted. All the sections of
        // the frame are divided by it.
        const auto count = static_cast<unsigned>(generator.particles.size());
        if (object.LockLayer(0)) {
            // The same quads as in Writing, but with the lock outside the timed part; the
            // difference between the two is roughly what setting the count, locking and unlocking
            // cost.
            seconds[Inside] =
                Time([&] { object.SetRotatedQuads(generator.particles, 1, 1, 1, generator.colour); });
            object.UnlockLayer(0);
        }
        seconds[Angles] = Time([&] {
            for (const GeneratorParticle& particle : generator.particles) {
                const auto [sine, cosine] = SinCos(particle.Angle());
                // Adding to `sink`, which ends in a volatile variable, keeps the loop from being
                // dropped.
                sink += sine + cosine;
            }
        });
        seconds[Lanes] = Time([&] {
            const GeneratorParticleList& list = generator.particles;
            __m128 sum = _mm_setzero_ps();
            // Works in whole groups of four and leaves out up to three at the end: 2,403 particles
            // give 600 groups. Where SinCosFour returns false, the group adds nothing to the sum.
            for (size_t i = 0; i + 4 <= list.size(); i += 4) {
                __m128 sines, cosines;
                if (SinCosFour(_mm_setr_ps(list[i].Angle(), list[i + 1].Angle(), list[i + 2].Angle(),
                                           list[i + 3].Angle()),
                               sines, cosines))
                    sum = _mm_add_ps(sum, _mm_add_ps(sines, cosines));
            }
            sink += _mm_cvtss_f32(sum);
        });
        seconds[Colours] = Time([&] {
            for (const GeneratorParticle& particle : generator.particles)
                packed ^= PackColour(generator.colour, particle.Alpha());
        });
        // The layer's own bytes, read back once, as the floor's source.
        if (const auto vertices = object.Layer(0).quads.vertices.Lock(4 * count, D3DLOCK_READONLY);
            !vertices.empty())
            std::memcpy(copy.data(), vertices.data(), vertices.size_bytes());
        seconds[Locks] = Time([&] {
            if (object.LockLayer(0))
                object.UnlockLayer(0);
        });
        // Contains the lock and the unlock, so it compares with Writing and not with Inside.
        seconds[Floor] = Time([&] {
            if (object.LockLayer(0)) {
                // size_t{4} makes the whole product a size_t, instead of multiplying in the
                // narrower unsigned type first.
                std::memcpy(object.Layer(0).locked, copy.data(), size_t{4} * count * sizeof(DX_V::PCT));
                object.UnlockLayer(0);
            }
        });
        // The copy's quads with every angle zero, as a brush's dabs lie.
        for (GeneratorParticle& particle : fresh)
            particle.Angle() = 0;
        // The angles are cleared only after the last step on the copy, because PSpin would turn
        // the particles again.
        if (object.LockLayer(0)) {
            seconds[Unturned] = Time([&] { object.SetRotatedQuads(fresh, 1, 1, 1, generator.colour); });
            object.UnlockLayer(0);
        }
        if (frame >= kWarmUp) {
            for (int i = 0; i < kSections; ++i)
                figures[i].push_back(seconds[i] * 1e9 / std::max(count, 1u));
            particles += count;
        }
    }
    // Both results reach the volatile variable here, after the last timed part, so no timing
    // includes the store.
    profileSink = sink + static_cast<float>(packed);
    // Each section has a median of its own, perhaps from different frames, so the parts need not
    // add up exactly to their whole.
    const auto median = [&](Section section) { return Percentile(figures[section], 0.5); };
    std::printf("generator profile, %zu particles, medians in ns per particle per frame\n",
                particles / kFrames);
    std::printf(
        "  update: steps %5.1f (clock, origins' and particles' processes, removal)   origins' circling "
        "%5.1f   emission %5.1f\n",
        median(Steps), median(Origins), median(Emission));
    std::printf("    steps: clock %5.1f   origins' list %5.1f   particles' list %5.1f\n", median(Clock),
                median(OriginList), median(ParticleList));
    std::printf(
        "    on a fresh copy: the records alone %5.1f   with their processes' kinds %5.1f   each kind "
        "alone, walk included: age %5.1f   fade %5.1f   kinetic %5.1f   spin %5.1f   the whole step "
        "%5.1f\n",
        median(Records), median(Walk), median(AgeKind), median(FadeKind), median(KineticKind),
        median(SpinKind), median(CopyStep));
    std::printf(
        "  quad writing %5.1f, of which the quads inside the lock %5.1f; apart: angle sine and cosine "
        "%5.1f (four at a time %5.1f), colour packing %5.1f, lock and unlock alone %5.1f\n",
        median(Writing), median(Inside), median(Angles), median(Lanes), median(Colours), median(Locks));
    std::printf("  the same quads inside the lock with every angle zero %5.1f\n", median(Unturned));
    std::printf("  floor: the same bytes by memcpy into the same locked buffer, lock included %5.1f\n",
                median(Floor));
}

/// The falling stars and the generator at about 1,000 and 10,000 items and at the list's cap.
void MeasureScaling()
{
    std::printf("scaling, update and quads (items: particles, or stars and trails)\n");
    const auto generatorRow = [](const char* name, unsigned seconds, unsigned perSecond) {
        // Seeded for each row, so a row does not depend on those run before it.
        std::srand(12345);
        const auto object = MakeGenerator(seconds, perSecond);
        const auto& generator = object->Generator();
        // Warms up for one life and a second more, 360 frames for 5 s. By then the first particles
        // have died and the number has settled.
        MeasureRow(
            name, *object, 60 * static_cast<int>(seconds) + 60, 300,
            [&] { return generator.particles.size(); }, GeneratorFrame);
    };
    // 61 a second is just over one for each frame of 1/60 s, so eight origins emit 8 a frame,
    // about 960 within a life of 2 s. The last row asks for 8 x 2,000 x 5 = 80,000, to run into
    // the cap.
    generatorRow("generator, 1,000", 2, 61);
    generatorRow("generator, 10,000", 5, 250);
    generatorRow("generator, the cap", 5, 2000);
    const auto starsRow = [](const char* name, float perSecond) {
        std::srand(12345);
        const auto object = MakeFallingStars(perSecond);
        const auto& generator = object->Generator();
        // The stars are the origins and their trails the particles, so the items are both lists
        // together. 600 frames are 10 s, over three lives of a star.
        MeasureRow(
            name, *object, 600, 300, [&] { return generator.particles.size() + generator.origins.size(); },
            UpdateOnly);
    };
    // 21 stars a second for 3 s are 63 alive, and with some 15 trails each about 1,000 items; 210
    // a second make ten times that.
    starsRow("falling stars, 1,000", 21);
    starsRow("falling stars, 10,000", 210);
    starsRow("falling stars, the cap", 2000);
}

/// The brushes, the smoke and the lightning: all of them, or the one named.
bool MeasureLines(const std::wstring& only, int repeats = 1)
{
    // The names are what the command line accepts, and the order is that of a full run. A new line
    // needs only an entry here.
    const std::pair<const wchar_t*, std::function<void()>> lines[] = {
        {L"twinkles", [] { MeasureBrush("twinkling stars", MakeTwinkles); }},
        {L"bling", [] { MeasureBrush("bling", MakeBling); }},
        {L"aurora", [] { MeasureBrush("aurora", MakeAurora); }},
        {L"smoke", MeasureSmoke},
        {L"lightning", MeasureLightning},
    };
    bool found = false;
    for (const auto& [name, measure] : lines) {
        // An empty name selects every line.
        if (!only.empty() && only != name)
            continue;
        for (int run = 0; run < repeats; ++run)
            measure();
        found = true;
    }
    // False only when the name matches no line, which wmain turns into exit status 2.
    return found;
}

} // namespace

/// Without an argument it runs everything; `--hash` checks the fingerprints alone, `--profile` profiles the
/// generator alone, `--scaling` measures the rows by count alone, and `--lines [NAME]` the brushes, the smoke
/// and the lightning, or the one named (twinkles, bling, aurora, smoke, lightning), alone, as many times as a
/// third argument says.
int wmain(int argc, wchar_t** argv)
{
    // The screen comes first and is destroyed last, so its device is there for as long as the
    // objects made below.
    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    // Set before the first object is made. `resources` lives until wmain returns, so the pointer
    // stays valid through all the measurements.
    TlsDocResManager.Set(&resources);
    // Empty without an argument. A mode that matches none of those below falls through to the full
    // run.
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"--profile") {
        ProfileGenerator();
        return 0;
    }
    if (mode == L"--scaling") {
        MeasureScaling();
        return 0;
    }
    // `--lines smoke 3` measures the smoke three times. A third argument that is no number reads
    // as 0 and is raised to 1.
    if (mode == L"--lines")
        return MeasureLines(argc > 2 ? argv[2] : L"", argc > 3 ? std::max(1, _wtoi(argv[3])) : 1) ? 0 : 2;

    // Recorded from the code before its hot paths were reworked.
    bool same = CheckFingerprint(
        "the generator", 0x55d861bf87250b25, [] { return MakeGenerator(); }, GeneratorFrame);
    // &= and not &&, so that every scene is checked and reported even after one has failed.
    same &= CheckFingerprint("twinkling stars", 0xe2d1478d62b5e469, MakeTwinkles, UpdateOnly);
    same &= CheckFingerprint("bling", 0x218af481ff7097ed, MakeBling, UpdateOnly);
    same &= CheckFingerprint("aurora", 0x0597d43be8d23f37, MakeAurora, UpdateOnly);
    same &= CheckFingerprint("smoke", 0x946b3e0fcce6be86, MakeSmoke, UpdateOnly);
    same &= CheckFingerprint("lightning", 0x8dd406e527147485, MakeLightning, UpdateOnly);
    same &= CheckFingerprint("radial rays", 0x375d13f321810d6a, MakeRays, RaysFrame);
    same &= CheckFingerprint(
        "falling stars", 0xea35b5c2acbc26eb, [] { return MakeFallingStars(100); }, UpdateOnly);
    if (mode == L"--hash") {
        if (!same)
            std::printf("FAILED: vertex bytes differ from those recorded\n");
        // Status 1 for a difference lets a script tell it from a pass without reading the text.
        return same ? 0 : 1;
    }

    CountingDevice counting;
    std::srand(12345);
    const auto made = MakeGenerator();
    LW_ParticlesObj& object = *made;
    auto& generator = static_cast<BenchGenerator&>(object.Generator());

    constexpr int kWarmUp = 300, kFrames = 2000;
    Figures figures;
    size_t particles = 0, allocated = 0;
    unsigned creations = 0, locks = 0;
    double cpu = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        // Starts the counts afresh, so that they cover only the 2,000 measured frames and not the
        // buffers and lists set up while warming up.
        if (frame == kWarmUp) {
            allocated = 0;
            counting.Clear();
            cpu = ThreadSeconds();
        }
        const float time = static_cast<float>(frame) / 60;
        const size_t before = allocations;
        const double update = Time([&] { object.Update(time); });
        const double write = Time([&] { generator.WriteQuads(object); });
        // Taken before the lists below grow, so that their allocations stay out of the figure.
        allocated += allocations - before;
        if (frame >= kWarmUp) {
            // Update and writing are divided by the same number, the particles alive after the
            // update, so the two can be added.
            const double live = static_cast<double>(std::max<size_t>(generator.particles.size(), 1));
            figures.update.push_back(update * 1e9 / live);
            figures.write.push_back(write * 1e9 / live);
            particles += generator.particles.size();
        }
    }
    cpu = ThreadSeconds() - cpu;
    // Read straight after the loop, before the later measurements create and lock buffers of their
    // own.
    creations = counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated;
    locks = counting.Counts().vertexLocks;

    std::printf("generator, %zu particles on average over %d frames after %d\n", particles / kFrames, kFrames,
                kWarmUp);
    Report("update", figures.update);
    Report("quad writing", figures.write);
    std::vector<double> both(figures.update.size());
    // Added frame by frame, because the 95th percentile of the sums is not the sum of the two
    // percentiles.
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = figures.update[i] + figures.write[i];
    Report("both", both);
    ReportThreadTime(cpu, static_cast<double>(particles));
    std::printf("  %.2f allocations a frame, %u buffer creations, %.2f vertex locks a frame\n",
                static_cast<double>(allocated) / kFrames, creations, static_cast<double>(locks) / kFrames);
    ProfileGenerator();
    MeasureLines(L"");
    MeasureRays();
    MeasureScaling();
    if (!same)
        std::printf("FAILED: vertex bytes differ from those recorded\n");
    // A difference in the fingerprints does not stop the measurements, but it still decides the
    // exit status.
    return same ? 0 : 1;
}
