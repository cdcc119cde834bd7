/*
 * Runs a generator's clone as a scene object and keeps its layers of quads, each with vertex and
 * index buffers and a screen rectangle per quad. The generator lays out the layers in Build; after
 * that a layer is sized with SetQuadCount, locked, filled by the quad writers, unlocked and drawn.
 * The writers reach vertices only through the pointer that the lock left in the layer, so sizing
 * has to come before locking. Many of them work on four quads at once with SSE and go back to one
 * at a time near the end of a layer or for angles that the fast sine does not take. Losing the
 * device drops the vertices of the dynamic layers, and a reset makes them again, empty.
 */
#include "generators/ParticlesObj.h"

#include "core/math/SinCosFour.h"
#include "core/render/QuadBuffers.h"
#include "core/render/Renderer.h"

#include <algorithm>

#include <emmintrin.h>

// The base takes ownership of the generator first, and generator_ then refers to that same object
// through Document(). The cast holds because the pointer handed in was already an
// LW_ParticleGenerator.
LW_ParticlesObj::LW_ParticlesObj(std::unique_ptr<LW_ParticleGenerator> generator)
    : LW_ABObj(std::move(generator)), generator_(static_cast<LW_ParticleGenerator&>(Document()))
{
    generator_.Build(*this);
}

LW_ParticlesObj::~LW_ParticlesObj()
{
    // A buffer still locked is unlocked before the layers release it.
    for (unsigned layer = 0; layer < LayerCount(); ++layer)
        UnlockLayer(layer);
}

void LW_ParticlesObj::CollectScreenRects(std::vector<RectF>& rects) const
{
    for (const GeneratorLayer& layer : layers_)
        rects.insert(rects.end(), layer.rects.begin(), layer.rects.begin() + layer.quadCount);
}

// Layers already of this kind keep their buffers and quads. The others are emptied, because the
// kind decides how SetQuadCount creates the buffers, and they stay empty until the next
// SetQuadCount.
void LW_ParticlesObj::SetLayerCount(unsigned count, LayerVertices kind)
{
    // Must come before the resize, which destroys these layers along with their locked pointers.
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
        layer.dynamic = false;
        // The same flags as SetQuadCount gives a managed layer, which counts as built without
        // waiting for an unlock.
        layer.built = true;
    }
}

void LW_ParticlesObj::ReleaseBuffers(GeneratorLayer& layer)
{
    layer.quads.vertices = {};
    layer.quads.indices = {};
}

// Makes the vertices anew to the capacity that the indices still record. A quad is two triangles
// and four vertices, hence twice the triangle count: 100 quads have 200 triangles and 400
// vertices. The new buffer has no contents yet, so `built` stays false until an unlock sets it.
bool LW_ParticlesObj::CreateDynamicVertices(GeneratorLayer& layer)
{
    layer.built = false;
    return layer.quads.vertices.Create(2 * layer.quads.indices.triangleCount, kDynamicQuadUsage,
                                       D3DPOOL_DEFAULT);
}

// Buffers grow but do not shrink. With room for 100 quads, which is 200 triangles, a count of 80
// changes only the count and the rectangles, while 120 needs 240 triangles and makes new buffers.
// Growing also ends a lock in progress, so LockLayer has to be called after this.
void LW_ParticlesObj::SetQuadCount(unsigned layer, unsigned n)
{
    if (layer >= LayerCount())
        return;
    GeneratorLayer& target = layers_[layer];
    n = std::min(n, kMostQuads);
    if (2 * n > target.quads.indices.triangleCount) {
        UnlockLayer(layer);
        // Layers beyond the reach of short indices (the falling stars' pairs at their cap) stay managed.
        bool dynamic = false;
        const bool made = target.kind == LayerVertices::EveryFrame
                              ? CreateRewrittenQuadBuffers(target.quads, n, dynamic)
                              : CreateQuadBuffers(target.quads, n);
        target.dynamic = dynamic;
        target.built = !dynamic;
        // With no quads the layer has no index that can be written and nothing to draw, so a
        // failed creation needs no other handling by callers.
        if (!made)
            n = 0;
    }
    target.rects.resize(n);
    target.quadCount = n;
}

