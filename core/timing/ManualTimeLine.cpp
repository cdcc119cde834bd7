/*
 * Plays a sorted set of segments over a repeating period. Update moves the position within the
 * period and picks a segment, and Follow turns the position within that segment into a state and a
 * visibility. The two segment functions are free functions because LW_TimeLineControl stores its
 * segments in the same form.
 */
#include "core/timing/ManualTimeLine.h"

#include <cmath>

namespace {

/// A segment this close counts as the current one, so that objects can prepare for its length.
constexpr float kLookAhead = 3.0f;

} // namespace

void ReadSegments(IOF_Archive& archive, SegmentSet& segments)
{
    for (size_t left = archive.ReadElementCount(); left > 0; --left) {
        Segment segment;
        bool finite = true;
        for (float* field : {&segment.start, &segment.end, &segment.fadeInEnd, &segment.fadeOutStart}) {
            archive->ReadFloat(*field);
            finite = finite && std::isfinite(*field);
        }
        // A reversed segment would compare less than itself (5 to 3: 3 < 5), which breaks the
        // ordering that std::set relies on.
        if (finite && segment.start <= segment.end)
            segments.insert(segment);
    }
}

void WriteSegments(IOF_Archive& archive, const SegmentSet& segments)
{
    archive.WriteElementCount(segments.size());
    for (const Segment& segment : segments) {
        for (float field : {segment.start, segment.end, segment.fadeInEnd, segment.fadeOutStart})
            archive->WriteFloat(field);
    }
}

void QMI_ManualTimeLine::ReadRecord(IOF_Archive& archive, int)
{
    period.Read(archive);
    ReadSegments(archive, segments);
    archive.ReadHead();
}

void QMI_ManualTimeLine::Save(IOF_Archive& archive) const
{
    archive.WriteHead(kClassName, 1);
    period.Write(archive);
    WriteSegments(archive, segments);
    QMI_Timing::Save(archive);
}

float QMI_ManualTimeLine::Update(float now)
{
    clock.Step(now);
    // Hidden is the starting point of each update, so a position outside every segment needs no
    // case of its own.
    Enter(TimingState::Hidden, 0);
    segmentLength_ = 0;

    // With a period of 0, fmod would return NaN and cycle_ would never recover from it.
    if (period.result > 0) {
        cycle_ = static_cast<float>(std::fmod(double{cycle_} + clock.dt, double{period.result}));
        // Finds the first segment whose end is not before cycle_; the probe's own end is never
        // compared. With segments 1 to 3 and 6 to 9, position 4 finds the second, and 6 <= 4 + 3
        // makes it current.
        const auto segment = segments.lower_bound({.start = cycle_});
        if (segment != segments.end() && segment->start <= cycle_ + kLookAhead)
            Follow(*segment);
    }
    return now;
}

void QMI_ManualTimeLine::Follow(const Segment& segment)
{
    segmentLength_ = segment.end - segment.start;
    // A segment that is still ahead only publishes its length; the state stays Hidden.
    if (cycle_ < segment.start)
        return;

    if (cycle_ < segment.fadeInEnd) {
        Enter(TimingState::FadingIn, (cycle_ - segment.start) / (segment.fadeInEnd - segment.start));
    } else if (cycle_ < segment.fadeOutStart) {
        Enter(TimingState::Shown, 1);
    } else {
        // The fade-out may have no length, when the position is exactly at the segment's end.
        const float fade = segment.end - segment.fadeOutStart;
        Enter(TimingState::FadingOut, fade > 0 ? 1 - (cycle_ - segment.fadeOutStart) / fade : 0);
    }
}

void QMI_ManualTimeLine::Reset()
{
    QMI_Timing::Reset();
    cycle_ = segmentLength_ = 0;
    // Needed because the base class starts out as Shown.
    Enter(TimingState::Hidden, 0);
}
