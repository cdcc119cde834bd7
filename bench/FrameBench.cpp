// What a frame of a slide with a moving camera and 50 objects costs the player's thread, and what it
// allocates; and what a slide switch adds, when the new slide makes its off-screen pair. With --scene, what
// each slide of the built-in scene costs, and the memory that a full cycle of it takes; with --scene-updates
// [cycles], its updates alone over several cycles.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "core/document/ReaderRegistry.h"
#include "core/render/DeviceUtil.h"
#include "tests/support/BuiltInScene.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestObject.h"
#include "tools/support/HiddenScreen.h"
#include "tools/support/Tool.h"

#include <cmath>
#include <cstdio>
#include <map>

#include <psapi.h>

namespace {

LW_SlideContainer& AddBusySlide(SceneDocument& source, D3DCOLOR colour, int redrawing)
{
    LW_SlideContainer& slide = AddSlide(source, colour, 1280, 800);
    slide.mainLayer->camera.mode.value = LWM_Camera::RandomMoves;
    for (int i = 0; i < 50; ++i) {
        const RectF rect{static_cast<float>(i) * 24, static_cast<float>(i) * 14, 64, 64};
        auto object = std::make_unique<TestObject>(0xFF8000, rect,
                                                   i < redrawing ? TestObject::Redraws : TestObject::Ignores);
        object->timing.SetValue(i % QMI_SmartTiming::KindCount);
        slide.drawnDocs.push_back(std::move(object));
    }
    return slide;
}

void Measure(const HiddenScreen& screen, const char* name, int redrawing)
{
    SceneDocument source = EmptyDocument();
    AddBusySlide(source, 0x336699, redrawing);
    const SceneDocument document = Played(source, PicturePosition::Fill);

    constexpr int kWarmUp = 10, kFrames = 200;
    double update = 0, draw = 0;
    size_t allocated = 0;
    for (int frame = -kWarmUp; frame < kFrames; ++frame) {
        if (frame == 0)
            update = draw = allocated = 0;
        const size_t before = allocations;
        update += Time([&] { document.root->Update(static_cast<float>(frame + kWarmUp) / 60); });
        draw += Time([&] { screen.Render([&] { document.root->Draw(false); }); });
        allocated += allocations - before;
        // Waits for the rasterizer, whose time is not ours.
        screen.Capture();
    }
    std::printf("%-18s update %5.1f us   draw %6.1f us   %zu allocations in %d frames\n", name,
                update / kFrames * 1e6, draw / kFrames * 1e6, allocated, kFrames);
}

/// Blocks until the device has drawn everything asked of it: the rasterizer's share of a frame.
void Finish(const HiddenScreen& screen)
{
    ComRef<IDirect3DQuery9> query;
    if (FAILED(screen.Device()->CreateQuery(D3DQUERYTYPE_EVENT, query.Put())))
        return;
    query->Issue(D3DISSUE_END);
    while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
    }
}

/// Medians, which a frame that the busy machine held up does not move.
struct FrameCosts {
    void Add(double updateTime, double drawTime, double finishTime, size_t allocated)
    {
        update.push_back(updateTime);
        draw.push_back(drawTime);
        finish.push_back(finishTime);
        allocations += allocated;
    }

    void Print(const char* name)
    {
        std::printf(
            "  %-24s update %7.1f us   draw %9.1f us   rasterizer %9.1f us   %zu allocations in %zu\n", name,
            Median(update) * 1e6, Median(draw) * 1e6, Median(finish) * 1e6, allocations, update.size());
    }

    static double Median(std::vector<double>& times)
    {
        if (times.empty())
            return 0;
        std::ranges::nth_element(times, times.begin() + times.size() / 2);
        return times[times.size() / 2];
    }

    std::vector<double> update, draw, finish;
    size_t allocations = 0;
};

