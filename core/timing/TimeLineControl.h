#pragma once

#include "core/params/RangeParam.h"
#include "core/timing/ManualTimeLine.h"
#include "core/timing/SmartTiming.h"

/// The timing record of old documents, which held the settings of every kind at once.
class LW_TimeLineControl final : public LW_IOF_Item {
public:
    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Gives the selector the kind, mode and timeline that this record describes.
    void ConvertTo(QMI_SmartTiming& timing) const;

    MediaParamT<int> legacyType{QMI_SmartTiming::Continuous};
    MediaParamT<int> mode{QMI_SmartTiming::Plain};
    UIntRangeParam hiddenRange{100, 100};
    UIntRangeParam shownRange{100, 100};
    TimeParam fadeIn{50};
    TimeParam fadeOut{50};
    SegmentSet segments;
    TimeParam period{1000};
};
