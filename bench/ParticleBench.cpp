// What a particle system costs a frame: the update in total (clocks, steps, emission, quads) and the vertex
// writing alone, in nanoseconds per live particle, with the allocations, buffer creations and vertex-buffer
// locks of a frame once the system has settled; the floor that quad writing is measured against; how the
// cost grows with the count; and a hash of the vertex bytes of 300 frames, which a faster form of the same
// arithmetic must leave as it was.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "core/document/ReaderRegistry.h"
#include "core/resources/DocResManager.h"
#include "core/scene/PictureLayer.h"
#include "particles/Brownian.h"
#include "particles/BurstSystems.h"
#include "particles/RainOnGlass.h"
#include "particles/RainRoutines.h"
#include "particles/ShootingLine.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/EffectFiles.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestParticleSystem.h"
#include "tools/support/HiddenScreen.h"
#include "tools/support/WritingArchive.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct Figures {
    std::vector<double> update, build; // ns per particle, frame by frame
    /// The same vertex bytes copied into the same locked buffer, ns per particle.
    std::vector<double> floor;
    size_t allocated = 0, created = 0, locks = 0, particles = 0;
};

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

/// The seconds that set 0's vertex bytes, as the last build wrote them, take to copy into the same locked
/// buffer: what writing the quads could cost at best. The copy is taken outside the timing.
double CopyTime(QMI_ParticleSystemMech& mech, std::vector<DX_V::PCT>& copy)
{
    const unsigned quads = mech.QuadCount(0);
    {
        const QMI_ParticleSystemMech::VertexLock vertices = mech.ReadSet(0, quads);
        copy.assign(vertices.begin(), vertices.end());
    }
    return Time([&] {
        const QMI_ParticleSystemMech::VertexLock vertices = mech.LockSet(0, quads);
        std::memcpy(vertices.data(), copy.data(), std::min(copy.size(), vertices.size()) * sizeof(DX_V::PCT));
    });
}

/// FNV-1a, 64 bits.
struct ByteHash {
    uint64_t value = 14695981039346656037u;

    void Add(const void* data, size_t length)
    {
        for (const auto* byte = static_cast<const uint8_t*>(data); length > 0; --length, ++byte)
            value = (value ^ *byte) * 1099511628211u;
    }
};

/// The vertex bytes of every quad that each set counts, frame by frame, over 300 frames from time 0.
uint64_t HashFrames(const std::vector<QMI_ParticleSystemMech*>& mechs, int frames = 300)
{
    ByteHash hash;
    float time = 0;
    for (int frame = 0; frame < frames; ++frame, time += 1.0f / 60) {
        for (QMI_ParticleSystemMech* mech : mechs) {
            mech->Update(time);
            for (size_t set = 0; set < mech->SetCount(); ++set) {
                const QMI_ParticleSystemMech::VertexLock vertices = mech->ReadSet(set, mech->QuadCount(set));
                hash.Add(vertices.data(), vertices.size_bytes());
            }
        }
    }
    return hash.value;
}

bool hashChanged = false;

/// Compares a case's hash with the one recorded for this build's architecture (0: none recorded). The
/// recorded values are those of the code before its hot paths were made faster.
void CheckHash(const char* name, uint64_t hash, uint64_t recorded32, uint64_t recorded64)
{
    const uint64_t recorded = sizeof(void*) == 4 ? recorded32 : recorded64;
    const bool same = hash == recorded;
    hashChanged = hashChanged || (!same && recorded != 0);
    std::printf("%-34s vertex hash %016llx  %s\n", name, static_cast<unsigned long long>(hash),
                recorded == 0 ? "(none recorded for this architecture)"
                : same        ? "as recorded"
                              : "CHANGED from the recorded hash");
}

/// After srand(12345) and the reset: frames to settle, then the measured frames at 60 a second.
Figures Run(QMI_ParticleSystemMech& mech, int warmUp = 200, int frames = 2000)
{
    QMI_ParticleSystemCtrl& system = mech.Controller();
    Figures figures;
    std::vector<DX_V::PCT> copy;
    CountingDevice counting;
    float time = 0;
    for (int frame = -warmUp; frame < frames; ++frame, time += 1.0f / 60) {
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
        figures.floor.push_back(CopyTime(mech, copy) * 1e9 / live);
        figures.allocated += allocated;
        figures.particles += system.particles.size();
    }
    figures.created = counting.Counts().vertexBuffersCreated + counting.Counts().indexBuffersCreated;
    // The second build and the floor's two locks each frame are the benchmark's own.
    figures.locks = counting.Counts().vertexLocks - 3 * static_cast<size_t>(frames);
    return figures;
}

