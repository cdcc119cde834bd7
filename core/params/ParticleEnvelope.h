#pragma once

#include "core/params/ScaledParam.h"

/// How a particle grows in and fades out over its life: four percentages as fractions.
struct ParticleEnvelope {
    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;
    /// Takes the other's four values, notifying for those that differ.
    void AssignValues(const ParticleEnvelope& other);

    UINTSclaleTo<float> growInEnd{0, 0.01f};
    UINTSclaleTo<float> fadeOutStart{100, 0.01f};
    UINTSclaleTo<float> startFactor{0, 0.01f};
    UINTSclaleTo<float> endFactor{0, 0.01f};
};
