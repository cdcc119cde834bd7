#include "generators/ParticlesObj.h"

#include "core/math/SinCos.h"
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

void LW_ParticlesObj::SetLayerCount(unsigned count)
{
    for (unsigned layer = count; layer < LayerCount(); ++layer)
        UnlockLayer(layer);
    layers_.resize(count);
}

void LW_ParticlesObj::SetQuadCount(unsigned layer, unsigned n)
{
    if (layer >= LayerCount())
        return;
    GeneratorLayer& target = layers_[layer];
    n = std::min(n, kMostQuads);
    if (2 * n > target.quads.indices.triangleCount) {
        UnlockLayer(layer);
        if (!CreateQuadBuffers(target.quads, n))
            n = 0;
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
    void* vertices = nullptr;
    if (IDirect3DVertexBuffer9* buffer = target.quads.vertices.buffer.Get();
        buffer && FAILED(buffer->Lock(0, 0, &vertices, 0)))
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

// The corners in quad order, with the default texture coordinates and one colour, straight into the layer.
inline void PutCorners(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3 (&q)[4], D3DCOLOR colour)
{
    DX_V::PCT* out = layer.locked + 4 * size_t{i};
    out[0] = {q[0].x, q[0].y, q[0].z, colour, 0, 1};
    out[1] = {q[1].x, q[1].y, q[1].z, colour, 0, 0};
    out[2] = {q[2].x, q[2].y, q[2].z, colour, 1, 1};
    out[3] = {q[3].x, q[3].y, q[3].z, colour, 1, 0};
    const float left = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    const float right = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float top = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    const float bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    layer.rects[i] = {left, top, right - left, bottom - top};
}

} // namespace

GeneratorLayer* LW_ParticlesObj::Writable(unsigned layer, unsigned i)
{
    if (layer >= LayerCount())
        return nullptr;
    GeneratorLayer& target = layers_[layer];
    return target.locked && i < target.quadCount ? &target : nullptr;
}

void LW_ParticlesObj::SetQuad(unsigned layer, unsigned i, const GeneratorQuad& quad)
{
    if (GeneratorLayer* target = Writable(layer, i))
        Put(*target, i, quad);
}

namespace {

// MakeCenteredQuad's corners into the layer.
inline void PutCentered(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c, float w, float h,
                        D3DCOLOR colour)
{
    const float halfW = w / 2, halfH = h / 2;
    const D3DXVECTOR3 q[] = {{c.x - halfW, c.y + halfH, c.z},
                             {c.x - halfW, c.y - halfH, c.z},
                             {c.x + halfW, c.y + halfH, c.z},
                             {c.x + halfW, c.y - halfH, c.z}};
    PutCorners(layer, i, q, colour);
}

// MakeAxisQuad's corners into the layer, from the half axes.
inline void PutAxes(GeneratorLayer& layer, unsigned i, const D3DXVECTOR3& c, const D3DXVECTOR3& halfX,
                    const D3DXVECTOR3& halfY, D3DCOLOR colour)
{
    const D3DXVECTOR3 q[] = {c - halfX + halfY, c - halfX - halfY, c + halfX + halfY, c + halfX - halfY};
    PutCorners(layer, i, q, colour);
}

} // namespace

void LW_ParticlesObj::SetCenteredQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c, float w, float h,
                                      D3DCOLOR colour)
{
    if (GeneratorLayer* target = Writable(layer, i))
        PutCentered(*target, i, c, w, h, colour);
}

void LW_ParticlesObj::SetAxisQuad(unsigned layer, unsigned i, const D3DXVECTOR3& c, const D3DXVECTOR3& x,
                                  const D3DXVECTOR3& y, float s, D3DCOLOR colour)
{
    if (GeneratorLayer* target = Writable(layer, i))
        PutAxes(*target, i, c, x * s / 2, y * s / 2, colour);
}

void LW_ParticlesObj::SetScaledQuad(unsigned layer, unsigned i, const GeneratorParticle& particle,
                                    float sizeScale, float alphaFactor, const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(layer, i);
    if (!target)
        return;
    const float side = particle.Size() * sizeScale;
    PutCentered(*target, i, particle.position, side, side,
                PackColour(colour, particle.Alpha() * alphaFactor));
}

void LW_ParticlesObj::SetRotatedQuad(unsigned i, const GeneratorParticle& particle, float widthScale,
                                     float heightScale, float alphaFactor, const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(0, i);
    if (!target)
        return;
    // The two axes turned about z as a rotation matrix turns row vectors, without the matrix; the axis
    // quad's scale is 1.
    const auto [sine, cosine] = SinCos(particle.Angle());
    const float width = particle.Size() * widthScale, height = particle.Size() * heightScale;
    const D3DXVECTOR3 x{width * cosine, width * sine, 0}, y{-(height * sine), height * cosine, 0};
    PutAxes(*target, i, particle.position, x / 2, y / 2, PackColour(colour, particle.Alpha() * alphaFactor));
}

void LW_ParticlesObj::DrawLayer(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer) const
{
    if (layer < LayerCount() && layers_[layer].quadCount > 0)
        renderer.DrawQuadRange(layers_[layer].quads, effect, 0, layers_[layer].quadCount);
}

void LW_ParticlesObj::DrawQuads(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer, unsigned first,
                                unsigned count) const
{
    if (layer >= LayerCount() || first >= layers_[layer].quadCount)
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
