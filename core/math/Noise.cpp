#include "core/math/Noise.h"

#include "core/math/Scalar.h"

#include <cmath>

namespace {

constexpr uint32_t kRow = 57;

double Smoothed(uint32_t h)
{
    const double corners = IntegerNoise(h - kRow - 1) + IntegerNoise(h - kRow + 1) +
                           IntegerNoise(h + kRow - 1) + IntegerNoise(h + kRow + 1);
    const double sides =
        IntegerNoise(h - 1) + IntegerNoise(h + 1) + IntegerNoise(h - kRow) + IntegerNoise(h + kRow);
    return corners / 16 + sides / 8 + IntegerNoise(h) / 4;
}

double CubicBlend(double a, double b, double t)
{
    const auto weight = [](double s) { return 3 * s * s - 2 * s * s * s; };
    return a * weight(1 - t) + b * weight(t);
}

} // namespace

double IntegerNoise(uint32_t n)
{
    const uint32_t m = n ^ (n << 13);
    return 1.0 - ((m * (m * m * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu) / 1073741824.0;
}

double ValueNoise1D(int octaves, double x, double scale, double persistence)
{
    double sum = 0, frequency = 1, amplitude = 1;
    for (int i = 0; i < octaves; ++i, frequency *= 2, amplitude *= persistence) {
        const double position = frequency * x / scale;
        const int cell = Truncate(position);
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
    double* c = lattice.corners;
    if (lattice.valid && h == lattice.cell + kRow)
        lattice = {true, h, {c[2], c[3], Smoothed(h + kRow), Smoothed(h + kRow + 1)}};
    else if (lattice.valid && h == lattice.cell - kRow)
        lattice = {true, h, {Smoothed(h), Smoothed(h + 1), c[0], c[1]}};
    else if (lattice.valid && h == lattice.cell + 1)
        lattice = {true, h, {c[1], Smoothed(h + 1), c[3], Smoothed(h + kRow + 1)}};
    else
        lattice = {true, h, {Smoothed(h), Smoothed(h + 1), Smoothed(h + kRow), Smoothed(h + kRow + 1)}};
}

// Inlined into the octaves' loop, so that their sums stay in registers.
[[gnu::always_inline]] inline double LatticeNoise(double u, double v, NoiseLattice& lattice)
{
    const int column = Truncate(u);
    const int row = Truncate(v);
    const uint32_t h = static_cast<uint32_t>(column) + kRow * static_cast<uint32_t>(row);
    if (!lattice.valid || lattice.cell != h)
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
