/*
 * Draws three kinds of wave over a region: along a direction, about a centre on one axis, and
 * about a centre on a tilted ellipse. Each Draw sets the shared parameters, then its own, then the
 * cycle share from TamblinShift, and draws the region last so that the shader sees them all. Each
 * record holds the class's own fields first and the base class's record, with its own head, after
 * them.
 */
#include "effects/image/TamblinFX.h"

#include <cmath>

float TamblinShift(float phase)
{
    const float cycles = phase / 6.2831855f;
    // floor, unlike truncation, also brings a negative phase into the cycle: -pi/2 is -0.25 cycles
    // and gives 0.75, while 3 pi is 1.5 cycles and gives 0.5.
    return cycles - std::floor(cycles);
}

LW_TamblinLinear::LW_TamblinLinear()
{
    speed.SetScale(0.1f);
    amount.SetScale(0.002f);
}

void LW_TamblinLinear::ReadRecord(IOF_Archive& archive, int)
{
    LW_DirectionBased::ReadRecord(archive, archive.ReadHead());
}

void LW_TamblinLinear::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    LW_DirectionBased::WriteRecord(archive);
}

void LW_TamblinLinear::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetFloats(directionParam_, {direction.x * amount.result, direction.y * amount.result});
    SetFloats(shiftParam_, {TamblinShift(Phase())});
    DrawRegion(renderer);
}

LW_TamblinRadial::LW_TamblinRadial()
{
    speed.SetScale(0.1f);
}

void LW_TamblinRadial::ReadRecord(IOF_Archive& archive, int version)
{
    amplitude.Read(archive);
    // A version 1 record has no axis field, so 0 stands in and the wave moves the picture along y.
    int stored = 0;
    if (version >= 2)
        archive->ReadInt(stored);
    axis.SetValue(stored);
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_TamblinRadial::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    amplitude.Write(archive);
    archive->WriteInt(axis.value);
    LW_CentralBased::WriteRecord(archive);
}

void LW_TamblinRadial::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetCentre(centreParam_);
    if (axis.value)
        SetFloats(amplitudeParam_, {amplitude.result, 0});
    else
        SetFloats(amplitudeParam_, {0, amplitude.result});
    SetFloats(shiftParam_, {TamblinShift(Phase())});
    DrawRegion(renderer);
}

LW_TamblinVortical::LW_TamblinVortical()
{
    speed.SetScale(0.1f);
}

void LW_TamblinVortical::ReadRecord(IOF_Archive& archive, int)
{
    ellipseDeform.Read(archive);
    unsigned angle;
    archive->ReadUInt(angle);
    ellipseAngle.SetValue(angle);
    int stored;
    archive->ReadInt(stored);
    direction.SetValue(stored);
    amplitude.Read(archive);
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_TamblinVortical::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    ellipseDeform.Write(archive);
    archive->WriteUInt(ellipseAngle.value);
    archive->WriteInt(direction.value);
    amplitude.Write(archive);
    LW_CentralBased::WriteRecord(archive);
}

void LW_TamblinVortical::Draw(LW_ABRender& renderer)
{
    SetCommonParams(renderer);
    SetCentre(centreParam_);
    const float tilt = static_cast<float>(ellipseAngle.value) * kPi / 180;
    D3DXMATRIX turn, unturn;
    // D3DXMatrixRotationZ returns its output pointer, which is why the call can be dereferenced in
    // place.
    SetMatrix(turnParam_, *D3DXMatrixRotationZ(&turn, tilt));
    SetMatrix(unturnParam_, *D3DXMatrixRotationZ(&unturn, -tilt));
    SetFloats(deformParam_, {ellipseDeform.result});
    // Exactly 1 flips the sign; any other stored value acts like 0.
    SetFloats(amplitudeParam_, {direction.value == 1 ? -amplitude.result : amplitude.result});
    SetFloats(shiftParam_, {TamblinShift(Phase())});
    DrawRegion(renderer);
}
