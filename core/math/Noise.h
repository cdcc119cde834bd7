#pragma once

#include <cstdint>

/// The hash under both noises, in (-1, 1]. Negative lattice points wrap.
double IntegerNoise(uint32_t n);

/// Cosine-interpolated value noise, summed over octaves.
double ValueNoise1D(int octaves, double x, double scale, double persistence);

/// Value noise on a smoothed lattice, in about [-1, 1].
double SmoothNoise2D(double u, double v);

struct OctaveNoiseParams {
    double persistence = 0;
    double frequency = 0;
    /// Carried for the owner; the first octave always has amplitude 1.
    double amplitude = 0;
    int octaves = 0;
    int offset = 0;
};

double OctaveNoise2D(const OctaveNoiseParams& params, double x, double y);

/// The smoothed lattice values around the last cell asked for, so that a caller who stays in one cell pays
/// for the blend alone. The results are those of SmoothNoise2D.
struct NoiseLattice {
    bool valid = false;
    /// False when only the corners of the cell's left edge (0 and 2) hold: all that a clock along x alone
    /// reads.
    bool whole = false;
    uint32_t cell = 0;
    double corners[4] = {};
};

double SmoothNoise2D(double u, double v, NoiseLattice& lattice);
/// With one lattice for each of the first octaves; any further octave is computed afresh.
double OctaveNoise2D(const OctaveNoiseParams& params, double x, double y, NoiseLattice* lattices, int count);
/// OctaveNoise2D(*params[k], x[k], y[k], lattices[k], count) for k = 0 and 1 together, in double lanes: the
/// same operations in the same order, so the same results.
void OctaveNoise2DTwo(const OctaveNoiseParams* const params[2], const double x[2], const double y[2],
                      NoiseLattice* const lattices[2], int count, double out[2]);