// Locking a locked layer succeeds and keeps the same pointer. A layer without a vertex buffer, or
// whose lock fails, returns false and stays unlocked.
bool LW_ParticlesObj::LockLayer(unsigned layer)
{
    if (layer >= LayerCount())
        return false;
    GeneratorLayer& target = layers_[layer];
    if (target.locked)
        return true;
    // Discarding hands back memory without the old vertices, so a dynamic layer has to have all
    // its counted quads written before it is unlocked. A managed layer is locked with no flags and
    // keeps what is not overwritten.
    const bool discard = target.dynamic;
    void* vertices = nullptr;
    if (IDirect3DVertexBuffer9* buffer = target.quads.vertices.buffer.Get();
        buffer && FAILED(buffer->Lock(0, 0, &vertices, discard ? D3DLOCK_DISCARD : 0)))
        vertices = nullptr;
    target.locked = static_cast<DX_V::PCT*>(vertices);
    return target.locked != nullptr;
}

bool LW_ParticlesObj::LockLayers(unsigned first, unsigned second)
{
    // Both locks are tried before the test, with no short circuit. If either fails both layers are
    // released, even one that was locked before the call.
    const bool one = LockLayer(first), other = LockLayer(second);
    if (one && other)
        return true;
    UnlockLayers(first, second);
    return false;
}

// Does nothing for a layer that is not locked, so it can be called without checking first.
void LW_ParticlesObj::UnlockLayer(unsigned layer)
{
    if (layer >= LayerCount() || !layers_[layer].locked)
        return;
    layers_[layer].locked = nullptr;
    layers_[layer].quads.vertices.buffer->Unlock();
    // Written whole, as the lock asked.
    layers_[layer].built = true;
}

// Direct3D 9 cannot reset the device while buffers in the default pool exist, so the dynamic
// vertices go here. The indices and the quad count stay, and OnResetDevice takes the capacity from
// them.
void LW_ParticlesObj::OnLostDevice()
{
    for (unsigned layer = 0; layer < LayerCount(); ++layer) {
        if (!layers_[layer].dynamic)
            continue;
        UnlockLayer(layer);
        layers_[layer].quads.vertices = {};
        // Must follow UnlockLayer, which sets `built` to true.
        layers_[layer].built = false;
    }
}

