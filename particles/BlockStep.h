#pragma once

#include "particles/ParticleBody.h"

#include <cstddef>

/// The most particles StepBlock takes at once.
inline constexpr size_t kStepBlock = 8;

/// Steps up to kStepBlock particles together, each routine (the life routine first) for all of them before
/// the next, so that their long chains of arithmetic overlap. It does so only where that gives what stepping
/// each in turn gives: every routine reaches its particle alone (or, with members that change, belongs to
/// that particle alone) and no body comes twice. Then `alive[k]` is what particle k's Step would have
/// answered, and the dead are for the caller to recycle. False, with nothing stepped, otherwise.
bool StepBlock(const ParticleRef* particles, size_t count, float dt, bool* alive);

/// For a block walk at particle i: asks for the bodies two blocks ahead and for the routines of the next
/// block, whose bodies it asked for a block earlier. Always inlined, as PrefetchBody is.
[[gnu::always_inline]] inline void PrefetchBlocksAhead(const ParticleRef* particles, size_t i, size_t count)
{
    for (size_t k = 0; k < kStepBlock; ++k) {
        PrefetchBody(particles, i + 2 * kStepBlock + k, count);
        const size_t next = i + kStepBlock + k;
        if (next < count)
            if (const ParticleBody* body = particles[next].Get())
                // Routines with changing state, such as the noise, span several lines.
                PrefetchRoutines(*body, 4);
    }
}
