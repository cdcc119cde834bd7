#include "core/math/Transform.h"
#include "core/math/Trig.h"
#include "core/render/Renderer.h"
#include "generators/GeneratorQuad.h"
#include "particles/ParticleRenderData.h"
#include "particles/ParticleSystemMech.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <emmintrin.h>

namespace {

/// A vector through a matrix as a point, with the homogeneous divide, as D3DXVec3TransformCoord does.
[[gnu::always_inline]] inline D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    const float w = m._14 * v.x + m._24 * v.y + m._34 * v.z + m._44;
    const D3DXVECTOR3 p(m._11 * v.x + m._21 * v.y + m._31 * v.z + m._41,
                        m._12 * v.x + m._22 * v.y + m._32 * v.z + m._42,
                        m._13 * v.x + m._23 * v.y + m._33 * v.z + m._43);
    // Dividing by 1 changes nothing, and the orientations of particles are rotations.
    return w == 1 ? p : D3DXVECTOR3(p.x / w, p.y / w, p.z / w);
}

/// m x the rotation about z whose sine and cosine are given, as D3DXMatrixRotationZ makes it.
[[gnu::always_inline]] inline void TurnAboutZ(D3DXMATRIX& m, float s, float c)
{
    for (int row = 0; row < 4; ++row) {
        const float x = m.m[row][0], y = m.m[row][1];
        m.m[row][0] = x * c + y * -s;
        m.m[row][1] = x * s + y * c;
    }
}

/// m x the rotation about z by the angle.
[[gnu::always_inline]] inline void TurnAboutZ(D3DXMATRIX& m, float angle)
{
    float s, c;
    SinCos(angle, s, c);
    TurnAboutZ(m, s, c);
}

/// m x the rotation that turns +x along the heading, as `m * RotationZFromTo(heading, {1, 0, 0})` gives it.
#if defined(__i386__)
// Wine's 32-bit D3DX normalises and multiplies in the x87 unit, rounding to float only as it stores each
// result; long double is that unit here, so these give its results bit for bit without two calls into the
// DLL per particle.
using X87 = long double;

D3DXVECTOR3 NormalisedAsD3DX(const D3DXVECTOR3& v)
{
    const X87 x = v.x, y = v.y, z = v.z;
    const X87 length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return {0, 0, 0};
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

D3DXMATRIX ProductAsD3DX(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            product.m[row][column] =
                static_cast<float>(X87(a.m[row][0]) * b.m[0][column] + X87(a.m[row][1]) * b.m[1][column] +
                                   X87(a.m[row][2]) * b.m[2][column] + X87(a.m[row][3]) * b.m[3][column]);
    return product;
}

D3DXMATRIX TurnedAlong(const D3DXMATRIX& m, const D3DXVECTOR3& heading)
{
    // +x normalises to itself.
    return ProductAsD3DX(m, RotationZBetweenUnits(NormalisedAsD3DX(heading), {1, 0, 0}));
}
#else
D3DXMATRIX TurnedAlong(const D3DXMATRIX& m, const D3DXVECTOR3& heading)
{
    return m * RotationZFromTo(heading, {1, 0, 0});
}
#endif

/// The rule of PackColour for one channel.
unsigned AlphaByte(float value)
{
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<unsigned>(value * 255.0f + 0.5f);
}

/// Four particles' quads at once, lane by lane the same float operations as the one-particle writer, in the
/// same order, so that every vertex is the same to the bit; the branches of the envelopes, the turn and the
/// homogeneous divide become selections.
namespace lanes {

using V = __m128;

[[gnu::always_inline]] inline V Select(V mask, V yes, V no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

struct Envelope {
    explicit Envelope(const ParticleEnvelope& envelope)
        : grown(_mm_set1_ps(envelope.growInEnd.result)), fading(_mm_set1_ps(envelope.fadeOutStart.result)),
          start(_mm_set1_ps(envelope.startFactor.result)), end(_mm_set1_ps(envelope.endFactor.result)),
          restOfStart(_mm_set1_ps(1 - envelope.startFactor.result)),
          restOfEnd(_mm_set1_ps(1 - envelope.endFactor.result)),
          restOfFade(_mm_set1_ps(1 - envelope.fadeOutStart.result)),
          endOnly(!(1 - envelope.fadeOutStart.result > 0))
    {
    }

    /// ParticleRenderData::EnvelopeAt for four. Most particles are past their growth and before their fade:
    /// a part that no lane takes is not worked out, as its divide is the dearest step.
    [[gnu::always_inline]] V At(V f, V ageless, V base) const
    {
        const V one = _mm_set1_ps(1);
        V shaped = base;
        if (const V fadingLanes = _mm_cmpgt_ps(f, fading); _mm_movemask_ps(fadingLanes) != 0) {
            const V faded =
                endOnly
                    ? _mm_mul_ps(end, base)
                    : _mm_mul_ps(
                          _mm_add_ps(_mm_mul_ps(_mm_div_ps(_mm_sub_ps(one, f), restOfFade), restOfEnd), end),
                          base);
            shaped = Select(fadingLanes, faded, base);
        }
        if (const V growingLanes = _mm_cmplt_ps(f, grown); _mm_movemask_ps(growingLanes) != 0) {
            const V growing =
                _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_div_ps(f, grown), restOfStart), start), base);
            shaped = Select(growingLanes, growing, shaped);
        }
        return Select(ageless, base, shaped);
    }

    V grown, fading, start, end, restOfStart, restOfEnd, restOfFade;
    bool endOnly;
};

