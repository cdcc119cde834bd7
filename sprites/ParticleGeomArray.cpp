#include "sprites/ParticleGeomArray.h"

#include "core/render/QuadBuffers.h"
#include "sprites/BaseSpriteProp.h"

#include <algorithm>
#include <cstddef>
#include <emmintrin.h>

static_assert(ParticleGeomArray::kMostSprites == kMostShortIndexQuads);
// The writer's fields fill the first cache line of a sprite, the motion's the second, the rest a third.
static_assert(offsetof(SpriteEntry, colour) == 60 && offsetof(SpriteEntry, vel) == 64 &&
              offsetof(SpriteEntry, flag) < 128 && sizeof(SpriteEntry) == 192);
// The quad writer stores whole vertices as lanes.
static_assert(sizeof(DX_V::PCT) == 6 * sizeof(float) && offsetof(DX_V::PCT, colour) == 3 * sizeof(float));

namespace {

/// In the order of the quad pattern: the -axisX side first, on each side +axisY first.
std::array<D3DXVECTOR3, 4> Corners(const SpriteEntry& sprite)
{
    const D3DXVECTOR3 across = sprite.halfW * sprite.axisX;
    const D3DXVECTOR3 down = sprite.halfH * sprite.axisY;
    return {sprite.pos - across + down, sprite.pos - across - down, sprite.pos + across + down,
            sprite.pos + across - down};
}

/// The rasterizer leaves little of the array in the cache, and the hardware's prefetch stops at each page:
/// ask for the lines of the sprite a few ahead that the walk reads. Inlined by force: GCC takes a helper
/// that only prefetches for one without effects and drops its calls.
template <int kLines>
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<SpriteEntry>& sprites, size_t i)
{
    constexpr size_t kAhead = 8;
    if (i + kAhead < sprites.size()) {
        const char* sprite = reinterpret_cast<const char*>(&sprites[i + kAhead]);
        for (int line = 0; line < kLines; ++line)
            __builtin_prefetch(sprite + 64 * line);
    }
}

} // namespace

void ParticleGeomArray::Bind(LW_BaseSpriteProp& system)
{
    ctrl = &system;
    countCallbacks_.Bind(&ParticleGeomArray::ResizeSprites, system.count);
}

void ParticleGeomArray::ResizeSprites(unsigned count)
{
    // The stored count stays as it is; only this many sprites exist.
    const unsigned wanted = std::min({count, kMostSprites, ctrl->MostSprites()});
    if (wanted != 0 && CreateQuadBuffers(*this, wanted))
        CreateVertices(wanted);
    // A count that creeps up moves the array now and then, not every frame.
    if (wanted > sprites.capacity())
        sprites.reserve(std::max<size_t>(wanted, std::min<size_t>(2 * sprites.capacity(), kMostSprites)));
    while (sprites.size() < wanted) {
        SpriteEntry& sprite = sprites.emplace_back();
        sprite.Init(*ctrl);
        sprite.InitState(*ctrl);
        ctrl->InitSprite(sprite);
    }
    if (sprites.size() > wanted)
        sprites.erase(sprites.begin() + wanted, sprites.end());
}

unsigned ParticleGeomArray::UsableCount() const
{
    return std::min({ctrl->count.value, kMostSprites, ctrl->MostSprites()});
}

void ParticleGeomArray::UpdateSprites()
{
    const LW_ViewObjCtrl::HeldView view(*ctrl);
    for (size_t i = 0; i < sprites.size(); ++i) {
        PrefetchAhead<2>(sprites, i);
        ctrl->UpdateSprite(sprites[i]);
    }
}

std::pair<float, float> ParticleGeomArray::StripRange()
{
    if (ctrl->total - stripLastSwitch > 1.0f / ctrl->fps) {
        stripFrame = ctrl->NextFrameIndex(stripFrame);
        stripLastSwitch = ctrl->total;
    } else if (stripLastSwitch > ctrl->total) {
        stripLastSwitch = 0;
    }
    const float step = 1.0f / static_cast<float>(ctrl->StripFrames());
    return {static_cast<float>(stripFrame) * step, static_cast<float>(stripFrame + 1) * step};
}

void ParticleGeomArray::CreateVertices(unsigned quads)
{
    built_ = false;
    vertices.Create(4 * quads, kDynamicQuadUsage, D3DPOOL_DEFAULT);
}

void ParticleGeomArray::OnLostDevice()
{
    built_ = false;
    vertices = {};
}

void ParticleGeomArray::OnResetDevice()
{
    if (!vertices.buffer && indices.buffer)
        CreateVertices(indices.triangleCount / 2);
}

void ParticleGeomArray::BuildGeometry(const ImageExtent* extent)
{
    const unsigned count = UsableCount();
    if (vertices.count / 4 != count || sprites.size() < count)
        return;
    // Every vertex in use is written again.
    const auto quads = vertices.Lock(4 * count, D3DLOCK_DISCARD);
    if (quads.empty())
        return;
    WriteQuads(quads.data(), count, extent);
    built_ = true;
}

