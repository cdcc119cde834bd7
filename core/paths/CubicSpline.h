#pragma once

#include "core/Platform.h"

#include <span>
#include <vector>

class CubicSpline1D {
public:
    static constexpr size_t kFewestKnots = 3;

    /// The knots ascend, and there are kFewestKnots or more.
    void Build(std::span<const double> knots, std::span<const double> values);
    /// Extrapolates beyond the knots; NaN before Build.
    double Evaluate(double t) const;

private:
    /// The value and three derivatives at knot x, valid for the segment that ends there.
    struct Piece {
        double a, b, c, d, x;
    };
    std::vector<Piece> pieces_;
};

/// A curve through points in the plane, over the point index.
class SplineCurve2D {
public:
    void Build(std::span<const D3DXVECTOR3> points);
    /// The curve in a hundred steps, with z 0. Rounding decides whether the very end is among them.
    std::vector<D3DXVECTOR3> Sample() const;

private:
    CubicSpline1D x_;
    CubicSpline1D y_;
    double lastKnot_ = 0;
};
