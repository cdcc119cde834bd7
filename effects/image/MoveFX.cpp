/*
 * Turns the phase clock into a texture shift along the direction. The shift is computed at each
 * clock step and only handed to the effect when drawing, so a changed amount shows after the next
 * step.
 */
#include "effects/image/MoveFX.h"

#include "core/resources/ResourceLibrary.h"

LW_MoveFX::LW_MoveFX()
{
    effectLink = LW_HLSLEffectFile(91, kSharedLibrary);
    speed.SetScale(0.02f);
    speed.SetValue(50);
    amount.SetScale(0.0002f);
    amount.SetValue(50);
    timing.flags |= 1;
    classTag = 1;
}

void LW_MoveFX::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadInt(kind.value);
    if (version > 1)
        secondAmount.Read(archive);
    LW_DirectionBased::ReadRecord(archive, archive.ReadHead());
    // Waits for the base's record, since amount is an inherited field; equal limits swing
    // symmetrically about 0.
    if (version < 2)
        secondAmount = amount;
    // The first versions knew only the sine and the noise, as 0 and 1.
    if (version < 3)
        kind.SetValue(kind.value + 3);
}

void LW_MoveFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    archive->WriteInt(kind.value);
    secondAmount.Write(archive);
    LW_DirectionBased::WriteRecord(archive);
}

void LW_MoveFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    const float a = amount.result;
    // With amounts 0.01 and 0.006 a waveform gives W x 0.008 + 0.002, from 0.01 down to -0.006.
    const float e = SwingBetween(kind.value, a, secondAmount.result, a, -a);
    const float v = Visibility();
    shift = {-(v * direction.x * e), -(v * direction.y * e)};
}

void LW_MoveFX::Draw(LW_ABRender& renderer)
{
    SetFloats(directionParam_, {shift.x, shift.y});
    DrawFullScreen(renderer);
}