void Report(const char* name, const Figures& figures)
{
    const double frames = static_cast<double>(figures.update.size());
    std::printf("%-34s %6.0f particles  update %5.1f ns (p95 %5.1f)  quads %5.1f ns (p95 %5.1f)  "
                "floor %4.1f ns  %6.1f allocations  %.2f creations  %.2f locks a frame\n",
                name, static_cast<double>(figures.particles) / frames, Percentile(figures.update, 0.5),
                Percentile(figures.update, 0.95), Percentile(figures.build, 0.5),
                Percentile(figures.build, 0.95), figures.floor.empty() ? 0.0 : Percentile(figures.floor, 0.5),
                static_cast<double>(figures.allocated) / frames,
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
std::unique_ptr<LW_ABObj> Fountain(LW_DocResManager& resources, bool noise, unsigned rate = 25000)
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
    fountain.rateCounter.rate.value = rate;
    fountain.speed.value = 50;
    fountain.range.value = 400;
    fountain.sector.value = 90;
    fountain.sector.spread.value = 60;

    const std::vector<uint8_t> record = Saved(fountain);
    ResourceBuffer buffer(record);
    IOF_Archive archive(buffer);
    return ReadObjectByClassName(archive)->CreateRenderObject();
}

constexpr float kRainRate = 12500;

/// Rain on a pane of 800 x 600: drops 10 pixels wide landing, merging and running down, about 2,000 at once.
std::unique_ptr<LW_RainOnGlass> ScenarioC(LW_DocResManager& resources, float rate = kRainRate)
{
    auto rain = std::make_unique<LW_RainOnGlass>();
    ParticleRenderData& data = rain->renderData;
    data.effectLink = FileEffect(resources, BuiltEffect(L"particle"));
    data.imageSet.value.links = {
        resources.AddImageData(FileLinkData(L"drops.png", SolidPng(32, 32, 0xFFFFFF)))};
    data.size.value = 6;
    data.spread.value = 20;
    rain->rectEmitter.rectangle.SetCenteredRect(800, 600, {400, 300, 0});
    rain->rateCounter.rate.SetValue(rate); // 12,500: 2,500 a second
    rain->fallDirection.SetValue(270);
    rain->runAcceleration.SetValue(300);
    return rain;
}

/// Shooting lines across the view, each launching a weaving shot every 0.2 to 0.4 s with a trail of 200 px.
std::unique_ptr<QMI_ShootingLine> ScenarioD(LW_DocResManager& resources, int index, float interval = 0.2f)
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
    line->emissionCounter.shortest.value = interval;
    line->emissionCounter.longest.value = 2 * interval;
    return line;
}

