/*
 * Hashes lattice indices into repeatable pseudo-random values and blends them into one- and
 * two-dimensional noise, summed over octaves. The 2D path smooths nine hashes into each corner of
 * a cell and blends four corners. A NoiseLattice, owned by the caller and updated in place, keeps
 * those corners between calls, so small moves recompute few or none. The scalar and two-lane paths
 * share the lattices and must keep the same order of arithmetic for their results to match.
 */
#include "core/math/Noise.h"

#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace {

// The lattice is flattened to one hash index, column + 57 row, so column 57 of row 0 has the same
// value as column 0 of row 1.
constexpr uint32_t kRow = 57;

double Smoothed(uint32_t h)
{
    // The weights add up to one, 4/16 + 4/8 + 1/4, so smoothing keeps the hash's range. Neighbours
    // of index 0 wrap, as the index is unsigned.
    const double corners = IntegerNoise(h - kRow - 1) + IntegerNoise(h - kRow + 1) +
                           IntegerNoise(h + kRow - 1) + IntegerNoise(h + kRow + 1);
    const double sides =
        IntegerNoise(h - 1) + IntegerNoise(h + 1) + IntegerNoise(h - kRow) + IntegerNoise(h + kRow);
    return corners / 16 + sides / 8 + IntegerNoise(h) / 4;
}

double CubicBlend(double a, double b, double t)
{
    // The two weights sum to one and have zero slope at t = 0 and t = 1. At t = 0.25 they are
    // 0.84375 for a and 0.15625 for b.
    const auto weight = [](double s) { return 3 * s * s - 2 * s * s * s; };
    return a * weight(1 - t) + b * weight(t);
}

} // namespace