namespace {

/// The faded colours of one build. The fade is the same for every sprite of a build, and the sprites of a
/// system mostly share its red, green and blue: each colour is asked of the system once, and kept under its
/// alpha byte.
class FadedColours {
public:
    explicit FadedColours(const LW_BaseSpriteProp& system) : system_(system)
    {
        // An alpha byte that no colour filed under the slot has.
        for (unsigned alpha = 0; alpha < slots_.size(); ++alpha)
            slots_[alpha].in = (alpha ^ 1) << 24;
    }

    D3DCOLOR operator()(D3DCOLOR colour)
    {
        Slot& slot = slots_[colour >> 24];
        if (slot.in != colour) {
            slot.in = colour;
            slot.out = system_.ApplyAlpha(colour);
        }
        return slot.out;
    }

private:
    struct Slot {
        D3DCOLOR in, out;
    };
    const LW_BaseSpriteProp& system_;
    std::array<Slot, 256> slots_;
};

/// Writes a sprite's four vertices, 96 bytes, in six 16-byte stores: the corners with the colour in their
/// fourth lane, the texture coordinates between them. Each lane is the float operation that its component
/// would be on its own.
void WriteQuad(DX_V::PCT* out, const SpriteEntry& sprite, D3DCOLOR colour, float u0, float u1, float v0,
               float v1)
{
    const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 inFourth = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, static_cast<int>(colour)));
    // The fourth lane of a corner is whatever the products made of it, a NaN for an endless sprite.
    const auto coloured = [&](__m128 corner) { return _mm_or_ps(_mm_and_ps(corner, xyz), inFourth); };

    const __m128 centre = _mm_setr_ps(sprite.pos.x, sprite.pos.y, sprite.pos.z, 0);
    const __m128 across =
        _mm_mul_ps(_mm_set1_ps(sprite.halfW), _mm_setr_ps(sprite.axisX.x, sprite.axisX.y, sprite.axisX.z, 0));
    const __m128 down =
        _mm_mul_ps(_mm_set1_ps(sprite.halfH), _mm_setr_ps(sprite.axisY.x, sprite.axisY.y, sprite.axisY.z, 0));
    auto* at = reinterpret_cast<float*>(out);
    // Vertices 0 and 1 lie on the -axisX side, 1 and 3 on the -axisY side. Each side's vertices carry its u
    // with v of the +axisY side, then of the -axisY side. One side at a time, for the few registers of i686.
    const auto side = [&](float* to, __m128 middle, float u) {
        const __m128 uv = _mm_setr_ps(u, v1, u, v0), below = coloured(_mm_sub_ps(middle, down));
        _mm_storeu_ps(to, coloured(_mm_add_ps(middle, down)));
        _mm_storeu_ps(to + 4, _mm_movelh_ps(uv, below));
        _mm_storeu_ps(to + 8, _mm_movehl_ps(uv, below));
    };
    side(at, _mm_sub_ps(centre, across), u0);
    side(at + 12, _mm_add_ps(centre, across), u1);
}

} // namespace

void ParticleGeomArray::WriteQuads(DX_V::PCT* out, unsigned count, const ImageExtent* extent)
{
    const bool flipV = ctrl->flipVertical.value != 0;
    const bool flipH = ctrl->flipHorizontal.value != 0;
    const bool animated = ctrl->animated;
    FadedColours faded(*ctrl);
    // The strip is asked for each sprite until a call leaves its frame and switch time as they were: every
    // later call would then answer the same.
    std::pair<float, float> strip{0, 0};
    bool stripSettled = false;
    for (unsigned i = 0; i < count; ++i, out += 4) {
        PrefetchAhead<1>(sprites, i);
        const SpriteEntry& sprite = sprites[i];
        float v0 = sprite.vMin, v1 = sprite.vMax;
        float u0 = sprite.uMin, u1 = sprite.uMax;
        if (animated) {
            if (!stripSettled) {
                const unsigned frame = stripFrame;
                const float switched = stripLastSwitch;
                strip = StripRange();
                stripSettled = frame == stripFrame && switched == stripLastSwitch;
            }
            std::tie(u0, u1) = strip;
        }
        if (extent) {
            u0 = v0 = 0;
            u1 = extent->u;
            v1 = extent->v;
        }
        if (flipV)
            std::swap(v0, v1);
        if (flipH)
            std::swap(u0, u1);
        WriteQuad(out, sprite, faded(sprite.colour), u0, u1, v0, v1);
    }
}

RectF ParticleGeomArray::SpriteBounds(const SpriteEntry& sprite) const
{
    const auto corners = Corners(sprite);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const D3DXVECTOR3& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