/// Every line a frame: the update in total, and the trail writing again alone, per trail quad.
void RunLines(const char* name, std::vector<std::unique_ptr<QMI_ParticleSystemMech>>& lines, int warmUp = 200,
              int frames = 2000)
{
    Figures figures;
    CountingDevice counting;
    float time = 0;
    std::vector<double> allocated;
    size_t trailAllocations = 0;
    for (int frame = -warmUp; frame < frames; ++frame, time += 1.0f / 60) {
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
    figures.locks = counting.Counts().vertexLocks - 2 * frames * lines.size();
    figures.locks /= lines.size();
    Report(name, figures);
    std::printf("%-34s locks are per line; median %.0f allocations a frame, from launches: the trails alone "
                "made %u in %d frames\n",
                "", Percentile(allocated, 0.5), static_cast<unsigned>(trailAllocations), warmUp + frames);
}

/// Where a frame of a system goes, by section, in ns per particle (medians): the clocks, the steps of the
/// live particles, the emission with the first steps, the quads, and the floor under the quads. The sections
/// run as the controller's update runs them. With `draw`, each frame is drawn after them, as a slide draws
/// it, and the next frame's quads lock their buffer while the last is being drawn.
void Profile(const char* name, QMI_ParticleSystemMech& mech,
             const std::function<void(QMI_ParticleSystemMech&)>& draw = nullptr, int warmUp = 200,
             int frames = 1000)
{
    QMI_ParticleSystemCtrl& system = mech.Controller();
    std::vector<double> clocks, steps, emission, quads, floor;
    std::vector<DX_V::PCT> copy;
    float time = 0;
    for (int frame = -warmUp; frame < frames; ++frame, time += 1.0f / 60) {
        const double clock = Time([&] {
            system.systemSpeed.Step(time);
            system.renderData.Tick(time);
        });
        const float dt = system.systemSpeed.dt;
        const double step = Time([&] { system.particles.Advance(dt); });
        const double emit = Time([&] {
            const ParticleList emitted = system.Emit(dt);
            const float count = static_cast<float>(emitted.size());
            for (size_t k = 0; k < emitted.size(); ++k)
                emitted[k]->Step(static_cast<float>(k) * dt / count);
            system.particles.Truncate(QMI_ParticleSystemCtrl::MostParticles());
        });
        const double build = Time(
            [&] { system.renderData.BuildQuads(system.particles, mech, system.renderData.size.value, 0); });
        const double copied = CopyTime(mech, copy);
        if (draw)
            draw(mech);
        if (frame < 0)
            continue;
        const double live = 1e9 / static_cast<double>(std::max<size_t>(system.particles.size(), 1));
        clocks.push_back(clock * live);
        steps.push_back(step * live);
        emission.push_back(emit * live);
        quads.push_back(build * live);
        floor.push_back(copied * live);
    }
    std::printf("%-34s clocks %4.1f  steps %5.1f  emission %5.1f  quads %5.1f  floor %4.1f ns per particle\n",
                name, Percentile(clocks, 0.5), Percentile(steps, 0.5), Percentile(emission, 0.5),
                Percentile(quads, 0.5), Percentile(floor, 0.5));
}

/// Where the rain's emission goes, in ns per drop (medians), its parts run as Emit runs them: the drops'
/// second step, the merge pass, and the landings (the count, the placing and each new drop's set-up), with
/// the drops landed a frame.
void ProfileRain(const char* name, QMI_ParticleSystemMech& mech, int warmUp = 200, int frames = 1000)
{
    auto& rain = static_cast<LW_RainOnGlass&>(mech.Controller());
    std::vector<double> second, merges, landings, landed;
    float time = 0;
    for (int frame = -warmUp; frame < frames; ++frame, time += 1.0f / 60) {
        rain.systemSpeed.Step(time);
        rain.renderData.Tick(time);
        const float dt = rain.systemSpeed.dt;
        rain.particles.Advance(dt);
        const double step = Time([&] { rain.particles.Advance(dt); });
        const double merge = Time([&] {
            rain.particles.ForEachOverlappingPair(static_cast<float>(rain.renderData.size.value) * 0.9f,
                                                  PRA_RainMerge::Shared(), PRA_RainMerge::kSettled);
        });
        size_t count = 0;
        const double land = Time([&] { count = rain.Land(dt); });
        rain.particles.Truncate(QMI_ParticleSystemCtrl::MostParticles());
        rain.renderData.BuildQuads(rain.particles, mech, rain.renderData.size.value, 0);
        if (frame < 0)
            continue;
        const double live = 1e9 / static_cast<double>(std::max<size_t>(rain.particles.size(), 1));
        second.push_back(step * live);
        merges.push_back(merge * live);
        landings.push_back(land * live);
        landed.push_back(static_cast<double>(count));
    }
    std::printf("%-34s second step %5.1f  merges %5.1f  landings %5.1f ns per drop; %.0f landed a frame\n",
                name, Percentile(second, 0.5), Percentile(merges, 0.5), Percentile(landings, 0.5),
                Percentile(landed, 0.5));
}

/// Where a frame of the shooting lines goes, by section, in ns per trail quad (medians), every line a
/// section at a time as their update runs them: the clocks and the shots' steps with their launches, the
/// heads' quads, the trail steps, the trail quad writing (its lock included), a lock of the trails alone, and
/// the floor: the trails' vertex bytes copied into the same locked buffers.
void ProfileLines(const char* name, std::vector<std::unique_ptr<QMI_ParticleSystemMech>>& lines,
                  int warmUp = 200, int frames = 1000)
{
    std::vector<double> steps, heads, trailSteps, writing, locking, floor;
    std::vector<std::vector<DX_V::PCT>> copies(lines.size());
    float time = 0;
    const auto each = [&](const auto& work) {
        return Time([&] {
            for (auto& mech : lines)
                work(*mech, static_cast<QMI_ShootingLine&>(mech->Controller()));
        });
    };
    for (int frame = -warmUp; frame < frames; ++frame, time += 1.0f / 60) {
        if (frame < 0) {
            for (auto& mech : lines)
                mech->Update(time);
            continue;
        }
        const double step = each([&](QMI_ParticleSystemMech&, QMI_ShootingLine& line) {
            line.systemSpeed.Step(time);
            line.renderData.Tick(time);
            line.Advance(line.systemSpeed.dt);
        });
        const double head = each([](QMI_ParticleSystemMech& mech, QMI_ShootingLine& line) {
            line.renderData.BuildQuads(line.particles, mech, line.renderData.size.value, 0);
        });
        const double trailStep = each(
            [](QMI_ParticleSystemMech&, QMI_ShootingLine& line) { line.StepTrails(line.systemSpeed.dt); });
        const double write =
            each([](QMI_ParticleSystemMech&, QMI_ShootingLine& line) { line.WriteTrails(); });
        // Read before the lock alone, which may discard them.
        size_t quads = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const QMI_ParticleSystemMech::VertexLock vertices = lines[k]->ReadSet(1, lines[k]->QuadCount(1));
            copies[k].assign(vertices.begin(), vertices.end());
            quads += vertices.size() / 4;
        }
        const double lock = each([](QMI_ParticleSystemMech& mech, QMI_ShootingLine&) {
            const QMI_ParticleSystemMech::VertexLock vertices = mech.LockSet(1, mech.QuadCount(1));
        });
        size_t k = 0;
        const double copied = each([&](QMI_ParticleSystemMech& mech, QMI_ShootingLine&) {
            const std::vector<DX_V::PCT>& copy = copies[k++];
            const QMI_ParticleSystemMech::VertexLock vertices = mech.LockSet(1, mech.QuadCount(1));
            std::memcpy(vertices.data(), copy.data(),
                        std::min(copy.size(), vertices.size()) * sizeof(DX_V::PCT));
        });
        const double perQuad = 1e9 / static_cast<double>(std::max<size_t>(quads, 1));
        steps.push_back(step * perQuad);
        heads.push_back(head * perQuad);
        trailSteps.push_back(trailStep * perQuad);
        writing.push_back(write * perQuad);
        locking.push_back(lock * perQuad);
        floor.push_back(copied * perQuad);
    }
    std::printf("%-34s steps %5.1f  heads %4.1f  trail steps %5.1f  quad writing %5.1f (lock %4.1f)  "
                "floor %4.1f ns per trail quad\n",
                name, Percentile(steps, 0.5), Percentile(heads, 0.5), Percentile(trailSteps, 0.5),
                Percentile(writing, 0.5), Percentile(locking, 0.5), Percentile(floor, 0.5));
}