/// Loads four floats at the same offset in four objects and turns them into four lanes of each.
template <class T>
[[gnu::always_inline]] inline void Gather(const T* const (&object)[4], size_t offset, V& a, V& b, V& c, V& d)
{
    const auto at = [offset](const T* p) {
        return _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(p) + offset));
    };
    a = at(object[0]), b = at(object[1]), c = at(object[2]), d = at(object[3]);
    _MM_TRANSPOSE4_PS(a, b, c, d);
}

/// x * 0.5 of TransformCoord(v, m) for v along one axis: the other components are real zeros, multiplied as
/// the one-particle writer multiplies them.
struct Point {
    V x, y, z;
};

[[gnu::always_inline]] inline Point HalfTransform(V vx, V vy, const V (&m)[4][4])
{
    const V vz = _mm_setzero_ps();
    const auto row = [&](int column) {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(m[0][column], vx), _mm_mul_ps(m[1][column], vy)),
                                     _mm_mul_ps(m[2][column], vz)),
                          m[3][column]);
    };
    const V w = row(3);
    V x = row(0), y = row(1), z = row(2);
    // Orientations are rotations, so all four w are mostly 1 and nothing is divided.
    if (const V unit = _mm_cmpeq_ps(w, _mm_set1_ps(1)); _mm_movemask_ps(unit) != 0xF) {
        x = Select(unit, x, _mm_div_ps(x, w));
        y = Select(unit, y, _mm_div_ps(y, w));
        z = Select(unit, z, _mm_div_ps(z, w));
    }
    const V half = _mm_set1_ps(0.5f);
    return {_mm_mul_ps(x, half), _mm_mul_ps(y, half), _mm_mul_ps(z, half)};
}

/// One corner of four quads: position and colour, then the texture coordinates.
[[gnu::always_inline]] inline void PutCorner(DX_V::PCT* out, int corner, V x, V y, V z, V colour, V u, V v)
{
    _MM_TRANSPOSE4_PS(x, y, z, colour);
    const V lanes[4] = {x, y, z, colour};
    const V low = _mm_unpacklo_ps(u, v), high = _mm_unpackhi_ps(u, v);
    for (int lane = 0; lane < 4; ++lane) {
        DX_V::PCT& vertex = out[lane * 4 + corner];
        _mm_storeu_ps(&vertex.x, lanes[lane]);
    }
    _mm_storel_pi(reinterpret_cast<__m64*>(&out[corner].u), low);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&out[4 + corner].u), low);
    _mm_storel_pi(reinterpret_cast<__m64*>(&out[8 + corner].u), high);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&out[12 + corner].u), high);
}

