#pragma once

#include "core/params/ParticleEnvelope.h"

// Two envelope shapes with their factors at u worked out by hand.

/// Grows in over the first half from 20 %.
inline void GrowIn(ParticleEnvelope& envelope)
{
    envelope.growInEnd.SetValue(50);
    envelope.startFactor.SetValue(20);
}

inline float GrownIn(float u)
{
    return u < 0.5f ? 0.2f + 1.6f * u : 1.0f;
}

/// Fades out over the last 40 % to nothing.
inline void FadeOut(ParticleEnvelope& envelope)
{
    envelope.fadeOutStart.SetValue(60);
}

inline float FadedOut(float u)
{
    return u > 0.6f ? (1 - u) / 0.4f : 1.0f;
}
