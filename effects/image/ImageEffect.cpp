/*
 * Holds what the image effects share: record, mask, clock, region grid and the calls that feed and
 * draw a shader. LoadEffect must run before drawing, since it fetches the effect and without one
 * the draws return at once. A derived Draw sets the common parameters, then its own, and ends in
 * DrawRegion or DrawFullScreen.
 */
#include "effects/image/ImageEffect.h"

#include "core/math/Noise.h"
#include "core/render/PictureLayout.h"
#include "core/render/Renderer.h"
#include "core/resources/DocResManager.h"
#include "effects/image/BrushObj.h"

#include <cmath>

LW_FX_Constructor::LW_FX_Constructor()
{
    maskKey.id = NewGuid();
}

// A copy keeps the source's maskKey; NewMask gives it one of its own.
LW_FX_Constructor::LW_FX_Constructor(const LW_FX_Constructor& other) = default;

// A new field must be added here by hand. The effect handles are left out, because they look
// themselves up again when they meet another effect.
LW_FX_Constructor& LW_FX_Constructor::operator=(const LW_FX_Constructor& other)
{
    // The object base too: an effect read into a temporary keeps its timeline.
    LW_ABObj_Constructor::operator=(other);
    speed = other.speed;
    mainFX = other.mainFX;
    effectLink = other.effectLink;
    zoom = other.zoom;
    region = other.region;
    regionValue = other.regionValue;
    phaseOffset = other.phaseOffset;
    maskKey = other.maskKey;
    maskTexture = other.maskTexture;
    effect = other.effect;
    grid.ShareBuffers(other.grid);
    return *this;
}

// Version 2 added zoom, 3 the region and its value, 4 the phase offset. A field the record lacks
// keeps its present value, except the phase offset, which becomes 0.
void LW_FX_Constructor::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(speed.value);
    archive->ReadInt(mainFX.value);
    maskKey.Read(archive);
    ReadFileLink(archive, effectLink);
    if (version > 1)
        zoom.Read(archive);
    if (version > 2) {
        ReadMediaQuad(archive, region);
        archive->ReadInt(regionValue.value);
    }
    if (version > 3)
        phaseOffset.Read(archive);
    else
        phaseOffset.SetValue(0);
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_FX_Constructor::Save(IOF_Archive& archive) const
{
    WriteRecord(archive);
}

void LW_FX_Constructor::WriteRecord(IOF_Archive& archive) const
{
    // The record of the resource manager, which is written after the objects, carries the mask.
    if (LW_DocResManager* resources = TlsDocResManager.Get()) {
        // An effect whose mask was not loaded still saves the one filed under its key.
        const TextureRef source = maskTexture ? maskTexture : resources->GetGuidTexture(maskKey);
        if (const TextureRef copy = source.MakeResizedCopy(kMaskSize, kMaskSize, source.Desc().Format))
            resources->AddGuidTexture(maskKey, copy);
    }

    archive.WriteHead(kRecordName, kVersion);
    archive->WriteUInt(speed.value);
    archive->WriteInt(mainFX.value);
    maskKey.Write(archive);
    WriteFileLink(archive, effectLink);
    zoom.Write(archive);
    WriteMediaQuad(archive, region);
    archive->WriteInt(regionValue.value);
    phaseOffset.Write(archive);
    LW_ABObj_Constructor::Save(archive);
}

void LW_FX_Constructor::Reset()
{
    speed.total = 0;
    speed.last = 0;
}

void LW_FX_Constructor::CollectScreenRects(std::vector<RectF>& rects) const
{
    const D3DXVECTOR3& first = region.corners[0].value;
    const D3DXVECTOR3& last = region.corners[3].value;
    // Corners 0 and 3 are opposite: (100, 50) and (500, 350) give a rectangle 400 by 300.
    rects.push_back({first.x, first.y, last.x - first.x, last.y - first.y});
}

std::unique_ptr<LW_ABObj> LW_FX_Constructor::CreateRenderObject() const
{
    return std::make_unique<LW_BrushObj>(Clone());
}

// Both must change: with the texture dropped but the old key kept, WriteRecord would find the old
// mask again.
void LW_FX_Constructor::NewMask()
{
    maskTexture.Reset();
    maskKey = {NewGuid(), {}, true};
}

void LW_FX_Constructor::LoadEffect(const TextureRef& mask)
{
    LW_DocResManager* resources = TlsDocResManager.Get();
    effect = resources ? resources->GetEffect(effectLink) : ComRef<ID3DXEffect>();
    SetMaskTexture(mask);
}

void LW_FX_Constructor::LoadEffectWithGrid(const TextureRef& mask)
{
    // Qualified on purpose: a derived LoadEffect may call this method, and a virtual call would
    // come back here without end.
    LW_FX_Constructor::LoadEffect(mask);
    grid.Create(2, 2);
    BuildRegionGrid();
}

