#pragma once

#include "core/paths/PathWalker.h"
#include "core/paths/SmartPath.h"

/// A chain of cubic Bezier segments shaped by the points' handles.
class SplinePath : public SmartPath<DX_BSplinePnt> {
public:
    /// Also sets handles that make the curve run smoothly through the previous point.
    DX_BSplinePnt* AddPoint(const DX_SmartPnt& position, MediaControl* sender) override;
    /// Replaces the samples and leaves the polyline alone.
    void Rebuild() override;
    void ForEachSegment(const SegmentCallback& callback) const override;

    /// Samples every segment in the given number of steps and sets totalLength.
    std::vector<PathSample> Tessellate(int steps, bool backwards);

    std::vector<PathSample> samples;
    float totalLength = 0;
};

/// The path must outlive the walker.
LW_SafePtr<PathWalker> MakePathWalker(const SplinePath& path);
