#include "sprites/ParticleGeomArray.h"

#include "core/render/QuadBuffers.h"
#include "sprites/BaseSpriteProp.h"

#include <algorithm>
#include <cstring>

static_assert(ParticleGeomArray::kMostSprites == kMostShortIndexQuads);

namespace {

/// In the order of the quad pattern: the -axisX side first, on each side +axisY first.
std::array<D3DXVECTOR3, 4> Corners(const SpriteEntry& sprite)
{
    const D3DXVECTOR3 across = sprite.halfW * sprite.axisX;
    const D3DXVECTOR3 down = sprite.halfH * sprite.axisY;
    return {sprite.pos - across + down, sprite.pos - across - down, sprite.pos + across + down,
            sprite.pos + across - down};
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
    while (sprites.size() < wanted) {
        auto sprite = std::make_unique<SpriteEntry>();
        sprite->Init(*ctrl);
        sprite->InitState(*ctrl);
        sprites.push_back(std::move(sprite));
        ctrl->InitSprite(*sprites.back());
    }
    if (sprites.size() > wanted)
        sprites.resize(wanted);
}

unsigned ParticleGeomArray::UsableCount() const
{
    return std::min({ctrl->count.value, kMostSprites, ctrl->MostSprites()});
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
    vertices.Create(4 * quads, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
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

void ParticleGeomArray::WriteQuads(DX_V::PCT* out, unsigned count, const ImageExtent* extent)
{
    const bool flipV = ctrl->flipVertical.value != 0;
    const bool flipH = ctrl->flipHorizontal.value != 0;
    const bool animated = ctrl->animated;
    // The strip is asked for each sprite until a call leaves its frame and switch time as they were: every
    // later call would then answer the same.
    std::pair<float, float> strip{0, 0};
    bool stripSettled = false;
    for (unsigned i = 0; i < count; ++i) {
        const SpriteEntry& sprite = *sprites[i];
        const auto corners = Corners(sprite);
        const D3DCOLOR colour = ctrl->ApplyAlpha(sprite.colour);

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

        // Vertices 1 and 3 lie on the -axisY side, 0 and 1 on the -axisX side. Built apart and copied in
        // one go: the compiler cannot tell the buffer from the sprites' floats.
        const DX_V::PCT quad[4] = {{corners[0].x, corners[0].y, corners[0].z, colour, u0, v1},
                                   {corners[1].x, corners[1].y, corners[1].z, colour, u0, v0},
                                   {corners[2].x, corners[2].y, corners[2].z, colour, u1, v1},
                                   {corners[3].x, corners[3].y, corners[3].z, colour, u1, v0}};
        std::memcpy(out, quad, sizeof quad);
        out += 4;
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
