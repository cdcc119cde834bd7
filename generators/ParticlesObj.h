#pragma once

#include "core/math/SinCos.h"
#include "core/render/Drawables.h"
#include "core/render/Losable.h"
#include "core/scene/RuntimeObject.h"
#include "generators/GeneratorQuad.h"
#include "generators/ParticleGenerator.h"

#include <algorithm>

struct TransparentColor;

/// How a layer keeps its vertices.
enum class LayerVertices {
    /// Written now and then and drawn for many frames: managed, they outlast a reset of the device.
    Kept,
    /// Written whole after every lock, every frame: dynamic in the default pool and discarded at each lock,
    /// as a managed buffer that the device has drawn from is slow to lock again. They go with the device
    /// and are made again after its reset, and the layer draws nothing until they have been written. Above
    /// kMostShortIndexQuads quads they are managed all the same.
    EveryFrame,
};

/// One batch of quads of a generator, with the bounding rectangle of each quad.
struct GeneratorLayer {
    QuadBatchMesh quads;
    std::vector<RectF> rects;
    unsigned quadCount = 0;
    /// While the layer is locked for writing.
    DX_V::PCT* locked = nullptr;
    LayerVertices kind = LayerVertices::Kept;
    /// Whether its vertices are dynamic now: those of a layer written every frame, up to
    /// kMostShortIndexQuads quads.
    bool dynamic = false;
    /// Whether the vertices hold what was last written: managed ones always do.
    bool built = true;
};

/// The runtime object of every particle generator: it owns the clone that it runs, and the layers of quads
/// that the generator fills and draws each frame.
class LW_ParticlesObj final : public LW_ABObj, private QMI_LosableObj {
public:
    /// The most quads of one layer.
    static constexpr unsigned kMostQuads = 65536;

    /// Lets the generator build its layers at once; what it throws passes on.
    explicit LW_ParticlesObj(std::unique_ptr<LW_ParticleGenerator> generator);
    ~LW_ParticlesObj() override;

    void Draw(LW_ABRender& renderer) override { generator_.Render(renderer, *this); }
    bool NeedsBackground() const override { return IsActive() && generator_.NeedsBackground(); }
    void Update(float localTime) override { generator_.Update(localTime, *this); }
    void ForwardNotify(int argument, int) override { generator_.Notify(argument); }
    bool HitTest(POINT point) const override { return generator_.HitTest(point); }
    /// Those of every quad, layer after layer.
    void CollectScreenRects(std::vector<RectF>& rects) const override;

    LW_ParticleGenerator& Generator() const { return generator_; }

    /// Makes the layers, empty, each keeping its vertices so; the generator's Build calls this first. A
    /// layer that held buffers of the other kind gives them up.
    void SetLayerCount(unsigned count, LayerVertices kind = LayerVertices::Kept);
    unsigned LayerCount() const { return static_cast<unsigned>(layers_.size()); }
    const GeneratorLayer& Layer(unsigned layer) const { return layers_[layer]; }

    /// Makes the layer hold n quads, at most kMostQuads. Its buffers only grow; when they cannot, it holds
    /// none.
    void SetQuadCount(unsigned layer, unsigned n);
    /// Locks the layer's vertices for the quad writers; false when there are none to write. A layer whose
    /// vertices are written every frame is discarded: every quad of its count must be written again.
    bool LockLayer(unsigned layer);
    void UnlockLayer(unsigned layer);
    /// Locks both layers or, when either cannot be locked, neither: a pair of layers is drawn from quads of
    /// the same particles.
    bool LockLayers(unsigned first, unsigned second);
    void UnlockLayers(unsigned first, unsigned second)
    {
        UnlockLayer(first);
        UnlockLayer(second);
    }