void LW_ParticlesObj::OnResetDevice()
{
    for (GeneratorLayer& layer : layers_) {
        // Picks the layers that lost their vertices in OnLostDevice. A dynamic layer that has no
        // indices either never got its buffers or had them released, and it waits for
        // SetQuadCount.
        if (layer.dynamic && !layer.quads.vertices.buffer && layer.quads.indices.buffer &&
            !CreateDynamicVertices(layer)) {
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
    // Each quad owns four vertices in a row, so quad 5 starts at vertex 20.
    std::copy(quad.v.begin(), quad.v.end(), layer.locked + 4 * size_t{i});
    // The quad may be turned, so the rectangle comes from the least and greatest of all four
    // corners rather than from two fixed ones. It is stored as left, top, width and height.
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
    // A layer out of range, one that is not locked, or an index past the quad count gives null,
    // and the quad is dropped silently.
    if (GeneratorLayer* target = Writable(layer, i))
        Put(*target, i, quad);
}

namespace {

// SetRotatedQuad's arithmetic for four particles at once, lane by lane the same operations on the same
// floats and doubles, so that every vertex comes out bit for bit as the one-by-one writer's.
struct RotatedFour {
    float widthScale, heightScale, alphaFactor;
    // A reference, so the packing has to outlive this object.
    const ColourPacking& pack;

    /// False, writing nothing, when an angle lies where SinCos leaves its polynomials.
    bool Put(DX_V::PCT* out, RectF* rects, const GeneratorParticle* const (&p)[4]) const;
};

__m128 Channel(const GeneratorParticle* const (&p)[4], int channel)
{
    return _mm_setr_ps(p[0]->channels[channel], p[1]->channels[channel], p[2]->channels[channel],
                       p[3]->channels[channel]);
}

__m128 Coordinate(const GeneratorParticle* const (&p)[4], int axis)
{
    // Indexes on from x to y and z, which lie next to each other in D3DXVECTOR3.
    const auto at = [&](int i) { return (&p[i]->position.x)[axis]; };
    return _mm_setr_ps(at(0), at(1), at(2), at(3));
}

// The sequential min and max of std::min and std::max over a list: each later value replaces the result only
// when it is below (above) it.
__m128 Least(__m128 a, __m128 b, __m128 c, __m128 d)
{
    // The order of the operands matters: _mm_min_ps returns its second operand when the two are
    // equal or one is NaN, as std::min keeps its first. Swapping them could turn a 0 into a -0 and
    // break the match with the one-by-one writer.
    return _mm_min_ps(d, _mm_min_ps(c, _mm_min_ps(b, a)));
}

__m128 Most(__m128 a, __m128 b, __m128 c, __m128 d)
{
    return _mm_max_ps(d, _mm_max_ps(c, _mm_max_ps(b, a)));
}

// The corners of four quads, each lane one quad: c - X + Y, c - X - Y, c + X + Y, c + X - Y axis by axis,
// as PutAxes makes them.
struct FourCorners {
    // For a centre of (10, 20), halfX of (3, 0) and halfY of (0, 2) the corners are (7, 22), (7,
    // 18), (13, 22) and (13, 18), and the rectangle is 7, 18, 6, 4.
    FourCorners(const __m128 (&centre)[3], const __m128 (&halfX)[3], const __m128 (&halfY)[3])
    {
        for (int axis = 0; axis < 3; ++axis) {
            const __m128 back = _mm_sub_ps(centre[axis], halfX[axis]),
                         ahead = _mm_add_ps(centre[axis], halfX[axis]);
            corner[0][axis] = _mm_add_ps(back, halfY[axis]);
            corner[1][axis] = _mm_sub_ps(back, halfY[axis]);
            corner[2][axis] = _mm_add_ps(ahead, halfY[axis]);
            corner[3][axis] = _mm_sub_ps(ahead, halfY[axis]);
        }
        const __m128 left = Least(corner[0][0], corner[1][0], corner[2][0], corner[3][0]);
        const __m128 right = Most(corner[0][0], corner[1][0], corner[2][0], corner[3][0]);
        const __m128 top = Least(corner[0][1], corner[1][1], corner[2][1], corner[3][1]);
        const __m128 bottom = Most(corner[0][1], corner[1][1], corner[2][1], corner[3][1]);
        bounds[0] = left;
        bounds[1] = top;
        bounds[2] = _mm_sub_ps(right, left);
        bounds[3] = _mm_sub_ps(bottom, top);
        // Until here each register holds one measure of four quads. Afterwards bounds[j] holds
        // left, top, width and height of quad j, ready to be stored as one RectF.
        _MM_TRANSPOSE4_PS(bounds[0], bounds[1], bounds[2], bounds[3]);
    }

    // The rectangles and the vertices, quad after quad.
    void Put(DX_V::PCT* out, RectF* rects, __m128 colours) const
    {
        for (int j = 0; j < 4; ++j)
            _mm_storeu_ps(&rects[j].x, bounds[j]);
        // Each corner's x, y, z and colour for the four quads, then its texture coordinates.
        constexpr float kUV[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            // The colours travel as raw bits in float lanes. After the transpose each register
            // holds x, y, z and colour of corner k for one quad.
            __m128 v0 = corner[k][0], v1 = corner[k][1], v2 = corner[k][2], v3 = colours;
            _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
            const __m128 uv = _mm_setr_ps(kUV[k][0], kUV[k][1], 0, 0);
            const __m128 lanes[4] = {v0, v1, v2, v3};
            for (int j = 0; j < 4; ++j) {
                // Corner k of quad j: corner 3 of quad 2 goes to vertex 11.
                DX_V::PCT* vertex = out + 4 * j + k;
                // One store covers x, y, z and the colour, and the next covers u and v. This
                // relies on DX_V::PCT holding those six values in that order without gaps. The
                // stores are unaligned because the vertices need not start on 16 bytes.
                _mm_storeu_ps(&vertex->x, lanes[j]);
                _mm_storel_pi(reinterpret_cast<__m64*>(&vertex->u), uv);
            }
        }
    }

    // Indexed by corner and then axis, with one quad in each lane.
    __m128 corner[4][3];
    /// Each quad's rectangle, quad by quad.
    __m128 bounds[4];
};

// PutAxes of four quads, each lane one quad.
void PutAxesFour(DX_V::PCT* out, RectF* rects, const __m128 (&centre)[3], const __m128 (&halfX)[3],
                 const __m128 (&halfY)[3], __m128 colours)
{
    FourCorners(centre, halfX, halfY).Put(out, rects, colours);
}

// PutTurned of four quads, each lane one quad, for alphas that the factor has scaled already.
bool PutTurnedFour(DX_V::PCT* out, RectF* rects, const __m128 (&centre)[3], __m128 angle, __m128 width,
                   __m128 height, __m128 alpha, const ColourPacking& pack)
{
    __m128 sine, cosine;
    // Tested before anything is written, so that on false the caller can redo all four quads one
    // by one.
    if (!SinCosFour(angle, sine, cosine))
        return false;

    const __m128 halfPart = _mm_set1_ps(2.0f), zero = _mm_setzero_ps();
    const __m128 negative = _mm_set1_ps(-0.0f);
    // The axes (w cos, w sin, 0) and (-(h sin), h cos, 0), halved.
    const __m128 halfXx = _mm_div_ps(_mm_mul_ps(width, cosine), halfPart);
    const __m128 halfXy = _mm_div_ps(_mm_mul_ps(width, sine), halfPart);
    // Flipping the sign bit negates exactly as a unary minus does, so 0 becomes -0. Subtracting
    // from zero would give +0 there and could differ in the last bits compared.
    const __m128 halfYx = _mm_div_ps(_mm_xor_ps(_mm_mul_ps(height, sine), negative), halfPart);
    const __m128 halfYy = _mm_div_ps(_mm_mul_ps(height, cosine), halfPart);
    const __m128 halfZ = _mm_div_ps(zero, halfPart);

    PutAxesFour(out, rects, centre, {halfXx, halfXy, halfZ}, {halfYx, halfYy, halfZ}, pack.Four(alpha));
    return true;
}

bool RotatedFour::Put(DX_V::PCT* out, RectF* rects, const GeneratorParticle* const (&p)[4]) const
{
    const __m128 size = Channel(p, ChannelSize);
    const __m128 centre[3] = {Coordinate(p, 0), Coordinate(p, 1), Coordinate(p, 2)};
    return PutTurnedFour(out, rects, centre, Channel(p, ChannelAngle),
                         _mm_mul_ps(size, _mm_set1_ps(widthScale)),
                         _mm_mul_ps(size, _mm_set1_ps(heightScale)),
                         _mm_mul_ps(Channel(p, ChannelAlpha), _mm_set1_ps(alphaFactor)), pack);
}

} // namespace

// Writes particle i to quad i of layer 0. Particles beyond the quad count are left out, and quads
// beyond the end of the list are not written.
void LW_ParticlesObj::SetRotatedQuads(const GeneratorParticleList& particles, float widthScale,
                                      float heightScale, float alphaFactor, const TransparentColor& colour)
{
    // Checks the lock once for the whole loop; the count below keeps every index within the layer.
    GeneratorLayer* target = Writable(0, 0);
    if (!target)
        return;
    const ColourPacking pack(colour);
    const RotatedFour four{widthScale, heightScale, alphaFactor, pack};
    const auto count = static_cast<unsigned>(std::min<size_t>(particles.size(), target->quadCount));
    unsigned i = 0;
    // Ten particles make two groups of four here, and the last two go through the loop after it.
    for (; i + 4 <= count; i += 4) {
        const GeneratorParticle* const group[4] = {&particles[i], &particles[i + 1], &particles[i + 2],
                                                   &particles[i + 3]};
        if (four.Put(target->locked + 4 * size_t{i}, &target->rects[i], group))
            continue;
        // One angle out of range sends its whole group here. The failed call wrote nothing, so no
        // quad is left half done.
        for (unsigned j = i; j < i + 4; ++j)
            PutRotated(*target, j, particles[j], widthScale, heightScale,
                       pack(particles[j].Alpha() * alphaFactor));
    }
    for (; i < count; ++i)
        PutRotated(*target, i, particles[i], widthScale, heightScale,
                   pack(particles[i].Alpha() * alphaFactor));
}

void LW_ParticlesObj::SetRotatedQuads(unsigned i, const RotatedQuad (&quads)[4],
                                      const TransparentColor& colour)
{
    GeneratorLayer* target = Writable(0, i);
    if (!target)
        return;
    const ColourPacking pack(colour);
    const auto one = [&](unsigned j) {
        const RotatedQuad& q = quads[j];
        if (i + j < target->quadCount)
            PutTurned(*target, i + j, q.c, q.angle, q.width, q.height, pack(q.alpha));
    };
    // Writable has made sure that i is below the quad count, so the subtraction cannot wrap. With
    // 10 quads and i at 8, the first two are written and `one` drops the others.
    if (target->quadCount - i < 4) {
        for (unsigned j = 0; j < 4; ++j)
            one(j);
        return;
    }
    const auto lanes = [&](auto get) {
        return _mm_setr_ps(get(quads[0]), get(quads[1]), get(quads[2]), get(quads[3]));
    };
    const __m128 centre[3] = {lanes([](const RotatedQuad& q) { return q.c.x; }),
                              lanes([](const RotatedQuad& q) { return q.c.y; }),
                              lanes([](const RotatedQuad& q) { return q.c.z; })};
    if (PutTurnedFour(target->locked + 4 * size_t{i}, &target->rects[i], centre,
                      lanes([](const RotatedQuad& q) { return q.angle; }),
                      lanes([](const RotatedQuad& q) { return q.width; }),
                      lanes([](const RotatedQuad& q) { return q.height; }),
                      lanes([](const RotatedQuad& q) { return q.alpha; }), pack))
        return;
    // Reached when one of the angles is out of range; nothing has been written yet.
    for (unsigned j = 0; j < 4; ++j)
        one(j);
}

// Writes all four quads or none. False may mean no writable layer, fewer than four quads left from
// i, or an angle out of range, and the caller then has to write the quads another way.
bool LW_ParticlesObj::SetRotatedQuadLanes(unsigned i, const RotatedQuadLanes& quads,
                                          const ColourPacking& pack)
{
    GeneratorLayer* target = Writable(0, i);
    return target && target->quadCount - i >= 4 &&
           PutTurnedFour(target->locked + 4 * size_t{i}, &target->rects[i], quads.centre, quads.angle,
                         quads.width, quads.height, quads.alpha, pack);
}

namespace {

__m128 ColourLanes(D3DCOLOR a, D3DCOLOR b, D3DCOLOR c, D3DCOLOR d)
{
    // The cast keeps the bits as they are; converting to float would change the colours.
    return _mm_castsi128_ps(
        _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d)));
}

// The lanes of four axis quads, halved as SetAxisQuad halves them.
LW_ParticlesObj::AxisQuadLanes LanesOf(const LW_ParticlesObj::AxisQuad (&quads)[4])
{
    using AxisQuad = LW_ParticlesObj::AxisQuad;
    const auto lanes = [&](auto get) {
        return _mm_setr_ps(get(quads[0]), get(quads[1]), get(quads[2]), get(quads[3]));
    };
    LW_ParticlesObj::AxisQuadLanes out;
    const __m128 s = lanes([](const AxisQuad&q) { return q.s; }), two = _mm_set1_ps(2.0f);
    for (int k = 0; k < 3; ++k) {
        out.centre[k] = lanes([&](const AxisQuad& q) { return (&q.c.x)[k]; });
        // Scales first and halves second, since another order could round differently. An axis of
        // (6, 0, 0) with s at 0.5 gives a half axis of (1.5, 0, 0).
        out.halfX[k] = _mm_div_ps(_mm_mul_ps(lanes([&](const AxisQuad& q) { return (&q.x.x)[k]; }), s), two);
        out.halfY[k] = _mm_div_ps(_mm_mul_ps(lanes([&](const AxisQuad& q) { return (&q.y.x)[k]; }), s), two);
    }
    out.colours = ColourLanes(quads[0].colour, quads[1].colour, quads[2].colour, quads[3].colour);
    return out;
}

} // namespace

