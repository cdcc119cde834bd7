/*
 * Ripples the whole picture with waves along a direction, pushing it across that direction or back
 * along it. Changes of the angle or the flag run UpdateDirections through bound callbacks, and
 * Draw sends the resulting vectors to the shader. Both constructors bind anew, so a copy follows
 * its own parameters.
 */
#include "effects/image/WavesFX.h"

#include "core/resources/ResourceLibrary.h"

LW_WavesFX::LW_WavesFX()
{
    effectLink = LW_HLSLEffectFile(77, kSharedLibrary);
    speed.SetValue(25);
    timing.flags |= 1;
    classTag = 1;
    Bind();
}

LW_WavesFX::LW_WavesFX(const LW_WavesFX& other)
    : LW_FX_Constructor(other), amplitude(other.amplitude), frequency(other.frequency), angle(other.angle),
      normalFlag(other.normalFlag)
{
    Bind();
}

void LW_WavesFX::Bind()
{
    callbacks_.Bind(&LW_WavesFX::UpdateDirections, angle);
    callbacks_.Bind(&LW_WavesFX::UpdateDirections, normalFlag);
    UpdateDirections();
}

void LW_WavesFX::ReadRecord(IOF_Archive& archive, int)
{
    amplitude.Read(archive);
    frequency.Read(archive);
    archive->ReadUInt(angle.value);
    archive->ReadInt(normalFlag.value);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_WavesFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    amplitude.Write(archive);
    frequency.Write(archive);
    archive->WriteUInt(angle.value);
    archive->WriteInt(normalFlag.value);
    WriteRecord(archive);
}

void LW_WavesFX::UpdateDirections()
{
    // An angle of 90 gives 270 and one of 400 gives -40, both valid for the rotation.
    const auto degrees =
        static_cast<int>(360u - angle.value); // wraps as 32-bit integers do, for any stored angle
    D3DXMATRIX rotation;
    D3DXMatrixRotationZ(&rotation, static_cast<float>(degrees) * 3.1415927f / 180.0f);
    const D3DXVECTOR4 x(1, 0, 0, 0), y(0, 1, 0, 0), back(-1, 0, 0, 0);
    D3DXVec4Transform(&direction, &x, &rotation);
    // At 90 degrees the direction is (0, -1); the push is (1, 0) with the flag clear and (0, 1)
    // with it set.
    D3DXVec4Transform(&normal, normalFlag.value ? &back : &y, &rotation);
}

void LW_WavesFX::Draw(LW_ABRender& renderer)
{
    SetFloats(directionParam_, {-direction.x, -direction.y});
    SetFloats(normalParam_, {normal.x, normal.y});
    SetFloats(frequencyParam_, {1 / frequency.result});
    // Visibility scales the amplitude, so a hidden effect leaves the picture still instead of
    // transparent.
    SetFloats(amplitudeParam_, {Visibility() * amplitude.result});
    SetFloats(timeParam_, {Phase() * 0.08f});
    DrawFullScreen(renderer);
}
