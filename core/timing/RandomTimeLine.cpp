/*
 * Runs an endless cycle of hidden, fading in, shown and fading out, timed by the accumulated
 * clock. StartNextPhase chooses the phase and its duration, StartPhase turns the duration into the
 * end time next_ and the slope rate_, and Update interpolates the visibility from these two until
 * the end has passed.
 */
#include "core/timing/RandomTimeLine.h"

#include "core/timing/SmartTiming.h"

void QMI_RandomTimeLine::ReadRecord(IOF_Archive& archive, int)
{
    hiddenRange.Read(archive);
    shownRange.Read(archive);
    fadeIn.Read(archive);
    fadeOut.Read(archive);
    archive.ReadHead();
}

void QMI_RandomTimeLine::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    hiddenRange.Write(archive);
    shownRange.Write(archive);
    fadeIn.Write(archive);
    fadeOut.Write(archive);
    QMI_Timing::Save(archive);
}

float QMI_RandomTimeLine::Update(float now)
{
    clock.Step(now);
    // One update starts at most one phase, and that phase is timed from the present total, so a
    // long step does not skip phases.
    if (clock.total > next_)
        StartNextPhase();
    else if (state == TimingState::FadingIn)
        visibility = 1 - (next_ - clock.total) * rate_;
    else if (state == TimingState::FadingOut)
        visibility = (next_ - clock.total) * rate_;
    return clock.total;
}

void QMI_RandomTimeLine::StartNextPhase()
{
    switch (state) {
    case TimingState::Hidden:
        StartPhase(TimingState::FadingIn, 0, fadeIn.result);
        break;
    case TimingState::FadingIn:
        StartPhase(TimingState::Shown, 1, shownDuration_);
        break;
    case TimingState::Shown:
        StartPhase(TimingState::FadingOut, 1, fadeOut.result);
        break;
    case TimingState::FadingOut:
        StartPhase(TimingState::Hidden, 0, hiddenRange.RandomScaled());
        // Drawn as the hidden phase begins, so that CycleLength already tells the length of the
        // coming appearance.
        shownDuration_ = shownRange.RandomScaled();
        break;
    }
}

void QMI_RandomTimeLine::StartPhase(TimingState phase, float startVisibility, float duration)
{
    Enter(phase, startVisibility);
    next_ = clock.total + duration;
    // Compares the sums rather than testing the duration, since a tiny duration can vanish when
    // added to a large total and would then divide by zero.
    rate_ = next_ != clock.total ? 1 / (next_ - clock.total) : 0;
}

void QMI_RandomTimeLine::Reset()
{
    QMI_Timing::Reset();
    next_ = rate_ = 0;
    state = TimingState::Hidden;
    // The first pass begins at Hidden without going through FadingOut, so its duration has to be
    // drawn here.
    shownDuration_ = shownRange.RandomScaled();
}

float QMI_RandomTimeLine::Progress() const
{
    if (state != TimingState::Shown)
        return 0;
    return shownDuration_ > 0 ? 1 - (next_ - clock.total) / shownDuration_ : 1;
}

float QMI_RandomTimeLine::CycleLength() const
{
    return fadeOut.result + fadeIn.result + shownDuration_;
}

void QMI_RandomTimeLine::InitFrom(const QMI_SmartTiming& selector)
{
    // Seconds become hundredths: 0.5 gives 50. Equal bounds make the shown duration fixed, and
    // hiddenRange keeps its value.
    fadeIn.SetValue(Truncate(selector.defaultFadeIn * 100));
    fadeOut.SetValue(Truncate(selector.defaultFadeOut * 100));
    const unsigned shown = Truncate(selector.defaultShown * 100);
    shownRange = UIntRangeParam(shown, shown);
}
