/*
 * Loads, stores and copies the four envelope percentages by walking one table of member pointers.
 */
#include "core/params/ParticleEnvelope.h"

namespace {

// The order here is the order in the record, so moving an entry changes the format for reading and
// writing alike.
constexpr UINTSclaleTo<float> ParticleEnvelope::*kMembers[] = {
    &ParticleEnvelope::growInEnd, &ParticleEnvelope::fadeOutStart, &ParticleEnvelope::startFactor,
    &ParticleEnvelope::endFactor};

} // namespace

void ParticleEnvelope::Read(IOF_Archive& archive)
{
    for (auto member : kMembers)
        (this->*member).Read(archive);
}

void ParticleEnvelope::Write(IOF_Archive& archive) const
{
    for (auto member : kMembers)
        (this->*member).Write(archive);
}

void ParticleEnvelope::AssignValues(const ParticleEnvelope& other)
{
    // SetValue leaves this envelope's scales alone and refreshes the fraction through the
    // notification.
    for (auto member : kMembers)
        (this->*member).SetValue((other.*member).value);
}