double IntegerNoise(uint32_t n)
{
    const uint32_t m = n ^ (n << 13);
    // The products wrap modulo 2^32 and the mask leaves 31 bits, so the quotient lies in [0, 2).
    // For n = 0 the masked value is 1376312589 and the result about -0.28.
    return 1.0 - ((m * (m * m * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu) / 1073741824.0;
}

double ValueNoise1D(int octaves, double x, double scale, double persistence)
{
    double sum = 0, frequency = 1, amplitude = 1;
    for (int i = 0; i < octaves; ++i, frequency *= 2, amplitude *= persistence) {
        const double position = frequency * x / scale;
        const int cell = Truncate(position);
        // Half a cosine wave carries t from 0 to 1 across the cell: position 2.25 gives cell 2 and
        // t of about 0.146, so mostly the value at 2.
        const double t = (1 - std::cos((position - cell) * 3.1415927)) / 2;
        const uint32_t n = cell;
        sum += amplitude * (IntegerNoise(n) * (1 - t) + IntegerNoise(n + 1) * t);
    }
    return sum;
}

double SmoothNoise2D(double u, double v)
{
    const int column = Truncate(u);
    const int row = Truncate(v);
    // Both operands are cast first, so large rows wrap instead of overflowing. At u = 2.5, v =
    // 1.25 this is cell 59, with corners 59, 60, 116 and 117.
    const uint32_t h = static_cast<uint32_t>(column) + kRow * static_cast<uint32_t>(row);
    const double bottom = CubicBlend(Smoothed(h), Smoothed(h + 1), u - column);
    const double top = CubicBlend(Smoothed(h + kRow), Smoothed(h + kRow + 1), u - column);
    return CubicBlend(bottom, top, v - row);
}

namespace {

/// The lattice of cell h. A clock moves its noise into the next row or column: two corners are the last
/// cell's.
[[gnu::noinline]] void MoveLattice(NoiseLattice& lattice, uint32_t h)
{
    const double* c = lattice.corners;
    // A lattice that holds only its left edge has stale corners 1 and 3, so nothing is reused from
    // it here. Moving from cell 59 to 116 keeps corners 116 and 117 and computes 173 and 174; a
    // step one column left computes all four.
    const bool shared = lattice.valid && lattice.whole;
    double moved[4];
    if (shared && h == lattice.cell + kRow)
        moved[0] = c[2], moved[1] = c[3], moved[2] = Smoothed(h + kRow), moved[3] = Smoothed(h + kRow + 1);
    else if (shared && h == lattice.cell - kRow)
        moved[0] = Smoothed(h), moved[1] = Smoothed(h + 1), moved[2] = c[0], moved[3] = c[1];
    else if (shared && h == lattice.cell + 1)
        moved[0] = c[1], moved[1] = Smoothed(h + 1), moved[2] = c[3], moved[3] = Smoothed(h + kRow + 1);
    else
        moved[0] = Smoothed(h), moved[1] = Smoothed(h + 1), moved[2] = Smoothed(h + kRow),
        moved[3] = Smoothed(h + kRow + 1);
    lattice.valid = lattice.whole = true;
    lattice.cell = h;
    std::copy(moved, moved + 4, lattice.corners);
}

/// The left edge of cell h alone, which a clock along x moves down or up by a row.
[[gnu::noinline]] void MoveLeftEdge(NoiseLattice& lattice, uint32_t h)
{
    double* c = lattice.corners;
    // Whole or not, a valid lattice has good left corners, so whole is not tested. The kept corner
    // is copied before its old place is overwritten.
    if (lattice.valid && h == lattice.cell + kRow)
        c[0] = c[2], c[2] = Smoothed(h + kRow);
    else if (lattice.valid && h == lattice.cell - kRow)
        c[2] = c[0], c[0] = Smoothed(h);
    else
        c[0] = Smoothed(h), c[2] = Smoothed(h + kRow);
    lattice.valid = true;
    // Corners 1 and 3 may still belong to an earlier cell, so a later blend across must compute
    // them again.
    lattice.whole = false;
    lattice.cell = h;
}

// Inlined into the octaves' loop, so that their sums stay in registers.
[[gnu::always_inline]] inline double LatticeNoise(double u, double v, NoiseLattice& lattice)
{
    const int column = Truncate(u);
    const int row = Truncate(v);
    const uint32_t h = static_cast<uint32_t>(column) + kRow * static_cast<uint32_t>(row);
    // The left edge alone of the right cell is still a miss: MoveLattice finds no neighbour to
    // share with and computes all four corners.
    if (!lattice.valid || lattice.cell != h || !lattice.whole)
        MoveLattice(lattice, h);
    const double* c = lattice.corners;
    const double bottom = CubicBlend(c[0], c[1], u - column);
    const double top = CubicBlend(c[2], c[3], u - column);
    return CubicBlend(bottom, top, v - row);
}

} // namespace

double SmoothNoise2D(double u, double v, NoiseLattice& lattice)
{
    return LatticeNoise(u, v, lattice);
}

double OctaveNoise2D(const OctaveNoiseParams& params, double x, double y, NoiseLattice* lattices, int count)
{
    double sum = 0, frequency = params.frequency, amplitude = 1;
    for (int i = 0; i < params.octaves; ++i, frequency *= 2, amplitude *= params.persistence) {
        // x drives v, the row, and y drives u, the column. With y at 0, u is the integer offset
        // itself, so a clock along x only steps between rows on the cells' left edges.
        const double u = frequency * y + params.offset, v = frequency * x + params.offset;
        sum += (i < count ? LatticeNoise(u, v, lattices[i]) : SmoothNoise2D(u, v)) * amplitude;
    }
    return sum;
}

double OctaveNoise2D(const OctaveNoiseParams& params, double x, double y)
{
    double sum = 0, frequency = params.frequency, amplitude = 1;
    for (int i = 0; i < params.octaves; ++i, frequency *= 2, amplitude *= params.persistence)
        sum += SmoothNoise2D(frequency * y + params.offset, frequency * x + params.offset) * amplitude;
    return sum;
}

namespace {

using Lanes = __m128d;

[[gnu::always_inline]] inline Lanes Weight(Lanes s)
{
    // 3 s s - 2 s s s, as CubicBlend's weight.
    const Lanes three = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(3), s), s);
    // Multiplied from the left as the scalar expression is, since another grouping could round
    // differently.
    const Lanes two = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2), s), s), s);
    return _mm_sub_pd(three, two);
}

[[gnu::always_inline]] inline Lanes Blend(Lanes a, Lanes b, Lanes t)
{
    return _mm_add_pd(_mm_mul_pd(a, Weight(_mm_sub_pd(_mm_set1_pd(1), t))), _mm_mul_pd(b, Weight(t)));
}

} // namespace

