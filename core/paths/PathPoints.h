#pragma once

#include "core/SafePtr.h"
#include "core/document/Archive.h"
#include "core/params/MediaParamT.h"

class DX_BSplinePnt;
class DX_SmartPnt;

class PointVisitor {
public:
    virtual void VisitSplinePoint(DX_BSplinePnt* point) = 0;
    virtual void VisitPoint(DX_SmartPnt* point) = 0;

protected:
    ~PointVisitor() = default;
};

/// Whatever an editor hangs on a point. The player only shares it between copies.
struct PointAttachment {
    virtual ~PointAttachment() = default;
};

/// A control point; the value is its position in picture pixels.
class DX_SmartPnt : public MediaParamT<D3DXVECTOR3> {
public:
    using MediaParamT::MediaParamT;

    virtual void Accept(PointVisitor& visitor) { visitor.VisitPoint(this); }

    LW_SafePtr<PointAttachment> attachment;
};

class DX_CamPathPnt final : public DX_SmartPnt {
public:
    DX_CamPathPnt() = default;
    explicit DX_CamPathPnt(const DX_SmartPnt& position) : DX_SmartPnt(position) {}

    void Write(IOF_Archive& archive) const;

    /// Seconds of travel between this point and the next.
    MediaParamT<float> time{5.0f};
    /// The camera's zoom at this point, in percent.
    MediaParamT<unsigned> scale{100};
};

class DX_BSplinePnt final : public DX_SmartPnt {
public:
    DX_BSplinePnt() = default;
    explicit DX_BSplinePnt(const DX_SmartPnt& position) : DX_SmartPnt(position) {}

    void Accept(PointVisitor& visitor) override { visitor.VisitSplinePoint(this); }
    void Write(IOF_Archive& archive) const;

    // Offsets to the Bezier control points of the segments that leave and reach this point.
    MediaParamT<D3DXVECTOR3> outHandle;
    MediaParamT<D3DXVECTOR3> inHandle;
};

template <class Point>
using PointList = std::vector<LW_SafePtr<Point>>;

void ReadSmartPoint(IOF_Archive& archive, DX_SmartPnt& point);
void ReadBSplinePoint(IOF_Archive& archive, DX_BSplinePnt& point);
void ReadCamPathPoint(IOF_Archive& archive, DX_CamPathPnt& point);

// The list readers append and rebuild nothing. A count of 0 or less is an empty list.
void ReadBSplinePoints(IOF_Archive& archive, PointList<DX_BSplinePnt>& points);
void ReadCamPathPoints(IOF_Archive& archive, PointList<DX_CamPathPnt>& points);

template <class Point>
void WritePoints(IOF_Archive& archive, const PointList<Point>& points)
{
    archive.WriteElementCount(points.size());
    for (const auto& point : points)
        point->Write(archive);
}
