/*
 * Computes two motions about the base class's line, a swing and a stretch, and draws them over the
 * region's grid. The swing is worked out during Draw, while the stretch is fixed in StepClock and
 * merely sent by Draw. Both set the line parameters before DrawRegion, as these include the common
 * ones it needs.
 */
#include "effects/image/PerspectiveFX.h"

#include <cmath>

LW_PerspectiveFX::LW_PerspectiveFX()
{
    speed.SetScale(0.02f);
}

void LW_PerspectiveFX::ReadRecord(IOF_Archive& archive, int version)
{
    limitA.Read(archive);
    perspective.Read(archive);
    if (version == 1) {
        // A mode chose which way the picture swung: 0 one way, 1 the other, any other both.
        int mode;
        archive->ReadInt(mode);
        // Copied before either limit is cleared: a stored 40 ends as 40 and 0 for mode 0, 0 and 40
        // for mode 1, 40 and 40 otherwise.
        limitB.SetValue(limitA.value);
        waveform.SetValue(3);
        if (mode == 0)
            limitB.SetValue(0);
        else if (mode == 1)
            limitA.SetValue(0);
    } else {
        int stored;
        archive->ReadInt(stored);
        waveform.SetValue(stored);
        if (version >= 3)
            limitB.Read(archive);
    }
    LW_LineBased::ReadRecord(archive, archive.ReadHead());
}

void LW_PerspectiveFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 3);
    limitA.Write(archive);
    perspective.Write(archive);
    archive->WriteInt(waveform.value);
    limitB.Write(archive);
    LW_LineBased::WriteRecord(archive);
}

void LW_PerspectiveFX::LoadEffect(const TextureRef& mask)
{
    LW_LineBased::LoadEffect(mask);
    // Must follow the base's load, which computes Lt with unit length and would overwrite this
    // one.
    UpdateLinesUnscaled();
    grid.Create(2, 2);
    BuildRegionGrid();
}

LW_PerspectiveFX::Swing LW_PerspectiveFX::CurrentSwing() const
{
    float a = limitA.result, b = limitB.result, w;
    if (waveform.value >= 2) {
        w = Waveform(waveform.value);
    } else if (waveform.value == 0) {
        w = 1;
        b = 0;
    } else {
        w = -1;
        a = 0;
    }
    // Dividing by the larger limit makes the angle reach 1 radian at full visibility: limits 0.1
    // and 0.05 become 1 and 0.5, so a waveform swings theta between 1 and -0.5. The size returns
    // as the factor m below. Two zero limits skip the division and give no swing.
    const float m = std::max(a, b);
    if (m > 0) {
        a /= m;
        b /= m;
    }
    const float theta = Visibility() * (w * (a + b) / 2 + (a - b) / 2);
    return {(std::abs(std::cos(theta)) - 1) * m, std::sin(theta) * perspective.result * m * 10};
}

void LW_PerspectiveFX::Draw(LW_ABRender& renderer)
{
    SetLineParams(renderer);
    const Swing swing = CurrentSwing();
    SetFloats(amplitudeParam_, {swing.amplitude});
    SetFloats(perspectiveParam_, {swing.perspectiveAmplitude});
    DrawRegion(renderer);
}

LW_StretchFX::LW_StretchFX()
{
    speed.SetScale(0.05f);
}

void LW_StretchFX::ReadRecord(IOF_Archive& archive, int)
{
    int stored;
    archive->ReadInt(stored);
    waveform.SetValue(stored);
    limitB.Read(archive);
    limitC.Read(archive);
    LW_LineBased::ReadRecord(archive, archive.ReadHead());
}

void LW_StretchFX::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    archive->WriteInt(waveform.value);
    limitB.Write(archive);
    limitC.Write(archive);
    LW_LineBased::WriteRecord(archive);
}

void LW_StretchFX::LoadEffect(const TextureRef& mask)
{
    LW_LineBased::LoadEffect(mask);
    grid.Create(2, 2);
    BuildRegionGrid();
}

void LW_StretchFX::StepClock(float localTime)
{
    LW_FX_Constructor::StepClock(localTime);
    const float p = limitB.result, q = limitC.result;
    // With limits 0.2 and 0.1 the waveforms run between 0.2 and -0.1; kind 0 holds -0.1 and the
    // other fixed kinds 0.2.
    currentStretch = SwingBetween(waveform.value, p, q, -q, p) * Visibility();
}

void LW_StretchFX::Draw(LW_ABRender& renderer)
{
    SetLineParams(renderer);
    SetFloats(amplitudeParam_, {currentStretch});
    DrawRegion(renderer);
}
