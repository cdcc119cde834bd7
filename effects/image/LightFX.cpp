/*
 * Varies the strength of a light or of a blended colour with the phase clock and passes the result
 * to the compiled effect. Each Draw multiplies the factor from Brightness by the object's amount
 * and its timeline visibility, so any of the three at 0 makes the product 0. The two classes
 * number their brightness modes differently, so a stored mode means nothing without its class.
 */
#include "effects/image/LightFX.h"

#include "core/math/Noise.h"
#include "core/render/Renderer.h"
#include "core/resources/ResourceLibrary.h"

#include <cmath>

namespace {

/// From 0 to 1 and back over 10 pi of phase.
float Swell(float phase)
{
    // Phase 0 gives 0.5, the peak of 1 comes near phase 7.85 (2.5 pi) and the low of 0 near 23.6
    // (7.5 pi).
    return (std::sin(phase * 0.2f) + 1) * 0.5f;
}

float Flicker(float phase)
{
    return static_cast<float>((ValueNoise1D(2, phase * 10.0, 75.0, 0.5) + 1) * 0.5);
}

} // namespace

LW_LightFX::LW_LightFX()
{
    effectLink = LW_HLSLEffectFile(76, kSharedLibrary);
    speed.SetValue(40);
    timing.flags |= 1;
    classTag = 1;
}

void LW_LightFX::ReadRecord(IOF_Archive& archive, int)
{
    multiplier.Read(archive);
    archive->ReadInt(brightnessMode.value);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_LightFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    multiplier.Write(archive);
    archive->WriteInt(brightnessMode.value);
    WriteRecord(archive);
}

float LW_LightFX::Brightness() const
{
    if (brightnessMode.value >= 2)
        return Flicker(Phase());
    const float s = Swell(Phase());
    // The swell is above half for phases between 0 and 5 pi, then below it until 10 pi, so light
    // and dark last equally long.
    if (brightnessMode.value == 1)
        return s > 0.5f ? 1.0f : 0.0f;
    return s;
}

void LW_LightFX::Draw(LW_ABRender& renderer)
{
    SetFloats(multiplierParam_, {Visibility() * (multiplier.result * Brightness())});
    DrawFullScreen(renderer);
}

void LW_LightFX_II::ReadRecord(IOF_Archive& archive, int version)
{
    blendAmount.Read(archive);
    archive->ReadInt(brightnessMode.value);
    archive->ReadInt(blendMode.value);
    int colour;
    archive->ReadInt(colour);
    blendColour.value = static_cast<unsigned>(colour);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
    // Runs after the base's read, so that nothing read there can replace the link.
    if (version == 1) {
        // The first version had its effect from the library, and no linear dodge: its 3 was the sum.
        effectLink = LW_HLSLEffectFile(190, kSharedLibrary);
        if (blendMode.value == LinearDodge)
            blendMode.SetValue(Sum);
    }
}

void LW_LightFX_II::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    blendAmount.Write(archive);
    archive->WriteInt(brightnessMode.value);
    archive->WriteInt(blendMode.value);
    archive->WriteInt(static_cast<int>(blendColour.value));
    WriteRecord(archive);
}

float LW_LightFX_II::Brightness() const
{
    switch (brightnessMode.value) {
    case 1:
        return Swell(Phase());
    case 2:
        return Swell(Phase()) > 0.5f ? 1.0f : 0.0f;
    case 3:
        return Flicker(Phase());
    default:
        return 1;
    }
}

void LW_LightFX_II::Draw(LW_ABRender& renderer)
{
    const COLORREF c = blendColour.value;
    const float strength = blendAmount.result * Visibility() * Brightness();
    SetFloats(colourParam_, {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, strength});
    SetMaskAndBackground(renderer);
    if (blendMode.value >= 0 && blendMode.value < kBlendModeCount)
        SetTechnique(techniques_[static_cast<size_t>(blendMode.value)]);
    // DrawFullScreen would set a technique of its own over the blend's, so the quad is drawn
    // directly.
    renderer.DrawQuadWithEffect(renderer.GetScreenQuad(), effect.Get());
}