void LW_ParticlesObj::SetAxisQuads(unsigned layer, unsigned i, const AxisQuad (&quads)[4])
{
    GeneratorLayer* target = Writable(layer, i);
    if (!target)
        return;
    // The lane writer takes four quads or none, so near the end of the layer they go one by one.
    if (target->quadCount - i < 4) {
        for (unsigned j = 0; j < 4; ++j) {
            const AxisQuad& q = quads[j];
            SetAxisQuad(layer, i + j, q.c, q.x, q.y, q.s, q.colour);
        }
        return;
    }
    // The result can be ignored: the layer and the room for four quads have just been checked.
    SetAxisQuadLanes(layer, i, LanesOf(quads));
}

// No sine is needed here, so unlike SetRotatedQuadLanes this fails only for lack of a writable
// layer or of room for four.
bool LW_ParticlesObj::SetAxisQuadLanes(unsigned layer, unsigned i, const AxisQuadLanes& quads)
{
    GeneratorLayer* target = Writable(layer, i);
    if (!target || target->quadCount - i < 4)
        return false;
    PutAxesFour(target->locked + 4 * size_t{i}, &target->rects[i], quads.centre, quads.halfX, quads.halfY,
                quads.colours);
    return true;
}

// Writes the same four quads to two layers, with their own colours in the first and otherColours
// in the second.
void LW_ParticlesObj::SetAxisQuads(unsigned layer, unsigned other, unsigned i, const AxisQuad (&quads)[4],
                                   const D3DCOLOR (&otherColours)[4])
{
    if (SetAxisQuadLanes(layer, other, i, LanesOf(quads),
                         ColourLanes(otherColours[0], otherColours[1], otherColours[2], otherColours[3])))
        return;
    AxisQuad recoloured[4];
    for (unsigned j = 0; j < 4; ++j) {
        recoloured[j] = quads[j];
        recoloured[j].colour = otherColours[j];
    }
    // The joint writer failed without writing, so each layer is now tried by itself, and a problem
    // with one does not keep the quads from the other.
    SetAxisQuads(layer, i, quads);
    SetAxisQuads(other, i, recoloured);
}

