"""Writes the expected trace of the engine scenario: a circle emitter with an even counter, particles that age,
move under gravity and air resistance, and swing their size harmonically. Usage: engine_trace.py OUT"""

import sys

from engine import (AirResist, CircleEmitter, ConstantAge, EvenCounter, Kinematic, Modulation, Rand, advance,
                    f32, fan, write_float)

FRAMES = 120
STEPS = [1 / 60, 1 / 30, 0.005, 0.05, 0.1, 0.0, 0.2, 0.0125]


def main(path):
    rng = Rand(1)
    emitter = CircleEmitter([400, 300, 0], 40)
    counter = EvenCounter(150)  # 30 a second
    size = Modulation(1)
    particles = []
    with open(path, "w") as out:
        for frame in range(FRAMES):
            dt = f32(STEPS[frame % len(STEPS)] * (1 + frame % 3 * 0.25))
            particles = advance(particles, dt)
            for p in emitter.generate(rng, counter.count(dt)):
                p.life = ConstantAge(1.2)
                p.velocity = fan(rng, f32(120), f32(20), f32(160))
                p.acceleration = [0.0, f32(98), 0.0]
                size.attach_factor(rng, 1, p)
                p.routines += [AirResist(0.8), Kinematic()]
                particles.append(p)
            out.write("frame %.9g %d\n" % (dt, len(particles)))
            for p in particles:
                write_float(out, p.position[0], p.position[1], p.velocity[0], p.velocity[1], p.attributes[1])
        out.write("next %d\n" % rng.rand())


if __name__ == "__main__":
    main(sys.argv[1])