std::unique_ptr<QMI_ParticleSystemMech> AsMech(std::unique_ptr<LW_ABObj> runtime)
{
    return std::unique_ptr<QMI_ParticleSystemMech>(static_cast<QMI_ParticleSystemMech*>(runtime.release()));
}

std::unique_ptr<QMI_ParticleSystemMech> TestSystem(LW_DocResManager& resources, int mode)
{
    auto system = ScenarioA(resources);
    system->renderData.rotationMode.value = mode;
    return std::make_unique<QMI_ParticleSystemMech>(std::move(system));
}

std::vector<std::unique_ptr<QMI_ParticleSystemMech>> Lines(LW_DocResManager& resources, int count,
                                                           float interval = 0.2f)
{
    std::vector<std::unique_ptr<QMI_ParticleSystemMech>> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(std::make_unique<QMI_ParticleSystemMech>(ScenarioD(resources, i, interval)));
    return lines;
}

/// Each case made afresh after srand(12345), run for 300 frames from time 0, its vertex bytes hashed.
void CheckHashes(LW_DocResManager& resources)
{
    const auto one = [](std::unique_ptr<QMI_ParticleSystemMech> mech) { return HashFrames({mech.get()}); };
    std::srand(12345);
    CheckHash("A: fountain through its reader", one(AsMech(Fountain(resources, false))), 0xeeb8bd448a59f5bd,
              0);
    std::srand(12345);
    CheckHash("B: A with a noise alpha", one(AsMech(Fountain(resources, true))), 0x83ab53fd681e826a, 0);
    for (int mode : {0, 1, 2}) {
        std::srand(12345);
        char name[64];
        std::snprintf(name, sizeof name, "test system, A in rotation mode %d", mode);
        const uint64_t recorded[] = {0x48c97057e9fcf455, 0xa1c2747b87336200, 0x285e2aa6fa449587};
        CheckHash(name, one(TestSystem(resources, mode)), recorded[mode], 0);
    }
    std::srand(12345);
    CheckHash("C: rain on glass, merge sweep",
              one(std::make_unique<QMI_ParticleSystemMech>(ScenarioC(resources))), 0x8ca2c9f1cd11a91b, 0);
    // The crowded panes, where most pairs are settled by their flags: 10,000 over 300 frames, and the cap,
    // reached within ten frames, over 120.
    std::srand(12345);
    CheckHash("C at 10,000", one(std::make_unique<QMI_ParticleSystemMech>(ScenarioC(resources, 60000))),
              0xc9e53502c3a34295, 0);
    std::srand(12345);
    {
        QMI_ParticleSystemMech mech(ScenarioC(resources, 2000000));
        CheckHash("C at the cap", HashFrames({&mech}, 120), 0x91a731201309284a, 0);
    }
    std::srand(12345);
    {
        const auto lines = Lines(resources, 20);
        std::vector<QMI_ParticleSystemMech*> mechs;
        for (const auto& line : lines)
            mechs.push_back(line.get());
        CheckHash("D: 20 shooting lines", HashFrames(mechs), 0xcafeaa77a52c6f33, 0);
    }
}

