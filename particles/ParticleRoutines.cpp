/*
 * Moves particles on by small steps, each returning false to kill its particle. Life and
 * path-riding routines advance the age, in time or in distance, and the ramps, increments, cosines
 * and path points read it, so their result depends on what unit that age is in. Drag and wind only
 * add to the force, which takes effect when IPR_Kinematic integrates it. Conditions and actions
 * join in through IPR_InteractionRoutine.
 */
#include "particles/ParticleRoutines.h"

#include "core/math/Scalar.h"
#include "core/math/Trig.h"
#include "core/params/ShapeParams.h"
#include "core/paths/SplinePath.h"

#include <cmath>

bool IPR_ConstantAge::Apply(float dt, ParticleBody& particle)
{
    particle.age += dt;
    // Inclusive: with lifetime 2 a particle aged exactly 2 lives on and dies on the first step
    // past it.
    return lifetime >= particle.age;
}

bool IPR_ConstDistance::Apply(float dt, ParticleBody& particle)
{
    // The age is a distance here, and the speed is read through the pointer each step, so a
    // changed setting reaches living particles.
    particle.age += speed_->result * dt;
    return GetLifetime() >= particle.age;
}

IPR_ConstPath::IPR_ConstPath(const SplinePath& path, const UINTSclaleTo<float>& speed)
    : IPR_ConstDistance(path.totalLength, speed), path_(&path)
{
}

float IPR_ConstPath::GetLifetime()
{
    // Read from the path each time, not from the copy in `lifetime`, so the path must outlive the
    // routine.
    return path_->totalLength;
}

IPR_PathTracker::IPR_PathTracker(const SplinePath& path, const UINTSclaleTo<float>& speed,
                                 const MediaParamT<unsigned>& owner, float jitter)
    : IPR_ConstantAge(path.totalLength), speedFactor(2 - (RandomFraction() * (1 - jitter) + jitter)),
      samples_(&path.samples), owner_(&owner), walker_(path.samples), speed_(&speed)
{
    // The walker moves on with every step, so the base's Particle reach would be wrong here.
    reach = RoutineReach::Own;
}

namespace {

float SideOffset(const ParticleBody& particle, const MediaParamT<unsigned>& owner)
{
    return particle.attributes[6] * particle.pathOffset * static_cast<float>(owner.value);
}

} // namespace

bool IPR_PathTracker::Apply(float dt, ParticleBody& particle)
{
    const float step = speedFactor * dt * speed_->result;
    particle.age += step;
    // The walker decides when life ends; the age is not compared with the lifetime.
    return walker_.AdvanceOffset(step, SideOffset(particle, *owner_), particle.position, particle.velocity);
}

float IPR_PathTracker::GetLifetime()
{
    return samples_->size() < 2 ? 0 : samples_->back().endDistance;
}

bool IPR_AirResist::Apply(float, ParticleBody& particle)
{
    particle.force -= k * particle.velocity;
    return true;
}

bool IPR_Wind::Apply(float, ParticleBody& particle)
{
    // Pulls towards the wind's velocity: wind 10, velocity 4 and k 0.5 add 3, and at equal
    // velocities nothing.
    particle.force += (wind - particle.velocity) * k;
    return true;
}

bool IPR_PathPoint::Apply(float, ParticleBody& particle)
{
    const bool ok = walker_->SeekOffset(particle.age, SideOffset(particle, *owner_), particle.position,
                                        particle.velocity);
    // Stored even when the seek fails; IPR_IndexedPathPoint places by this index.
    particle.pathIndex = walker_->segment;
    return ok;
}

bool IPR_IndexedPathPoint::Apply(float, ParticleBody& particle)
{
    return walker_.AtSampleOffset(SideOffset(particle, owner_), particle.pathIndex, particle.position,
                                  particle.velocity);
}

bool IPR_Increment::Apply(float, ParticleBody& particle)
{
    // `lastAge` begins as the start age, so nothing is added until the particle is older than
    // that.
    if (!(remaining > 0 && particle.age > lastAge))
        return true;
    const float d = particle.age - lastAge;
    lastAge = particle.age;
    const float step = std::abs(rate * d);
    const float amount = std::min(step, remaining);
    if (float* target = particle.FloatAt(index))
        *target += rate < 0 ? -amount : amount;
    // Takes off the whole step, not the clipped amount: with 0.5 left, a step of 0.8 adds 0.5 and
    // leaves -0.3, which ends the routine.
    remaining -= step;
    return true;
}