bool LW_ParticlesObj::SetAxisQuadLanes(unsigned layer, unsigned other, unsigned i, const AxisQuadLanes& quads,
                                       __m128 otherColours)
{
    GeneratorLayer *first = Writable(layer, i), *second = Writable(other, i);
    // Both layers are checked before either is written, which keeps the fallback in SetAxisQuads
    // from meeting a half-finished pair.
    if (!first || !second || first->quadCount - i < 4 || second->quadCount - i < 4)
        return false;
    // The same corners in both layers, worked out once.
    const FourCorners corners(quads.centre, quads.halfX, quads.halfY);
    corners.Put(first->locked + 4 * size_t{i}, &first->rects[i], quads.colours);
    corners.Put(second->locked + 4 * size_t{i}, &second->rects[i], otherColours);
    return true;
}

void LW_ParticlesObj::DrawLayer(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer) const
{
    if (CanDraw(layer))
        renderer.DrawQuadRange(layers_[layer].quads, effect, 0, layers_[layer].quadCount);
}

void LW_ParticlesObj::DrawQuads(LW_ABRender& renderer, ID3DXEffect* effect, unsigned layer, unsigned first,
                                unsigned count) const
{
    // Rejecting a `first` at or past the quad count also keeps the subtraction below from
    // wrapping. With 10 quads, a `first` of 8 and a count of 5 draw 2.
    if (!CanDraw(layer) || first >= layers_[layer].quadCount)
        return;
    renderer.DrawQuadRange(layers_[layer].quads, effect, first,
                           std::min(count, layers_[layer].quadCount - first));
}

void LW_ParticlesObj::SetLayerMatrix(unsigned layer, const D3DXMATRIX& matrix)
{
    // The matrix of a layer that does not exist yet is dropped, so SetLayerCount has to come
    // first.
    if (layer >= LayerCount())
        return;
    layers_[layer].quads.local = matrix;
    layers_[layer].quads.world = matrix;
}
