#include "core/paths/SmartPath.h"

#include "core/paths/CubicSpline.h"

void QMI_PathCtrlPoints::Rebuild()
{
    polyline.clear();
    for (int i = 0; i < Count(); ++i)
        polyline.push_back(GetPoint(i)->value);

    if (smooth.value != 0 && polyline.size() >= CubicSpline1D::kFewestKnots) {
        SplineCurve2D curve;
        curve.Build(polyline);
        polyline = curve.Sample();
    }
}

void QMI_PathCtrlPoints::ForEachSegment(const SegmentCallback& callback) const
{
    for (size_t i = 1; i < polyline.size(); ++i)
        callback(polyline[i - 1], polyline[i]);
}
