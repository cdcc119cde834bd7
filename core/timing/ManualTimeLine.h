#pragma once

#include "core/timing/Timing.h"

#include <set>

/// One appearance of an object, in seconds within the period.
struct Segment {
    float start = 0;
    float end = 0;
    float fadeInEnd = 0;
    float fadeOutStart = 0;

    /// Segments that overlap or touch are equivalent, so a set keeps only the first of them.
    bool operator<(const Segment& other) const { return end < other.start; }
};

using SegmentSet = std::set<Segment>;

/// Drops the segments that the set cannot order: reversed ones and those that are not finite.
void ReadSegments(IOF_Archive& archive, SegmentSet& segments);
void WriteSegments(IOF_Archive& archive, const SegmentSet& segments);

/// Fixed segments that repeat with a period.
class QMI_ManualTimeLine final : public QMI_Timing {
public:
    static constexpr const wchar_t* kClassName = L"QMI_ManualTimeLine";

    QMI_ManualTimeLine() { Reset(); }

    void ReadRecord(IOF_Archive& archive, int version);
    void Save(IOF_Archive& archive) const override;

    float Update(float now) override;
    void Reset() override;
    float CycleLength() const override { return segmentLength_; }
    void SetPeriod(unsigned hundredths) override { period.SetValue(hundredths); }

    TimeParam period{1000};
    SegmentSet segments;

private:
    void Follow(const Segment& segment);

    float segmentLength_ = 0;
    float cycle_ = 0; // position in the period
};
