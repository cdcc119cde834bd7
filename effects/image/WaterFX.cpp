/*
 * Draws a water surface over the whole picture from a bump map, two drift vectors, a light vector
 * and a tint. LoadEffect fetches the bump texture, StepClock renews the matrix that turns it, and
 * Draw derives the remaining shader terms afresh. The water angle is bound to a callback that
 * recomputes the drift direction, so each object needs a binding of its own.
 */
#include "effects/image/WaterFX.h"

#include "effects/image/EffectInputs.h"

#include <cmath>

LW_WaterFX::LW_WaterFX()
{
    effectLink = LW_HLSLEffectFile(kEffectId, kSharedLibrary);
    speed.value = 50;
    speed.SetScale(0.02f);
    zoom.SetValue(30);
    BindAngle();
}

// The members are listed by hand so that the callback list starts from its own initialiser and
// points at this object. A new setting has to be added here too, or copies and clones lose it.
LW_WaterFX::LW_WaterFX(const LW_WaterFX& other)
    : LW_FX_Constructor(other), surface(other.surface), bumpAmount(other.bumpAmount), drift2(other.drift2),
      drift1(other.drift1), angle(other.angle), shadows(other.shadows), lightHeight(other.lightHeight),
      colour(other.colour), bumpLink(other.bumpLink), bumpTexture(other.bumpTexture),
      bumpMatrix(other.bumpMatrix), direction(other.direction)
{
    BindAngle();
}

void LW_WaterFX::BindAngle()
{
    callbacks_.Bind(&LW_WaterFX::UpdateDirection, angle);
    UpdateDirection();
}

void LW_WaterFX::UpdateDirection()
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, static_cast<float>(angle.value) * 3.1415927f / 180.0f);
    // The unit x vector picks out the matrix's first row, (cos, sin): 90 degrees gives (0, 1).
    const D3DXVECTOR4 unit(1, 0, 0, 0);
    D3DXVec4Transform(&direction, &unit, &rotation);
}

void LW_WaterFX::ReadRecord(IOF_Archive& archive, int)
{
    surface.Read(archive);
    bumpAmount.Read(archive);
    drift2.Read(archive);
    drift1.Read(archive);
    archive->ReadUInt(angle.value);
    shadows.Read(archive);
    lightHeight.Read(archive);
    ReadColour(archive, colour);
    ReadImageFileLink(archive, bumpLink);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_WaterFX::WriteRecord(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    surface.Write(archive);
    bumpAmount.Write(archive);
    drift2.Write(archive);
    drift1.Write(archive);
    archive->WriteUInt(angle.value);
    shadows.Write(archive);
    lightHeight.Write(archive);
    WriteColour(archive, colour);
    WriteImageFileLink(archive, bumpLink);
    LW_FX_Constructor::WriteRecord(archive);
}

void LW_WaterFX::LoadEffect(const TextureRef& mask)
{
    bumpTexture = CurrentFrameOf(bumpLink);
    LW_FX_Constructor::LoadEffect(mask);
}

void LW_WaterFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    const float a = Phase() * 0.5f * 9, m = bumpAmount.result;
    // A rotation scaled by the bump amount; at phase 0 it is {m, 0, 0, m}.
    bumpMatrix = {m * std::cos(a), -m * std::sin(a), m * std::sin(a), m * std::cos(a)};
}

float LW_WaterFX::SurfaceFactor() const
{
    // Moves 0 to 1, 10000 to 9999 and anything above 20000 to 20000, so the factor runs from
    // 0.0001 to 2 but misses 1.
    const unsigned value = surface.value == 0                  ? 1
                           : surface.value == kSingularSurface ? kSingularSurface - 1
                                                               : std::min(surface.value, kMostSurface);
    return static_cast<float>(value) * 0.0001f;
}

void LW_WaterFX::Draw(LW_ABRender& renderer)
{
    if (!effect)
        return;
    // With r = 0.4, n is 4 and the middle term of P2 is (2 + 4) / 3 = 2. At r = 1 its divisor
    // would be 0, and beyond r = 2 the root would be of a negative number.
    const float r = SurfaceFactor(), n = 2 / r - 1;
    SetTexture(bumpMap_, bumpTexture.Get());
    SetFloats(bumpTrans_, {bumpMatrix[0], bumpMatrix[1], bumpMatrix[2], bumpMatrix[3]});
    SetFloats(p1_, {r - 1, -1, r - 1});
    SetFloats(p2_, {1, (std::sqrt(n) + n) / (n - 1), 1});
    SetFloats(time_, {Phase() * 2});
    // drift1 divides and drift2 multiplies, so raising the first result slows its layer while
    // raising the second speeds its layer up.
    const float k = -0.5f / drift1.result, q = drift2.result * -0.5f;
    SetFloats(direction1_, {direction.x * k, direction.y * k});
    SetFloats(direction2_, {direction.x * q, direction.y * q});
    SetFloats(shadows_, {shadows.result});
    // The fixed x and y keep the length above 0, so it can be normalised even at light height 0.
    D3DXVECTOR3 half(1, 2, lightHeight.result);
    D3DXVec3Normalize(&half, &half);
    SetFloats(vhalf_, {half.x, half.y, half.z});
    const D3DXVECTOR3 tint = ColourOf(colour.value);
    SetFloats(colour_, {tint.x, tint.y, tint.z});
    DrawFullScreen(renderer);
}