void LW_FX_Constructor::BuildRegionGrid()
{
    // Before the grid is created there is nothing to fill.
    if (!grid.vertices.buffer)
        return;

    const ViewportInfo& view = GetViewportInfo();
    const float width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    const auto corner = [&](size_t index) {
        const D3DXVECTOR3& at = region.corners[index].value;
        // Texture coordinates are the position's share of the view: x = 480 in a view 1920 wide
        // gives 0.25.
        return DX_V::PT{at.x, at.y, at.z, width > 0 ? at.x / width : 0, height > 0 ? at.y / height : 0};
    };
    grid.FillBilinear(corner(0), corner(1), corner(2), corner(3));
}

void LW_FX_Constructor::StepClock(float localTime)
{
    speed.Step(localTime);
}

// Kinds 2 and 3 run from -1 to 1; a kind not listed gives 0.
float LW_FX_Constructor::Waveform(int kind) const
{
    const float offset = phaseOffset.result;
    switch (kind) {
    case 2: {
        // The offset counts in whole cycles here, unlike in the other kinds.
        float f = Phase() / 6.2831855f + offset;
        // Taking the floor away leaves the fraction of a cycle, also for a negative phase.
        // Fractions 0, 0.25, 0.5 and 0.75 then give -1, 0, 1 and 0.
        f -= std::floor(f);
        if (f > 0.5f)
            f = 1 - f;
        return (f - 0.25f) * 4;
    }
    case 3:
        return std::sin(offset + Phase());
    case 4:
        return static_cast<float>(ValueNoise1D(3, (offset + Phase()) * 50.0, 75.0, 0.5));
    default:
        return 0;
    }
}

float LW_FX_Constructor::SwingBetween(int waveform, float p, float q, float atZero, float atOthers) const
{
    if (waveform >= 2)
        return Waveform(waveform) * (p + q) / 2 + (p - q) / 2;
    return waveform == 0 ? atZero : atOthers;
}

SizeF LW_FX_Constructor::PictureSize()
{
    const PictureLayout* layout = TlsViewLayout.Get();
    return layout ? layout->pictureSize : SizeF{};
}

D3DXVECTOR2 LW_FX_Constructor::InPicture(const D3DXVECTOR3& position)
{
    const SizeF picture = PictureSize();
    return {picture.width > 0 ? position.x / picture.width : 0,
            picture.height > 0 ? position.y / picture.height : 0};
}

float LW_FX_Constructor::RendererAspect(const LW_ABRender& renderer)
{
    const unsigned width = renderer.GetWidth(), height = renderer.GetHeight();
    // A renderer without a size counts as square, so the aspect can be divided by.
    return width && height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

void LW_FX_Constructor::SetCommonParams(LW_ABRender& renderer)
{
    if (!effect)
        return;
    const float a = RendererAspect(renderer), k = ZoomFactor();
    // The last two are the inverses of the first two: a = 2 and k = 4 give 0.5, 0.25, 2 and 4.
    SetFloats(scale_, {a / k, 1 / k, k / a, k});
    SetMaskAndBackground(renderer);
    SetMainTechnique();
}

// Ignores mainFX and sets scale, mask and background itself.
void LW_FX_Constructor::DrawFullScreen(LW_ABRender& renderer)
{
    if (!effect)
        return;
    SetMainTechnique();
    const float a = RendererAspect(renderer), k = ZoomFactor();
    SetFloats(scale_, {a / k, 1 / k});
    SetMaskAndBackground(renderer);
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect.Get());
}

// Does not set the mask or background, so the caller must do so first.
void LW_FX_Constructor::DrawRegion(LW_ABRender& renderer)
{
    if (!effect)
        return;
    SetMainTechnique();
    if (mainFX.value)
        renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect.Get());
    else
        renderer.DrawGridWithEffect(grid, effect.Get());
}

void LW_FX_Constructor::SetMaskAndBackground(LW_ABRender& renderer)
{
    SetTexture(mask_, maskTexture.Get());
    SetTexture(background_, renderer.GetBackground().Get());
}

void LW_FX_Constructor::SetFloats(EffectHandle& parameter, std::initializer_list<float> values)
{
    parameter.SetFloats(effect.Get(), values);
}

void LW_FX_Constructor::SetMatrix(EffectHandle& parameter, const D3DXMATRIX& matrix)
{
    // The handle is also null without an effect, so the call below never goes through a null
    // pointer.
    if (const D3DXHANDLE handle = parameter.Parameter(effect.Get()))
        effect->SetMatrix(handle, &matrix);
}

void LW_FX_Constructor::SetTexture(EffectHandle& parameter, IDirect3DBaseTexture9* texture)
{
    if (const D3DXHANDLE handle = parameter.Parameter(effect.Get()))
        effect->SetTexture(handle, texture);
}

void LW_FX_Constructor::SetTechnique(EffectHandle& technique)
{
    // When the effect lacks the technique, the one already set stays.
    if (const D3DXHANDLE handle = technique.Technique(effect.Get()))
        effect->SetTechnique(handle);
}
