#pragma once

#include "core/paths/PathPoints.h"
#include "core/paths/PingPongWalker.h"

#include <functional>

/// Base of every path: control points and the polyline made from them.
class QMI_PathCtrlPoints : public MediaParam {
public:
    using SegmentCallback = std::function<void(const D3DXVECTOR3& from, const D3DXVECTOR3& to)>;

    // Callers keep an index below Count.
    virtual int Count() const = 0;
    virtual void RemoveAt(int index, MediaControl* sender) = 0;
    virtual DX_SmartPnt* GetPoint(int index) const = 0;
    virtual DX_SmartPnt* AddPoint(const DX_SmartPnt& position, MediaControl* sender) = 0;

    /// The owner calls it when it needs the polyline of the present points.
    virtual void Rebuild();
    virtual void ForEachSegment(const SegmentCallback& callback) const;

    /// Not 0: the polyline is a spline through the points.
    MediaParamT<int> smooth;
    PingPongWalker walk;
    std::vector<D3DXVECTOR3> polyline;
};

/// Keeps the history of the point list of the path that it is a member of.
template <class Element, class Path>
class UndoVectorCtrl final : public UndoCtrl {
public:
    explicit UndoVectorCtrl(Path& path) : path_(path), saved_(path.points) { path_.AddControl(this); }
    ~UndoVectorCtrl() override { path_.RemoveControl(this); }

    void OnChange(MediaControl*) override { saved_ = path_.points; }

    void Undo() override
    {
        history_.Undo(path_.points);
        Announce();
    }

    void Redo() override
    {
        history_.Redo(path_.points);
        Announce();
    }

    void PushHistory() override { history_.Push(saved_); }

private:
    void Announce()
    {
        saved_ = path_.points;
        path_.NotifyControls(this);
    }

    Path& path_;
    std::vector<Element> saved_;
    UndoHistory<std::vector<Element>> history_;
};

/// A path over points of one kind. A copy shares the point objects.
template <class T>
class SmartPath : public QMI_PathCtrlPoints {
public:
    SmartPath() = default;
    SmartPath(const SmartPath& other) : QMI_PathCtrlPoints(other), points(other.points) {}

    int Count() const override { return static_cast<int>(points.size()); }

    void RemoveAt(int index, MediaControl* sender) override
    {
        points.erase(points.begin() + index);
        NotifyControls(sender);
    }

    T* GetPoint(int index) const override { return points[index].Get(); }

    T* AddPoint(const DX_SmartPnt& position, MediaControl* sender) override
    {
        return Append(MakeSafePtr<T>(position), sender);
    }

    PointList<T> points;
    UndoVectorCtrl<LW_SafePtr<T>, SmartPath> undo{*this};

protected:
    T* Append(const LW_SafePtr<T>& point, MediaControl* sender)
    {
        points.push_back(point);
        NotifyControls(sender);
        return point.Get();
    }
};

class CameraPath : public SmartPath<DX_CamPathPnt> {
public:
    /// Takes the other's settings, walk and polyline, and shares its points.
    void CopyFrom(const CameraPath& other)
    {
        smooth.value = other.smooth.value;
        walk = other.walk;
        polyline = other.polyline;
        points = other.points;
        NotifyControls(nullptr);
    }
};
