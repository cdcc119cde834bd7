// What a particle generator's frame costs per particle: the update of its particles and processes, and the
// writing of one rotated quad each into a device's layer; and what it allocates and creates once settled.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "core/math/Scalar.h"
#include "core/params/ColorParams.h"
#include "generators/Aurora.h"
#include "generators/Bling.h"
#include "generators/Lightning.h"
#include "generators/ParticlesObj.h"
#include "generators/Processes.h"
#include "generators/RadialRays.h"
#include "generators/Smoke.h"
#include "generators/TwinklingStars.h"
#include "tests/support/CountingDevice.h"
#include "tools/support/HiddenScreen.h"

#include <cmath>
#include <cstdio>

namespace {

/// The processor time of this thread, which a loaded machine does not inflate as it does the clock's.
double ThreadSeconds()
{
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

/// Thread time over the measured frames, per item and frame.
void ReportThreadTime(double seconds, double items)
{
    std::printf("  %-16s mean %5.1f ns per particle per frame of thread time\n", "", seconds * 1e9 / items);
}

/// Eight origins circling the view at 100 particles a second each, whose particles live 5 s and spin.
class BenchGenerator final : public LW_ParticleGenerator {
public:
    BenchGenerator()
    {
        life.SetValue(5);
        rate.SetValue(100);
        speed.SetValue(60);
        emitting.value = 1;
        for (int i = 0; i < 8; ++i)
            origins.Add({400, 300, 0});
    }

    void Render(LW_ABRender&, LW_ParticlesObj&) override {}
    void Build(LW_ParticlesObj& object) override { object.SetLayerCount(1); }
    std::unique_ptr<LW_ParticleGenerator> Clone() const override
    {
        return std::make_unique<BenchGenerator>(*this);
    }

    void Update(float time, LW_ParticlesObj& object) override
    {
        LW_ParticleGenerator::Update(time, object);
        for (size_t i = 0; i < origins.size(); ++i) {
            const float angle = clock.total + static_cast<float>(i) * kPi / 4;
            origins[i].position = {400 + 250 * std::cos(angle), 300 + 200 * std::sin(angle), 0};
        }
        EmitFromOrigins(clock.total);
    }

    void InitParticle(GeneratorParticle& particle, const GeneratorParticle& origin) override
    {
        LW_ParticleGenerator::InitParticle(particle, origin);
        particle.Size() = 8;
        particle.processes.Add<PSpin>(RandomBetween(-3, 3));
    }

    void WriteQuads(LW_ParticlesObj& object)
    {
        object.SetQuadCount(0, static_cast<unsigned>(particles.size()));
        if (!object.LockLayer(0))
            return;
        for (unsigned i = 0; i < particles.size(); ++i)
            object.SetRotatedQuad(i, particles[i], 1, 1, 1, colour);
        object.UnlockLayer(0);
    }

    TransparentColor colour;
};

struct Figures {
    std::vector<double> update, write;
};

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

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
    const auto each = static_cast<double>(std::max<size_t>(items, 1));
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const float time = static_cast<float>(i) / 60;
        if (i == kWarmUp)
            cpu = ThreadSeconds();
        const size_t before = allocations;
        const double cost = Time([&] { frame(time); });
        if (i >= kWarmUp) {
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

/// 5000 dabs on a grid, each brush's update with its quads.
template <class Brush, class SetUp>
void MeasureBrush(const char* name, SetUp setUp)
{
    auto brush = std::make_unique<Brush>();
    brush->brushSize.value = 6;
    setUp(*brush);
    for (int i = 0; i < 5000; ++i) {
        const D3DXVECTOR3 at{static_cast<float>(i % 100) * 8, static_cast<float>(i / 100) * 12, 0};
        brush->AddParticle(at, RandomBetween(0.5f, 1), RandomBetween(0.5f, 1), RandomFraction(),
                           RandomFraction());
    }
    LW_ParticlesObj object(std::move(brush));
    char title[64];
    std::snprintf(title, sizeof title, "%s, 5000 dabs", name);
    MeasureFrames(title, "update and quads", 5000, [&](float time) { object.Update(time); });
}

/// About 300 live puffs: 100 a second, each living 3 s.
void MeasureSmoke()
{
    auto smoke = std::make_unique<LW_Smoke>();
    smoke->position.value = {400, 500, 0};
    smoke->originLife.SetValue(75);
    smoke->originRate.value = 100;
    smoke->originExtra.value = 40;
    smoke->direction.SetValue(90);
    smoke->direction.spread.value = 15;
    smoke->originClock.SetValue(50);
    LW_ParticlesObj object(std::move(smoke));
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
            live += puffs.size();
            nanoseconds.push_back(update * 1e9 / static_cast<double>(std::max<size_t>(puffs.size(), 1)));
        }
    }
    cpu = ThreadSeconds() - cpu;
    std::printf("smoke, %zu live puffs on average\n", live / kFrames);
    Report("update and quads", nanoseconds);
    ReportThreadTime(cpu, static_cast<double>(live));
    std::printf("  %.2f allocations a frame\n", static_cast<double>(allocated) / kFrames);
}

/// A bolt of six passes with eight branches of each generation, shown: its quads every frame.
void MeasureLightning()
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
    LW_ParticlesObj object(std::move(bolt));
    object.Update(0);
    const auto& tree = static_cast<const LW_LightningGN&>(object.Generator()).bolt;
    const unsigned quads =
        2 * LW_LightningGN::CountSegments(tree) + 2 * LW_LightningGN::CountPolylineEnds(tree);
    char name[64];
    std::snprintf(name, sizeof name, "lightning, %u quads", quads);
    MeasureFrames(name, "frame, a quad", quads, [&](float time) { object.Update(time); });
}