#if defined(__i386__)
/// True while the x87 unit rounds to floats, to nearest: as Direct3D 9 sets it up for the thread that makes
/// a device (unless told to preserve it), and so as D3DX computes on it. The SSE unit must round to nearest
/// too, and keep its tiny results and inputs.
inline bool X87RoundsToFloats()
{
    unsigned short control;
    asm volatile("fnstcw %0" : "=m"(control));
    constexpr unsigned kRoundingFlushAndZeros = 0xE040;
    return (control & 0xF00) == 0 && (_mm_getcsr() & kRoundingFlushAndZeros) == 0;
}

/// All ones in each lane whose magnitude lies in [2^-60, 2^60] or is 0: products of two such lie in the
/// range of normal floats, where floats and an x87 unit that rounds to floats give the same.
[[gnu::always_inline]] inline V OutOfReach(V v)
{
    const V size = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    const V tiny =
        _mm_and_ps(_mm_cmplt_ps(size, _mm_set1_ps(0x1p-60f)), _mm_cmpneq_ps(size, _mm_setzero_ps()));
    return _mm_or_ps(tiny, _mm_cmpnle_ps(size, _mm_set1_ps(0x1p60f)));
}

/// TurnedAlong for four orientations and headings, the same float operations in the same order, while the
/// x87 unit rounds to floats: its steps are then those of floats wherever none leaves the normal floats.
/// False, with m unchanged, where a lane could; the lanes then go one at a time.
[[gnu::always_inline]] inline bool TurnAlong(V (&m)[4][4], V x, V y, V z)
{
    const V zero = _mm_setzero_ps(), one = _mm_set1_ps(1), sign = _mm_set1_ps(-0.0f);
    V out = _mm_or_ps(OutOfReach(x), _mm_or_ps(OutOfReach(y), OutOfReach(z)));
    for (int row = 0; row < 4; ++row) {
        out = _mm_or_ps(out, _mm_or_ps(OutOfReach(m[row][0]), OutOfReach(m[row][1])));
        // These meet only 0 and 1: they need only be finite.
        for (int column = 2; column < 4; ++column)
            out = _mm_or_ps(out, _mm_cmpnle_ps(_mm_andnot_ps(sign, m[row][column]), _mm_set1_ps(FLT_MAX)));
    }
    // NormalisedAsD3DX; a length of 0 gives 0.
    const V length =
        _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
    const V none = _mm_cmpeq_ps(length, zero);
    const V ux = _mm_andnot_ps(none, _mm_div_ps(x, length)), uy = _mm_andnot_ps(none, _mm_div_ps(y, length)),
            uz = _mm_andnot_ps(none, _mm_div_ps(z, length));
    // RotationZBetweenUnits(u, +x), with D3DX's cross product, length and dot product.
    const V cx = _mm_sub_ps(_mm_mul_ps(uy, zero), _mm_mul_ps(uz, zero));
    const V cy = _mm_sub_ps(_mm_mul_ps(uz, one), _mm_mul_ps(ux, zero));
    const V cz = _mm_sub_ps(_mm_mul_ps(ux, zero), _mm_mul_ps(uy, one));
    const V across =
        _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, cx), _mm_mul_ps(cy, cy)), _mm_mul_ps(cz, cz)));
    const V turns = _mm_cmpgt_ps(across, zero);
    const V sine = Select(_mm_cmplt_ps(cz, zero), _mm_xor_ps(across, sign), across);
    const V dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ux, one), _mm_mul_ps(uy, zero)), _mm_mul_ps(uz, zero));
    const V r00 = Select(turns, dot, one), r01 = _mm_and_ps(turns, _mm_xor_ps(sine, sign)),
            r10 = _mm_and_ps(turns, sine);
    out = _mm_or_ps(out, _mm_or_ps(OutOfReach(r00), OutOfReach(r10)));
    if (_mm_movemask_ps(out) != 0)
        return false;
    // ProductAsD3DX with that turn: its rows 2 and 3 and columns 2 and 3 are the identity's.
    for (int row = 0; row < 4; ++row) {
        const V a = m[row][0], b = m[row][1], c = m[row][2], d = m[row][3];
        const V cZero = _mm_mul_ps(c, zero), dZero = _mm_mul_ps(d, zero);
        const V aZero = _mm_mul_ps(a, zero), bZero = _mm_mul_ps(b, zero);
        m[row][0] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, r00), _mm_mul_ps(b, r10)), cZero), dZero);
        m[row][1] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, r01), _mm_mul_ps(b, r00)), cZero), dZero);
        m[row][2] = _mm_add_ps(_mm_add_ps(_mm_add_ps(aZero, bZero), _mm_mul_ps(c, one)), dZero);
        m[row][3] = _mm_add_ps(_mm_add_ps(_mm_add_ps(aZero, bZero), cZero), _mm_mul_ps(d, one));
    }
    return true;
}
#endif

} // namespace lanes

