"""Writes the seeds, spins, start rotations and modulated attributes that the common set-up gives forty
particles, and the next draw. Usage: setup_trace.py OUT"""

import sys

from engine import Modulation, Particle, Rand, RenderData, cos32, sin32, write_float


def main(path):
    rng = Rand(1)
    data = RenderData(spin_variation=25, spin_sign=2, base_angle=30, spread=10, flags=RenderData.SWINGS)
    data.alpha_modulation = Modulation(1, amplitude=60, frequency=20)
    data.swing_across = Modulation(1, amplitude=7, frequency=30, amplitude_scale=1.0)
    with open(path, "w") as out:
        for _ in range(40):
            p = Particle([0.0, 0.0, 0.0])
            p.age = 0.0
            data.init_particle(rng, p)
            write_float(out, p.size_seed, p.alpha_seed, p.spin, cos32(p.rotation), sin32(p.rotation),
                        p.attributes[2], p.attributes[5])
        out.write("next %d\n" % rng.rand())


if __name__ == "__main__":
    main(sys.argv[1])
