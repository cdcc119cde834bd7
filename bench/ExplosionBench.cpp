// What a seeded noise step of the explosion costs, over 100,000 steps from the seed.
#include "bench/Stopwatch.h"
#include "sprites/Explosion.h"

#include <cstdio>

int wmain()
{
    constexpr int kSteps = 100000;
    unsigned state = 0;
    const double seconds = BestTime([&] {
        LW_ExplosionConstructor explosion;
        explosion.noiseSeed.value = 1;
        for (int step = 0; step < kSteps; ++step)
            explosion.NewNoise();
        state = explosion.noiseState;
    });
    std::printf("explosion noise    %6.1f ns a step over %d steps, state %08X\n", seconds * 1e9 / kSteps,
                kSteps, state);
    return 0;
}
