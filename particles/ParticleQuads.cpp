#include "core/math/Transform.h"
#include "core/math/Trig.h"
#include "core/render/Renderer.h"
#include "generators/GeneratorQuad.h"
#include "particles/ParticleRenderData.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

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
    mech.ReserveSet(set, count);
    // The whole quad is written here, so the texture coordinates need no pass of their own; the buffer is
    // write-only and never read back.
    const QMI_ParticleSystemMech::VertexLock vertices = mech.LockSet(set, count);
    if (vertices.empty())
        return;

    const QuadUVs uvs = MirroredUVs(sequence);
    const int mode = rotationMode.value;
    const bool spinning = mode == 2 && spinSpeed.value != 0;
    const float spinTotal = spinSpeed.total;
    // Only the alpha differs from quad to quad.
    const D3DCOLOR rgb = QuadColour(1) & 0xFFFFFF;
    const float alphaByte = static_cast<float>(colour.Alpha());

    // Particles mostly share their life routine: ask it again only when it changes.
    const InnerParticleRoutine* lifeOwner = nullptr;
    Life life;
    bool lifeKnown = false;

    DX_V::PCT* out = vertices.data();
    const size_t total = std::min<size_t>(list.size(), vertices.size() / 4);
    const ParticleRef* const held = total > 0 ? &list[0] : nullptr;
    // In batches: the spins' sines and cosines are long chains of arithmetic, and a batch of them apart from
    // the rest overlaps one particle's chain with the next one's.
    constexpr size_t kBatch = 16;
    float sines[kBatch], cosines[kBatch];
    bool turned[kBatch];
    for (size_t first = 0; first < total; first += kBatch) {
        const size_t count = std::min(kBatch, total - first);
        if (spinning) {
            for (size_t k = 0; k < count; ++k) {
                PrefetchAhead(held, first + k, total);
                const float angle = held[first + k]->spin * spinTotal;
                turned[k] = angle != 0;
                sines[k] = angle;
            }
            for (size_t k = 0; k < count; ++k)
                if (turned[k])
                    SinCos(sines[k], sines[k], cosines[k]);
        }
        for (size_t k = 0; k < count; ++k) {
            if (!spinning)
                PrefetchAhead(held, first + k, total);
            const ParticleBody& p = *held[first + k];
            if (const InnerParticleRoutine* owner = p.lifeRoutine.Get(); !lifeKnown || owner != lifeOwner) {
                life = LifeOf(p);
                lifeOwner = owner;
                lifeKnown = true;
            }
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
