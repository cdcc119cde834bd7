// What the falling code costs the player's thread each frame at 1920 x 1080 with cells of 16 pixels, and what
// it allocates.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "effects/lights/MatrixCodeLight.h"
#include "tests/support/Scenes.h"
#include "tools/support/HiddenScreen.h"

#include <cstdio>

namespace {

// Runs one picture mode on a layer of its own and prints averages; building the quads and drawing
// them are timed apart.
void Measure(const HiddenScreen& screen, LW_DocResManager& resources, int pictureMode)
{
    LW_MatrixCodeLight layer;
    layer.pictureMode.value = pictureMode;
    layer.density.value = 100;
    layer.glyphColour.value = RGB(0, 255, 0);
    layer.pictureLink = resources.AddImageData(FileLinkData(L"picture.png", SolidPng(1920, 1080, 0x808080)));
    FileLinkData strip(LW_MatrixCodeLight::kGlyphImageId, kSharedLibrary);
    strip.bytes = SolidPng(16, 512, 0xFFFFFF);
    layer.glyphImage = resources.AddImageData(strip);
    layer.RebuildPicture();
    // Matches the 800 x 600 screen made in wmain, not the picture's 1920 x 1080.
    layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    layer.PrepareDeviceStates();

    constexpr int kWarmUp = 200, kFrames = 500;
    double build = 0, draw = 0;
    size_t allocated = 0;
    for (int frame = -kWarmUp; frame < kFrames; ++frame) {
        // Drops the warm-up's sums, so the averages cover frames 0 to 499 alone.
        if (frame == 0)
            build = draw = allocated = 0;
        const size_t before = allocations;
        // The layer's time starts at 0 in the warm-up and runs on without a jump: frame 0 is built
        // at 200 / 60, about 3.33 s.
        build += Time([&] { layer.BuildQuads(static_cast<float>(frame + kWarmUp) / 60); });
        draw += Time([&] { screen.Render([&] { layer.Batch().Draw(); }); });
        // Taken before Capture, so what that allocates stays out of the sum.
        allocated += allocations - before;
        // Waits for the rasterizer, whose time is not ours.
        screen.Capture();
    }
    // The times are averages per frame, but the allocations are the total over all 500 frames.
    std::printf(
        "picture mode %d: %u quads   BuildQuads %6.1f us   Draw %6.1f us   %zu allocations in %d frames\n",
        pictureMode, layer.Batch().Count(), build / kFrames * 1e6, draw / kFrames * 1e6, allocated, kFrames);
}

} // namespace

int wmain()
{
    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    TlsDocResManager.Set(&resources);
    for (int mode : {0, 1})
        Measure(screen, resources, mode);
    // Cleared while resources still exists, so the pointer never outlives it.
    TlsDocResManager.Set(nullptr);
    return 0;
}
