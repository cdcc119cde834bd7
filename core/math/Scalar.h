#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>

constexpr float kPi = 3.1415927f;

constexpr float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

/// Clamps to [0, 1]; a NaN gives 0.
constexpr float Saturate(float value)
{
    return value > 0 ? std::min(value, 1.0f) : 0.0f;
}

/// Truncates towards zero. Unlike a cast it is defined for every value: it saturates, and a NaN gives 0.
constexpr int Truncate(double value)
{
    return value == value ? static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX)) : 0;
}

/// One draw from the generator that all scene objects share, in [0, 1].
inline float RandomFraction()
{
    return static_cast<float>(std::rand()) / 32767.0f;
}

inline float RandomBetween(float low, float high)
{
    return RandomFraction() * (high - low) + low;
}
