"""Writes the expected trace of a fountain: prewarmed, then 120 frames at 60 a second. Its particles fall
under gravity with air resistance and swing their size. Usage: fountain_trace.py OUT"""

import sys

from engine import Fountain, Modulation, Rand, RenderData, add, f32, write_float


def main(path):
    rng = Rand(1)
    data = RenderData(flags=RenderData.PHYSICS | RenderData.SWINGS, gravity_mode=1, gravity=20, air=10)
    data.size_modulation = Modulation(1)
    fountain = Fountain(data, [400, 500, 0], rate=150, speed=30, travel=240, angle=90, spread=60,
                        start_radius=10)
    fountain.reset(rng)
    now = 0.0
    with open(path, "w") as out:
        out.write("prewarmed %d\n" % len(fountain.particles))
        for _ in range(120):
            now = add(now, f32(1 / 60))
            fountain.update(rng, now)
            out.write("frame %.9g %d\n" % (now, len(fountain.particles)))
            for p in fountain.particles:
                write_float(out, p.position[0], p.position[1], p.velocity[0], p.velocity[1], p.attributes[1])
        out.write("next %d\n" % rng.rand())


if __name__ == "__main__":
    main(sys.argv[1])
