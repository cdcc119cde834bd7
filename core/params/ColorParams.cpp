/*
 * Converts hue, saturation and brightness to RGB and moves both colour parameters to and from the
 * archive. SmartColorHSB is a control on its own three parameters, so a notifying change to one of
 * them reruns OnChange, which rewrites the RGB fields and raises the flag. Each Write emits fields
 * in the order in which the matching Read takes them.
 */
#include "core/params/ColorParams.h"

#include <cmath>

void TransparentColor::Read(IOF_Archive& archive)
{
    // The colour is written directly and tells no control, while transparency.Read notifies on a
    // difference and so refreshes the result that Alpha returns. A stored 50 scales to about 127.5
    // before truncation.
    int stored;
    archive->ReadInt(stored);
    color.value = static_cast<COLORREF>(stored);
    transparency.Read(archive);
}

void TransparentColor::Write(IOF_Archive& archive) const
{
    archive->WriteInt(static_cast<int>(color.value));
    transparency.Write(archive);
}

SmartColorHSB::SmartColorHSB()
{
    for (MediaParam* param : {&hue, &saturation, &brightness})
        param->AddControl(this);
}

SmartColorHSB::SmartColorHSB(const SmartColorHSB& other) : SmartColorHSB()
{
    // These assignments update only each parameter's undo control, so OnChange has to be called by
    // hand afterwards to derive the RGB fields.
    hue = other.hue;
    saturation = other.saturation;
    brightness = other.brightness;
    OnChange(nullptr);
}

void SmartColorHSB::OnChange(MediaControl*)
{
    const float s = static_cast<float>(saturation.value) * 0.01f;
    const float v = static_cast<float>(brightness.value) * 0.01f;
    const float h = static_cast<float>(hue.value) / 60.0f;
    // The sector picks a row of the table and f is the position inside it. Hue 90 at full
    // saturation and brightness gives h 1.5, sector 1 and f 0.5, so p is 0, q is 0.5 and the
    // colour is (0.5, 1, 0).
    const float sector = std::floor(h);
    const float f = h - sector;
    const float p = (1 - s) * v;
    const float q = (1 - f * s) * v;
    const float t = (1 - (1 - f) * s) * v;

    const float bySector[][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const float* rgb = bySector[std::min(static_cast<int>(sector), 5)];
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
    changed = 1.0f;
}

void SmartColorHSB::Read(IOF_Archive& archive)
{
    // Filling the values directly keeps OnChange from running, so the RGB fields and flag read
    // next stand as stored.
    for (auto* param : {&hue, &saturation, &brightness})
        archive->ReadUInt(param->value);
    for (float* field : {&red, &green, &blue, &changed})
        archive->ReadFloat(*field);
}

void SmartColorHSB::Write(IOF_Archive& archive) const
{
    for (const auto* param : {&hue, &saturation, &brightness})
        archive->WriteUInt(param->value);
    for (float field : {red, green, blue, changed})
        archive->WriteFloat(field);
}