static_assert(sizeof(DX_V::PCT) == 24 && offsetof(DX_V::PCT, colour) == 12 && offsetof(DX_V::PCT, u) == 16);
static_assert(offsetof(ParticleBody, uvOffset) == offsetof(ParticleBody, uvScale) + 2 * sizeof(float));
static_assert(sizeof(D3DXVECTOR3) == 3 * sizeof(float) && sizeof(D3DXMATRIX) == 16 * sizeof(float));

const FrameAnimation& Placeholder()
{
    static const FrameAnimation none;
    return none;
}

} // namespace

// In the same file as the quad writer, which takes them for every particle, so that they are inlined there.
[[gnu::always_inline]] inline float ParticleRenderData::EnvelopeAt(const ParticleBody& particle,
                                                                   const ParticleEnvelope& envelope,
                                                                   float base, Life life) const
{
    if (particle.lifeRoutine && life.counts && life.lifetime <= 0)
        return base;
    const float f = particle.age / life.lifetime;
    const float grown = envelope.growInEnd.result;
    const float fading = envelope.fadeOutStart.result;
    const float start = envelope.startFactor.result;
    const float end = envelope.endFactor.result;
    if (grown > f)
        return (f / grown * (1 - start) + start) * base;
    if (f > fading) {
        // A fade that starts at or past the end of the life leaves the end factor.
        if (!(1 - fading > 0))
            return end * base;
        return ((1 - f) / (1 - fading) * (1 - end) + end) * base;
    }
    return base;
}

[[gnu::always_inline]] inline float ParticleRenderData::SizeAt(const ParticleBody& particle, Life life) const
{
    if (renderFlags & SizeIsSeed)
        return particle.sizeSeed;
    return EnvelopeAt(particle, sizeEnvelope,
                      (1 - sizeVariation.result * particle.sizeSeed) * particle.attributes[1], life);
}

[[gnu::always_inline]] inline float ParticleRenderData::AlphaAt(const ParticleBody& particle, Life life) const
{
    if (renderFlags & AlphaIsSeed)
        return particle.alphaSeed;
    return EnvelopeAt(particle, alphaEnvelope,
                      (1 - alphaVariation.result * particle.alphaSeed) * particle.attributes[2], life);
}

float ParticleRenderData::SizeAt(const ParticleBody& particle) const
{
    return SizeAt(particle, LifeOf(particle));
}

float ParticleRenderData::AlphaAt(const ParticleBody& particle) const
{
    return AlphaAt(particle, LifeOf(particle));
}

const FrameAnimation& ParticleRenderData::FirstSequence() const
{
    return textureSequences.empty() ? Placeholder() : textureSequences.front();
}