/// 64 random rays, turning: the update and the rebuild that each render starts with.
void MeasureRays()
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
    LW_ParticlesObj object(std::move(rays));
    auto& generator = static_cast<LW_RadialRays&>(object.Generator());
    MeasureFrames("radial rays, 64 rays", "frame, a ray", 64, [&](float time) {
        object.Update(time);
        generator.BuildRays(object);
    });
}

} // namespace

int wmain()
{
    const HiddenScreen screen(800, 600);
    CountingDevice counting;
    std::srand(12345);
    LW_ParticlesObj object(std::make_unique<BenchGenerator>());
    auto& generator = static_cast<BenchGenerator&>(object.Generator());

    constexpr int kWarmUp = 300, kFrames = 2000;
    Figures figures;
    size_t particles = 0, allocated = 0;
    unsigned creations = 0, locks = 0;
    double cpu = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        if (frame == kWarmUp) {
            allocated = 0;
            counting.Clear();
            cpu = ThreadSeconds();
        }
        const float time = static_cast<float>(frame) / 60;
        const size_t before = allocations;
        const double update = Time([&] { object.Update(time); });
        const double write = Time([&] { generator.WriteQuads(object); });
        allocated += allocations - before;
        if (frame >= kWarmUp) {
            const double live = static_cast<double>(std::max<size_t>(generator.particles.size(), 1));
            figures.update.push_back(update * 1e9 / live);
            figures.write.push_back(write * 1e9 / live);
            particles += generator.particles.size();
        }
    }
    cpu = ThreadSeconds() - cpu;
    creations = counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated;
    locks = counting.Counts().vertexLocks;

    std::printf("generator, %zu particles on average over %d frames after %d\n", particles / kFrames, kFrames,
                kWarmUp);
    Report("update", figures.update);
    Report("quad writing", figures.write);
    std::vector<double> both(figures.update.size());
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = figures.update[i] + figures.write[i];
    Report("both", both);
    ReportThreadTime(cpu, static_cast<double>(particles));
    std::printf("  %.2f allocations a frame, %u buffer creations, %.2f vertex locks a frame\n",
                static_cast<double>(allocated) / kFrames, creations, static_cast<double>(locks) / kFrames);
    MeasureBrush<LW_TwinklingStars>("twinkling stars",
                                    [](LW_TwinklingStars& stars) { stars.twinkleSpeed.SetValue(100); });
    MeasureBrush<LW_Bling>("bling", [](LW_Bling& bling) {
        bling.growTime.SetValue(50);
        bling.shrinkTime.SetValue(150);
        bling.minSize.SetValue(20);
    });
    MeasureBrush<LW_Aurora>("aurora", [](LW_Aurora& aurora) {
        aurora.rayLength.value = 40;
        aurora.heightWaveAmount.SetValue(30);
        aurora.alphaWaveAmount.SetValue(50);
        aurora.shiftWaveAmount.SetValue(20);
        aurora.shiftAngle.value = 30;
    });
    MeasureSmoke();
    MeasureLightning();
    MeasureRays();
    return 0;
}
