#pragma once

#include "core/document/Item.h"
#include "core/params/ScaledParam.h"

class QMI_SmartTiming;

enum class TimingState { Shown, Hidden, FadingIn, FadingOut };

/// Base of the timelines, which tell whether an object is shown, hidden or fading.
class QMI_Timing : public LW_IOF_Item {
public:
    void Save(IOF_Archive& archive) const override { archive.WriteHead(L"QMI_Timing", 1); }

    /// Called once the runtime objects that this timeline may refer to exist.
    virtual void ResolveLinks() {}
    virtual float Update(float now)
    {
        clock.Step(now);
        return now;
    }
    virtual void Reset() { clock.last = clock.total = 0; }
    /// From 0 (invisible) to 1.
    virtual float Visibility() const { return visibility; }
    /// How much of the shown phase has passed, from 0 to 1.
    virtual float Progress() const { return 0; }
    /// Seconds from the start of the fade-in to the end of the fade-out.
    virtual float CycleLength() const { return 0; }
    virtual TimingState State() const { return state; }
    virtual void Reserved9(int, int) {}
    virtual void SetPeriod(unsigned /*hundredths*/) {}
    /// Takes the defaults of the object whose selector has just made this timeline.
    virtual void InitFrom(const QMI_SmartTiming&) {}

    MediaSpeedParam clock;

protected:
    void Enter(TimingState newState, float newVisibility)
    {
        state = newState;
        visibility = newVisibility;
    }

    TimingState state = TimingState::Shown;
    float visibility = 1.0f;
};
