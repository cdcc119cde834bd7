#include "generators/ParticlesObj.h"

#include "core/render/QuadBuffers.h"
#include "core/render/Renderer.h"

#include <algorithm>

LW_ParticlesObj::LW_ParticlesObj(std::unique_ptr<LW_ParticleGenerator> generator)
    : LW_ABObj(std::move(generator)), generator_(static_cast<LW_ParticleGenerator&>(Document()))
{
    generator_.Build(*this);
}

LW_ParticlesObj::~LW_ParticlesObj()
{
    for (unsigned layer = 0; layer < LayerCount(); ++layer)
        UnlockLayer(layer);
}

void LW_ParticlesObj::CollectScreenRects(std::vector<RectF>& rects) const
{
    for (const GeneratorLayer& layer : layers_)
        rects.insert(rects.end(), layer.rects.begin(), layer.rects.begin() + layer.quadCount);
}

void LW_ParticlesObj::SetLayerCount(unsigned count, LayerVertices kind)
{
    for (unsigned layer = count; layer < LayerCount(); ++layer)
        UnlockLayer(layer);
    layers_.resize(count);
    for (GeneratorLayer& layer : layers_) {
        if (layer.kind == kind)
            continue;
        if (layer.locked)
            layer.quads.vertices.buffer->Unlock();
        layer.locked = nullptr;
        ReleaseBuffers(layer);
        layer.rects.clear();
        layer.quadCount = 0;
        layer.kind = kind;
        layer.built = kind == LayerVertices::Kept;
    }
}

void LW_ParticlesObj::ReleaseBuffers(GeneratorLayer& layer)
{
    layer.quads.vertices = {};
    layer.quads.indices = {};
}

bool LW_ParticlesObj::CreateDynamicVertices(GeneratorLayer& layer)
{
    layer.built = false;
    return layer.quads.vertices.Create(2 * layer.quads.indices.triangleCount,
                                       D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
}

void LW_ParticlesObj::SetQuadCount(unsigned layer, unsigned n)
{
    if (layer >= LayerCount())
        return;
    GeneratorLayer& target = layers_[layer];
    n = std::min(n, kMostQuads);
    if (2 * n > target.quads.indices.triangleCount) {
        UnlockLayer(layer);
        const bool made = CreateQuadBuffers(target.quads, n) &&
                          (target.kind == LayerVertices::Kept || CreateDynamicVertices(target));
        if (!made) {
            ReleaseBuffers(target);
            n = 0;
        }
    }
    target.rects.resize(n);
    target.quadCount = n;
}

bool LW_ParticlesObj::LockLayer(unsigned layer)
{
    if (layer >= LayerCount())
        return false;
    GeneratorLayer& target = layers_[layer];
    if (target.locked)
        return true;
    const bool discard = target.kind == LayerVertices::EveryFrame;
    void* vertices = nullptr;
    if (IDirect3DVertexBuffer9* buffer = target.quads.vertices.buffer.Get();
        buffer && FAILED(buffer->Lock(0, 0, &vertices, discard ? D3DLOCK_DISCARD : 0)))
        vertices = nullptr;
    target.locked = static_cast<DX_V::PCT*>(vertices);
    return target.locked != nullptr;
}

bool LW_ParticlesObj::LockLayers(unsigned first, unsigned second)
{
    const bool one = LockLayer(first), other = LockLayer(second);
    if (one && other)
        return true;
    UnlockLayers(first, second);
    return false;
}

void LW_ParticlesObj::UnlockLayer(unsigned layer)
{
    if (layer >= LayerCount() || !layers_[layer].locked)
        return;
    layers_[layer].locked = nullptr;
    layers_[layer].quads.vertices.buffer->Unlock();
    // Written whole, as the lock asked.
    layers_[layer].built = true;
}

void LW_ParticlesObj::OnLostDevice()
{
    for (unsigned layer = 0; layer < LayerCount(); ++layer) {
        if (layers_[layer].kind != LayerVertices::EveryFrame)
            continue;
        UnlockLayer(layer);
        layers_[layer].quads.vertices = {};
        layers_[layer].built = false;
    }
}

void LW_ParticlesObj::OnResetDevice()
{
    for (GeneratorLayer& layer : layers_) {
        if (layer.kind == LayerVertices::EveryFrame && !layer.quads.vertices.buffer &&
            layer.quads.indices.buffer && !CreateDynamicVertices(layer)) {
            // Without vertices the indices serve nothing: the next count makes both again.
            ReleaseBuffers(layer);
            layer.quadCount = 0;
            layer.rects.clear();
        }
    }
}

namespace {

// The caller has checked the layer, its lock and the index.
inline void Put(GeneratorLayer& layer, unsigned i, const GeneratorQuad& quad)
{
    std::copy(quad.v.begin(), quad.v.end(), layer.locked + 4 * size_t{i});
    float left = quad.v[0].x, right = left, top = quad.v[0].y, bottom = top;
    for (const DX_V::PCT& corner : quad.v) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    layer.rects[i] = {left, top, right - left, bottom - top};
}

} // namespace

void LW_ParticlesObj::SetQuad(unsigned layer, unsigned i, const GeneratorQuad& quad)
{
    if (GeneratorLayer* target = Writable(layer, i))
        Put(*target, i, quad);
}

void LW_ParticlesObj::SetRotatedQuads(const GeneratorParticleList& particles, float widthScale,
                                      float heightScale, float alphaFactor, const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(0, 0);
    if (!target)
        return;
    const ColourPacking pack(colour);
    const auto count = static_cast<unsigned>(std::min<size_t>(particles.size(), target->quadCount));
    for (unsigned i = 0; i < count; ++i) {
        const GeneratorParticle& particle = particles[i];
        PutRotated(*target, i, particle, widthScale, heightScale, pack(particle.Alpha() * alphaFactor));
    }
}

void LW_ParticlesObj::DrawLayer(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer) const
{
    if (CanDraw(layer))
        renderer.DrawQuadRange(layers_[layer].quads, effect, 0, layers_[layer].quadCount);
}

void LW_ParticlesObj::DrawQuads(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer, unsigned first,
                                unsigned count) const
{
    if (!CanDraw(layer) || first >= layers_[layer].quadCount)
        return;
    renderer.DrawQuadRange(layers_[layer].quads, effect, first,
                           std::min(count, layers_[layer].quadCount - first));
}

void LW_ParticlesObj::SetLayerMatrix(unsigned layer, const D3DXMATRIX& matrix)
{
    if (layer >= LayerCount())
        return;
    layers_[layer].quads.local = matrix;
    layers_[layer].quads.world = matrix;
}
