// What a particle system costs a frame: the update in total (clocks, steps, emission, quads) and the vertex
// writing alone, in nanoseconds per live particle, with the allocations, buffer creations and vertex-buffer
// locks of a frame once the system has settled.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "core/document/ReaderRegistry.h"
#include "core/resources/DocResManager.h"
#include "particles/Brownian.h"
#include "particles/BurstSystems.h"
#include "particles/RainOnGlass.h"
#include "particles/ShootingLine.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestParticleSystem.h"
#include "tools/support/HiddenScreen.h"
#include "tools/support/WritingArchive.h"

#include <cstdio>
#include <functional>

namespace {

struct Figures {
    std::vector<double> update, build; // ns per particle, frame by frame
    size_t allocated = 0, created = 0, locks = 0, particles = 0;
};

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

/// srand(12345), reset, 200 frames to settle, then 2,000 frames at 60 a second.
Figures Run(QMI_ParticleSystemMech& mech)
{
    constexpr int kWarmUp = 200, kFrames = 2000;
    QMI_ParticleSystemCtrl& system = mech.Controller();
    Figures figures;
    CountingDevice counting;
    float time = 0;
    for (int frame = -kWarmUp; frame < kFrames; ++frame, time += 1.0f / 60) {
        if (frame == 0)
            counting.Clear();
        const size_t before = allocations;
        const double update = Time([&] { mech.Update(time); });
        const size_t allocated = allocations - before;
        const double build = Time(
            [&] { system.renderData.BuildQuads(system.particles, mech, system.renderData.size.value, 0); });
        if (frame < 0)
            continue;
        const double live = static_cast<double>(std::max<size_t>(system.particles.size(), 1));
        figures.update.push_back(update * 1e9 / live);
        figures.build.push_back(build * 1e9 / live);
        figures.allocated += allocated;
        figures.particles += system.particles.size();
    }
    figures.created = counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated;
    // The second build of each frame is the benchmark's own.
    figures.locks = counting.Counts().vertexLocks - kFrames;
    return figures;
}

void Report(const char* name, const Figures& figures)
{
    const double frames = static_cast<double>(figures.update.size());
    std::printf("%-34s %6.0f particles  update %5.1f ns (p95 %5.1f)  quads %5.1f ns (p95 %5.1f)  "
                "%6.1f allocations  %.2f creations  %.2f locks a frame\n",
                name, static_cast<double>(figures.particles) / frames, Percentile(figures.update, 0.5),
                Percentile(figures.update, 0.95), Percentile(figures.build, 0.5),
                Percentile(figures.build, 0.95), static_cast<double>(figures.allocated) / frames,
                static_cast<double>(figures.created) / frames, static_cast<double>(figures.locks) / frames);
}

/// A steady 10,000: 5,000 a second living 2 s, spinning, with a harmonic size.
std::unique_ptr<TestParticleSystem> ScenarioA(LW_DocResManager& resources)
{
    auto system = std::make_unique<TestParticleSystem>();
    ParticleRenderData& data = system->renderData;
    data.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    data.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"spark.png", SolidPng(16, 16, 0xFFFFFF)))};
    data.size.value = 8;
    data.rotationMode.value = 2;
    data.spinSpeed.SetValue(20);
    data.spinSign.value = 2;
    data.sizeModulation.kind.SetValue(ParticleModulation::Harmonic);
    system->emitter.point.value = {400, 500, 0};
    system->counter.rate.SetValue(25000);
    system->lifetime = 2;
    system->speed = 200;
    system->fromAngle = 60;
    system->toAngle = 120;
    system->prewarm = 2;
    return system;
}

