"""A reference model of the butterfly's flight law, written from its description and not from the code.

Every operation rounds to float32 as the player's SSE maths does; cos and sin are taken in double and rounded.
Matrices are row-vector matrices (a point is transformed by p x M) and A x B applies A first.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "particles", "model"))

from engine import PI, Rand, add, cos32, div, f32, mul, sin32, sub  # noqa: E402,F401


def radians(degrees):
    return div(mul(degrees, PI), 180.0)


def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def matmul(a, b):
    out = identity()
    for i in range(4):
        for j in range(4):
            total = mul(a[i][0], b[0][j])
            for k in range(1, 4):
                total = add(total, mul(a[i][k], b[k][j]))
            out[i][j] = total
    return out


def rotation(degrees, a, b):
    """D3DX's rotation that turns axis a towards axis b."""
    c, s = cos32(radians(degrees)), sin32(radians(degrees))
    m = identity()
    m[a][a], m[a][b], m[b][a], m[b][b] = c, s, -s, c
    return m


def rot_x(degrees):
    return rotation(degrees, 1, 2)


def rot_y(degrees):
    return rotation(degrees, 2, 0)


def rot_z(degrees):
    return rotation(degrees, 0, 1)


def scaling(x, y, z):
    m = identity()
    m[0][0], m[1][1], m[2][2] = f32(x), f32(y), f32(z)
    return m


def translation(x, y, z):
    m = identity()
    m[3][0], m[3][1], m[3][2] = f32(x), f32(y), f32(z)
    return m


def towards(value, target, rate):
    return abs(rate) if target > value else -abs(rate)


def ramp(value, target, rate, dt):
    if value != target:
        value = add(value, mul(dt, rate))
    if (rate > 0 and value > target) or (rate < 0 and value < target):
        value = target
    return value


class View:
    """The view size and the rectangle's fractions of it."""

    def __init__(self, width, height, left, right, top, bottom):
        self.width, self.height = f32(width), f32(height)
        self.left, self.right = mul(self.width, f32(left)), mul(self.width, f32(right))
        self.top, self.bottom = mul(self.height, f32(top)), mul(self.height, f32(bottom))


