/*
 * Fits cubic splines and samples them as plane curves. Build solves for the second derivative at
 * each knot, then derives the remaining coefficients of each segment from it, and Evaluate picks a
 * segment and computes its cubic. The plane curve runs one spline for x and one for y over the
 * same knots, so one parameter t gives both coordinates.
 */
#include "core/paths/CubicSpline.h"

#include <algorithm>
#include <limits>

void CubicSpline1D::Build(std::span<const double> knots, std::span<const double> values)
{
    const size_t n = knots.size();
    pieces_.resize(n);
    for (size_t i = 0; i < n; ++i)
        pieces_[i] = {values[i], 0, 0, 0, knots[i]};

    // The tridiagonal system for the second derivatives, by forward sweep and back substitution.
    std::vector<double> alpha(n - 1), beta(n - 1);
    // These outlive the loop because the end condition reuses the last row. Without an inner knot
    // that row would not exist and the end condition would divide zero by zero.
    double before = 0, diagonal = 0, bend = 0;
    for (size_t i = 1; i < n - 1; ++i) {
        before = knots[i] - knots[i - 1];
        const double after = knots[i + 1] - knots[i];
        diagonal = 2 * (before + after);
        bend = 6 * ((values[i + 1] - values[i]) / after - (values[i] - values[i - 1]) / before);
        // For the first row alpha[0] and beta[0] are 0, which amounts to a second derivative of 0
        // at the first knot.
        const double pivot = before * alpha[i - 1] + diagonal;
        alpha[i] = -after / pivot;
        beta[i] = (bend - before * beta[i - 1]) / pivot;
    }

    // Not the natural end condition, but the one that authors drew their paths with.
    pieces_[n - 1].c = (bend - before * beta[n - 2]) / (diagonal + before * alpha[n - 2]);
    // Each c needs the one after it, hence the backward walk; it stops at 1 and leaves the first c
    // at 0. Values 0, 1, 0 at knots 0, 1, 2 give alpha -0.25 and beta -3, and so c of 0, -2.4 and
    // -2.4.
    for (size_t i = n - 2; i > 0; --i)
        pieces_[i].c = alpha[i] * pieces_[i + 1].c + beta[i];

    // Piece i describes the segment from knot i - 1 to knot i, so piece 0 serves only as the
    // predecessor of piece 1. Equal knots would make h zero.
    for (size_t i = 1; i < n; ++i) {
        Piece& piece = pieces_[i];
        const Piece& previous = pieces_[i - 1];
        const double h = piece.x - previous.x;
        piece.d = (piece.c - previous.c) / h;
        piece.b = (2 * piece.c + previous.c) * h / 6 + (piece.a - previous.a) / h;
    }
}

double CubicSpline1D::Evaluate(double t) const
{
    if (pieces_.empty())
        return std::numeric_limits<double>::quiet_NaN();

    // Finds the first knot not below t. Leaving the first and last pieces out of the search makes
    // t before the start use piece 1 and t past the end use the last piece. With knots 0 to 3, t
    // 1.5 takes piece 2 and dx is -0.5.
    const Piece& piece = *std::ranges::lower_bound(pieces_.begin() + 1, pieces_.end() - 1, t, {}, &Piece::x);
    const double dx = t - piece.x;
    return ((piece.d * dx / 6 + piece.c / 2) * dx + piece.b) * dx + piece.a;
}

void SplineCurve2D::Build(std::span<const D3DXVECTOR3> points)
{
    std::vector<double> knots, xs, ys;
    for (const D3DXVECTOR3& point : points) {
        // The knots are 0, 1, 2 and so on, so each segment spans one unit of t however far apart
        // its points lie.
        knots.push_back(static_cast<double>(knots.size()));
        xs.push_back(point.x);
        ys.push_back(point.y);
    }
    x_.Build(knots, xs);
    y_.Build(knots, ys);
    lastKnot_ = knots.back();
}

std::vector<D3DXVECTOR3> SplineCurve2D::Sample() const
{
    std::vector<D3DXVECTOR3> samples;
    // A lastKnot_ of 0 would make the step 0 and the loop endless, so an unbuilt curve gives no
    // samples. Five points give lastKnot_ 4 and steps of 0.04.
    for (double t = 0; lastKnot_ > 0 && t <= lastKnot_; t += lastKnot_ / 100)
        samples.emplace_back(static_cast<float>(x_.Evaluate(t)), static_cast<float>(y_.Evaluate(t)), 0.0f);
    return samples;
}