/// Scenario A: a fountain that the reader makes from its record, steady at 10,000 (5,000 a second for 2 s),
/// spinning, with a harmonic size; B adds noise to the alpha.
std::unique_ptr<LW_ABObj> Fountain(LW_DocResManager& resources, bool noise)
{
    QMI_FontainPtclSys fountain;
    ParticleRenderData& data = fountain.renderData;
    data.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    data.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"spark.png", SolidPng(16, 16, 0xFFFFFF)))};
    data.size.value = 8;
    data.rotationMode.value = 2;
    data.spinSpeed.value = 20;
    data.spinSign.value = 2;
    data.sizeModulation.kind.value = ParticleModulation::Harmonic;
    if (noise)
        data.alphaModulation.kind.value = ParticleModulation::Noise;
    fountain.emitter.point.value = {400, 500, 0};
    fountain.rateCounter.rate.value = 25000;
    fountain.speed.value = 50;
    fountain.range.value = 400;
    fountain.sector.value = 90;
    fountain.sector.spread.value = 60;

    const std::vector<uint8_t> record = Saved(fountain);
    ResourceBuffer buffer(record);
    IOF_Archive archive(buffer);
    return ReadObjectByClassName(archive)->CreateRenderObject();
}

/// Rain on a pane of 800 x 600: drops 10 pixels wide landing, merging and running down, about 2,000 at once.
std::unique_ptr<LW_RainOnGlass> ScenarioC(LW_DocResManager& resources)
{
    auto rain = std::make_unique<LW_RainOnGlass>();
    ParticleRenderData& data = rain->renderData;
    data.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    data.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"drops.png", SolidPng(32, 32, 0xFFFFFF)))};
    data.size.value = 6;
    data.spread.value = 20;
    rain->rectEmitter.rectangle.SetCenteredRect(800, 600, {400, 300, 0});
    rain->rateCounter.rate.SetValue(12500); // 2,500 a second
    rain->fallDirection.SetValue(270);
    rain->runAcceleration.SetValue(300);
    return rain;
}

/// Shooting lines across the view, each launching a weaving shot every 0.2 to 0.4 s with a trail of 200 px.
std::unique_ptr<QMI_ShootingLine> ScenarioD(LW_DocResManager& resources, int index)
{
    auto line = std::make_unique<QMI_ShootingLine>();
    const float y = 30.0f + 27.0f * static_cast<float>(index);
    for (const D3DXVECTOR3& at : {D3DXVECTOR3(20, y, 0), D3DXVECTOR3(400, y + 40, 0), D3DXVECTOR3(780, y, 0)})
        line->path.AddPoint(DX_SmartPnt(at), nullptr);
    for (ParticleRenderData* block : {&line->trail.block, &line->renderData}) {
        block->effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        block->imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"spark.png", SolidPng(16, 16, 0xFFFFFF)))};
    }
    line->renderData.size.value = 8;
    line->showHeads.value = 1;
    line->speed.SetValue(300);
    line->trailLength.value = 200;
    line->trailWidth.width.SetValue(6);
    line->waveAmplitude.value = 10;
    line->waveFrequency.SetValue(100);
    line->emissionCounter.shortest.value = 0.2f;
    line->emissionCounter.longest.value = 0.4f;
    return line;
}

