#pragma once

#include "core/paths/SplinePath.h"
#include "tests/support/Bytes.h"

// Line records spelled out by hand, for the line and shooting-line tests.

/// A layout-10 appearance block of default values, but for its size.
inline Bytes DefaultBlock(int size = 0)
{
    return Bytes()
        .Text("")
        .Int({0})
        .Int({0})
        .Link("", 0)
        .Int({1, 0, 0, 0, size, 0xFFFFFF, 0})
        .Int({0, 100, 0, 100, 0, 0, 0, 0, 0, 0})
        .Int({0, 0, 0, 0})
        .Int({0, 0, 0})
        .Int({0, 50, 0xFFFF, 100, 2})
        .Link("quorvel.dll", 202)
        .Int({100, 50, 0, 100, 50, 0})
        .Int({0, 0, 0, 0})
        .Int({100, 50, 0, 100, 50, 0});
}

/// Spline points without handles: the count, then each point's version, position and two handles.
inline Bytes SplinePoints(std::initializer_list<D3DXVECTOR2> points)
{
    Bytes bytes = Bytes().Int({std::ssize(points)});
    for (const D3DXVECTOR2& p : points)
        bytes.Int({1}).Float({p.x, p.y, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

/// The particle-system record around a head block of the given size.
inline Bytes SystemBase(int headSize)
{
    return Bytes()
        .Head("QMI_ParticleSystemCtrl", 5)
        .Int({10})
        .Text("head")
        .Raw(DefaultBlock(headSize))
        .Int({100})
        .DefaultObjectBase();
}

/// A straight path without handles through the points.
inline void SetPath(SplinePath& path, std::initializer_list<D3DXVECTOR2> points)
{
    path.points.clear();
    for (const D3DXVECTOR2& p : points) {
        auto point = MakeSafePtr<DX_BSplinePnt>();
        point->value = {p.x, p.y, 0};
        path.points.push_back(point);
    }
}
