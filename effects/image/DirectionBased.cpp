/*
 * Keeps a direction vector in step with an angle through a callback bound to the object itself.
 * Construction, copying and assignment each recompute the vector, which is not stored in the
 * record.
 */
#include "effects/image/DirectionBased.h"

LW_DirectionBased::LW_DirectionBased()
{
    BindAngle();
}

LW_DirectionBased::LW_DirectionBased(const LW_DirectionBased& other)
    : LW_FX_Constructor(other), amount(other.amount), angle(other.angle)
{
    // The callback list points at its owner, so the copy binds its own.
    BindAngle();
}

LW_DirectionBased& LW_DirectionBased::operator=(const LW_DirectionBased& other)
{
    LW_FX_Constructor::operator=(other);
    amount = other.amount;
    angle.Assign(other.angle.value);
    UpdateDirection();
    return *this;
}

void LW_DirectionBased::BindAngle()
{
    callbacks_.Bind(&LW_DirectionBased::UpdateDirection, angle);
    UpdateDirection();
}

void LW_DirectionBased::ReadRecord(IOF_Archive& archive, int)
{
    amount.Read(archive);
    // Written straight into the value, so direction is not recomputed here.
    archive->ReadUInt(angle.value);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_DirectionBased::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kRecordName, 1);
    amount.Write(archive);
    archive->WriteUInt(angle.value);
    LW_FX_Constructor::WriteRecord(archive);
}

void LW_DirectionBased::UpdateDirection()
{
    // The angle runs clockwise: whole degrees, turned by the integer 360 - angle.
    const auto degrees =
        static_cast<int>(360u - angle.value); // wraps as 32-bit integers do, for any stored angle
    // Angle 90 gives 270 degrees and the vector (0, -1); angle 450 gives -90 and the same vector.
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, static_cast<float>(degrees) * 3.1415927f / 180.0f);
    const D3DXVECTOR4 unit(1, 0, 0, 0);
    D3DXVec4Transform(&direction, &unit, &rotation);
}
