/*
 * Passes the shader a multiply colour, a soft-light colour, a desaturation and a fade, then draws
 * the region through the base. Its record holds the two colours and the desaturation, followed by
 * the base's record.
 */
#include "effects/image/DayToNight.h"

#include <cmath>

void LW_DayToNight::ReadRecord(IOF_Archive& archive, int)
{
    int colour;
    archive->ReadInt(colour);
    multiplyColour.SetValue(static_cast<unsigned>(colour));
    softLightColour.Read(archive);
    desaturation.Read(archive);
    LW_FX_Constructor::ReadRecord(archive, archive.ReadHead());
}

void LW_DayToNight::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(static_cast<int>(multiplyColour.value));
    softLightColour.Write(archive);
    desaturation.Write(archive);
    WriteRecord(archive);
}

void LW_DayToNight::Draw(LW_ABRender& renderer)
{
    // No check for a missing effect is needed: the setters and DrawRegion do nothing without one.
    SetCommonParams(renderer);
    const COLORREF c = multiplyColour.value;
    SetFloats(multiplyParam_, {GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, 1.0f});
    const SmartColorHSB& soft = softLightColour;
    SetFloats(softLightParam_, {soft.red, soft.green, soft.blue, soft.changed});
    // A quarter sine wave eases the fade: visibility 0.5 gives about 0.71, and 1 gives 1.
    SetFloats(fadeParam_, {std::sin(Visibility() * 1.5707964f)});
    SetFloats(desaturationParam_, {desaturation.result});
    DrawRegion(renderer);
}