/// Draws a system's first set over a plain picture without waiting for the drawing to end.
class SetDrawer {
public:
    SetDrawer(const HiddenScreen& screen, LW_DocResManager& resources) : screen_(screen)
    {
        layer_.pictureLink =
            resources.AddImageData(FileLinkData(L"picture.png", SolidPng(800, 600, 0x336699)));
        layer_.RebuildPicture();
        layer_.SetViewQuad(QuadGeometry(SizeF{800, 600}));
        layer_.PrepareDeviceStates();
    }

    void operator()(QMI_ParticleSystemMech& mech)
    {
        screen_.Render([&] { mech.Controller().renderData.DrawSet(mech, 0, layer_); });
    }

private:
    const HiddenScreen& screen_;
    LW_2D_Light layer_;
};

/// The profiles of A, A in rotation mode 1, C, C at the cap, B, D, C at 1,000, A drawn each frame and A at
/// 1,000; `which` picks one by its number.
void Profiles(LW_DocResManager& resources, SetDrawer& drawer, int which = -1)
{
    const auto wanted = [which](int number) { return which < 0 || which == number; };
    if (wanted(0)) {
        std::srand(12345);
        Profile("profile of A", *AsMech(Fountain(resources, false)));
    }
    if (wanted(1)) {
        std::srand(12345);
        Profile("profile of A in rotation mode 1", *TestSystem(resources, 1));
    }
    // The rain's profile, then its emission in parts, each from the same start.
    const auto rain = [&resources](const char* profile, const char* emission, float rate) {
        std::srand(12345);
        Profile(profile, *std::make_unique<QMI_ParticleSystemMech>(ScenarioC(resources, rate)));
        std::srand(12345);
        ProfileRain(emission, *std::make_unique<QMI_ParticleSystemMech>(ScenarioC(resources, rate)));
    };
    if (wanted(2))
        rain("profile of C", "emission of C", kRainRate);
    if (wanted(3))
        rain("profile of C at the cap", "emission of C at the cap", 2000000);
    if (wanted(4)) {
        std::srand(12345);
        Profile("profile of B", *AsMech(Fountain(resources, true)));
    }
    if (wanted(5)) {
        std::srand(12345);
        auto lines = Lines(resources, 20);
        ProfileLines("profile of D", lines);
    }
    if (wanted(6))
        rain("profile of C at 1,000", "emission of C at 1,000", 5000);
    if (wanted(7)) {
        std::srand(12345);
        Profile("profile of A, drawn each frame", *AsMech(Fountain(resources, false)), std::ref(drawer));
    }
    // What the steps cost when the bodies fit the caches.
    if (wanted(8)) {
        std::srand(12345);
        Profile("profile of A at 1,000", *AsMech(Fountain(resources, false, 2500)));
    }
}

