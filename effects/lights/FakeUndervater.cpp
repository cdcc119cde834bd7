#include "effects/lights/FakeUndervater.h"

#include "core/render/PictureLayout.h"

void FakeUndervater::ReadRecord(IOF_Archive& archive, int version)
{
    if (version == 1) {
        // The first version kept only a speed, twice what it now means.
        unsigned stored;
        archive->ReadUInt(stored);
        effect.speed.SetValue(stored >> 1);
    } else {
        LW_UnderwaterFX read;
        read.ReadRecord(archive, archive.ReadHead());
        effect = read;
    }
    LW_2D_Light::ReadRecord(archive, archive.ReadHead());
}

void FakeUndervater::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    effect.WriteRecord(archive);
    LW_2D_Light::Save(archive);
}

void FakeUndervater::RebuildPicture()
{
    LW_2D_Light::RebuildPicture();
    effect.LW_FX_Constructor::LoadEffect({});
}

void FakeUndervater::UpdateCamera(float slideTime)
{
    camera.Update(slideTime);
    // Not a runtime object: a new slide does not reset the phase, which goes on from where it was.
    effect.StepClock(slideTime);
}

void FakeUndervater::FinishFrame(bool nested)
{
    background = EndOffscreen(false);
    if (effect.effect)
        effect.Draw(*this);
    else
        DrawOverPicture(background);
    if (!nested)
        TlsViewLayout->DrawBorders();
}

bool FakeUndervater::AddScreenRect(std::vector<RectF>& rects)
{
    return AddWholePictureRect(rects);
}
