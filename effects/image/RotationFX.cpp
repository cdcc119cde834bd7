/*
 * Turns the picture about a centre by transforming its texture coordinates in a full-screen draw.
 * StepClock makes a signed angle of the phase, CoordinateTransform builds an elliptical rotation
 * from it, and Draw passes that to the shader. A Draw without a new StepClock therefore repeats
 * the last angle.
 */
#include "effects/image/RotationFX.h"

LW_RotationFX::LW_RotationFX()
{
    speed.SetScale(0.005f);
    timing.mode.value = QMI_SmartTiming::ScaleTime;
    timing.flags |= 1;
    classTag = 6;
}

void LW_RotationFX::ReadRecord(IOF_Archive& archive, int)
{
    ellipseRatio.Read(archive);
    unsigned angle;
    archive->ReadUInt(angle);
    ellipseAngle.SetValue(angle);
    int stored;
    archive->ReadInt(stored);
    direction.SetValue(stored);
    LW_CentralBased::ReadRecord(archive, archive.ReadHead());
}

void LW_RotationFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    ellipseRatio.Write(archive);
    archive->WriteUInt(ellipseAngle.value);
    archive->WriteInt(direction.value);
    LW_CentralBased::WriteRecord(archive);
}

void LW_RotationFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    rotationAngle = direction.value == 0 ? Phase() : -Phase();
}

D3DXMATRIX LW_RotationFX::CoordinateTransform() const
{
    // The ratio is a divisor below, so 0 must not get through.
    const float ratio = ellipseRatio.result != 0 ? ellipseRatio.result : 1.0f;
    const float tilt = static_cast<float>(ellipseAngle.value) * kPi / 180;
    D3DXMATRIX turn, untilt, retilt;
    D3DXMatrixRotationZ(&turn, rotationAngle);
    // Multiplying one sine term and dividing the other keeps the determinant at 1: at ratio 2, a
    // quarter turn holds 2 and -0.5 instead of 1 and -1.
    turn._12 *= ratio;
    turn._21 /= ratio;
    D3DXMatrixRotationZ(&untilt, -tilt);
    D3DXMatrixRotationZ(&retilt, tilt);
    return untilt * turn * retilt;
}

void LW_RotationFX::Draw(LW_ABRender& renderer)
{
    const D3DXMATRIX r = CoordinateTransform();
    SetFloats(transformParam_, {r._11, r._12, r._21, r._22});
    const D3DXVECTOR2 middle = InPicture(centre.value);
    SetFloats(offsetParam_, {-middle.x, -middle.y});
    SetFloats(mixParam_, {1, 1, 1, timing.mode.value == QMI_SmartTiming::FadeOpacity ? Visibility() : 1.0f});
    DrawFullScreen(renderer);
}
