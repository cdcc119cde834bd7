/*
 * Computes a signed amplitude on each clock step, from the waveform and the visibility, and draws
 * the full screen with it around a centre.
 */
#include "effects/image/ExpandFX.h"

#include "core/resources/ResourceLibrary.h"

#include <cmath>

LW_ExpandFX::LW_ExpandFX()
{
    effectLink = LW_HLSLEffectFile(102, kSharedLibrary);
    speed.SetScale(0.02f);
    speed.SetValue(50);
    timing.flags |= 1;
    classTag = 1;
}

void LW_ExpandFX::ReadRecord(IOF_Archive& archive, int version)
{
    amplitudeOut.Read(archive);
    amplitudeIn.Read(archive);
    int stored;
    archive->ReadInt(stored);
    // The first version counted the waveforms from 0 for the triangle.
    waveform.SetValue(version == 1 ? stored + 2 : stored);
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_ExpandFX::Save(IOF_Archive& archive) const
{
    // Must not go back to 1, or reading would add 2 to the waveform.
    archive.WriteHead(kClassName, 2);
    amplitudeOut.Write(archive);
    amplitudeIn.Write(archive);
    archive->WriteInt(waveform.value);
    LW_CentralBased::WriteRecord(archive);
}

void LW_ExpandFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    const float p = amplitudeOut.result, q = amplitudeIn.result;
    // The waves swing from p down to -q; waveform 0 holds p, and 1 holds -q.
    currentAmplitude = SwingBetween(waveform.value, p, q, p, -q) * Visibility();
}

void LW_ExpandFX::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetCentre(centreParam_);
    const float a = currentAmplitude;
    // The shader takes two magnitudes: 0.2 is sent as {0.2, 0} and -0.1 as {0, 0.1}.
    if (a > 0)
        SetFloats(amplitudeParam_, {a, 0});
    else
        SetFloats(amplitudeParam_, {0, std::abs(a)});
    DrawFullScreen(renderer);
}
