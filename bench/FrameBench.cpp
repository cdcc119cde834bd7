// What a frame of a slide with a moving camera and 50 objects costs the player's thread, and what it
// allocates.
#include "bench/Stopwatch.h"
#include "core/document/ReaderRegistry.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestObject.h"
#include "tools/support/HiddenScreen.h"

#include <cstdio>

namespace {

size_t allocations = 0;

void Measure(const HiddenScreen& screen, const char* name, int redrawing)
{
    SceneDocument source = EmptyDocument();
    LW_SlideContainer& slide = AddSlide(source, 0x336699, 1280, 800);
    slide.mainLayer->camera.mode.value = LWM_Camera::RandomMoves;
    for (int i = 0; i < 50; ++i) {
        const RectF rect{static_cast<float>(i) * 24, static_cast<float>(i) * 14, 64, 64};
        auto object = std::make_unique<TestObject>(0xFF8000, rect,
                                                   i < redrawing ? TestObject::Redraws : TestObject::Ignores);
        object->timing.SetValue(i % QMI_SmartTiming::KindCount);
        slide.drawnDocs.push_back(std::move(object));
    }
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

} // namespace

void* operator new(size_t size)
{
    ++allocations;
    if (void* block = std::malloc(std::max<size_t>(size, 1)))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

int wmain()
{
    GetObjectReaderRegistry().Register<TestObject>();
    const HiddenScreen screen(800, 600);
    Measure(screen, "straight to screen", 0);
    Measure(screen, "off-screen pass", 2);
    return 0;
}
