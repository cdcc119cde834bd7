/*
 * Moves raindrops through stages that their flag bits keep apart: a new drop slides to its landing
 * point, a running one is driven down against drag, and one armed by PRA_RainMerge glides into
 * another drop and adds its volume to it. The running and pairing code skips landing and merging
 * drops, so a bit must change when its stage does.
 */
#include "particles/RainRoutines.h"

#include "core/math/Scalar.h"
#include "core/math/Transform.h"

#include <cmath>

namespace {

/// Whether a step of dt uses up the time that remains. Repeated subtraction leaves slivers (0.15 - 0.05 -
/// 0.05 is 8 ns more than 0.05 in floats), and a sliver must not cost a step of its own.
bool UsesUp(float dt, float remaining)
{
    return dt >= remaining - 1e-6f;
}

} // namespace

bool IPR_RainFall::Apply(float dt, ParticleBody& drop)
{
    // After landing, remaining stays 0 and this branch runs on every further step, so it must
    // leave the position alone or a running drop would be pulled back.
    if (UsesUp(dt, remaining)) {
        // The last step of the slide ends on the landing point itself.
        if (remaining > 0)
            drop.position = landing;
        remaining = 0;
        drop.particleFlags &= ~kRainLanding;
        if (!(drop.particleFlags & kRainMerging))
            drop.alphaSeed = 1;
        return true;
    }
    // Scaling the gap gives an even speed: with 0.15 left and steps of 0.05, f is 2/3 and then
    // 1/2, which leaves 1/3 of the gap.
    const float f = 1 - dt / remaining;
    remaining -= dt;
    drop.position = landing - (landing - drop.position) * f;
    drop.alphaSeed = 1 - (1 - drop.alphaSeed) * f;
    return true;
}

IPR_RainDynamic::IPR_RainDynamic(const D3DXVECTOR3& runAcceleration) : acceleration(runAcceleration)
{
    Reroll();
}

void IPR_RainDynamic::Reroll()
{
    drag = RandomFraction() * 19 + 1;
    period = RandomFraction() * 0.9f + 0.1f;
}

bool IPR_RainDynamic::Apply(float dt, ParticleBody& drop)
{
    if (drop.particleFlags & (kRainMerging | kRainLanding) || !(drop.particleFlags & kRainRunning))
        return true;
    const float b = drop.sizeSeed;
    D3DXVECTOR3& v = drop.velocity;
    if (b > 1) {
        drop.acceleration = acceleration;
    } else if (v.x * acceleration.x + v.y * acceleration.y + v.z * acceleration.z >= 0) {
        // Drag goes with the inverse cube of the size: at 0.5 it is eight times that at 1.
        drop.acceleration = acceleration - v * drag / (b * b * b);
    } else {
        drop.acceleration = {0, 0, 0};
        v = {0, 0, 0};
    }
    if (b > 0.7f)
        drop.sizeSeed = b - std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * dt * 0.001f;
    if (timer > period) {
        Reroll();
        timer = 0;
    } else {
        timer += dt;
    }
    return true;
}

bool IPR_RainMerge::Apply(float dt, ParticleBody& drop)
{
    ParticleBody& into = *target;
    if (!UsesUp(dt, remaining)) {
        const float f = 1 - dt / remaining;
        remaining -= dt;
        drop.alphaSeed *= f;
        drop.position = into.position - (into.position - drop.position) * f;
        return true;
    }
    const float a = into.sizeSeed, b = drop.sizeSeed;
    // Sizes add as volumes: 0.6 and 0.8 give about 0.9, while 1.1 twice would give 1.39 and is
    // held to 1.3.
    into.sizeSeed = std::min(std::cbrt(a * a * a + b * b * b), kLargestDrop);
    if (!(into.particleFlags & kRainRunning)) {
        into.particleFlags |= kRainRunning;
        into.uvScale = {0.5f, 0.5f};
        into.uvOffset = {0, 0};
        into.orientation = Identity();
    }
    return false;
}

bool IPR_RainInteractionRoutine::Apply(float dt, ParticleBody& drop)
{
    if (drop.particleFlags & kRainLanding)
        return true;
    return IPR_InteractionRoutine::Apply(dt, drop);
}

PRA_RainMerge& PRA_RainMerge::Shared()
{
    static PRA_RainMerge shared;
    return shared;
}

bool PRA_RainMerge::Run(ParticleBody& drop, LW_SafePtr<ParticleBody>& other)
{
    if (drop.particleFlags & (kRainMerging | kRainLanding))
        return false;
    if (other->particleFlags & (kRainMerging | kRainLanding))
        return true;
    drop.AddRoutine(RoutinePool<IPR_RainMerge>::Make(other));
    drop.particleFlags |= kRainMerging;
    // IPR_RainDynamic skips a merging drop, so its last velocity and acceleration would otherwise
    // stay on it during the merge.
    drop.velocity = drop.acceleration = {0, 0, 0};
    return false;
}
