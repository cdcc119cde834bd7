#pragma once

#include "core/render/Drawables.h"
#include "core/scene/RuntimeObject.h"
#include "generators/GeneratorQuad.h"
#include "generators/ParticleGenerator.h"

struct TransparentColor;

/// One batch of quads of a generator, with the bounding rectangle of each quad.
struct GeneratorLayer {
    QuadBatchMesh quads;
    std::vector<RectF> rects;
    unsigned quadCount = 0;
    /// While the layer is locked for writing.
    DX_V::PCT* locked = nullptr;
};

/// The runtime object of every particle generator: it owns the clone that it runs, and the layers of quads
/// that the generator fills and draws each frame.
class LW_ParticlesObj final : public LW_ABObj {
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

    /// Makes the layers, empty; the generator's Build calls this first.
    void SetLayerCount(unsigned count);
    unsigned LayerCount() const { return static_cast<unsigned>(layers_.size()); }
    const GeneratorLayer& Layer(unsigned layer) const { return layers_[layer]; }

    /// Makes the layer hold n quads, at most kMostQuads. Its buffers only grow; when they cannot, it holds
    /// none.
    void SetQuadCount(unsigned layer, unsigned n);
    /// Locks all of the layer's vertices for the quad writers; false when there are none to write.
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
    /// A square of the particle's size times `sizeScale`.
    void SetScaledQuad(unsigned layer, unsigned i, const GeneratorParticle& particle, float sizeScale,
                       float alphaFactor, const TransparentColor& colour);
    /// A rectangle turned by the particle's angle, always in layer 0.
    void SetRotatedQuad(unsigned i, const GeneratorParticle& particle, float widthScale, float heightScale,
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
    /// The layer when quad i of it can be written.
    GeneratorLayer* Writable(unsigned layer, unsigned i);

    LW_ParticleGenerator& generator_;
    std::vector<GeneratorLayer> layers_;
};