void OctaveNoise2DTwo(const OctaveNoiseParams* const params[2], const double x[2], const double y[2],
                      NoiseLattice* const lattices[2], int count, double out[2])
{
    const OctaveNoiseParams &first = *params[0], &second = *params[1];
    // The lanes share one loop counter, so parameters with unequal octave counts are worked out
    // one after the other.
    if (first.octaves != second.octaves) {
        for (int k = 0; k < 2; ++k)
            out[k] = OctaveNoise2D(*params[k], x[k], y[k], lattices[k], count);
        return;
    }
    const Lanes xs = _mm_setr_pd(x[0], x[1]), ys = _mm_setr_pd(y[0], y[1]);
    const Lanes offsets = _mm_setr_pd(first.offset, second.offset);
    const Lanes persistence = _mm_setr_pd(first.persistence, second.persistence);
    Lanes sum = _mm_setzero_pd(), frequency = _mm_setr_pd(first.frequency, second.frequency),
          amplitude = _mm_set1_pd(1);
    // Below this a truncating conversion is Truncate; beyond it, and for NaN, Truncate saturates.
    const Lanes convertible = _mm_set1_pd(2147483648.0);
    const Lanes magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    for (int i = 0; i < first.octaves; ++i) {
        const Lanes u = _mm_add_pd(_mm_mul_pd(frequency, ys), offsets);
        const Lanes v = _mm_add_pd(_mm_mul_pd(frequency, xs), offsets);
        Lanes noise;
        if (i < count) {
            __m128i columns, rows;
            const Lanes inRange = _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(u, magnitude), convertible),
                                             _mm_cmplt_pd(_mm_and_pd(v, magnitude), convertible));
            // Both bits set means that u and v convert in both lanes. One lane out of range sends
            // both through Truncate: for 3e9 the instruction would give INT_MIN, Truncate INT_MAX.
            if (_mm_movemask_pd(inRange) == 3) {
                columns = _mm_cvttpd_epi32(u);
                rows = _mm_cvttpd_epi32(v);
            } else {
                alignas(16) double us[2], vs[2];
                _mm_store_pd(us, u);
                _mm_store_pd(vs, v);
                columns = _mm_setr_epi32(Truncate(us[0]), Truncate(us[1]), 0, 0);
                rows = _mm_setr_epi32(Truncate(vs[0]), Truncate(vs[1]), 0, 0);
            }
            alignas(16) int32_t columnOf[4], rowOf[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(columnOf), columns);
            _mm_store_si128(reinterpret_cast<__m128i*>(rowOf), rows);
            const Lanes across = _mm_sub_pd(u, _mm_cvtepi32_pd(columns));
            const Lanes down = _mm_sub_pd(v, _mm_cvtepi32_pd(rows));
            // A clock along x alone stays on its cells' left edges. There a blend across gives its first
            // corner to the bit: the weights are exactly 1 and 0, and no corner is -0 or not finite.
            const bool leftEdges = _mm_movemask_pd(_mm_cmpeq_pd(across, _mm_setzero_pd())) == 3;
            const double* corners[2];
            for (int k = 0; k < 2; ++k) {
                const uint32_t h =
                    static_cast<uint32_t>(columnOf[k]) + kRow * static_cast<uint32_t>(rowOf[k]);
                // The two lattices must be distinct objects: the corners are read only after both
                // lanes' moves, so a shared one would hold the second lane's cell.
                NoiseLattice& lattice = lattices[k][i];
                if (leftEdges && (!lattice.valid || lattice.cell != h))
                    MoveLeftEdge(lattice, h);
                else if (!leftEdges && (!lattice.valid || lattice.cell != h || !lattice.whole))
                    MoveLattice(lattice, h);
                corners[k] = lattice.corners;
            }
            const auto corner = [&corners](int c) { return _mm_setr_pd(corners[0][c], corners[1][c]); };
            if (leftEdges) {
                noise = Blend(corner(0), corner(2), down);
            } else {
                const Lanes bottom = Blend(corner(0), corner(1), across);
                const Lanes top = Blend(corner(2), corner(3), across);
                noise = Blend(bottom, top, down);
            }
        } else {
            alignas(16) double us[2], vs[2];
            _mm_store_pd(us, u);
            _mm_store_pd(vs, v);
            noise = _mm_setr_pd(SmoothNoise2D(us[0], vs[0]), SmoothNoise2D(us[1], vs[1]));
        }
        sum = _mm_add_pd(sum, _mm_mul_pd(noise, amplitude));
        frequency = _mm_mul_pd(frequency, _mm_set1_pd(2));
        amplitude = _mm_mul_pd(amplitude, persistence);
    }
    _mm_storeu_pd(out, sum);
}
