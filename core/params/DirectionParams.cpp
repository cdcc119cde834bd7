/*
 * Turns whole degrees into unit vectors, either kept up to date with the parameter or drawn at
 * random within a fan.
 */
#include "core/params/DirectionParams.h"

#include "core/math/Scalar.h"

#include <cmath>

void MediaDirection::UpdateVectors()
{
    // 90 degrees gives direction (0, 1) and normal (-1, 0), a quarter turn further on.
    const float angle = Radians(static_cast<float>(value));
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    direction = {cosine, sine, 0, 0};
    normal = {-sine, cosine, 0, 0};
}

D3DXVECTOR3 MediaSector::RandomDirection() const
{
    const float reach = static_cast<float>(spread.value);
    // Subtracting from 360 mirrors y: 90 degrees with no spread becomes 270 and gives (0, -1, 0).
    const float angle = Radians(360.0f - (static_cast<float>(value) + RandomBetween(-reach, reach)));
    return {std::cos(angle), std::sin(angle), 0};
}

void MediaSector::Read(IOF_Archive& archive)
{
    unsigned degrees;
    archive->ReadUInt(degrees);
    // SetValue notifies onAngle_, which recomputes the vectors; a direct write would leave them at
    // the old angle. Nothing here is derived from the spread.
    SetValue(degrees);
    archive->ReadUInt(spread.value);
}

void MediaSector::Write(IOF_Archive& archive) const
{
    archive->WriteUInt(value);
    archive->WriteUInt(spread.value);
}
