"""Writes the expected flight of two butterflies on an 800 x 600 view whose rectangle leaves a fifth of the
width and a quarter of the height at each side, so that they turn back, glide and decide often. Usage:
butterfly_trace.py OUT"""

import sys

from butterfly import Butterfly, Rand, View, add, f32, matmul, rot_y, scaling

FRAMES = 900
STEPS = [1 / 60, 1 / 30, 0.05, 0.0125, 0.1, 0.2, 0.0]
# Seed, start point and heading of each flight.
FLIGHTS = [(7, 400, 300, 30), (12, 200, 160, 200)]


def main(path):
    view = View(800, 600, 0.2, 0.8, 0.25, 0.75)
    local = matmul(scaling(0.5, 0.5, 0.5), rot_y(90.0))
    seen = {}
    with open(path, "w") as out:
        for seed, x, y, heading in FLIGHTS:
            rng = Rand(seed)
            butterfly = Butterfly(x, y, heading)
            total = 0.0
            out.write("flight %d %.9g %.9g %.9g %d\n" % (seed, x, y, heading, FRAMES))
            for frame in range(FRAMES):
                dt = f32(STEPS[frame % len(STEPS)] * (1 + frame % 4 * 0.25))
                total = add(total, dt)
                butterfly.apply(rng, view, local, dt, total)
                out.write("%.9g %.9g " % (dt, total) + " ".join("%d" % v for v in butterfly.flags()) + " " +
                          " ".join("%.9g" % v for v in butterfly.values()) + "\n")
            out.write("next %d\n" % rng.rand())
            for what, count in butterfly.seen.items():
                seen[what] = seen.get(what, 0) + count
    for what in sorted(seen):
        sys.stderr.write("%s: %d\n" % (what, seen[what]))


if __name__ == "__main__":
    main(sys.argv[1])
