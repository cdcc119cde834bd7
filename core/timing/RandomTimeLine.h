#pragma once

#include "core/params/RangeParam.h"
#include "core/timing/Timing.h"

/// Hidden and shown for random durations, with fades between. The first hidden phase lasts no time.
class QMI_RandomTimeLine final : public QMI_Timing {
public:
    static constexpr const wchar_t* kClassName = L"QMI_RandomTimeLine";

    QMI_RandomTimeLine() { Reset(); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    float Update(float now) override;
    void Reset() override;
    float Progress() const override;
    float CycleLength() const override;
    void InitFrom(const QMI_SmartTiming& selector) override;

    UIntRangeParam hiddenRange{100, 100};
    UIntRangeParam shownRange{100, 100};
    TimeParam fadeIn{50};
    TimeParam fadeOut{50};

private:
    void StartNextPhase();
    void StartPhase(TimingState phase, float startVisibility, float duration);

    float next_ = 0; // clock total at which the phase ends
    float rate_ = 0; // 1 / duration of the phase
    float shownDuration_ = 0;
};
