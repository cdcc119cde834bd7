#pragma once

#include "core/params/Callbacks.h"
#include "core/params/RangeParam.h"
#include "core/timing/SmartTiming.h"

/// Tied to the timeline of another object, its master; hidden while there is none.
class QMI_DependedTimeLine final : public QMI_Timing {
public:
    static constexpr const wchar_t* kClassName = L"QMI_DependedTimeLine";

    enum FollowMode {
        /// Has the master's state and visibility.
        Mirror,
        /// Runs a cycle of its own each time the master appears.
        Follow,
    };

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    void ResolveLinks() override;
    float Update(float now) override;
    float Visibility() const override;
    TimingState State() const override;

    MediaParamT<GUID> master;
    MediaParamT<int> followMode{Mirror};
    UIntRangeParam delayRange{0, 0};
    UIntRangeParam holdRange{100, 100};
    TimeParam fadeIn{50};
    TimeParam fadeOut{50};

private:
    const QMI_Timing* MasterTimeline() const;
    const QMI_Timing* MirroredTimeline() const;

    // Observing the selector, rather than pointing at it, lets go of it when its object is destroyed.
    MediaControlT<QMI_SmartTiming> masterTiming_;
    SmartCalbackCtrl<QMI_DependedTimeLine> onMaster_{&QMI_DependedTimeLine::ResolveLinks, this, master};
    TimingState masterPrevState_ = TimingState::Hidden;
    bool following_ = false;
    float fadeInStart_ = 0;
    float fadeInEnd_ = 0;
    float fadeOutStart_ = 0;
    float fadeOutEnd_ = 0;
    float now_ = 0;
};
