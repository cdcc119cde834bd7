/*
 * Turns a stored amplitude, frequency and kind into a routine that swings one attribute of one
 * particle; a kind other than harmonic or noise adds no routine.
 */
#include "particles/ParticleModulation.h"

#include "core/math/Scalar.h"
#include "particles/ParticleRoutines.h"

void ParticleModulation::Read(IOF_Archive& archive)
{
    amplitude.Read(archive);
    frequency.Read(archive);
    int stored;
    archive->ReadInt(stored);
    kind.SetValue(stored);
}

void ParticleModulation::Write(IOF_Archive& archive) const
{
    amplitude.Write(archive);
    frequency.Write(archive);
    archive->WriteInt(kind.value);
}

void ParticleModulation::Assign(const ParticleModulation& other)
{
    kind.SetValue(other.kind.value);
    frequency.AssignFrom(other.frequency);
    amplitude.AssignFrom(other.amplitude);
}

void ParticleModulation::AttachFactor(int attribute, ParticleBody& particle) const
{
    // Lowering the base by A keeps the top of the swing at 1: 100 stored at a scale of 0.005 gives
    // A = 0.5, so a base of 0.5 and a harmonic range of 0 to 1.
    Attach(attribute, 1 - amplitude.result, particle);
}

void ParticleModulation::AttachSwing(int attribute, ParticleBody& particle) const
{
    Attach(attribute, 0, particle);
}

void ParticleModulation::Attach(int attribute, float base, ParticleBody& particle) const
{
    const float a = amplitude.result;
    const float f = frequency.result;
    if (kind.value == Harmonic) {
        // The random phase, anywhere in a full turn, keeps particles born together from swinging
        // in step.
        RoutineRef routine =
            RoutinePool<IPR_Harmonic>::Make(attribute, RandomFraction() * 6.2831855f, base, f, a);
        routine->Apply(0, particle);
        particle.AddRoutine(std::move(routine));
    } else if (kind.value == Noise) {
        particle.AddRoutine(RoutinePool<IPR_Perlin>::Make(attribute, base, 4 * a, f, particle));
    }
}