/// Every line a frame: the update in total, and the trail writing again alone, per trail quad.
void RunLines(const char* name, std::vector<std::unique_ptr<QMI_ParticleSystemMech>>& lines)
{
    constexpr int kWarmUp = 200, kFrames = 2000;
    Figures figures;
    CountingDevice counting;
    float time = 0;
    std::vector<double> allocated;
    size_t trailAllocations = 0;
    for (int frame = -kWarmUp; frame < kFrames; ++frame, time += 1.0f / 60) {
        if (frame == 0)
            counting.Clear();
        const size_t before = allocations;
        const double update = Time([&] {
            for (auto& mech : lines)
                mech->Update(time);
        });
        const size_t made = allocations - before;
        const size_t beforeTrails = allocations;
        const double build = Time([&] {
            for (auto& mech : lines)
                static_cast<QMI_ShootingLine&>(mech->Controller()).WriteTrails();
        });
        // The trails' part of a frame once more, without time passing: what it allocates is the trails' own.
        for (auto& mech : lines) {
            auto& line = static_cast<QMI_ShootingLine&>(mech->Controller());
            line.StepTrails(0);
            line.WriteTrails();
        }
        trailAllocations += allocations - beforeTrails;
        if (frame < 0)
            continue;
        size_t quads = 0;
        for (auto& mech : lines)
            quads += mech->QuadCount(1);
        const double live = static_cast<double>(std::max<size_t>(quads, 1));
        figures.update.push_back(update * 1e9 / live);
        figures.build.push_back(build * 1e9 / live);
        figures.allocated += made;
        allocated.push_back(static_cast<double>(made));
        figures.particles += quads;
    }
    figures.created = counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated;
    // Less the benchmark's own second writing of each line's trails.
    figures.locks = counting.Counts().vertexLocks - 2 * kFrames * lines.size();
    figures.locks /= lines.size();
    Report(name, figures);
    std::printf("%-34s locks are per line; median %.0f allocations a frame, from launches: the trails alone "
                "made %u in %d frames\n",
                "", Percentile(allocated, 0.5), static_cast<unsigned>(trailAllocations), kWarmUp + kFrames);
}

} // namespace

int wmain()
{
    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    TlsDocResManager.Set(&resources);

    for (bool noise : {false, true}) {
        std::srand(12345);
        const std::unique_ptr<LW_ABObj> runtime = Fountain(resources, noise);
        Report(noise ? "B: A with a noise alpha" : "A: fountain through its reader",
               Run(static_cast<QMI_ParticleSystemMech&>(*runtime)));
    }
    std::srand(12345);
    {
        QMI_ParticleSystemMech mech(ScenarioA(resources));
        Report("test system, routines of A", Run(mech));
    }
    std::srand(12345);
    {
        // The same particles, made once and living on: nothing is emitted.
        auto system = ScenarioA(resources);
        system->lifetime = 1e9f;
        system->counter.rate.SetValue(0);
        system->pending = 10000;
        QMI_ParticleSystemMech mech(std::move(system));
        Report("test system, 10,000, no emission", Run(mech));
    }
    for (int mode : {0, 1}) {
        std::srand(12345);
        auto system = ScenarioA(resources);
        system->renderData.rotationMode.value = mode;
        QMI_ParticleSystemMech mech(std::move(system));
        char name[64];
        std::snprintf(name, sizeof name, "test system, A in rotation mode %d", mode);
        Report(name, Run(mech));
    }
    std::srand(12345);
    {
        QMI_ParticleSystemMech mech(ScenarioC(resources));
        Report("C: rain on glass, merge sweep", Run(mech));
    }
    {
        std::srand(12345);
        std::vector<std::unique_ptr<QMI_ParticleSystemMech>> lines;
        for (int i = 0; i < 20; ++i)
            lines.push_back(std::make_unique<QMI_ParticleSystemMech>(ScenarioD(resources, i)));
        RunLines("D: 20 shooting lines, per trail quad", lines);
    }
    {
        // Wanderers emit nothing: a settled frame should allocate nothing.
        std::srand(12345);
        auto brown = std::make_unique<QMI_BrownAnimation>();
        brown->renderData.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
        brown->renderData.imageSet.value.links = {
            resources.AddImageData(FileLinkData(L"spark.png", SolidPng(16, 16, 0xFFFFFF)))};
        brown->renderData.size.value = 50;
        brown->region.rectangle.SetCenteredRect(800, 600, {400, 300, 0});
        brown->brownCount.value = 2000;
        brown->brownSpeed.SetValue(25);
        brown->brownTurnRate.SetValue(50);
        QMI_ParticleSystemMech mech(std::move(brown));
        Report("Brownian animation, 2,000", Run(mech));
    }
    TlsDocResManager.Set(nullptr);
    return 0;
}