/// Three slides that each need the off-screen pass, 60 frames apiece at 60 frames a second: each switch
/// releases one pair and makes the next.
void MeasureSwitches(const HiddenScreen& screen)
{
    SceneDocument source = EmptyDocument();
    for (D3DCOLOR colour : {0x336699, 0x993366, 0x669933}) {
        LW_SlideContainer& slide = AddBusySlide(source, colour, 2);
        // Half a frame short of a second, so that every 60th frame switches.
        slide.fadeInTime.value = 0.25f;
        slide.displayTime.value = 0.5f;
        slide.fadeOutTime.value = 0.25f - 0.5f / 60;
    }
    const SceneDocument document = Played(source, PicturePosition::Fill);
    const auto& slides = document.root->slides;
    const auto pairsHeld = [&] {
        return std::ranges::count_if(slides, [](const auto& slide) {
            return static_cast<bool>(slide->mainLayer->OffscreenPair().Current());
        });
    };

    // A slide's first showing also uploads its picture and makes its objects' buffers.
    constexpr int kWarmUp = 10, kFrames = 10 * 60;
    FrameCosts steady, switchToNew, switchBack;
    std::vector<const LW_SlideContainer*> seen;
    ptrdiff_t fewestPairs = 3, mostPairs = 0;
    for (int frame = -kWarmUp; frame < kFrames; ++frame) {
        const LW_SlideContainer* before = document.root->Current();
        const size_t allocationsBefore = allocations;
        const double update = Time([&] { document.root->Update(static_cast<float>(frame + kWarmUp) / 60); });
        const double draw = Time([&] { screen.Render([&] { document.root->Draw(false); }); });
        const size_t allocated = allocations - allocationsBefore;
        const double finish = Time([&] { Finish(screen); });

        const LW_SlideContainer* shown = document.root->Current();
        const bool firstShowing = std::ranges::count(seen, shown) == 0;
        if (firstShowing)
            seen.push_back(shown);
        if (frame < 0)
            continue;
        FrameCosts& costs = shown == before ? steady : firstShowing ? switchToNew : switchBack;
        costs.Add(update, draw, finish, allocated);
        fewestPairs = std::min(fewestPairs, pairsHeld());
        mostPairs = std::max(mostPairs, pairsHeld());
    }

    const D3DSURFACE_DESC pair = document.root->Current()->mainLayer->OffscreenPair().Current().Desc();
    std::printf("slide switches     %u x %u, pairs of %u x %u, %td to %td held in each frame; medians:\n",
                CurrentBackBufferWidth(), CurrentBackBufferHeight(), pair.Width, pair.Height, fewestPairs,
                mostPairs);
    steady.Print("steady frame");
    switchToNew.Print("switch, first showing");
    switchBack.Print("switch, shown again");
}

/// A pair made and used for the first time, beside one used again: the least of several tries.
void MeasurePairCreation(const HiddenScreen& screen)
{
    const unsigned width = OffscreenSizeFactor * CurrentBackBufferWidth();
    const unsigned height = OffscreenSizeFactor * CurrentBackBufferHeight();
    RenderTargetPair pair;
    const auto use = [&] {
        screen.Render([&] {
            pair.Begin();
            ClearTarget(0);
            pair.Flip();
            pair.End();
        });
        Finish(screen);
    };

    double create = 1, firstUse = 1, usedAgain = 1;
    for (int attempt = 0; attempt < 9; ++attempt) {
        pair.ReleaseTextures();
        create = std::min(create, Time([&] { pair.Create(width, height); }));
        firstUse = std::min(firstUse, Time(use));
        usedAgain = std::min(usedAgain, Time(use));
    }
    std::printf("  pair alone: made in %.1f us, first cleared in %.1f us, cleared again in %.1f us\n",
                create * 1e6, firstUse * 1e6, usedAgain * 1e6);
}

/// The built-in scene, silent and prepared to fill the screen, with the starts of its slides in the first
/// round and the length of a round. Made after the screen, whose device the scene's objects use.
struct BuiltInShow {
    BuiltInShow() : document(LW_SlideShow_Light::LoadFromMemory(ReadInput(kBuiltInScene)))
    {
        LW_SlideShow_Light& show = *document.root;
        begins = show.FirstRoundStarts();
        for (const auto& slide : show.slides) {
            // Sound is the host's, and this machine may have none.
            slide->soundDocs.clear();
            cycle += slide->fadeInTime.value + slide->displayTime.value + slide->fadeOutTime.value;
        }
        show.Prepare(PicturePosition::Fill);
    }

    SceneDocument document;
    std::vector<float> begins;
    float cycle = 0;
};

