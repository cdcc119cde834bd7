/*
 * Reads and writes the points of paths. The list readers share one template that checks the count,
 * then creates each point and hands it to the reader for its type. Spline and camera points carry
 * a version ahead of their position, while plain points are a bare position.
 */
#include "core/paths/PathPoints.h"

#include "core/document/DocumentError.h"

namespace {

template <class Point>
void ReadPoints(IOF_Archive& archive, PointList<Point>& points, void (*read)(IOF_Archive&, Point&))
{
    int count;
    archive->ReadCount(count);
    // A point takes more than one byte, so a count above the bytes left cannot be genuine and is
    // refused before anything is allocated. Testing for above 0 first keeps a negative count from
    // turning huge in the cast; the loop then does not run.
    if (count > 0 && static_cast<size_t>(count) > archive->Remaining())
        throw DocumentError("a path of " + std::to_string(count) + " points does not fit the document");
    for (int i = 0; i < count; ++i)
        read(archive, *points.emplace_back(MakeSafePtr<Point>()));
}

} // namespace

void DX_CamPathPnt::Write(IOF_Archive& archive) const
{
    // This is the version that ReadCamPathPoint checks; above 0 it promises a scale after the
    // time.
    archive->WriteCount(1);
    archive.WriteVector3(value);
    archive->WriteFloat(time.value);
    archive->WriteUInt(scale.value);
}

void DX_BSplinePnt::Write(IOF_Archive& archive) const
{
    archive->WriteCount(1);
    archive.WriteVector3(value);
    archive.WriteVector3(outHandle.value);
    archive.WriteVector3(inHandle.value);
}

void ReadSmartPoint(IOF_Archive& archive, DX_SmartPnt& point)
{
    D3DXVECTOR3 position;
    archive.ReadVector3(position);
    // Assign brings the undo control in step with the loaded position, which a direct write to
    // value would not do.
    point.Assign(position);
    point.attachment.Reset();
}

void ReadBSplinePoint(IOF_Archive& archive, DX_BSplinePnt& point)
{
    int version;
    // The version must be consumed even though the layout does not depend on it, or the position
    // would be read from the wrong place.
    archive->ReadCount(version);
    ReadSmartPoint(archive, point);
    archive.ReadVector3(point.outHandle.value);
    archive.ReadVector3(point.inHandle.value);
}

void ReadCamPathPoint(IOF_Archive& archive, DX_CamPathPnt& point)
{
    int version;
    archive->ReadCount(version);
    ReadSmartPoint(archive, point);
    archive->ReadFloat(point.time.value);
    // A version 0 record ends after the time, so the point keeps its scale, 100 percent for a new
    // one. Reading on would eat into the next point.
    if (version > 0)
        archive->ReadUInt(point.scale.value);
}

void ReadBSplinePoints(IOF_Archive& archive, PointList<DX_BSplinePnt>& points)
{
    ReadPoints(archive, points, ReadBSplinePoint);
}

void ReadCamPathPoints(IOF_Archive& archive, PointList<DX_CamPathPnt>& points)
{
    ReadPoints(archive, points, ReadCamPathPoint);
}

void IOF_Archive::ReadPointVector(PointList<DX_SmartPnt>& points)
{
    ReadPoints(*this, points, ReadSmartPoint);
}

void IOF_Archive::WritePointVector(const PointList<DX_SmartPnt>& points)
{
    WriteElementCount(points.size());
    // Only positions are written, without a version, matching what ReadSmartPoint takes;
    // attachments are not stored.
    for (const auto& point : points)
        WriteVector3(point->value);
}
