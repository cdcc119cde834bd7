"""A reference model of the particle engine's arithmetic, written from its description and not from the code.

Every operation rounds to float32 as the player's SSE maths does; cos and sin are taken in double and rounded.
The random numbers are the C runtime's generator.
"""

import math
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def mul(a, b):
    return f32(a * b)


def add(a, b):
    return f32(a + b)


def sub(a, b):
    return f32(a - b)


def div(a, b):
    return f32(a / b)


def cos32(x):
    return f32(math.cos(x))


def sin32(x):
    return f32(math.sin(x))


PI = f32(3.1415927)


class Rand:
    """state = state x 214013 + 2531011; a draw is bits 16 to 30."""

    def __init__(self, seed=1):
        self.state = seed

    def srand(self, seed):
        self.state = seed

    def rand(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def fraction(self):
        return div(float(self.rand()), 32767.0)

    def between(self, low, high):
        return add(mul(self.fraction(), sub(high, low)), low)


def radians(degrees):
    return div(mul(degrees, PI), 180.0)


def fan(rng, length, a, b):
    """The vector (length, 0, 0) turned by -(a random angle between a and b) degrees about z."""
    angle = radians(rng.between(a, b))
    return [mul(length, cos32(angle)), mul(-length, sin32(angle)), 0.0]


def vadd(p, q):
    return [add(p[0], q[0]), add(p[1], q[1]), add(p[2], q[2])]


def vscale(p, k):
    return [mul(p[0], k), mul(p[1], k), mul(p[2], k)]


def truncate(x):
    if x != x:
        return 0
    return int(max(min(x, 2147483647.0), -2147483648.0))


class Particle:
    def __init__(self, at):
        self.position = list(at)
        self.velocity = [0.0, 0.0, 0.0]
        self.acceleration = [0.0, 0.0, 0.0]
        self.force = [0.0, 0.0, 0.0]
        self.direction = [0.0, 0.0, 0.0]
        self.normal = [0.0, 0.0, 0.0]
        self.age = 0.0
        self.size_seed = 1.0
        self.alpha_seed = 1.0
        self.spin = 0.0
        self.attributes = [1.0] * 7
        self.routines = []
        self.life = None

    def step(self, dt):
        if self.life is not None and not self.life.apply(dt, self):
            return False
        self.attributes = [1.0] * 7
        self.force = [0.0, 0.0, 0.0]
        alive = True
        for routine in self.routines:
            if not routine.apply(dt, self):
                alive = False
                break
        v = self.velocity
        length = f32(math.sqrt(add(add(mul(v[0], v[0]), mul(v[1], v[1])), mul(v[2], v[2]))))
        if length > 0:
            self.direction = [div(v[0], length), div(v[1], length), div(v[2], length)]
        else:
            self.direction = [0.0, 1.0, 0.0]
        self.normal[0] = -self.direction[1]
        self.normal[1] = self.direction[0]
        return alive


def advance(particles, dt):
    return [p for p in particles if p.step(dt)]


class ConstantAge:
    def __init__(self, lifetime):
        self.lifetime = f32(lifetime)

    def apply(self, dt, p):
        p.age = add(p.age, dt)
        return self.lifetime >= p.age


class Kinematic:
    def apply(self, dt, p):
        a = vadd(p.acceleration, p.force)
        for i in range(3):
            moved = add(mul(p.velocity[i], dt), mul(mul(mul(a[i], 0.5), dt), dt))
            p.position[i] = add(p.position[i], moved)
        for i in range(3):
            p.velocity[i] = add(p.velocity[i], mul(a[i], dt))
        return True


class AirResist:
    def __init__(self, k):
        self.k = f32(k)

    def apply(self, dt, p):
        for i in range(3):
            p.force[i] = sub(p.force[i], mul(self.k, p.velocity[i]))
        return True


class Wind:
    def __init__(self, wind, k):
        self.wind = [f32(w) for w in wind]
        self.k = f32(k)

    def apply(self, dt, p):
        for i in range(3):
            p.force[i] = add(p.force[i], mul(sub(self.wind[i], p.velocity[i]), self.k))
        return True


class Harmonic:
    def __init__(self, attribute, phase, base, frequency, amplitude):
        self.attribute, self.phase, self.base = attribute, phase, base
        self.frequency, self.amplitude = frequency, amplitude

    def apply(self, dt, p):
        wave = cos32(add(mul(p.age, self.frequency), self.phase))
        p.attributes[self.attribute] = mul(p.attributes[self.attribute], add(mul(wave, self.amplitude), self.base))
        return True


class Modulation:
    """Stored amplitude and frequency with their scales."""

    def __init__(self, kind, amplitude=100, frequency=50, amplitude_scale=0.005):
        self.kind = kind
        self.amplitude = mul(float(amplitude), f32(amplitude_scale))
        self.frequency = mul(float(frequency), f32(0.1))

    def attach(self, rng, attribute, p, base):
        if self.kind == 1:
            routine = Harmonic(attribute, mul(rng.fraction(), f32(6.2831855)), base, self.frequency, self.amplitude)
            routine.apply(0.0, p)
            p.routines.append(routine)
        elif self.kind == 2:
            raise NotImplementedError("noise is checked against the core's noise, not modelled")

    def attach_factor(self, rng, attribute, p):
        self.attach(rng, attribute, p, sub(1.0, self.amplitude))

    def attach_swing(self, rng, attribute, p):
        self.attach(rng, attribute, p, 0.0)


class PointEmitter:
    def __init__(self, point):
        self.point = [f32(c) for c in point]

    def generate(self, rng, count):
        return [Particle(self.place(rng)) for _ in range(max(count, 0))]

    def place(self, rng):
        return list(self.point)


class CircleEmitter(PointEmitter):
    def __init__(self, point, diameter):
        super().__init__(point)
        self.diameter = f32(diameter)

    def place(self, rng):
        r = mul(rng.fraction(), div(self.diameter, 2.0))
        return vadd(self.point, fan(rng, r, 0.0, 360.0))


class SectorEmitter(PointEmitter):
    def __init__(self, point, angle, width, radius):
        super().__init__(point)
        self.angle, self.width, self.radius = float(angle), float(width), float(radius)

    def place(self, rng):
        r = mul(rng.fraction(), self.radius)
        half = div(self.width, 2.0)
        return vadd(self.point, fan(rng, r, sub(self.angle, half), add(self.angle, half)))


class RectEmitter:
    def __init__(self, c0, c3):
        self.c0, self.c3 = [f32(c) for c in c0], [f32(c) for c in c3]

    def generate(self, rng, count):
        made = []
        for _ in range(max(count, 0)):
            y = rng.between(self.c0[1], self.c3[1])
            x = rng.between(self.c0[0], self.c3[0])
            made.append(Particle([x, y, 0.0]))
        return made


class EvenCounter:
    def __init__(self, stored_rate=100, scale=0.2):
        self.rate = mul(float(stored_rate), f32(scale))
        self.accumulator = 0.0

    def count(self, dt):
        if not self.rate > 0:
            return 0
        self.accumulator = add(self.accumulator, dt)
        n = truncate(mul(self.accumulator, self.rate))
        self.accumulator = sub(self.accumulator, div(float(n), self.rate))
        return n


def write_float(out, *values):
    out.write(" ".join("%.9g" % v for v in values) + "\n")


class RenderData:
    """The common set-up of a new particle: seeds, spin, start rotation, modulations, swings and physics."""

    PHYSICS, SWINGS = 1, 16

    def __init__(self, spin_variation=0, spin_sign=0, base_angle=0, spread=0, flags=0, gravity_mode=0,
                 gravity=0, air=0):
        self.j = add(mul(float(spin_variation), f32(-0.01)), 1.0)
        self.spin_sign, self.base_angle, self.spread = spin_sign, float(base_angle), float(spread)
        self.flags, self.gravity_mode = flags, gravity_mode
        self.gravity = mul(float(gravity), 5.0)
        self.air = mul(float(air), f32(0.01))
        self.alpha_modulation = Modulation(0)
        self.size_modulation = Modulation(0)
        self.swing_along = Modulation(0, amplitude_scale=1.0)
        self.swing_across = Modulation(0, amplitude_scale=1.0)

    def init_particle(self, rng, p, life=None):
        if life is not None:
            p.life = life
        m = add(mul(rng.fraction(), sub(1.0, self.j)), self.j)
        p.size_seed = rng.fraction()
        p.alpha_seed = rng.fraction()
        if self.spin_sign == 0:
            p.spin = m
        elif self.spin_sign == 1:
            p.spin = -m
        elif self.spin_sign == 2:
            p.spin = m if rng.rand() % 2 == 0 else -m
        s = self.spread
        angle = add(self.base_angle, sub(mul(mul(rng.fraction(), 2.0), s), s))
        p.rotation = -div(mul(angle, PI), 180.0)
        self.alpha_modulation.attach_factor(rng, 2, p)
        self.size_modulation.attach_factor(rng, 1, p)
        if self.flags & self.SWINGS:
            self.swing_along.attach_swing(rng, 4, p)
            self.swing_across.attach_swing(rng, 5, p)
        if self.flags & self.PHYSICS:
            if self.gravity_mode == 1:
                p.acceleration = [0.0, self.gravity, 0.0]
            elif self.gravity_mode == 2:
                p.acceleration = [0.0, -self.gravity, 0.0]
            if self.air > 0:
                p.routines.append(AirResist(self.air))


class SpeedClock:
    """The time step of every particle system: at most 0.2 s, nothing when time runs backwards, times the
    speed."""

    def __init__(self, speed=1.0):
        self.speed, self.last, self.dt, self.total = f32(speed), 0.0, 0.0, 0.0

    def step(self, now):
        self.dt = mul(self.speed, min(max(sub(now, self.last), 0.0), f32(0.2)))
        self.last = now
        self.total = add(self.total, self.dt)


class System:
    """The controller's frame: the list moves first, then the system emits, and the k-th of the n new
    particles gets a first step of k dt / n. Subclasses give emit(rng, dt) -> the new particles."""

    PREWARM_STEP = f32(0.1)

    def __init__(self, speed=1.0, prewarm=5.0):
        self.particles = []
        self.clock = SpeedClock(speed)
        self.prewarm = prewarm

    def advance(self, rng, dt):
        self.particles = advance(self.particles, dt)
        made = self.emit(rng, dt)
        n = float(len(made))
        for k, p in enumerate(made):
            p.step(div(mul(float(k), dt), n))

    def reset(self, rng):
        steps = 0
        while steps * 0.1 < self.prewarm:
            steps += 1
        for _ in range(steps):
            self.advance(rng, self.PREWARM_STEP)

    def update(self, rng, now):
        self.clock.step(now)
        self.advance(rng, self.clock.dt)


class Fountain(System):
    """Particles from a point at a steady rate, in a fan, living for the range at the speed."""

    def __init__(self, data, point, rate, speed, travel, angle, spread, start_radius, **base):
        super().__init__(**base)
        self.data, self.point = data, [f32(c) for c in point]
        self.counter = EvenCounter(rate)
        self.speed = mul(float(speed), 4.0)
        self.lifetime = div(float(travel), self.speed)
        self.angle, self.spread, self.start_radius = float(angle), float(spread), float(start_radius)

    def emit(self, rng, dt):
        made = [Particle(self.point) for _ in range(self.counter.count(dt))]
        for p in made:
            self.data.init_particle(rng, p, ConstantAge(self.lifetime))
            p.routines.append(Kinematic())
            half = div(self.spread, 2.0)
            d = fan(rng, 1.0, sub(self.angle, half), add(self.angle, half))
            r = mul(rng.fraction(), self.start_radius)
            p.position = vadd(p.position, vscale(d, r))
            p.velocity = vscale(d, self.speed)
            p.alpha_seed = 0.0
        self.particles += made
        return made
