#pragma once

#include "core/Platform.h"

#include <memory>

class MediaQuad;
template <class T>
class UINTSclaleTo;
struct GeneratorParticle;

/// One law that a particle follows, step by step.
class PProcess {
public:
    virtual ~PProcess() = default;
    /// Applies one step of dt seconds and answers whether the particle stays alive.
    virtual bool Process(float dt, GeneratorParticle& particle) = 0;
    /// A process of the same class in the same state.
    virtual std::unique_ptr<PProcess> Clone() const = 0;
};

template <class Derived>
class PProcessOf : public PProcess {
public:
    std::unique_ptr<PProcess> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A particle holds its processes by value, and the list's step calls each of these final classes directly.

/// Raises the life channel by `rate` a second and ends the particle at 1.
class PLifeConst final : public PProcessOf<PLifeConst> {
public:
    explicit PLifeConst(float perSecond) : rate(perSecond) {}
    bool Process(float dt, GeneratorParticle& particle) override;

    float rate;
};

/// Counts the age channel up and ends the particle at `maxAge`.
class PAgeConst final : public PProcessOf<PAgeConst> {
public:
    explicit PAgeConst(float seconds) : maxAge(seconds) {}
    bool Process(float dt, GeneratorParticle& particle) override;

    float maxAge;
};

/// Changes a channel by `amount` in all, evenly over an age window, whatever the steps.
class PFade final : public PProcessOf<PFade> {
public:
    PFade(int channelIndex, float from, float to, float total)
        : channel(channelIndex), fromAge(from), toAge(to), amount(total)
    {
    }
    bool Process(float dt, GeneratorParticle& particle) override;

    int channel;
    float fromAge;
    float toAge;
    /// What is still to be applied.
    float amount;
};

/// Changes a channel at a steady rate while the life lies strictly inside a window.
class PSteady final : public PProcessOf<PSteady> {
public:
    PSteady(int channelIndex, float from, float to, float perSecond)
        : channel(channelIndex), fromLife(from), toLife(to), ratePerSecond(perSecond)
    {
    }
    bool Process(float dt, GeneratorParticle& particle) override;

    int channel;
    float fromLife;
    float toLife;
    float ratePerSecond;
};

/// Rests a channel at `value` and now and then flashes it up by as much as half.
class PTwinkle final : public PProcessOf<PTwinkle> {
public:
    PTwinkle(int channelIndex, float base, float firstPeriod)
        : channel(channelIndex), value(base), period(firstPeriod)
    {
    }
    bool Process(float dt, GeneratorParticle& particle) override;

    int channel;
    float elapsed = 0;
    float value;
    float period;
};

/// Moves the particle ballistically.
class PKinetic final : public PProcessOf<PKinetic> {
public:
    PKinetic(const D3DXVECTOR3& startVelocity, const D3DXVECTOR3& constantAcceleration)
        : velocity(startVelocity), acceleration(constantAcceleration)
    {
    }
    bool Process(float dt, GeneratorParticle& particle) override;

    D3DXVECTOR3 velocity;
    D3DXVECTOR3 acceleration;
};

/// Turns the quad at `rate` radians a second.
class PSpin final : public PProcessOf<PSpin> {
public:
    explicit PSpin(float radiansPerSecond) : rate(radiansPerSecond) {}
    bool Process(float dt, GeneratorParticle& particle) override;

    float rate;
};

/// Shared by all the drifting particles of one generator, which owns it and the parameters it points to.
struct BrownianSettings {
    /// Corner 0 holds the smallest x and y, corner 3 the largest.
    const MediaQuad* region = nullptr;
    const UINTSclaleTo<float>* wanderSpeed = nullptr;
    const UINTSclaleTo<float>* retargetTime = nullptr;
    const UINTSclaleTo<float>* steerTime = nullptr;
};

/// Drifts at random inside a region, steering back when the particle has left it.
class PBrownian final : public PProcessOf<PBrownian> {
public:
    /// Draws the first velocity and retargeting time.
    explicit PBrownian(const BrownianSettings& shared);
    bool Process(float dt, GeneratorParticle& particle) override;

    const BrownianSettings* settings;
    D3DXVECTOR3 velocity;
    D3DXVECTOR3 acceleration{0, 0, 0};
    float steerTimeLeft = 0;
    float retargetCountdown;
    bool inside = true;
};
