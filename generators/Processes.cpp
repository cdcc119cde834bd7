/*
 * Advances particles by applying their processes, each of which changes the particle's channels or
 * position and answers whether it lives on. The processes of one particle run in slot order and
 * affect each other through the shared channels: a fade, for one, reads the age that PAgeConst
 * counts up. The list functions at the end step whole lists and differ in what happens to a
 * particle that has ended.
 */
#include "generators/Processes.h"

#include "generators/GeneratorParticle.h"

#include "core/math/Scalar.h"
#include "core/math/Vector.h"
#include "core/params/ScaledParam.h"
#include "core/params/ShapeParams.h"

#include <cstdlib>

bool PLifeConst::Process(float dt, GeneratorParticle& particle)
{
    particle.Life() += rate * dt;
    return particle.Life() < 1.0f;
}

bool PAgeConst::Process(float dt, GeneratorParticle& particle)
{
    particle.Age() += dt;
    return particle.Age() < maxAge;
}

// Each step applies the share of what is left that matches the share of the window just passed,
// then shrinks the window. With 8 to add from age 1 to 3, age 2 adds 4, age 2.5 adds 2 of the
// remaining 4, and age 3 adds the last 2.
bool PFade::Process(float, GeneratorParticle& particle)
{
    if (amount == 0)
        return true;
    const float age = particle.Age();
    float& target = particle.channels[channel];
    // Tested first, so a step that jumps past the window still applies the whole rest, and the
    // division below never meets a window of no length.
    if (age >= toAge) {
        target += amount;
        amount = 0;
    } else if (age >= fromAge) {
        const float part = (age - fromAge) / (toAge - fromAge) * amount;
        target += part;
        amount -= part;
        fromAge = age;
    }
    return true;
}

bool PSteady::Process(float dt, GeneratorParticle& particle)
{
    const float life = particle.Life();
    // A step counts whole or not at all, so unlike PFade the total depends on the step length.
    if (fromLife < life && life < toLife)
        particle.channels[channel] += ratePerSecond * dt;
    return true;
}

bool PTwinkle::Process(float dt, GeneratorParticle& particle)
{
    elapsed += dt;
    if (elapsed > period) {
        // One time in three the channel flashes for 0.2 seconds; otherwise it rests for 0.2 to 2.5
        // seconds. The channel is assigned, which discards what other processes added to it.
        if (std::rand() % 3 == 0) {
            particle.channels[channel] = value * (1.0f + RandomFraction() * 0.5f);
            period = 0.2f;
        } else {
            particle.channels[channel] = value;
            period = RandomFraction() * 2.3f + 0.2f;
        }
        elapsed = 0;
    }
    return true;
}

bool PKinetic::Process(float dt, GeneratorParticle& particle)
{
    // The position moves first, with the velocity from before the step, which is exact for
    // constant acceleration: velocity 10, acceleration 4 and dt 0.5 move it by 5.5 and leave
    // velocity 12.
    particle.position = particle.position + velocity * dt + acceleration * 0.5f * dt * dt;
    velocity += acceleration * dt;
    return true;
}

bool PSpin::Process(float dt, GeneratorParticle& particle)
{
    particle.Angle() += rate * dt;
    return true;
}

namespace {

// Each in [-100, 100]; y is drawn first.
D3DXVECTOR3 RandomDriftVelocity()
{
    const float y = RandomFraction() * 200.0f - 100.0f;
    const float x = RandomFraction() * 200.0f - 100.0f;
    return {x, y, 0};
}

// The acceleration that reaches the velocity in the steering time; none when that time has no length.
D3DXVECTOR3 SteerTowards(const D3DXVECTOR3& target, const D3DXVECTOR3& velocity, float steerTime)
{
    return steerTime > 0 ? (target - velocity) / steerTime : D3DXVECTOR3{0, 0, 0};
}

} // namespace

// Keeps only a pointer, so the settings must outlive the particle. The first retargeting comes
// after 1 to 5 seconds, whatever the settings say.
PBrownian::PBrownian(const BrownianSettings& shared)
    : settings(&shared), velocity(RandomDriftVelocity()), retargetCountdown(RandomFraction() * 4.0f + 1.0f)
{
}