bool IPR_IncrementM::Apply(float, ParticleBody& particle)
{
    float value = startValue;
    // Testing the end first keeps the division from meeting an empty range. From 1 to 0 over ages
    // 2 to 4, age 3 gives 0.5.
    if (particle.age > end)
        value = endValue;
    else if (particle.age > start)
        value = startValue + (endValue - startValue) * (particle.age - start) / (end - start);
    if (index >= 0 && index < 7)
        particle.attributes[index] *= value;
    return true;
}

bool IPR_Harmonic::Apply(float, ParticleBody& particle)
{
    Scale(FastCos(AngleAt(particle)), particle);
    return true;
}

IPR_Perlin::IPR_Perlin(int attribute, float baseValue, float amplitude, float frequency,
                       ParticleBody& particle)
    : OscilationRoutine(attribute), base(baseValue), weight_(amplitude * 0.5f)
{
    reach = RoutineReach::Own;
    form = RoutineForm::Perlin;
    // The remainder is at most 32766, so its square plus 2 still fits a 32-bit int.
    const int draw = std::rand() % 32767;
    settings = OctaveNoiseParams{0.5, frequency, weight_, 3, draw * draw + 2};
    Apply(0, particle);
}

bool IPR_Perlin::Apply(float dt, ParticleBody& particle)
{
    time += dt;
    const float noise = static_cast<float>(OctaveNoise2D(settings, time, 0, lattices_, std::size(lattices_)));
    if (index >= 0 && index < 7)
        particle.attributes[index] *= noise * weight_ + base;
    return true;
}

void IPR_Perlin::ApplyTwo(float dt, IPR_Perlin* const noises[2], ParticleBody* const particles[2])
{
    const OctaveNoiseParams* settings[2];
    double times[2];
    const double ys[2] = {0, 0};
    NoiseLattice* lattices[2];
    for (int k = 0; k < 2; ++k) {
        IPR_Perlin& noise = *noises[k];
        // Each noise keeps its own clock, so the two must be different objects or one would
        // advance twice.
        noise.time += dt;
        settings[k] = &noise.settings;
        times[k] = noise.time;
        lattices[k] = noise.lattices_;
    }
    double sums[2];
    OctaveNoise2DTwo(settings, times, ys, lattices, static_cast<int>(std::size(noises[0]->lattices_)), sums);
    for (int k = 0; k < 2; ++k) {
        const IPR_Perlin& noise = *noises[k];
        if (noise.index >= 0 && noise.index < 7)
            particles[k]->attributes[noise.index] *= static_cast<float>(sums[k]) * noise.weight_ + noise.base;
    }
}

bool IPR_InteractionRoutine::Apply(float dt, ParticleBody& particle)
{
    // Without a condition or an action the particle simply lives on.
    if (!condition || !action || !condition->Test(dt, particle))
        return true;
    LW_SafePtr<ParticleBody> none;
    return action->Run(particle, none);
}

bool PRC_OR::Test(float dt, ParticleBody& particle)
{
    for (auto& member : members) {
        if (member->Test(dt, particle))
            return true;
    }
    return false;
}

std::unique_ptr<PRC_CrossLine> PRC_CrossLine::Through(const D3DXVECTOR3& p, const D3DXVECTOR3& q)
{
    // From (0,0) to (10,0) this gives 10y < 0, the points above the line on a y-down screen. Equal
    // points give all zeros, which never hold.
    return std::make_unique<PRC_CrossLine>(p.y - q.y, q.x - p.x, q.y * p.x - p.y * q.x);
}

bool PRC_CrossLine::Test(float, ParticleBody& particle)
{
    return Holds(CentreOf(particle));
}

PRC_CrossQuad::PRC_CrossQuad(const MediaQuad& quad)
{
    const auto& c = quad.corners;
    // Taken as 0, 2, 3, 1, the corners must run clockwise on a y-down screen; the other way round,
    // the inside would count as crossed. The lines are computed once and do not follow later
    // corner changes.
    const int ways[4][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}};
    for (int edge = 0; edge < 4; ++edge) {
        auto line = PRC_CrossLine::Through(c[ways[edge][0]].value, c[ways[edge][1]].value);
        edges_[edge] = line.get();
        Add(std::move(line));
    }
}

bool PRC_CrossQuad::Test(float dt, ParticleBody& particle)
{
    // `members` is public and owns the edges, so the raw pointers are used only while they still
    // match it.
    if (members.size() != 4 || members[0].Get() != edges_[0] || members[1].Get() != edges_[1] ||
        members[2].Get() != edges_[2] || members[3].Get() != edges_[3])
        return PRC_OR::Test(dt, particle);
    const D3DXVECTOR3 centre = PRC_CrossLine::CentreOf(particle);
    for (const PRC_CrossLine* edge : edges_)
        if (edge->Holds(centre))
            return true;
    return false;
}
