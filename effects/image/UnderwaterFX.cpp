/*
 * Makes the whole picture wobble with a shader fed by an amplitude, a wavelength and the phase.
 * Without a loaded effect, Draw does nothing.
 */
#include "effects/image/UnderwaterFX.h"

LW_UnderwaterFX::LW_UnderwaterFX()
{
    effectLink = LW_HLSLEffectFile(kEffectId, kSharedLibrary);
    speed.SetValue(25);
}

// The shader handles are left out, so the target keeps its own.
LW_UnderwaterFX& LW_UnderwaterFX::operator=(const LW_UnderwaterFX& other)
{
    LW_FX_Constructor::operator=(other);
    amplitude = other.amplitude;
    frequency = other.frequency;
    return *this;
}

void LW_UnderwaterFX::ReadRecord(IOF_Archive& archive, int)
{
    amplitude.Read(archive);
    frequency.Read(archive);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_UnderwaterFX::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    amplitude.Write(archive);
    frequency.Write(archive);
    LW_FX_Constructor::WriteRecord(archive);
}

void LW_UnderwaterFX::Draw(LW_ABRender& renderer)
{
    if (!effect)
        return;
    const float period = 1 / frequency.result;
    SetFloats(frequency_, {period * RendererAspect(renderer), period});
    SetFloats(amplitude_, {amplitude.result});
    // The factor slows the wobble against the clock: a phase of 25 reaches the shader as 2.
    SetFloats(time_, {Phase() * 0.08f});
    DrawFullScreen(renderer);
}
