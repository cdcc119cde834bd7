#pragma once

#include "core/render/PrerenderSurface.h"
#include "particles/ParticleRenderData.h"

class LW_ABRender;
class QMI_ParticleSystemMech;

/// The envelope's factor at u, a fraction along a strip (not clamped): it ramps from the start factor up to
/// 1 by the grow-in end and from 1 down to the end factor after the fade-out start. A ramp of no length
/// answers its own factor.
float EnvelopeFactor(const ParticleEnvelope& envelope, float u);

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
    void PlaceSides(float halfWidth);
};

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
