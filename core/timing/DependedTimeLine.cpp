/*
 * Derives an object's visibility from the timeline of a master object, which ResolveLinks looks up
 * by GUID and observes through its selector. In Follow mode, Update waits for the master to leave
 * Hidden and then fixes the four time points of one cycle; State and Visibility only compare now_
 * with those points, so they are as current as the last Update. In Mirror mode, Update changes
 * nothing and both queries go up the chain of masters instead.
 */
#include "core/timing/DependedTimeLine.h"

#include "core/scene/RuntimeObject.h"

namespace {

/// A chain of mirrors longer than this is taken for a cycle.
constexpr int kLongestChain = 256;

} // namespace

void QMI_DependedTimeLine::ReadRecord(IOF_Archive& archive, int version)
{
    archive.ReadGuid(master.value);
    // Version 1 holds only the master's GUID; the other settings keep the values they had.
    if (version >= 2) {
        archive->ReadInt(followMode.value);
        delayRange.Read(archive);
        holdRange.Read(archive);
        fadeIn.Read(archive);
        fadeOut.Read(archive);
    }
    archive.ReadHead();
}

void QMI_DependedTimeLine::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 2);
    archive.WriteGuid(master.value);
    archive->WriteInt(followMode.value);
    delayRange.Write(archive);
    holdRange.Write(archive);
    fadeIn.Write(archive);
    fadeOut.Write(archive);
    QMI_Timing::Save(archive);
}

void QMI_DependedTimeLine::ResolveLinks()
{
    QMI_RenderObj* object = RenderObjectRegistry::Find(master.value);
    masterTiming_.Observe(object ? &object->Timing() : nullptr);
    // Forgetting the last state makes a master that is already visible count as just appeared at
    // the next Update.
    following_ = false;
    masterPrevState_ = TimingState::Hidden;
}

float QMI_DependedTimeLine::Update(float now)
{
    const QMI_Timing* leader = MasterTimeline();
    if (followMode.value != Follow || !leader)
        return now;

    now_ = now;
    const TimingState masterState = leader->State();
    // A running cycle ignores the master until its end has passed. A master that reappears
    // meanwhile starts no second cycle, as masterPrevState_ is still updated below.
    if (following_) {
        following_ = now <= fadeOutEnd_;
    } else if (masterState != TimingState::Hidden && masterPrevState_ == TimingState::Hidden) {
        following_ = true;
        // With the default settings, a master appearing at 10 s gives a fade-in from 10 to 10.5, a
        // hold until 11.5 and a fade-out until 12.
        fadeInStart_ = now + delayRange.RandomScaled();
        fadeInEnd_ = fadeInStart_ + fadeIn.result;
        fadeOutStart_ = fadeInEnd_ + holdRange.RandomScaled();
        fadeOutEnd_ = fadeOutStart_ + fadeOut.result;
    }
    masterPrevState_ = masterState;
    return now;
}

float QMI_DependedTimeLine::Visibility() const
{
    if (followMode.value == Mirror) {
        const QMI_Timing* source = MirroredTimeline();
        return source ? source->Visibility() : 0;
    }

    // A fading state implies start < now_ <= end, so neither division below can have a zero
    // divisor, even for a fade of no length.
    switch (State()) {
    case TimingState::FadingIn:
        return (now_ - fadeInStart_) / (fadeInEnd_ - fadeInStart_);
    case TimingState::Shown:
        return 1;
    case TimingState::FadingOut:
        return 1 - (now_ - fadeOutStart_) / (fadeOutEnd_ - fadeOutStart_);
    case TimingState::Hidden:
        break;
    }
    return 0;
}

TimingState QMI_DependedTimeLine::State() const
{
    if (followMode.value == Mirror) {
        const QMI_Timing* source = MirroredTimeline();
        return source ? source->State() : TimingState::Hidden;
    }

    // The points ascend, so they are tested from the last one back. Before the first cycle all are
    // 0, which falls through to Hidden.
    if (!MasterTimeline() || now_ > fadeOutEnd_)
        return TimingState::Hidden;
    if (now_ > fadeOutStart_)
        return TimingState::FadingOut;
    if (now_ > fadeInEnd_)
        return TimingState::Shown;
    return now_ > fadeInStart_ ? TimingState::FadingIn : TimingState::Hidden;
}

const QMI_Timing* QMI_DependedTimeLine::MasterTimeline() const
{
    const QMI_SmartTiming* selector = masterTiming_.Param();
    return selector ? &selector->Current() : nullptr;
}

/// The first timeline up the chain of masters that is not a mirror itself.
const QMI_Timing* QMI_DependedTimeLine::MirroredTimeline() const
{
    const QMI_DependedTimeLine* mirror = this;
    // Mirrors that name each other would loop for ever; after the last hop the result is null,
    // which the callers treat as hidden. A missing master ends the walk with null too.
    for (int hop = 0; hop < kLongestChain; ++hop) {
        const QMI_Timing* next = mirror->MasterTimeline();
        mirror = dynamic_cast<const QMI_DependedTimeLine*>(next);
        if (!mirror || mirror->followMode.value != Mirror)
            return next;
    }
    return nullptr;
}