bool PBrownian::Process(float dt, GeneratorParticle& particle)
{
    const D3DXVECTOR3 low = settings->region->corners[0].value;
    const D3DXVECTOR3 high = settings->region->corners[3].value;
    const float speed = settings->wanderSpeed->result;
    const float retarget = settings->retargetTime->result;
    const float steer = settings->steerTime->result;
    D3DXVECTOR3& at = particle.position;

    if (at.y > high.y || at.y < low.y || at.x < low.x || at.x > high.x) {
        // Steers home on leaving the region, and again if still outside once a steering has run
        // out; in between, the running acceleration is kept. From (250, 50) with a region centred
        // on (100, 50), the target velocity is (-100, 0).
        if (inside || acceleration == D3DXVECTOR3(0, 0, 0)) {
            const D3DXVECTOR3 home =
                Normalised({(low.x + high.x) / 2 - at.x, (low.y + high.y) / 2 - at.y, 0 - at.z});
            steerTimeLeft = steer;
            acceleration = SteerTowards(home * 100.0f, velocity, steer);
        }
        inside = false;
    } else {
        inside = true;
    }

    retargetCountdown -= dt;
    if (retargetCountdown < 0) {
        // Between half and one and a half times the setting: 2 seconds gives 1 to 3.
        retargetCountdown = RandomFraction() * (1.5f * retarget - 0.5f * retarget) + 0.5f * retarget;
        // Outside, only the countdown restarts, so a random target cannot replace the way home.
        if (inside) {
            acceleration = SteerTowards(RandomDriftVelocity(), velocity, steer);
            steerTimeLeft = steer;
        }
    }

    steerTimeLeft -= dt;
    // When the steering time is over, the particle coasts at the velocity it has reached.
    if (steerTimeLeft < 0) {
        steerTimeLeft = 0;
        acceleration = {0, 0, 0};
    }

    // The speed setting scales the distance covered, not the stored velocity, so steering works in
    // unscaled units.
    at += (acceleration * 0.5f * dt * dt + velocity * dt) * speed;
    velocity += acceleration * dt;
    return true;
}

namespace {

// std::visit without its check for a slot left without a value, which a slot in use never is: a process
// whose making throws is not counted in.
template <size_t Kind = 0, class Law>
[[gnu::always_inline]] inline bool Visit(ProcessSlot& slot, Law law)
{
    // Tries the kinds in turn; the last one is taken without a test.
    if constexpr (Kind + 1 < std::variant_size_v<ProcessSlot>) {
        if (slot.index() != Kind)
            return Visit<Kind + 1>(slot, law);
    }
    return law(*std::get_if<Kind>(&slot));
}

// Every process of the particle by kind, so that each law is called directly and inlined into its caller.
[[gnu::always_inline]] inline bool StepProcesses(GeneratorParticle& particle, float dt)
{
    // The slots in locals, as the laws write through the particle.
    ProcessSlot* const end = particle.processes.end();
    bool alive = true;
    // No short circuit: the remaining processes still run after one has ended the particle.
    for (ProcessSlot* slot = particle.processes.begin(); slot != end; ++slot)
        alive &= Visit(*slot, [&](auto& law) { return law.Process(dt, particle); });
    return alive;
}

} // namespace

[[gnu::flatten]] bool GeneratorParticle::Step(float dt)
{
    return StepProcesses(*this, dt);
}

// The particle's step inside the walk, without a call for each particle.
[[gnu::flatten]] void StepParticleList(GeneratorParticleList& list, float dt)
{
    list.RemoveIf([dt](GeneratorParticle& particle) { return !StepProcesses(particle, dt); });
}

// Removes nothing itself: a particle that ended goes to the callback, which must not be null, and
// is stepped again on the next call if it is still in the list.
[[gnu::flatten]] void StepParticles(GeneratorParticleList& list, float dt,
                                    void (*ended)(GeneratorParticle&, const void*), const void* context)
{
    list.ForEach([=](GeneratorParticle& particle) {
        if (!StepProcesses(particle, dt))
            ended(particle, context);
    });
}
