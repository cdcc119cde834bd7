/*
 * Reads and writes the combined timing record and converts it into a selector with a single
 * timeline. ConvertTo copies just the settings that the chosen kind uses and leaves the record
 * unchanged.
 */
#include "core/timing/TimeLineControl.h"

#include "core/timing/ContinuesTimeLine.h"
#include "core/timing/RandomTimeLine.h"

void LW_TimeLineControl::ReadRecord(IOF_Archive& archive, int version)
{
    archive->ReadInt(legacyType.value);
    archive->ReadInt(mode.value);
    hiddenRange.Read(archive);
    shownRange.Read(archive);
    fadeIn.Read(archive);
    fadeOut.Read(archive);
    ReadSegments(archive, segments);
    // Version 1 has no period; a new record then keeps its default of 1000 hundredths, 10 s.
    if (version >= 2)
        period.Read(archive);
}

void LW_TimeLineControl::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"LW_TimeLineControl", 2);
    archive->WriteInt(legacyType.value);
    archive->WriteInt(mode.value);
    hiddenRange.Write(archive);
    shownRange.Write(archive);
    fadeIn.Write(archive);
    fadeOut.Write(archive);
    WriteSegments(archive, segments);
    period.Write(archive);
}

void LW_TimeLineControl::ConvertTo(QMI_SmartTiming& timing) const
{
    // Has to precede SetTimeline, which files the timeline under the present value. Assigning the
    // value directly sends no notification, so no default timeline is created only to be replaced.
    timing.value = legacyType.value;
    timing.mode = mode;

    // The record has no field for a master, so there is no case for Dependent; for it and for
    // unknown values the selector keeps the timeline it has.
    switch (legacyType.value) {
    case QMI_SmartTiming::Continuous:
        timing.SetTimeline(std::make_unique<QMI_ContinuesTimeLine>());
        break;
    case QMI_SmartTiming::Random: {
        auto timeline = std::make_unique<QMI_RandomTimeLine>();
        timeline->hiddenRange = hiddenRange;
        timeline->shownRange = shownRange;
        timeline->fadeIn = fadeIn;
        timeline->fadeOut = fadeOut;
        timing.SetTimeline(std::move(timeline));
        break;
    }
    case QMI_SmartTiming::Manual: {
        auto timeline = std::make_unique<QMI_ManualTimeLine>();
        timeline->segments = segments;
        timeline->period = period;
        timing.SetTimeline(std::move(timeline));
        break;
    }
    }
}
