#pragma once

#include "core/SafePtr.h"
#include "core/timing/Timing.h"

#include <array>

/// An object's timeline selector and local clock. The parameter's value is the timeline kind; notifying it
/// switches the timeline. A copy runs on the same timeline objects as its original.
class QMI_SmartTiming final : public LW_IOF_Item, public MediaParamT<int> {
public:
    enum Kind { Continuous, Random, Manual, Dependent, KindCount };

    enum Mode {
        Plain,
        /// The classes that support it draw with the timeline's visibility as their opacity.
        FadeOpacity,
        /// The local time slows with the visibility, unless kKeepTimeRunning is set.
        ScaleTime,
    };

    static constexpr int kKeepTimeRunning = 0x20;

    QMI_SmartTiming() { NotifyControls(nullptr); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    /// Makes the timeline of the kind current, creating it the first time. Unknown kinds change nothing.
    void NotifyControls(MediaControl* sender) override;

    /// Installs a timeline as the current one and as the one of the present kind.
    void SetTimeline(LW_SafePtr<QMI_Timing> timeline);

    QMI_Timing& Current() const { return *current_; }

    /// Updates the timeline and returns the local time. When the slide starts over, that falls back too.
    float Step(float slideTime);

    MediaParamT<int> mode{Plain};
    int flags = 0;
    // Seconds, handed to a new random timeline.
    float defaultFadeIn = 0.5f;
    float defaultShown = 1.0f;
    float defaultFadeOut = 0.5f;

private:
    bool HasKnownKind() const { return value >= 0 && value < KindCount; }

    LW_SafePtr<QMI_Timing> current_;
    std::array<LW_SafePtr<QMI_Timing>, KindCount> cache_;
    float lastTime_ = 0;
    float localTime_ = 0;
};
