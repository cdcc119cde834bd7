/*
 * Keeps one timeline per kind and drives the current one. The parameter's value picks the slot in
 * cache_, and current_ shares the object in it, so switching to another kind and back finds the
 * earlier settings again.
 */
#include "core/timing/SmartTiming.h"

#include "core/document/ReaderRegistry.h"
#include "core/timing/ContinuesTimeLine.h"
#include "core/timing/DependedTimeLine.h"
#include "core/timing/ManualTimeLine.h"
#include "core/timing/RandomTimeLine.h"

namespace {

// Indexed by the kind, so the order must be that of the Kind enum; the assertion below checks only
// the count.
constexpr const wchar_t* kClassByKind[] = {QMI_ContinuesTimeLine::kClassName, QMI_RandomTimeLine::kClassName,
                                           QMI_ManualTimeLine::kClassName, QMI_DependedTimeLine::kClassName};
static_assert(std::size(kClassByKind) == QMI_SmartTiming::KindCount);

} // namespace

void QMI_SmartTiming::ReadRecord(IOF_Archive& archive, int)
{
    archive->ReadInt(value);
    archive->ReadInt(mode.value);
    archive->ReadCount(flags);
    current_ = ReadTimingByClassName(archive);
    // The random timeline draws its shown duration in Reset, so this has to follow the reading of
    // its ranges.
    current_->Reset();
}

void QMI_SmartTiming::Save(IOF_Archive& archive) const
{
    archive.WriteHead(L"QMI_SmartTiming", 1);
    archive->WriteInt(value);
    archive->WriteInt(mode.value);
    archive->WriteCount(flags);
    current_->Save(archive);
}

void QMI_SmartTiming::NotifyControls(MediaControl* sender)
{
    if (HasKnownKind()) {
        LW_SafePtr<QMI_Timing>& cached = cache_[value];
        if (!cached) {
            cached = CreateTimingByClassName(kClassByKind[value]);
            cached->InitFrom(*this);
        }
        current_ = cached;
    }
    MediaParam::NotifyControls(sender);
}

void QMI_SmartTiming::SetTimeline(LW_SafePtr<QMI_Timing> timeline)
{
    // The slot comes from the present value, so a caller changing the kind must set the value
    // first.
    if (HasKnownKind())
        cache_[value] = timeline;
    current_ = std::move(timeline);
}

float QMI_SmartTiming::Step(float slideTime)
{
    float dt = slideTime - lastTime_;
    lastTime_ = slideTime;
    // Must come before Visibility, which otherwise would be that of the previous step. At
    // visibility 0.5, a step of 0.04 s advances the local time by 0.02 s.
    current_->Update(slideTime);
    if (mode.value == ScaleTime && !(flags & kKeepTimeRunning))
        dt *= current_->Visibility();
    return localTime_ += dt;
}
