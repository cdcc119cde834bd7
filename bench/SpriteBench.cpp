// What a frame of 4,000 moving sprites with a frame strip costs: their update, the writing of their quads,
// the allocations and the buffers made once the array is settled; and how fish scale with their count.
#include "bench/Allocations.h"
#include "bench/Stopwatch.h"
#include "bench/VertexFingerprint.h"
#include "core/scene/PictureLayer.h"
#include "sprites/FishConstructor.h"
#include "sprites/SpriteArrayObj.h"
#include "tests/support/CountingDevice.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSprites.h"
#include "tools/support/HiddenScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned kSprites = 4000;

std::unique_ptr<LW_ABObj> MakeStrip(LW_DocResManager& resources)
{
    TestSprites system;
    system.count.value = kSprites;
    system.size.value = 16;
    system.image = resources.AddImageData(FileLinkData(L"strip.png", SolidPng(64, 16, 0xFFFFFF)));
    system.animated = true;
    system.frames = 4;
    system.fps = 8;
    system.alphaRate = 0.5f;
    system.velocity = {20, 10, 0};
    return system.CreateRenderObject();
}

std::unique_ptr<LW_ABObj> MakeFish(LW_DocResManager& resources, unsigned count)
{
    LW_FishConstructor fish;
    fish.count.value = count;
    fish.size.value = 16;
    fish.image = resources.AddImageData(FileLinkData(L"fish.png", SolidPng(32, 16, 0xFFFFFF)));
    return fish.CreateRenderObject();
}

/// The vertices of a fresh array over its first frames at 60 a second, from a fixed seed, read back from its
/// buffer after each update.
template <class Make>
bool CheckFingerprint(const char* name, uint64_t recorded, Make make)
{
    std::srand(4242);
    const std::unique_ptr<LW_ABObj> object = make();
    const auto& sprites = static_cast<const LW_SpriteArrayObj&>(*object);
    VertexFingerprint print;
    for (int frame = 0; frame < VertexFingerprint::kFrames; ++frame) {
        object->Update(static_cast<float>(frame) / 60);
        void* data = nullptr;
        if (IDirect3DVertexBuffer9* buffer = sprites.vertices.buffer.Get();
            buffer && SUCCEEDED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) {
            print.Add(data, size_t{sprites.vertices.count} * sizeof(DX_V::PCT));
            buffer->Unlock();
        }
    }
    return print.Check(name, recorded);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Fish at a count, per sprite and frame of their update, which writes their quads too; each frame is drawn
/// and waited for apart.
void MeasureFish(const HiddenScreen& screen, LW_DocResManager& resources, LW_2D_Light& layer, unsigned count)
{
    constexpr int kWarmUp = 10, kFrames = 200;
    std::srand(12345);
    const auto object = MakeFish(resources, count);
    std::vector<double> nanoseconds;
    size_t allocated = 0;
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        screen.Capture();
        const size_t before = allocations;
        const double update = Time([&] { object->Update(static_cast<float>(frame) / 60); });
        if (frame >= kWarmUp) {
            allocated += allocations - before;
            nanoseconds.push_back(update * 1e9 / count);
        }
        screen.Render([&] { object->Draw(layer); });
    }
    std::printf(
        "  fish, %5u sprites   update with vertex writing and lock, median %5.1f ns a sprite a frame   "
        "%zu allocations in %d frames\n",
        count, Median(nanoseconds), allocated, kFrames);
}

} // namespace

int wmain()
{
    constexpr int kWarmUp = 10, kFrames = 200;

    const HiddenScreen screen(800, 600);
    LW_DocResManager resources;
    TlsDocResManager.Set(&resources);
    LW_2D_Light layer;
    layer.pictureLink = resources.AddImageData(FileLinkData(L"picture.png", SolidPng(800, 600, 0x336699)));
    layer.RebuildPicture();
    layer.SetViewQuad(QuadGeometry(SizeF{800, 600}));
    layer.PrepareDeviceStates();

    // Recorded from the code before its hot paths were reworked.
    bool same =
        CheckFingerprint("the strip sprites", 0x53b1c807f2947ef9, [&] { return MakeStrip(resources); });
    same &= CheckFingerprint("the fish", 0x8e80922ea2c2d911, [&] { return MakeFish(resources, 1000); });

    const auto object = MakeStrip(resources);
    auto& sprites = static_cast<LW_SpriteArrayObj&>(*object);

    int frame = -kWarmUp;
    const auto step = [&] {
        object->Update(static_cast<float>(frame + kWarmUp) / 60);
        screen.Render([&] { object->Draw(layer); });
        ++frame;
    };

    std::vector<DX_V::PCT> scratch(4 * kSprites);
    double update = 0, write = 0, rest = 0, lock = 0, floor = 0;
    size_t allocated = 0;
    while (frame < kFrames) {
        if (frame == 0) {
            update = write = rest = lock = floor = 0;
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
        // The lock alone, and the floor: the same bytes by memcpy into the same buffer, locked as a build locks
        // it.
        lock += Time([&] { const auto quads = sprites.vertices.Lock(UINT_MAX, D3DLOCK_DISCARD); });
        floor += Time([&] {
            const auto quads = sprites.vertices.Lock(UINT_MAX, D3DLOCK_DISCARD);
            if (!quads.empty())
                std::memcpy(quads.data(), scratch.data(), quads.size_bytes());
        });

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
    std::printf(
        "  apart: a lock and unlock of the buffer %5.1f ns, the floor (memcpy of the same bytes into the "
        "locked buffer) %5.1f ns a sprite a frame\n",
        lock * perSprite, floor * perSprite);
    std::printf("scaling\n");
    for (const unsigned count : {1000u, 10000u, ParticleGeomArray::kMostSprites})
        MeasureFish(screen, resources, layer, count);
    if (!same)
        std::printf("FAILED: vertex bytes differ from those recorded\n");
    return same ? 0 : 1;
}
