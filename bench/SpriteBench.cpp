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
#include <optional>
#include <string>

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

/// Where a frame of the strip sprites goes, by section, in ns a sprite (medians), the sections run as the
/// array's update runs them: the clocks, the sprites' motion, the image's own frames, the lock, the writing
/// of the quads into the locked buffer and the unlock; beside them the floor, the same bytes by memcpy into
/// the same buffer locked the same way, lock and unlock included.
void Profile(const HiddenScreen& screen, LW_DocResManager& resources, LW_2D_Light& layer)
{
    constexpr int kWarmUp = 10, kFrames = 200;
    std::srand(12345);
    const auto object = MakeStrip(resources);
    auto& sprites = static_cast<LW_SpriteArrayObj&>(*object);
    LW_BaseSpriteProp& settings = sprites.Settings();
    const unsigned count = sprites.UsableCount();
    std::vector<DX_V::PCT> scratch(4 * size_t{count});
    std::vector<double> clocks, motion, image, lock, write, unlock, floor;
    for (int frame = -kWarmUp; frame < kFrames; ++frame) {
        const float time = static_cast<float>(frame + kWarmUp) / 60;
        screen.Capture();
        const double clock = Time([&] {
            settings.spriteFlagged = false;
            settings.SpriteClock(time);
        });
        const double moved = Time([&] { sprites.UpdateSprites(); });
        const double stepped = Time([&] { sprites.StepImage(settings.frameSpeed.total); });
        std::optional<BufferLock<IDirect3DVertexBuffer9, DX_V::PCT>> quads;
        const double locked =
            Time([&] { quads.emplace(sprites.vertices.buffer.Get(), 4 * count, D3DLOCK_DISCARD); });
        const double written = Time([&] {
            if (!quads->empty())
                sprites.WriteQuads(quads->data(), count, nullptr);
        });
        if (!quads->empty())
            std::memcpy(scratch.data(), quads->data(), quads->size_bytes());
        const double unlocked = Time([&] { quads.reset(); });
        const double copied = Time([&] {
            const auto again = sprites.vertices.Lock(4 * count, D3DLOCK_DISCARD);
            if (!again.empty())
                std::memcpy(again.data(), scratch.data(), again.size_bytes());
        });
        screen.Render([&] { object->Draw(layer); });
        if (frame < 0)
            continue;
        const double perSprite = 1e9 / count;
        clocks.push_back(clock * perSprite);
        motion.push_back(moved * perSprite);
        image.push_back(stepped * perSprite);
        lock.push_back(locked * perSprite);
        write.push_back(written * perSprite);
        unlock.push_back(unlocked * perSprite);
        floor.push_back(copied * perSprite);
    }
    std::printf("profile of the strip sprites (%u)   clocks %4.1f  motion %5.1f  image %4.1f  lock %5.1f  "
                "writing into the buffer %5.1f  unlock %5.1f  floor %5.1f ns a sprite a frame\n",
                count, Median(clocks), Median(motion), Median(image), Median(lock), Median(write),
                Median(unlock), Median(floor));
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

int wmain(int argc, wchar_t** argv)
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

    // --profile runs the profile only.
    if (argc > 1 && std::wstring(argv[1]) == L"--profile") {
        Profile(screen, resources, layer);
        return 0;
    }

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
    std::vector<double> wholes, updates, writes, rests, locks, floors;
    size_t allocated = 0;
    while (frame < kFrames) {
        // Waits for the rasterizer, whose time is not ours.
        screen.Capture();

        const size_t before = allocations;
        const double whole = Time([&] { object->Update(static_cast<float>(frame + kWarmUp) / 60); });
        const size_t made = allocations - before;
        // Its two parts once more, apart: the sprites' motion, and the writing of the quads into memory. What
        // remains of the update is the lock, and the first touch of sprites and buffer, which the repeats
        // find in the cache.
        const double moved = Time([&] { sprites.UpdateSprites(); });
        const double written = Time([&] { sprites.WriteQuads(scratch.data(), kSprites, nullptr); });
        // The lock alone, and the floor: the same bytes by memcpy into the same buffer, locked as a build
        // locks it.
        const double locked =
            Time([&] { const auto quads = sprites.vertices.Lock(UINT_MAX, D3DLOCK_DISCARD); });
        const double copied = Time([&] {
            const auto quads = sprites.vertices.Lock(UINT_MAX, D3DLOCK_DISCARD);
            if (!quads.empty())
                std::memcpy(quads.data(), scratch.data(), quads.size_bytes());
        });

        const size_t drawing = allocations;
        screen.Render([&] { object->Draw(layer); });
        if (frame >= 0) {
            allocated += made + allocations - drawing;
            constexpr double perSprite = 1e9 / kSprites;
            wholes.push_back(whole * perSprite);
            updates.push_back(moved * perSprite);
            writes.push_back(written * perSprite);
            rests.push_back(std::max(whole - moved - written, 0.0) * perSprite);
            locks.push_back(locked * perSprite);
            floors.push_back(copied * perSprite);
        }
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

    std::printf(
        "sprites (%u, strip)   update %5.1f ns   vertex writing %5.1f ns   lock and the rest %5.1f ns   "
        "whole update %5.1f ns a sprite a frame (medians)   %zu allocations in %d frames   %u buffers made "
        "in %d settled frames\n",
        kSprites, Median(updates), Median(writes), Median(rests), Median(wholes), allocated, kFrames, created,
        kWarmUp);
    std::printf(
        "  apart: a lock and unlock of the buffer %5.1f ns, the floor (memcpy of the same bytes into the "
        "locked buffer) %5.1f ns a sprite a frame\n",
        Median(locks), Median(floors));
    Profile(screen, resources, layer);
    std::printf("scaling\n");
    for (const unsigned count : {1000u, 10000u, ParticleGeomArray::kMostSprites})
        MeasureFish(screen, resources, layer, count);
    if (!same)
        std::printf("FAILED: vertex bytes differ from those recorded\n");
    return same ? 0 : 1;
}