    // The quad writers do nothing for a layer that is not locked or a quad past its count.
    void SetQuad(unsigned layer, unsigned i, const GeneratorQuad& quad);
    /// As SetQuad of MakeCenteredQuad in one colour, without the quad in between.
    void SetCenteredQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c, float w, float h, D3DCOLOR colour);
    /// As SetQuad of MakeAxisQuad in one colour, without the quad in between.
    void SetAxisQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c, const D3DXVECTOR3& x,
                     const D3DXVECTOR3& y, float s, D3DCOLOR colour);
    /// What SetAxisQuad takes for one quad.
    struct AxisQuad {
        D3DXVECTOR3 c, x, y;
        float s;
        D3DCOLOR colour;
    };
    /// SetAxisQuad of quads i to i + 3 at once, the same vertices bit for bit.
    void SetAxisQuads(unsigned layer, unsigned i, const AxisQuad (&quads)[4]);
    /// SetAxisQuads of the quads into both layers, those of the other in its own colours.
    void SetAxisQuads(unsigned layer, unsigned other, unsigned i, const AxisQuad (&quads)[4],
                      const D3DCOLOR (&otherColours)[4]);
    /// Four axis quads lane by lane, one quad a lane: their centres and their half axes, x * s / 2 and
    /// y * s / 2, and the colours' bits.
    struct AxisQuadLanes {
        __m128 centre[3], halfX[3], halfY[3];
        __m128 colours;
    };
    /// Quads i to i + 3 of the layer, as SetAxisQuads writes the quads that the lanes hold; false, writing
    /// nothing, when the layer has no room for all four.
    bool SetAxisQuadLanes(unsigned layer, unsigned i, const AxisQuadLanes& quads);
    /// Quads i to i + 3 of both layers, those of the other in its own colours, as SetAxisQuads writes the
    /// quads that the lanes hold; false, writing nothing, when either layer has no room for all four.
    bool SetAxisQuadLanes(unsigned layer, unsigned other, unsigned i, const AxisQuadLanes& quads,
                          __m128 otherColours);
    /// As SetQuad of the corners with the near side's colour and texture column at corners 0 and 1 and the
    /// far side's at 2 and 3, row vLeft at corners 0 and 2 and vRight at 1 and 3; without the quad between.
    void SetStripQuad(unsigned layer, unsigned i, const D3DXVECTOR3 (&q)[4], D3DCOLOR nearColour,
                      D3DCOLOR farColour, float u0, float u1, float vLeft, float vRight);
    /// A square of the particle's size times `sizeScale`.
    void SetScaledQuad(unsigned layer, unsigned i, const GeneratorParticle& particle, float sizeScale,
                       float alphaFactor, const TransparentColor& colour);
    /// A rectangle turned by the particle's angle, always in layer 0.
    void SetRotatedQuad(unsigned i, const GeneratorParticle& particle, float widthScale, float heightScale,
                        float alphaFactor, const TransparentColor& colour);
    /// What SetRotatedQuad takes for one quad, with the particle's size times the scales and its alpha times
    /// the factor worked out already.
    struct RotatedQuad {
        D3DXVECTOR3 c;
        float angle, width, height, alpha;
    };
    /// Those quads as quads i to i + 3 of layer 0, the same vertices bit for bit as SetRotatedQuad's.
    void SetRotatedQuads(unsigned i, const RotatedQuad (&quads)[4], const TransparentColor& colour);
    /// Four such quads lane by lane, one quad a lane.
    struct RotatedQuadLanes {
        __m128 centre[3];
        __m128 angle, width, height, alpha;
    };
    /// SetRotatedQuads of the quads that the lanes hold; false, writing nothing, when layer 0 has no room
    /// for all four or an angle lies where SinCos leaves its polynomials.
    bool SetRotatedQuadLanes(unsigned i, const RotatedQuadLanes& quads, const ColourPacking& pack);
    /// SetRotatedQuad of each particle of the list as the quad of its index, as far as layer 0's count goes.
    void SetRotatedQuads(const GeneratorParticleList& particles, float widthScale, float heightScale,
                         float alphaFactor, const TransparentColor& colour);

    /// The layer's quads through the renderer: with the effect's current technique, or without an effect
    /// blended by alpha with the texture bound to stage 0.
    void DrawLayer(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer) const;
    /// Those of the quads first to first + count - 1 of the layer that it holds.
    void DrawQuads(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer, unsigned first,
                   unsigned count) const;
    /// Places the layer's quads by the matrix, as the picture layout places their view units.
    void SetLayerMatrix(unsigned layer, const D3DXMATRIX& matrix);

private:
    /// Gives a layer written every frame dynamic vertices for the quads that its indices reach, unwritten.
    static bool CreateDynamicVertices(GeneratorLayer& layer);
    static void ReleaseBuffers(GeneratorLayer& layer);
    void OnLostDevice() override;
    /// Makes the vertices of the layers written every frame again, if they went with the device.
    void OnResetDevice() override;
    bool CanDraw(unsigned layer) const
    {
        return layer < layers_.size() && layers_[layer].quadCount > 0 && layers_[layer].built;
    }

    /// The layer when quad i of it can be written.
    GeneratorLayer* Writable(unsigned layer, unsigned i)
    {
        if (layer >= layers_.size())
            return nullptr;
        GeneratorLayer& target = layers_[layer];
        return target.locked && i < target.quadCount ? &target : nullptr;
    }
    // The corners in quad order straight into the layer, whose bounds the caller has checked: as
    // SetStripQuad lays them out, or with the default texture coordinates and one colour.
    [[gnu::always_inline]] static void PutStrip(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3 (&q)[4],
                                                D3DCOLOR nearColour, D3DCOLOR farColour, float u0, float u1,
                                                float vLeft, float vRight);
    [[gnu::always_inline]] static void PutCorners(GeneratorLayer& layer, unsigned i,
                                                  const D3DXVECTOR3 (&q)[4], D3DCOLOR colour)
    {
        PutStrip(layer, i, q, colour, colour, 0, 1, 1, 0);
    }
    [[gnu::always_inline]] static void PutCentered(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c,
                                                   float w, float h, D3DCOLOR colour);
    /// From the half axes.
    [[gnu::always_inline]] static void PutAxes(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c,
                                               const D3DXVECTOR3& halfX, const D3DXVECTOR3& halfY,
                                               D3DCOLOR colour);
    [[gnu::always_inline]] static void PutRotated(GeneratorLayer& layer, unsigned i,
                                                  const GeneratorParticle& particle, float widthScale,
                                                  float heightScale, D3DCOLOR colour)
    {
        PutTurned(layer, i, particle.position, particle.Angle(), particle.Size() * widthScale,
                  particle.Size() * heightScale, colour);
    }
    /// A width x height rectangle about c turned by the angle.
    [[gnu::always_inline]] static void PutTurned(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c,
                                                 float angle, float width, float height, D3DCOLOR colour);

    LW_ParticleGenerator& generator_;
    std::vector<GeneratorLayer> layers_;
};

