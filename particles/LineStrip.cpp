/*
 * Builds the textured quads of a line's strip and draws the finished strip, either plainly or
 * multiplied into the picture behind it. The three quad writers differ in how they turn the
 * current point, and they change that point as well as the vertices, so a caller can pass it on as
 * the next quad's previous point. PrepareSurface comes before drawing, because Multiplies tests
 * the technique and surface it sets up.
 */
#include "particles/LineStrip.h"

#include "core/render/DeviceUtil.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "particles/ParticleSystemMech.h"

#include <cmath>

// Width comes before the envelope, in the order WriteValues puts them.
void EnvelopedWidth::ReadValues(IOF_Archive& archive)
{
    width.Read(archive);
    envelope.Read(archive);
}

void EnvelopedWidth::WriteValues(IOF_Archive& archive) const
{
    width.Write(archive);
    envelope.Write(archive);
}

void EnvelopedWidth::Assign(const EnvelopedWidth& other)
{
    envelope.AssignValues(other.envelope);
    width.SetValue(other.width.value);
}

namespace {

void WriteQuad(DX_V::PCT* out, const StripPoint& previous, const StripPoint& current)
{
    WriteStripQuad(out, previous, previous.Colour(), current, current.Colour());
}

float Length(const D3DXVECTOR3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

void WriteStripQuadMitred(DX_V::PCT* vertices, const StripPoint& previous, float width, StripPoint& current)
{
    const D3DXVECTOR3 s = current.position - previous.position;
    if (const float length = Length(s); length > 0) {
        const D3DXVECTOR3& d = current.direction;
        // For a direction of length 1, e is the sine of the angle between it and the segment in
        // the picture plane, so 1 - e * e is the cosine squared.
        const float e = (s.x * -d.y + s.y * d.x) / length;
        // At a sharp bend 1 - e x e nears 0 and the mitre would reach without bound.
        const float denominator = 1 - e * e;
        // A bend of 45 degrees gives a denominator of 0.5 and so half = width. The cap joins
        // without a jump: 0.5 / 0.125 is 4.
        const float half = denominator > 0.125f ? width * 0.5f / denominator : width * 4;
        current.PlaceSides(half);
    } else {
        // Colour and v are copied too, so the quad has no area and the next one starts from the
        // same edge.
        current = previous;
    }
    WriteQuad(vertices, previous, current);
}

void WriteStripQuadSegmentDirection(DX_V::PCT* vertices, const StripPoint& previous, float width,
                                    StripPoint& current)
{
    if (!TurnAlongSegment(previous, width, current))
        current = previous;
    WriteQuad(vertices, previous, current);
}

void WriteStripQuadOwnDirection(DX_V::PCT* vertices, const StripPoint& previous, float width,
                                StripPoint& current)
{
    current.PlaceSides(width * 0.5f);
    WriteQuad(vertices, previous, current);
}

void LineRenderData::PrepareSurface()
{
    block.ResolveEffects();
    multiply = block.effect ? block.effect->GetTechniqueByName("BlendMultiplay") : nullptr;
    const D3DSURFACE_DESC desc = GetBackBufferDesc();
    surface.width = desc.Width;
    surface.height = desc.Height;
    surface.OnResetDevice();
}

bool LineRenderData::Multiplies() const
{
    return block.blend.value == 1 && block.CanDraw() && multiply && surface.Texture();
}

// From 0 to 2, and the conditions must match those in DrawStrips, which takes the background once
// for glow mode 2 and once more for the multiplying blend.
int LineRenderData::BackgroundCount() const
{
    return (Multiplies() ? 1 : 0) + (block.glowMode.value == 2 && block.CanGlow() ? 1 : 0);
}

float LineRenderData::Aspect() const
{
    return block.textureSequences.empty() ? 0 : block.textureSequences.front().aspect;
}

void LineRenderData::DrawStrips(QMI_ParticleSystemMech& mech, size_t set, LW_ABRender& renderer, int* waiting)
{
    if (block.glowMode.value == 2 && block.CanGlow())
        renderer.TakeBackground(waiting);
    block.DrawGlow(mech, set, renderer);
    if (!block.CanDraw())
        return;
    if (!Multiplies()) {
        block.SetParticleTexture();
        mech.DrawSet(block.effect.Get(), block.handles.blendNormal, set);
        return;
    }

    renderer.TakeBackground(waiting);
    ID3DXEffect* effect = block.effect.Get();
    const bool rendered = surface.Begin(renderer);
    block.SetParticleTexture();
    mech.DrawSet(effect, block.handles.blendNormal, set);
    // Without the surface the strip has still been drawn with the plain blend, and there is
    // nothing to multiply.
    if (!rendered)
        return;
    const TextureRef strips = surface.End(renderer);
    effect->SetTexture(block.handles.background, renderer.GetBackground().Get());
    // This replaces the particle picture, which is why SetParticleTexture runs before each strip
    // draw.
    effect->SetTexture(block.handles.texture, strips.Get());
    effect->SetTechnique(multiply);
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect);
}

// ParticleBody::Step ends a particle when its life routine returns false, so true here keeps the
// head at any age.
bool IPR_HeadAge::Apply(float dt, ParticleBody& particle)
{
    particle.age += dt;
    return true;
}