/// Cases A, C and D at about 1,000 items, 10,000 and the cap, with fewer frames than the main rows; `which`
/// names one case alone (L"C"), or is empty.
void Scaling(LW_DocResManager& resources, const std::wstring& which = L"")
{
    const auto wanted = [&which](const wchar_t* name) { return which.empty() || which == name; };
    constexpr int kWarmUp = 60, kFrames = 300;
    const char* const sizes[] = {"1,000", "10,000", "the cap"};
    const unsigned fountainRates[] = {2500, 25000, 250000};
    const float rainRates[] = {5000, 60000, 2000000};
    const float intervals[] = {0.09f, 0.009f, 0.0005f};
    char name[64];
    for (int k = 0; k < 3 && wanted(L"A"); ++k) {
        std::srand(12345);
        std::snprintf(name, sizeof name, "A at %s", sizes[k]);
        Report(name, Run(*AsMech(Fountain(resources, false, fountainRates[k])), kWarmUp, kFrames));
    }
    for (int k = 0; k < 3 && wanted(L"C"); ++k) {
        std::srand(12345);
        std::snprintf(name, sizeof name, "C at %s", sizes[k]);
        QMI_ParticleSystemMech mech(ScenarioC(resources, rainRates[k]));
        Report(name, Run(mech, kWarmUp, kFrames));
    }
    for (int k = 0; k < 3 && wanted(L"D"); ++k) {
        std::srand(12345);
        std::snprintf(name, sizeof name, "D, one line, at %s trail quads", sizes[k]);
        auto lines = Lines(resources, 1, intervals[k]);
        RunLines(name, lines, kWarmUp, kFrames);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    TlsDocResManager.Set(&resources);
    SetDrawer drawer(screen, resources);
    // --hash checks the hashes only, --profile runs the profiles only, --scaling the rows by count and the
    // hashes (--scaling C those of one case), --quick the hashes and the profiles of A; --profile N runs
    // profile N alone (0 to 8).
    const std::wstring only = argc > 1 ? argv[1] : L"";
    if (only == L"--profile") {
        Profiles(resources, drawer, argc > 2 ? std::stoi(argv[2]) : -1);
        TlsDocResManager.Set(nullptr);
        return 0;
    }
    if (only == L"--hash" || only == L"--quick") {
        CheckHashes(resources);
        if (only == L"--quick") {
            Profiles(resources, drawer, 0);
            Profiles(resources, drawer, 1);
        }
        TlsDocResManager.Set(nullptr);
        return hashChanged ? 1 : 0;
    }
    // The hashes come after the timed rows: the systems at the cap leave thousands of spare bodies scattered
    // through memory for whatever runs next.
    if (only == L"--scaling") {
        Scaling(resources, argc > 2 ? argv[2] : L"");
        CheckHashes(resources);
        TlsDocResManager.Set(nullptr);
        return hashChanged ? 1 : 0;
    }
    Profiles(resources, drawer);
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
        char name[64];
        std::snprintf(name, sizeof name, "test system, A in rotation mode %d", mode);
        Report(name, Run(*TestSystem(resources, mode)));
    }
    std::srand(12345);
    {
        QMI_ParticleSystemMech mech(ScenarioC(resources));
        Report("C: rain on glass, merge sweep", Run(mech));
    }
    {
        std::srand(12345);
        auto lines = Lines(resources, 20);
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
    Scaling(resources);
    CheckHashes(resources);
    TlsDocResManager.Set(nullptr);
    return hashChanged ? 1 : 0;
}
