// What a frame of 4,000 moving sprites with a frame strip costs: their update, the writing of their quads,
// the allocations and the buffers made once the array is settled.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "core/scene/PictureLayer.h"
#include "sprites/SpriteArrayObj.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSprites.h"
#include "tools/support/HiddenScreen.h"

#include <cstdio>

int wmain()
{
    constexpr unsigned kSprites = 4000;
    constexpr int kWarmUp = 10, kFrames = 200;

    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    TlsDocResManager.Set(&resources);
    LW_2D_Light layer;
    layer.pictureLink = resources.AddImageData(FileLinkData(L"picture.png", SolidPng(800, 600, 0x336699)));
    layer.RebuildPicture();
    layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    layer.PrepareDeviceStates();

    TestSprites system;
    system.count.value = kSprites;
    system.size.value = 16;
    system.image = resources.AddImageData(FileLinkData(L"strip.png", SolidPng(64, 16, 0xFFFFFF)));
    system.animated = true;
    system.frames = 4;
    system.fps = 8;
    system.alphaRate = 0.5f;
    system.velocity = {20, 10, 0};
    const auto object = system.CreateRenderObject();
    auto& sprites = static_cast<LW_SpriteArrayObj&>(*object);

    int frame = -kWarmUp;
    const auto step = [&] {
        object->Update(static_cast<float>(frame + kWarmUp) / 60);
        screen.Render([&] { object->Draw(layer); });
        ++frame;
    };

    std::vector<DX_V::PCT> scratch(4 * kSprites);
    double update = 0, write = 0, rest = 0;
    size_t allocated = 0;
    while (frame < kFrames) {
        if (frame == 0) {
            update = write = rest = 0;
            allocated = 0;
        }
        // Waits for the rasterizer, whose time is not ours.
        screen.Capture();

        const size_t before = allocations;
        const double whole = Time([&] { object->Update(static_cast<float>(frame + kWarmUp) / 60); });
        allocated += allocations - before;
        // Its two parts once more, apart: the sprites' motion, and the writing of the quads into memory. What
        // remains of the update is mostly the wait in the buffer's lock, which is Wine's.
        LW_BaseSpriteProp& settings = sprites.Settings();
        const double moved = Time([&] {
            for (const auto& sprite : sprites.sprites)
                settings.UpdateSprite(*sprite);
        });
        const double written = Time([&] { sprites.WriteQuads(scratch.data(), kSprites, nullptr); });
        update += moved;
        write += written;
        rest += std::max(whole - moved - written, 0.0);

        const size_t drawing = allocations;
        screen.Render([&] { object->Draw(layer); });
        allocated += allocations - drawing;
        ++frame;
    }

    // Apart, as the counting device keeps a record of every draw.
    unsigned created;
    {
        CountingDevice device;
        for (int more = 0; more < kWarmUp; ++more)
            step();
        created = device.Counts().vertexBuffersCreated + device.Counts().indexBuffersCreated;
    }

    const double perSprite = 1e9 / kFrames / kSprites;
    std::printf("sprites (%u, strip)   update %5.1f ns   vertex writing %5.1f ns   lock and the rest %6.1f "
                "ns a sprite "
                "a frame   %zu allocations in %d frames   %u buffers made in %d settled frames\n",
                kSprites, update * perSprite, write * perSprite, rest * perSprite, allocated, kFrames,
                created, kWarmUp);
    return 0;
}