QuadUVs ParticleRenderData::MirroredUVs(const FrameAnimation& sequence) const
{
    const float u = sequence.uScale, v = sequence.vScale;
    const bool acrossU = mirrorU.value != 0, acrossV = mirrorV.value != 0;
    return {acrossU ? u : 0, acrossU ? 0 : u, acrossV ? v : 0, acrossV ? 0 : v};
}

D3DCOLOR ParticleRenderData::QuadColour(float alpha) const
{
    return PackColour(colour, alpha);
}

void ParticleRenderData::QuadColour(DX_V::PCT* quad, float alpha) const
{
    const D3DCOLOR packed = QuadColour(alpha);
    for (int corner = 0; corner < 4; ++corner)
        quad[corner].colour = packed;
}

D3DXMATRIX ParticleRenderData::QuadOrientation(const ParticleBody& particle, const D3DXVECTOR3& heading) const
{
    D3DXMATRIX m = particle.orientation;
    if (rotationMode.value == 2) {
        if (spinSpeed.value != 0)
            if (const float angle = particle.spin * spinSpeed.total; angle != 0)
                TurnAboutZ(m, angle);
    } else if (rotationMode.value == 1) {
        m = m * RotationZFromTo(heading, {1, 0, 0});
    }
    return m;
}

void ParticleRenderData::BuildQuads(const ParticleList& list, QMI_ParticleSystemMech& mech, unsigned size,
                                    size_t set) const
{
    const FrameAnimation& sequence = FirstSequence();
    const float width = static_cast<float>(size);
    const float height = width * sequence.aspect;
    const unsigned count =
        static_cast<unsigned>(std::min(list.size(), QMI_ParticleSystemCtrl::MostParticles()));
    mech.ReserveSet(set, count, SetVertices::RewrittenWhole);
    // The whole quad is written here, so the texture coordinates need no pass of their own; the buffer is
    // write-only and never read back.
    const QMI_ParticleSystemMech::VertexLock vertices = mech.LockSet(set, count);
    if (vertices.empty())
        return;

    const QuadUVs uvs = MirroredUVs(sequence);
    const int mode = rotationMode.value;
#if defined(__i386__)
    const bool floatTurns = mode == 1 && lanes::X87RoundsToFloats();
#endif
    const bool spinning = mode == 2 && spinSpeed.value != 0;
    const float spinTotal = spinSpeed.total;
    // Only the alpha differs from quad to quad.
    const D3DCOLOR rgb = QuadColour(1) & 0xFFFFFF;
    const float alphaByte = static_cast<float>(colour.Alpha());

    // Particles mostly share their life routine: ask it again only when it changes.
    const InnerParticleRoutine* lifeOwner = nullptr;
    Life life;
    bool lifeKnown = false;
    // The same for four lanes: the lifetime, and whether the particle is ageless (its envelopes leave it).
    __m128 lifetimes = _mm_set1_ps(1), agelessLanes = _mm_setzero_ps();
    const auto knowLife = [&](const ParticleBody& p) {
        if (const InnerParticleRoutine* owner = p.lifeRoutine.Get(); !lifeKnown || owner != lifeOwner) {
            life = LifeOf(p);
            lifeOwner = owner;
            lifeKnown = true;
            lifetimes = _mm_set1_ps(life.lifetime);
            agelessLanes =
                _mm_castsi128_ps(_mm_set1_epi32(owner && life.counts && life.lifetime <= 0 ? -1 : 0));
        }
    };

    DX_V::PCT* out = vertices.data();
    const size_t total = std::min<size_t>(list.size(), vertices.size() / 4);
    const ParticleRef* const held = total > 0 ? &list[0] : nullptr;
    // In batches: the spins' sines and cosines are long chains of arithmetic, and a batch of them apart from
    // the rest overlaps one particle's chain with the next one's.
    constexpr size_t kBatch = 16;
    float angles[kBatch], sines[kBatch], cosines[kBatch];
    bool turned[kBatch];

    // Four at a time in lanes.
    using lanes::V;
    const lanes::Envelope sizeShape(sizeEnvelope), alphaShape(alphaEnvelope);
    const V one = _mm_set1_ps(1), zero = _mm_setzero_ps();
    const V sizeSpread = _mm_set1_ps(sizeVariation.result), alphaSpread = _mm_set1_ps(alphaVariation.result);
    const V widths = _mm_set1_ps(width), heights = _mm_set1_ps(height);
    const V alphaScale = _mm_set1_ps(alphaByte), byteScale = _mm_set1_ps(255.0f),
            rounding = _mm_set1_ps(0.5f);
    const V lefts = _mm_set1_ps(uvs.left), rights = _mm_set1_ps(uvs.right), tops = _mm_set1_ps(uvs.top),
            bottoms = _mm_set1_ps(uvs.bottom);
    const __m128i rgbs = _mm_set1_epi32(static_cast<int>(rgb)), fullByte = _mm_set1_epi32(255);
    const V sign = _mm_set1_ps(-0.0f);
    const auto writeFour = [&](size_t first, size_t k) {
        const ParticleBody* const body[4] = {held[first + k].Get(), held[first + k + 1].Get(),
                                             held[first + k + 2].Get(), held[first + k + 3].Get()};
        V lifetime = lifetimes, agelessMask = agelessLanes;
        if (const InnerParticleRoutine* owner = lifeOwner;
            !lifeKnown || body[0]->lifeRoutine.Get() != owner || body[1]->lifeRoutine.Get() != owner ||
            body[2]->lifeRoutine.Get() != owner || body[3]->lifeRoutine.Get() != owner) {
            // Lanes of different lives: each lane takes its own, in order.
            alignas(16) float ownLifetimes[4];
            alignas(16) float ownAgeless[4];
            for (int lane = 0; lane < 4; ++lane) {
                knowLife(*body[lane]);
                _mm_store_ss(ownLifetimes + lane, lifetimes);
                _mm_store_ss(ownAgeless + lane, agelessLanes);
            }
            lifetime = _mm_load_ps(ownLifetimes);
            agelessMask = _mm_load_ps(ownAgeless);
        }

        V age, sizeSeed, alphaSeed, spin;
        lanes::Gather(body, offsetof(ParticleBody, age), age, sizeSeed, alphaSeed, spin);
        V a1, a2, a3, a4, b2, b3, b4, a5;
        lanes::Gather(body, offsetof(ParticleBody, attributes[1]), a1, a2, a3, a4);
        lanes::Gather(body, offsetof(ParticleBody, attributes[2]), b2, b3, b4, a5);
        const V f = _mm_div_ps(age, lifetime);
        // SizeAt and AlphaAt: the seed itself, or (1 - variation x seed) x attribute through the envelope.
        const auto factor = [&](int seedFlag, V seed, const lanes::Envelope& shape, V spread, V attribute) {
            if (renderFlags & seedFlag)
                return seed;
            return shape.At(f, agelessMask, _mm_mul_ps(_mm_sub_ps(one, _mm_mul_ps(spread, seed)), attribute));
        };
        const V e = factor(SizeIsSeed, sizeSeed, sizeShape, sizeSpread, a1);
        const V alpha = factor(AlphaIsSeed, alphaSeed, alphaShape, alphaSpread, a2);

        V m[4][4];
        for (int row = 0; row < 4; ++row)
            lanes::Gather(body, offsetof(ParticleBody, orientation) + row * 4 * sizeof(float), m[row][0],
                          m[row][1], m[row][2], m[row][3]);
        bool turnedAlong = mode != 1;
#if defined(__i386__)
        if (!turnedAlong && floatTurns) {
            V hx, hy, hz, rest;
            lanes::Gather(body, offsetof(ParticleBody, velocity), hx, hy, hz, rest);
            turnedAlong = lanes::TurnAlong(m, hx, hy, hz);
        }
#endif
        if (!turnedAlong) {
            // One particle at a time, as D3DX's product rounds it.
            D3DXMATRIX along[4];
            for (int lane = 0; lane < 4; ++lane)
                along[lane] = TurnedAlong(body[lane]->orientation, body[lane]->velocity);
            const D3DXMATRIX* const from[4] = {&along[0], &along[1], &along[2], &along[3]};
            for (int row = 0; row < 4; ++row)
                lanes::Gather(from, row * 4 * sizeof(float), m[row][0], m[row][1], m[row][2], m[row][3]);
        }
        if (spinning) {
            // As turned[]: a spin turns unless its angle is 0 (a NaN turns).
            const V turn = _mm_cmpneq_ps(_mm_loadu_ps(angles + k), zero);
            const V sine = _mm_loadu_ps(sines + k), cosine = _mm_loadu_ps(cosines + k);
            const V minusSine = _mm_xor_ps(sine, sign);
            for (int row = 0; row < 4; ++row) {
                const V x = m[row][0], y = m[row][1];
                m[row][0] =
                    lanes::Select(turn, _mm_add_ps(_mm_mul_ps(x, cosine), _mm_mul_ps(y, minusSine)), x);
                m[row][1] = lanes::Select(turn, _mm_add_ps(_mm_mul_ps(x, sine), _mm_mul_ps(y, cosine)), y);
            }
        }
        const lanes::Point a = lanes::HalfTransform(_mm_mul_ps(widths, e), zero, m);
        const lanes::Point b = lanes::HalfTransform(zero, _mm_mul_ps(heights, e), m);

        V px, py, pz, dx, dy, dz, nx, ny, nz, rest;
        lanes::Gather(body, offsetof(ParticleBody, position), px, py, pz, rest);
        lanes::Gather(body, offsetof(ParticleBody, direction), dx, dy, dz, rest);
        lanes::Gather(body, offsetof(ParticleBody, normal), nx, ny, nz, rest);
        const V cx = _mm_add_ps(_mm_add_ps(px, _mm_mul_ps(dx, a4)), _mm_mul_ps(nx, a5));
        const V cy = _mm_add_ps(_mm_add_ps(py, _mm_mul_ps(dy, a4)), _mm_mul_ps(ny, a5));
        const V cz = _mm_add_ps(_mm_add_ps(pz, _mm_mul_ps(dz, a4)), _mm_mul_ps(nz, a5));

        // AlphaByte of alpha x the colour's alpha / 255.
        const V level = _mm_div_ps(_mm_mul_ps(alpha, alphaScale), byteScale);
        const __m128i rounded = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(level, byteScale), rounding));
        const __m128i full = _mm_castps_si128(_mm_cmpge_ps(level, one));
        const __m128i some = _mm_castps_si128(_mm_cmpgt_ps(level, zero));
        const __m128i byte =
            _mm_or_si128(_mm_and_si128(full, fullByte), _mm_andnot_si128(full, _mm_and_si128(some, rounded)));
        const V colours = _mm_castsi128_ps(_mm_or_si128(rgbs, _mm_slli_epi32(byte, 24)));

        V scaleU, scaleV, offsetU, offsetV;
        lanes::Gather(body, offsetof(ParticleBody, uvScale), scaleU, scaleV, offsetU, offsetV);
        const V left = _mm_add_ps(_mm_mul_ps(lefts, scaleU), offsetU);
        const V right = _mm_add_ps(_mm_mul_ps(rights, scaleU), offsetU);
        const V top = _mm_add_ps(_mm_mul_ps(tops, scaleV), offsetV);
        const V bottom = _mm_add_ps(_mm_mul_ps(bottoms, scaleV), offsetV);

        const V lx = _mm_sub_ps(cx, a.x), ly = _mm_sub_ps(cy, a.y), lz = _mm_sub_ps(cz, a.z);
        const V rx = _mm_add_ps(cx, a.x), ry = _mm_add_ps(cy, a.y), rz = _mm_add_ps(cz, a.z);
        lanes::PutCorner(out, 0, _mm_add_ps(lx, b.x), _mm_add_ps(ly, b.y), _mm_add_ps(lz, b.z), colours, left,
                         bottom);
        lanes::PutCorner(out, 1, _mm_sub_ps(lx, b.x), _mm_sub_ps(ly, b.y), _mm_sub_ps(lz, b.z), colours, left,
                         top);
        lanes::PutCorner(out, 2, _mm_add_ps(rx, b.x), _mm_add_ps(ry, b.y), _mm_add_ps(rz, b.z), colours,
                         right, bottom);
        lanes::PutCorner(out, 3, _mm_sub_ps(rx, b.x), _mm_sub_ps(ry, b.y), _mm_sub_ps(rz, b.z), colours,
                         right, top);
        out += 16;
    };

    for (size_t k = 0; k < kBatch; ++k)
        PrefetchBody(held, k, total);
    for (size_t first = 0; first < total; first += kBatch) {
        const size_t count = std::min(kBatch, total - first);
        // The next batch's bodies arrive while this one is written.
        for (size_t k = 0; k < kBatch; ++k)
            PrefetchBody(held, first + kBatch + k, total);
        if (spinning) {
            for (size_t k = 0; k < count; ++k) {
                angles[k] = held[first + k]->spin * spinTotal;
                turned[k] = angles[k] != 0;
            }
            SinCosEach(angles, count, sines, cosines);
        }
        size_t k = 0;
        for (; k + 4 <= count; k += 4)
            writeFour(first, k);
        for (; k < count; ++k) {
            const ParticleBody& p = *held[first + k];
            knowLife(p);
            const float e = SizeAt(p, life);
            D3DXMATRIX m = p.orientation;
            if (spinning) {
                if (turned[k])
                    TurnAboutZ(m, sines[k], cosines[k]);
            } else if (mode == 1) {
                m = TurnedAlong(m, p.velocity);
            }
            const D3DXVECTOR3 a = TransformCoord({width * e, 0, 0}, m) * 0.5f;
            const D3DXVECTOR3 b = TransformCoord({0, height * e, 0}, m) * 0.5f;
            const D3DXVECTOR3 c = p.position + p.direction * p.attributes[4] + p.normal * p.attributes[5];
            const D3DXVECTOR3 corners[4] = {c - a + b, c - a - b, c + a + b, c + a - b};
            const D3DCOLOR colourOf = rgb | AlphaByte(AlphaAt(p, life) * alphaByte / 255.0f) << 24;
            PutQuad(out, corners, colourOf, uvs.Of(p));
            out += 4;
        }
    }
}