class Butterfly:
    def __init__(self, x, y, heading, size=100):
        self.flap, self.flap_rate, self.flap_max, self.flap_min = 0.0, 100.0, 55.0, -55.0
        self.x, self.y = f32(x), f32(y)
        self.v_speed, self.v_speed_target, self.v_speed_rate = 50.0, 50.0, 250.0
        self.heading = self.heading_target = f32(heading)
        self.heading_rate = 350.0
        self.roll, self.roll_target, self.roll_rate = 0.0, 0.0, 50.0
        self.h_speed, self.h_speed_target, self.h_speed_rate = 50.0, 50.0, 350.0
        self.tilt = rot_x(10.0)
        self.mirror = scaling(-1, 1, 1)
        self.scale = scaling(div(size, 100.0), div(size, 100.0), div(size, 100.0))
        self.mode = self.requested_mode = 0
        self.last_decision = 0.0
        self.wing1 = self.wing2 = identity()
        self.cull1 = self.cull2 = True
        self.world = identity()
        # How often each branch ran, so that a scenario can show what it covers.
        self.seen = {}

    def note(self, what):
        self.seen[what] = self.seen.get(what, 0) + 1

    def apply(self, rng, view, local, dt, total):
        world = matmul(rot_y(self.heading), local)

        # Banking towards the side of the turn.
        turn = sub(self.heading, self.heading_target)
        if turn < -5 or turn > 5:
            self.roll_target = 25.0 if turn < -5 else -25.0
            self.roll_rate = towards(self.roll, self.roll_target, self.roll_rate)
            self.note("bank %+d" % self.roll_target)

        if self.h_speed < 100:
            world = matmul(rot_x(mul(sub(1.0, div(self.h_speed, 100.0)), 15.0)), world)
        world = matmul(self.tilt, world)
        world = matmul(rot_z(self.roll), world)
        if self.roll == self.roll_target:
            self.roll_target = 0.0
            self.roll_rate = towards(self.roll, 0.0, self.roll_rate)
            self.note("level")

        self.flap = add(self.flap, mul(mul(dt, 7.0), self.flap_rate))
        if self.flap > self.flap_max:
            self.flap_rate = -160.0
        if self.flap < self.flap_min:
            self.flap_rate = 100.0
        world = matmul(translation(0, div(mul(-self.flap, 3.0), 45.0), 0), world)
        beat = rot_z(self.flap)
        self.wing1 = beat
        self.wing2 = matmul(beat, self.mirror)
        self.cull1 = self.flap > 0
        self.cull2 = self.flap < 0

        # (h, 0, 0) turned about y: only its x moves the butterfly.
        self.x = add(self.x, mul(mul(self.h_speed, cos32(radians(self.heading))), dt))
        self.y = add(self.y, mul(self.v_speed, dt))
        world = matmul(world, translation(self.x, self.y, 0))

        self.v_speed = ramp(self.v_speed, self.v_speed_target, self.v_speed_rate, dt)
        self.roll = ramp(self.roll, self.roll_target, self.roll_rate, dt)
        self.heading = ramp(self.heading, self.heading_target, self.heading_rate, dt)
        self.h_speed = ramp(self.h_speed, self.h_speed_target, self.h_speed_rate, dt)

        self.edges(view)
        if self.mode != self.requested_mode:
            self.change_mode(rng)
        elif sub(total, self.last_decision) > 0.25:
            self.decide(rng, total)
        self.world = matmul(self.scale, world)

    def edges(self, view):
        if self.y < view.top or self.y > view.bottom:
            above = self.y < view.top
            self.requested_mode = 1 if above else 0
            self.v_speed_target = 100.0 if above else -190.0
            self.v_speed_rate = towards(self.v_speed, self.v_speed_target, self.v_speed_rate)
            self.note("above" if above else "below")
        if self.x < view.left or self.x > view.right:
            self.heading_target = 0.0 if self.x < view.left else -180.0
            self.heading_rate = 350.0 if self.heading_target > self.heading else -350.0
            self.h_speed_target = 300.0
            self.h_speed_rate = towards(self.h_speed, 300.0, self.h_speed_rate)
            self.note("left of it" if self.x < view.left else "right of it")

    def change_mode(self, rng):
        if self.requested_mode == 1:
            self.flap_max = 0.0
            if self.flap < mul(self.flap_min, 0.5):
                self.mode = 1
                self.flap_rate = div(-abs(self.flap_rate), 100.0)
                self.note("glides")
        else:
            self.flap_max = -self.flap_min
            self.mode = 0
            if self.h_speed > 20:
                self.flap_rate = sub(mul(rng.fraction(), add(div(self.h_speed, 3.0), 110.0)), 160.0)
                self.note("flies")
            else:
                self.flap_rate = 160.0
                self.note("flies slowly")

    def decide(self, rng, total):
        k = rng.rand() % 5
        if k == 0:
            self.requested_mode = 0
            self.v_speed_target = sub(mul(rng.fraction(), 190.0), 190.0)
            self.v_speed_rate = towards(self.v_speed, self.v_speed_target, self.v_speed_rate)
        elif k == 1:
            self.requested_mode = 1
            self.v_speed_target = add(mul(rng.fraction(), 50.0), 100.0)
            self.v_speed_rate = towards(self.v_speed, self.v_speed_target, self.v_speed_rate)
        elif k == 2:
            self.requested_mode = 0
            self.h_speed_target = sub(mul(rng.fraction(), 325.0), 25.0)
            self.h_speed_rate = towards(self.h_speed, self.h_speed_target, self.h_speed_rate)
        elif self.mode == 0 and self.heading == self.heading_target:
            left = rng.rand() % 2 == 0
            rate = add(mul(rng.fraction(), 300.0), 50.0)
            target = add(mul(rng.fraction(), 50.0), 155.0 if left else -25.0)
            if rate != 0:
                self.heading_rate = rate
            self.heading_target = target
            self.heading_rate = towards(self.heading, target, self.heading_rate)
            k = "turns left" if left else "turns right"
        else:
            k = "keeps its heading"
        self.note("decision %s" % k)
        self.last_decision = total

    def values(self):
        """The traced state, in the order the test reads it."""
        return ([self.x, self.y, self.heading, self.heading_target, self.heading_rate, self.roll,
                 self.roll_target, self.roll_rate, self.flap, self.flap_rate, self.flap_max, self.v_speed,
                 self.v_speed_target, self.v_speed_rate, self.h_speed, self.h_speed_target, self.h_speed_rate,
                 self.last_decision] + [v for row in self.world for v in row] +
                [self.wing1[0][0], self.wing1[0][1], self.wing2[0][0], self.wing2[0][1]])

    def flags(self):
        return [self.mode, self.requested_mode, int(self.cull1), int(self.cull2)]
