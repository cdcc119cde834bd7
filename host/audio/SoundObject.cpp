/*
 * Stores the settings that slide sounds have in common and ties them to the timeline.
 * CreateRenderObject wraps a prepared clone in a runtime object, whose Update passes frames on to
 * the clone while it is active.
 */
#include "host/audio/SoundObject.h"

#include "core/resources/ResourceLibrary.h"
#include "core/timing/ContinuesTimeLine.h"
#include "core/timing/RandomTimeLine.h"

void LW_Sound_Ctrl::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadUInt(volume.value);
    archive->ReadUInt(balance.value);

    // Before version 3 a sound had a timing of its own, in whole seconds, which overrides its base's.
    int legacyKind = 0;
    UIntRangeParam hiddenSeconds;
    if (version < 3) {
        archive->ReadInt(legacyKind);
        hiddenSeconds.Read(archive);
    }
    // The old timing fields lie between the balance and the base record, so they are read before
    // the base but applied after it, or the base's timing would win.
    LW_ABObj_Constructor::ReadRecord(archive, archive.ReadHead());
    if (version >= 3)
        return;

    timing.value = legacyKind;
    if (legacyKind == QMI_SmartTiming::Continuous) {
        timing.SetTimeline(std::make_unique<QMI_ContinuesTimeLine>());
    } else if (legacyKind == QMI_SmartTiming::Random) {
        auto timeline = std::make_unique<QMI_RandomTimeLine>();
        // Whole seconds become hundredths: 2 to 5 is stored as 200 to 500.
        timeline->hiddenRange =
            UIntRangeParam(hiddenSeconds.minimum.value * 100, hiddenSeconds.maximum.value * 100);
        timing.SetTimeline(std::move(timeline));
    }
}

void LW_Sound_Ctrl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_Sound_Ctrl", 3);
    archive->WriteUInt(volume.value);
    archive->WriteUInt(balance.value);
    LW_ABObj_Constructor::Save(archive);
}

bool LW_Sound_Ctrl::ConfigureTimeline(QMI_RandomTimeLine& timeline)
{
    // Equal ends leave the random range a single value, the sound's own length.
    timeline.shownRange.maximum.SetValue(duration);
    timeline.shownRange.minimum.SetValue(duration);
    timeline.fadeOut.SetValue(0);
    timeline.fadeIn.SetValue(0);
    return false;
}

ObjectPreview LW_Sound_Ctrl::GetPreview(bool)
{
    static const LW_ImageFileLink icon(2016, kSharedLibrary);
    return {.image = &icon};
}

std::unique_ptr<LW_ABObj> LW_Sound_Ctrl::CreateRenderObject() const
{
    auto object = std::make_unique<LW_Sound>(Clone());
    // The clone is prepared, not this object, so the duration it learns is kept in the clone.
    object->Sound().Prepare();
    return object;
}

void LW_Sound_Ctrl::SetDuration(unsigned hundredths)
{
    duration = hundredths;
    timing.defaultFadeIn = timing.defaultFadeOut = 0;
    timing.defaultShown = static_cast<float>(hundredths) * 0.01f;
}

void LW_Sound::SetActive(bool value)
{
    // An inactive sound gets no more frames from Update, so nothing later would stop it.
    if (!value)
        Sound().Stop();
    LW_ABObj::SetActive(value);
}

void LW_Sound::Update(float localTime)
{
    if (IsActive())
        Sound().PerFrame(localTime);
}