// The quad writers run once per quad, from the generators' loops: inline, so that the layer's checks and the
// colour's constant parts leave the loop.

inline void LW_ParticlesObj::PutStrip(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3 (&q)[4],
                                      D3DCOLOR nearColour, D3DCOLOR farColour, float u0, float u1,
                                      float vLeft, float vRight)
{
    // Field by field: a quad built on the stack and copied in sixteen bytes at a time waits on the
    // forwarding of its four-byte stores.
    DX_V::PCT* out = layer.locked + 4 * size_t{i};
    const D3DCOLOR colours[] = {nearColour, nearColour, farColour, farColour};
    const float us[] = {u0, u0, u1, u1}, vs[] = {vLeft, vRight, vLeft, vRight};
    for (int k = 0; k < 4; ++k) {
        out[k].x = q[k].x;
        out[k].y = q[k].y;
        out[k].z = q[k].z;
        out[k].colour = colours[k];
        out[k].u = us[k];
        out[k].v = vs[k];
    }
    const float left = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    const float right = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float top = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    const float bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    layer.rects[i] = {left, top, right - left, bottom - top};
}

inline void LW_ParticlesObj::PutCentered(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c, float w,
                                         float h, D3DCOLOR colour)
{
    const float halfW = w / 2, halfH = h / 2;
    const D3DXVECTOR3 q[] = {{c.x - halfW, c.y + halfH, c.z},
                             {c.x - halfW, c.y - halfH, c.z},
                             {c.x + halfW, c.y + halfH, c.z},
                             {c.x + halfW, c.y - halfH, c.z}};
    PutCorners(layer, i, q, colour);
}

inline void LW_ParticlesObj::PutAxes(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c,
                                     const D3DXVECTOR3& halfX, const D3DXVECTOR3& halfY, D3DCOLOR colour)
{
    const D3DXVECTOR3 q[] = {c - halfX + halfY, c - halfX - halfY, c + halfX + halfY, c + halfX - halfY};
    PutCorners(layer, i, q, colour);
}

inline void LW_ParticlesObj::SetCenteredQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c, float w,
                                             float h, D3DCOLOR colour)
{
    if (GeneratorLayer* target = Writable(layer, i))
        PutCentered(*target, i, c, w, h, colour);
}

inline void LW_ParticlesObj::SetStripQuad(unsigned layer, unsigned i, const D3DXVECTOR3 (&q)[4],
                                          D3DCOLOR nearColour, D3DCOLOR farColour, float u0, float u1,
                                          float vLeft, float vRight)
{
    if (GeneratorLayer* target = Writable(layer, i))
        PutStrip(*target, i, q, nearColour, farColour, u0, u1, vLeft, vRight);
}

inline void LW_ParticlesObj::SetAxisQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c,
                                         const D3DXVECTOR3& x, const D3DXVECTOR3& y, float s, D3DCOLOR colour)
{
    if (GeneratorLayer* target = Writable(layer, i))
        PutAxes(*target, i, c, x * s / 2, y * s / 2, colour);
}

inline void LW_ParticlesObj::SetScaledQuad(unsigned layer, unsigned i, const GeneratorParticle& particle,
                                           float sizeScale, float alphaFactor, const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(layer, i);
    if (!target)
        return;
    const float side = particle.Size() * sizeScale;
    PutCentered(*target, i, particle.position, side, side,
                PackColour(colour, particle.Alpha() * alphaFactor));
}

inline void LW_ParticlesObj::SetRotatedQuad(unsigned i, const GeneratorParticle& particle, float widthScale,
                                            float heightScale, float alphaFactor,
                                            const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(0, i);
    if (!target)
        return;
    PutRotated(*target, i, particle, widthScale, heightScale,
               PackColour(colour, particle.Alpha() * alphaFactor));
}

inline void LW_ParticlesObj::PutTurned(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c, float angle,
                                       float width, float height, D3DCOLOR colour)
{
    // The two axes turned about z as a rotation matrix turns row vectors, without the matrix; the axis
    // quad's scale is 1.
    const auto [sine, cosine] = SinCos(angle);
    const D3DXVECTOR3 x{width * cosine, width * sine, 0}, y{-(height * sine), height * cosine, 0};
    PutAxes(layer, i, c, x / 2, y / 2, colour);
}
