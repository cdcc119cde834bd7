#pragma once

#include "particles/ParticleRoutines.h"

/// The flag bits of a raindrop's `particleFlags`.
enum RainFlag {
    kRainMerging = 0x01,
    kRainLanding = 0x02,
    kRainRunning = 0x04,
};

/// Slides a new drop onto its landing point while it fades in.
class IPR_RainFall final : public InnerParticleRoutine {
public:
    static constexpr float kLandingTime = 0.15f;

    explicit IPR_RainFall(const D3DXVECTOR3& at) : landing(at) {}
    bool Apply(float dt, ParticleBody& drop) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_RainFall>::Give(self); }

    D3DXVECTOR3 landing;
    float remaining = kLandingTime;
};

/// Lets a running drop slide along the fall in jerks: a drag that changes at random times, and water left
/// behind as it goes.
class IPR_RainDynamic final : public InnerParticleRoutine {
public:
    /// Draws the drag, then the period.
    explicit IPR_RainDynamic(const D3DXVECTOR3& runAcceleration);
    bool Apply(float dt, ParticleBody& drop) override;
    void Recycle(RoutineRef& self) override { RoutinePool<IPR_RainDynamic>::Give(self); }

    D3DXVECTOR3 acceleration;
    /// Kept with the routine; nothing reads it.
    D3DXVECTOR3 lastRerollPosition{0, 0, 0};
    float drag;
    float period;
    float timer = 0;

private:
    void Reroll();
};

/// Slides a drop into the one it merges with and fades it, then adds its water to that one and ends it.
class IPR_RainMerge final : public InnerParticleRoutine {
public:
    static constexpr float kMergeTime = 0.1f;
    static constexpr float kLargestDrop = 1.3f;

    explicit IPR_RainMerge(LW_SafePtr<ParticleBody> into) : target(std::move(into)) {}
    bool Apply(float dt, ParticleBody& drop) override;
    /// Lets go of the other drop first, as a destroyed routine would; a drop that died meanwhile is kept for
    /// the next landing rather than freed.
    void Recycle(RoutineRef& self) override
    {
        ParticleList::Recycle(target);
        RoutinePool<IPR_RainMerge>::Give(self);
    }

    LW_SafePtr<ParticleBody> target;
    float remaining = kMergeTime;
};

/// The edge test of the drops, which waits until a drop has landed.
class IPR_RainInteractionRoutine : public IPR_InteractionRoutine {
public:
    bool Apply(float dt, ParticleBody& drop) override;
};

/// Arms the first drop of an overlapping pair to merge into the second.
class PRA_RainMerge : public RoutineAction {
public:
    /// One for the whole program; it holds no state.
    static PRA_RainMerge& Shared();
    /// The pairs that it answers from the flags alone, changing nothing.
    static constexpr SettledPairs kSettled{kRainMerging | kRainLanding, kRainMerging | kRainLanding};
    bool Run(ParticleBody& drop, LW_SafePtr<ParticleBody>& other) override;
};
