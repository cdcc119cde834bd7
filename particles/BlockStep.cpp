/*
 * Steps a block of particles in passes: it checks them all, runs the life routines, runs the other
 * routines round by round, and takes the headings. The checks finish before anything changes, so
 * after a false the caller can still step the particles singly. The progress array records how far
 * each particle got and decides which later passes touch it.
 */
#include "particles/BlockStep.h"

#include "core/math/Trig.h"
#include "particles/ParticleRoutines.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Blockable(const RoutineRef& routine)
{
    switch (routine->reach) {
    case RoutineReach::Particle:
        return true;
    // Shared state would make the result depend on the order in which particles reach the routine.
    case RoutineReach::Own:
        return routine.Unique();
    default:
        return false;
    }
}

enum Progress : uint8_t {
    Stepping,
    // A routine answered false: the routines after it are skipped, the heading is still taken.
    Stopped,
    // The life routine answered false: the step ends there.
    DiedOfAge,
};

} // namespace

bool StepBlock(const ParticleRef* particles, size_t count, float dt, bool* alive)
{
    if (count > kStepBlock)
        return false;
    ParticleBody* bodies[kStepBlock];
    size_t most = 0;
    for (size_t k = 0; k < count; ++k) {
        ParticleBody* body = particles[k].Get();
        // The search covers just the k bodies stored so far, as the rest of the array is not yet
        // set.
        if (!body || std::find(bodies, bodies + k, body) != bodies + k)
            return false;
        if (body->lifeRoutine && !Blockable(body->lifeRoutine))
            return false;
        const size_t routines = body->routines.size();
        for (size_t r = 0; r < routines; ++r)
            if (!Blockable(body->routines[r]))
                return false;
        most = std::max(most, routines);
        bodies[k] = body;
    }

    Progress progress[kStepBlock];
    for (size_t k = 0; k < count; ++k) {
        InnerParticleRoutine* life = bodies[k]->lifeRoutine.Get();
        progress[k] = life && !life->Apply(dt, *bodies[k]) ? DiedOfAge : Stepping;
        if (progress[k] == Stepping)
            bodies[k]->BeginRoutines();
    }

    // Round r runs the routine at index r of each body, so the order within a body is kept. Bodies
    // with shorter lists drop out early.
    for (size_t r = 0; r < most; ++r) {
        // The waves and the noises of this round are summed together, two by two.
        float angles[kStepBlock], cosines[kStepBlock];
        IPR_Harmonic* waves[kStepBlock];
        ParticleBody* waving[kStepBlock];
        size_t waveCount = 0;
        IPR_Perlin* noises[kStepBlock];
        ParticleBody* noisy[kStepBlock];
        size_t noiseCount = 0;
        for (size_t k = 0; k < count; ++k) {
            ParticleBody& body = *bodies[k];
            if (progress[k] != Stepping || r >= body.routines.size())
                continue;
            InnerParticleRoutine& routine = *body.routines[r];
            switch (routine.form) {
            case RoutineForm::Harmonic: {
                IPR_Harmonic& wave = static_cast<IPR_Harmonic&>(routine);
                // Only the angle is taken here and the wave is applied after the loop. That
                // changes nothing for the body, which has no other routine in this round.
                angles[waveCount] = wave.AngleAt(body);
                waves[waveCount] = &wave;
                waving[waveCount++] = &body;
                break;
            }
            case RoutineForm::Kinematic:
                IPR_Kinematic::Move(dt, body);
                break;
            case RoutineForm::Perlin:
                noises[noiseCount] = static_cast<IPR_Perlin*>(&routine);
                noisy[noiseCount++] = &body;
                break;
            default:
                if (!routine.Apply(dt, body))
                    progress[k] = Stopped;
                break;
            }
        }
        size_t n = 0;
        // With 5 noises the pairs start at 0 and 2, and the one at index 4 is applied alone.
        for (; n + 2 <= noiseCount; n += 2)
            IPR_Perlin::ApplyTwo(dt, noises + n, noisy + n);
        if (n < noiseCount)
            noises[n]->Apply(dt, *noisy[n]);
        if (waveCount == 0)
            continue;
        CosEach(angles, waveCount, cosines);
        for (size_t w = 0; w < waveCount; ++w)
            waves[w]->Scale(cosines[w], *waving[w]);
    }

    for (size_t k = 0; k < count; ++k) {
        if (progress[k] != DiedOfAge)
            bodies[k]->TakeHeading();
        // Both ways of stopping count as dead for the caller.
        alive[k] = progress[k] == Stepping;
    }
    return true;
}