void ParticleRenderData::SetParticleTexture() const
{
    if (effect)
        effect->SetTexture(handles.texture, FirstSequence().CurrentFrame());
}

void ParticleRenderData::DrawGlow(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer) const
{
    if (!CanGlow())
        return;
    SetParticleTexture();
    // The blend technique of this block: what was selected last may belong to another system.
    QMI_BlurSurface& surface = const_cast<QMI_BlurSurface&>(glowSurface);
    if (!surface.Begin(renderer))
        return;
    mech.DrawSet(effect.Get(), BlendTechnique(), set);
    const TextureRef glow = surface.End(renderer, std::min(glowPasses.value, kMostGlowPasses));

    effect->SetTexture(handles.texture, glow.Get());
    const D3DXVECTOR3 rgb = ColourOf(glowColour.value);
    effect->SetFloatArray(handles.glowColour, rgb, 3);
    effect->SetFloat(handles.glowBrightness, glowBrightness.result);
    if (glowMode.value == 2) {
        effect->SetTexture(handles.background, renderer.GetBackground().Get());
        effect->SetTechnique(handles.glowScreen);
    } else {
        effect->SetTechnique(handles.glowNormal);
    }
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect.Get());
}

void ParticleRenderData::DrawSet(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer) const
{
    if (!CanDraw())
        return;
    DrawGlow(mech, set, renderer);
    SetParticleTexture();
    mech.DrawSet(effect.Get(), BlendTechnique(), set);
}
