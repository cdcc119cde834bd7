/*
 * Draws falling water in a region as an optional noise pass followed by one pass of colour for
 * each band. LoadEffect sizes the band list and fetches the noise texture, StepClock fills in
 * every band's shift and translucency, and Draw only reads them. After a load, StepClock has to
 * run before the bands have anything to show.
 */
#include "effects/image/WaterfallFX.h"

#include "core/render/Renderer.h"
#include "effects/image/EffectInputs.h"

#include <cmath>

LW_WaterfallFX::LW_WaterfallFX()
{
    speed.SetScale(0.02f);
    amount.SetScale(0.004f);
}

void LW_WaterfallFX::ReadRecord(IOF_Archive& archive, int)
{
    bandFade.Read(archive);
    archive->ReadUInt(bandCount.value);
    noiseAmplitude.Read(archive);
    spare.Read(archive);
    threshold.Read(archive);
    ReadImageFileLink(archive, noiseLink);
    ReadColour(archive, baseColour);
    archive->ReadInt(disabled.value);
    LW_DirectionBased::ReadRecord(archive, archive.ReadHead());
}

void LW_WaterfallFX::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    bandFade.Write(archive);
    archive->WriteUInt(bandCount.value);
    noiseAmplitude.Write(archive);
    spare.Write(archive);
    threshold.Write(archive);
    WriteImageFileLink(archive, noiseLink);
    WriteColour(archive, baseColour);
    archive->WriteInt(disabled.value);
    LW_DirectionBased::WriteRecord(archive);
}

void LW_WaterfallFX::LoadEffect(const TextureRef& mask)
{
    // The stored count comes from a document, so it is capped here, where it becomes a number of
    // draws.
    bands.resize(std::min(bandCount.value, kMostBands));
    noiseTexture = CurrentFrameOf(noiseLink);
    LoadEffectWithGrid(mask);
}

void LW_WaterfallFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    const float p = Phase(), a = amount.result, fade = bandFade.result;
    float x = p;
    for (Band& band : bands) {
        // Each band slides from the start of the direction to its end once for every unit of phase.
        const float fr = x - std::trunc(x);
        // Translucency is a triangle over the slide: 0 at either end, the full fade at 0.5 and
        // half of it at 0.25. A band is thus invisible when it jumps from the end back to the
        // start.
        band = {-(direction.x * fr * a), -(fr * direction.y * a), (1 - std::abs(2 * fr - 1)) * fade};
        // Spreads the bands evenly over one cycle: four bands at phase 0.1 stand at 0.1, 0.35, 0.6
        // and 0.85. An empty list never gets here, so the size is not 0.
        x += 1.0f / static_cast<float>(bands.size());
    }
    const float k = ZoomFactor();
    noiseShift = {-(direction.x * 0.1f * p / k), -(direction.y * 0.1f * p / k)};
}

void LW_WaterfallFX::Draw(LW_ABRender& renderer)
{
    if (!effect)
        return;
    SetTexture(mask_, MaskTexture().Get());
    SetTexture(background_, renderer.GetBackground().Get());
    if (disabled.value)
        return;
    if (noiseAmplitude.value != 0)
        DrawNoise(renderer);
    if (!bands.empty())
        DrawColorWaves(renderer);
}

void LW_WaterfallFX::DrawNoise(LW_ABRender& renderer)
{
    SetTexture(noiseMap_, noiseTexture.Get());
    SetTechnique(noiseTechnique_);
    SetFloats(noiseShift_, {noiseShift.x, noiseShift.y});
    // Dividing by the zoom here matches the noise shift, which StepClock divided by it as well.
    const float k = ZoomFactor();
    SetFloats(bumpScale_, {RendererAspect(renderer) / k, 1 / k});
    SetFloats(noiseAmplitude_, {noiseAmplitude.result});
    renderer.DrawGridWithEffect(grid, effect.Get());
}

void LW_WaterfallFX::DrawColorWaves(LW_ABRender& renderer)
{
    // The waves read the noise as well, also when the noise pass is skipped.
    SetTexture(noiseMap_, noiseTexture.Get());
    SetTechnique(wavesTechnique_);
    const D3DXVECTOR3 colour = ColourOf(baseColour.value);
    SetFloats(baseColour_, {colour.x, colour.y, colour.z});
    SetFloats(threshold_, {threshold.result});
    for (const Band& band : bands) {
        SetFloats(shift_, {band.shiftX, band.shiftY});
        SetFloats(translucency_, {band.translucency});
        renderer.DrawGridWithEffect(grid, effect.Get());
    }
}