/// Each slide of the built-in scene in turn, for one full cycle at 60 frames a second. Every frame is
/// updated; from five seconds into each slide, when its objects have settled, a second and a half of frames
/// are also drawn, of which the first tenth, which may make the slide's device objects, is left out of its
/// figures.
void MeasureBuiltInScene(unsigned width, unsigned height)
{
    const HiddenScreen screen(width, height);
    const BuiltInShow built;
    LW_SlideShow_Light& show = *built.document.root;
    const std::vector<float>& begins = built.begins;
    const float cycle = built.cycle;

    std::map<const LW_SlideContainer*, FrameCosts> costs;
    std::map<const LW_SlideContainer*, size_t> privateBytes;
    const int frames = static_cast<int>(cycle * 60);
    int drawn = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const float now = static_cast<float>(frame) / 60;
        const auto into = [&](float from, float to) {
            return std::ranges::any_of(begins,
                                       [&](float begin) { return now >= begin + from && now < begin + to; });
        };
        if (!into(5, 6.5f)) {
            show.Update(now);
            continue;
        }
        const LW_SlideContainer* before = show.Current();
        const size_t allocationsBefore = allocations;
        const double update = Time([&] { show.Update(now); });
        const double draw = Time([&] { screen.Render([&] { show.Draw(false); }); });
        const size_t allocated = allocations - allocationsBefore;
        const double finish = Time([&] { Finish(screen); });
        ++drawn;
        if (show.Current() == before && into(5.15f, 6.5f))
            costs[before].Add(update, draw, finish, allocated);
        // What the slides hold on to shows as growth from one slide to the next.
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        if (K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
            privateBytes[before] = memory.PagefileUsage;
    }

    std::printf("built-in scene     %u x %u, %d frames, %d of them drawn; medians of the steady frames:\n",
                width, height, frames, drawn);
    for (const auto& slide : show.slides) {
        FrameCosts& slideCosts = costs[slide.Get()];
        const std::string name = ToUtf8(slide->name.value);
        slideCosts.Print(name.c_str());
        std::printf("  %-24s private bytes at its last drawn frame %.1f MB\n", "",
                    static_cast<double>(privateBytes[slide.Get()]) / (1 << 20));
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
        std::printf("  peak working set so far %.1f MB, peak private bytes %.1f MB\n",
                    static_cast<double>(memory.PeakWorkingSetSize) / (1 << 20),
                    static_cast<double>(memory.PeakPagefileUsage) / (1 << 20));
}

/// The built-in scene's updates alone, without drawing, over several cycles: the CPU side of each slide with
/// many more samples than the drawn frames give, for comparing two builds on a busy machine.
void MeasureSceneUpdates(unsigned width, unsigned height, int cycles)
{
    const HiddenScreen screen(width, height);
    const BuiltInShow built;
    LW_SlideShow_Light& show = *built.document.root;
    const std::vector<float>& begins = built.begins;
    const float cycle = built.cycle;

    std::map<const LW_SlideContainer*, FrameCosts> costs;
    const int frames = static_cast<int>(cycle * 60) * cycles;
    for (int frame = 0; frame < frames; ++frame) {
        const float now = static_cast<float>(frame) / 60;
        const float phase = std::fmod(now, cycle);
        const bool steady = std::ranges::any_of(
            begins, [&](float begin) { return phase >= begin + 5.15f && phase < begin + 6.5f; });
        const LW_SlideContainer* before = show.Current();
        const size_t allocationsBefore = allocations;
        const double update = Time([&] { show.Update(now); });
        if (steady && show.Current() == before)
            costs[before].Add(update, 0, 0, allocations - allocationsBefore);
    }
    std::printf("built-in scene, updates alone  %u x %u, %d cycles; medians of the steady frames:\n", width,
                height, cycles);
    for (const auto& slide : show.slides) {
        FrameCosts& slideCosts = costs[slide.Get()];
        std::printf("  %-24s update %7.1f us   %zu allocations in %zu\n", ToUtf8(slide->name.value).c_str(),
                    FrameCosts::Median(slideCosts.update) * 1e6, slideCosts.allocations,
                    slideCosts.update.size());
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && argv[1] == std::wstring_view(L"--scene")) {
        // The large screen first, so that the peak is that of its cycle.
        MeasureBuiltInScene(1920, 1080);
        MeasureBuiltInScene(800, 600);
        return 0;
    }
    if (argc >= 2 && argv[1] == std::wstring_view(L"--scene-updates")) {
        MeasureSceneUpdates(800, 600, argc > 2 ? std::stoi(argv[2]) : 10);
        return 0;
    }
    GetObjectReaderRegistry().Register<TestObject>();
    {
        const HiddenScreen screen(800, 600);
        Measure(screen, "straight to screen", 0);
        Measure(screen, "off-screen pass", 2);
    }
    const HiddenScreen large(1920, 1080);
    MeasureSwitches(large);
    MeasurePairCreation(large);
    return 0;
}
