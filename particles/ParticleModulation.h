#pragma once

#include "core/params/ScaledParam.h"
#include "particles/ParticleBody.h"

/// A stored setting that swings one attribute of each new particle: 0 not at all, 1 harmonically,
/// 2 by smooth noise.
class ParticleModulation {
public:
    enum Kind { None = 0, Harmonic = 1, Noise = 2 };

    /// Factors swing by 0.005 per stored unit; the centre's shifts, by whole pixels.
    explicit ParticleModulation(float amplitudeScale = 0.005f) : amplitude(100, amplitudeScale) {}

    /// Amplitude, frequency, kind; each value notifies when it changes.
    void Read(IOF_Archive& archive);
    void Write(IOF_Archive& archive) const;
    /// Takes the other's settings, notifying for those that differ.
    void Assign(const ParticleModulation& other);

    /// Swings the attribute between 1 - 2A and 1.
    void AttachFactor(int attribute, ParticleBody& particle) const;
    /// Swings the attribute about 0 by A.
    void AttachSwing(int attribute, ParticleBody& particle) const;

    MediaParamT<int> kind{None};
    UINTSclaleTo<float> frequency{50, 0.1f};
    UINTSclaleTo<float> amplitude;

private:
    void Attach(int attribute, float base, ParticleBody& particle) const;
};
