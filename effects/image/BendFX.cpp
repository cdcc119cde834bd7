/*
 * Computes the bend angle in StepClock and hands it to the shader in Draw, together with the
 * centre and the amount of bend.
 */
#include "effects/image/BendFX.h"

LW_BendFX::LW_BendFX()
{
    speed.SetScale(0.02f);
}

void LW_BendFX::ReadRecord(IOF_Archive& archive, int version)
{
    limitA.Read(archive);
    limitB.Read(archive);
    bend.Read(archive);
    int stored;
    // A 0 in a version 1 record becomes waveform 3; later versions are taken as stored, which is
    // why Save writes version 2.
    archive->ReadInt(stored);
    // The first version counted the waveforms from 0 for the sine.
    waveform.SetValue(version == 1 ? stored + 3 : stored);
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_BendFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    limitA.Write(archive);
    limitB.Write(archive);
    bend.Write(archive);
    archive->WriteInt(waveform.value);
    LW_CentralBased::WriteRecord(archive);
}

void LW_BendFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    // The still waveforms take the other ends than the expansion's.
    const float p = limitA.result;
    currentAngle = SwingBetween(waveform.value, p, limitB.result, -p, p);
}

void LW_BendFX::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetCentre(centreParam_);
    // Scaling by the visibility flattens the bend towards 0 as the object fades out.
    SetFloats(angleParam_, {Visibility() * currentAngle});
    SetFloats(bendParam_, {bend.result});
    DrawRegion(renderer);
}
