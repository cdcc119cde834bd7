#pragma once

#include "core/render/PrerenderSurface.h"
#include "generators/GeneratorQuad.h"
#include "particles/ParticleRenderData.h"

#include <cmath>

class LW_ABRender;
class QMI_ParticleSystemMech;

/// The envelope's factor at u, a fraction along a strip (not clamped): it ramps from the start factor up to
/// 1 by the grow-in end and from 1 down to the end factor after the fade-out start. A ramp of no length
/// answers its own factor.
inline float EnvelopeFactor(const ParticleEnvelope& envelope, float u)
{
    const float growInEnd = envelope.growInEnd.result, fadeOutStart = envelope.fadeOutStart.result;
    if (growInEnd > u) {
        const float start = envelope.startFactor.result;
        return growInEnd > 0 ? start + (1 - start) * u / growInEnd : start;
    }
    if (u > fadeOutStart) {
        const float end = envelope.endFactor.result;
        const float fadeLength = 1 - fadeOutStart;
        return fadeLength > 0 ? end + (1 - end) * (1 - u) / fadeLength : end;
    }
    return 1;
}

/// A line's width, in picture pixels, with its envelope along the line.
struct EnvelopedWidth {
    void ReadValues(IOF_Archive& archive);
    void WriteValues(IOF_Archive& archive) const;
    void Assign(const EnvelopedWidth& other);

    ParticleEnvelope envelope;
    UINTSclaleTo<float> width{0, 1.0f};
};

/// One point of a strip as it is built.
struct StripPoint {
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 direction{0, 0, 0};
    D3DXVECTOR3 sideA{0, 0, 0};
    D3DXVECTOR3 sideB{0, 0, 0};
    float r = 0, g = 0, b = 0, a = 0;
    float v = 0;
    /// 1 once both sides are known.
    float sidesDone = 0;

    /// Sides at half the width either way of the direction's normal (-y, x).
    void PlaceSides(float halfWidth)
    {
        const D3DXVECTOR3 normal(-direction.y * halfWidth, direction.x * halfWidth, 0);
        sideA = position + normal;
        sideB = position - normal;
        sidesDone = 1;
    }
    /// 0xAARRGGBB of the point's channels.
    D3DCOLOR Colour() const
    {
        return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
    }
};

/// The quad between two points whose colours are packed already: side A of the current point, A of the
/// previous, B of the current, B of the previous; u is 1 on side A and 0 on side B.
inline void WriteStripQuad(DX_V::PCT* out, const StripPoint& previous, D3DCOLOR before,
                           const StripPoint& current, D3DCOLOR now)
{
    out[0] = {current.sideA.x, current.sideA.y, current.sideA.z, now, 1, current.v};
    out[1] = {previous.sideA.x, previous.sideA.y, previous.sideA.z, before, 1, previous.v};
    out[2] = {current.sideB.x, current.sideB.y, current.sideB.z, now, 0, current.v};
    out[3] = {previous.sideB.x, previous.sideB.y, previous.sideB.z, before, 0, previous.v};
}

/// Turns the current point along the segment from the previous one and places its sides; false for a
/// segment of no length, where the current point is left for the caller.
inline bool TurnAlongSegment(const StripPoint& previous, float width, StripPoint& current)
{
    const D3DXVECTOR3 s = current.position - previous.position;
    const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    if (!(length > 0))
        return false;
    current.direction = s / length;
    current.PlaceSides(width * 0.5f);
    return true;
}

// The quad between the previous point and the current one: side A of the current point, A of the previous,
// B of the current, B of the previous; u is 1 on side A and 0 on side B.
/// Mitres the current point's sides over the bend. A segment of no length repeats the previous point.
void WriteStripQuadMitred(DX_V::PCT* vertices, const StripPoint& previous, float width, StripPoint& current);
/// Turns the current point along the segment first. A segment of no length repeats the previous point.
void WriteStripQuadSegmentDirection(DX_V::PCT* vertices, const StripPoint& previous, float width,
                                    StripPoint& current);
/// Keeps the current point's own direction.
void WriteStripQuadOwnDirection(DX_V::PCT* vertices, const StripPoint& previous, float width,
                                StripPoint& current);

/// The render block of a strip, with the surface that its multiplying blend draws into first.
class LineRenderData {
public:
    LineRenderData() = default;
    /// The block's settings; a surface of its own, not yet made.
    LineRenderData(const LineRenderData& other) : block(other.block) {}
    LineRenderData& operator=(const LineRenderData&) = delete;

    /// Resolves the block's effects and makes the surface at the size of the back buffer.
    void PrepareSurface();
    /// The strip set drawn by the block's blend: 0 over the picture, 1 multiplying the picture behind.
    void DrawStrips(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer, int* waiting);
    /// How often DrawStrips takes the background.
    int BackgroundCount() const;
    /// Blend 1 with what it needs: it falls back to the plain blend otherwise.
    bool Multiplies() const;
    /// 0 where the block has no picture, else the picture's height over its width.
    float Aspect() const;

    ParticleRenderData block;
    QMI_PrerenderSurface surface;
    D3DXHANDLE multiply = nullptr;
};

/// The life of a line's head: it ages and never dies.
class IPR_HeadAge : public IPR_ConstantAge {
public:
    using IPR_ConstantAge::IPR_ConstantAge;
    bool Apply(float dt, ParticleBody& particle) override;
};
