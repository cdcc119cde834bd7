"""The storm slide: a stormy landscape held in a glass ball, the room the ball stands in, the glass and its
stand, and the pictures of the storm's lightning, rain and fire."""

import math
import random

from canvas import Canvas


def hills(base, *terms):
    return lambda x: base + sum(a * math.sin(math.tau * x / length + phase) for a, length, phase in terms)


def storm():
    """Hills under a storm; a lone tree stands on the near hill at (905, 520), a cottage's window glows at the
    left."""
    canvas, chance = Canvas(1280, 800), random.Random(11)
    canvas.gradient((22, 26, 38), (44, 52, 70), (78, 88, 104), (112, 118, 124), (70, 76, 84))
    # Heavy cloud banks, darker above, with a pale break low over the hills.
    for _ in range(24):
        x, y = chance.uniform(-100, 1380), chance.uniform(-40, 300)
        canvas.glow(x, y, chance.uniform(90, 180), (18, 20, 30), 0.5)
    canvas.glow(420, 430, 360, (170, 176, 170), 0.35)
    canvas.ridge(hills(470, (22, 700, 0.4), (9, 260, 2.2)), (52, 62, 78))
    canvas.ridge(hills(520, (30, 900, 2.6), (10, 310, 0.8)), (38, 52, 52))
    near = hills(560, (36, 1300, 4.2), (8, 370, 1.3))
    canvas.ridge(near, (30, 46, 34))
    canvas.ridge(hills(690, (26, 1100, 1.7), (6, 290, 3.1)), (22, 34, 24))

    # The cottage with its lit window.
    ground = near(250)
    canvas.paint((212, ground - 46, 290, ground + 4), (26, 24, 26), lambda x, y: 1)
    canvas.paint((204, ground - 82, 298, ground - 45), (20, 18, 22),
                 lambda x, y: (y - (ground - 82)) * 1.3 - abs(x - 251) + 12)
    canvas.glow(264, ground - 26, 26, (255, 200, 110), 0.7)
    canvas.paint((256, ground - 34, 272, ground - 18), (255, 214, 130), lambda x, y: 1)

    # The lone tree: a trunk that forks into bare branches, and a ragged crown.
    root = near(905)
    trunk = [(905, root + 4), (902, root - 60), (908, root - 110)]
    canvas.stroke(trunk, 16, (16, 14, 12))
    for angle, length in [(-60, 90), (-20, 80), (25, 85), (65, 70), (-90, 50)]:
        a = math.radians(angle - 90)
        tip = (908 + length * math.cos(a), root - 110 + length * math.sin(a))
        canvas.stroke([(908, root - 100), tip], 7, (16, 14, 12))
    for _ in range(26):
        a, r = chance.uniform(0, math.tau), chance.uniform(0, 70)
        canvas.disc(908 + r * math.cos(a) * 1.2, root - 170 + r * math.sin(a) * 0.7, chance.uniform(14, 26),
                    (20, 30, 22))
    return canvas.png()


def storm_room():
    """A warm room: a lamp-lit wall with soft spots of light and a wooden table the ball stands on."""
    canvas, chance = Canvas(1280, 800), random.Random(12)
    canvas.gradient((70, 44, 36), (130, 84, 56), (170, 116, 72), (120, 76, 48))
    canvas.glow(1040, 180, 520, (255, 210, 150), 0.55)
    for _ in range(30):
        canvas.glow(chance.uniform(0, 1280), chance.uniform(0, 560), chance.uniform(20, 60),
                    (255, 220, 160), chance.uniform(0.15, 0.4))
    canvas.paint((0, 640, 1280, 800), (92, 56, 34), lambda x, y: 1)
    canvas.paint((0, 640, 1280, 800), (120, 76, 44), lambda x, y: 0.25 * (1 + math.sin(y / 3 + x / 180)))
    canvas.paint((0, 636, 1280, 646), (150, 100, 60), lambda x, y: 1)
    return canvas.png()


def ball(size, colour, coverage):
    canvas = Canvas(size, size, transparent=True)
    middle = (size - 1) / 2
    canvas.paint((0, 0, size, size), colour, lambda x, y: coverage((x - middle) / middle, (y - middle) / middle))
    return canvas.png()


def glass_shade():
    """Over the ball: a dark rim, thickest at the bottom right, where the glass turns away from the light."""
    def coverage(u, v):
        r = math.hypot(u, v)
        if r > 1:
            return 0
        return 0.8 * max(0, (r - 0.7) / 0.3) ** 2 * (0.7 + 0.3 * (u + v) / 2 ** 0.5)

    return ball(256, (10, 14, 24), coverage)


def glass_gleam():
    """The light on the glass: a soft window at the top left, a bright spot and a thin rim of light."""
    def coverage(u, v):
        r = math.hypot(u, v)
        if r > 1:
            return 0
        window = max(0, 1 - math.hypot((u + 0.42) / 0.26, (v + 0.5) / 0.17)) * 0.55
        spot = max(0, 1 - math.hypot(u + 0.3, v + 0.62) / 0.06) * 1.5
        rim = max(0, 1 - abs(r - 0.96) / 0.04) * 0.35 * max(0, -(u + v) / 2 ** 0.5 + 0.3)
        return window + spot + rim

    return ball(256, (255, 255, 250), coverage)


def ball_stand():
    """A turned wooden stand seen a little from above: the front of its collar dips where the ball sits in it,
    and the body below is banded by the lathe and shaded as a cylinder."""
    width, height = 512, 256
    canvas = Canvas(width, height, transparent=True)
    rings = [(0, (150, 96, 52)), (70, (118, 70, 36)), (84, (200, 160, 80)), (92, (110, 64, 32)),
             (196, (96, 56, 28)), (206, (140, 90, 48)), (256, (80, 46, 24))]

    def half_width(y):
        return 236 - 26 * max(0, min(1, (y - 96) / 90)) + 18 * max(0, (y - 200) / 56)

    for y in range(height):
        band = next(colour for top, colour in reversed(rings) if y >= top)
        for x in range(width):
            across = (x - width / 2) / half_width(y)
            top = 18 + 56 * max(0, 1 - ((x - width / 2) / 236) ** 2) ** 0.5
            cover = min(y - top, (1 - abs(across)) * half_width(y), height - 2 - y)
            if cover <= 0:
                continue
            # Lit from the upper left, as the glass is.
            shade = 0.55 + 0.55 * max(0, math.cos((across + 0.35) * 1.3))
            grain = 1 + 0.05 * math.sin(y / 2.5 + math.sin(x / 37) * 2)
            at = y * width + x
            canvas.pixels[at * 3:at * 3 + 3] = bytes(min(255, round(c * shade * grain)) for c in band)
            canvas.alpha[at] = round(min(1, cover) * 255)
    return canvas.png()


def storm_flash():
    """A lightning bolt from the top to the bottom, with two forks and a glow around it."""
    canvas, chance = Canvas(128, 256, transparent=True), random.Random(13)
    x, points = 64.0, []
    for y in range(0, 257, 16):
        points.append((x, y))
        x = min(100, max(28, x + chance.uniform(-14, 14)))
    forks = [[points[5], (points[5][0] - 22, 130), (points[5][0] - 34, 160)],
             [points[10], (points[10][0] + 20, 190), (points[10][0] + 30, 220)]]
    for line in [points] + forks:
        canvas.stroke(line, 14, (120, 140, 255))
    for line in [points] + forks:
        canvas.stroke(line, 4, (240, 244, 255))
    return canvas.png()


def rain_streak():
    """A rain streak along the height, fading in at the top and out at the bottom."""
    canvas = Canvas(8, 64, transparent=True)
    canvas.paint((0, 0, 8, 64), (210, 220, 235),
                 lambda x, y: (1 - abs(x - 3.5) / 4) * math.sin(math.pi * (y + 0.5) / 64) * 0.8)
    return canvas.png()


def arc_strip():
    """An electric arc along u, twice across: each half a jagged bright line, its ends tapering in the outer
    fifth."""
    canvas, chance = Canvas(128, 64, transparent=True), random.Random(14)
    for half in range(2):
        middle, points = 16 + 32 * half, []
        for x in range(0, 129, 8):
            taper = min(1, x / 25, (128 - x) / 25)
            points.append((x, middle + chance.uniform(-9, 9) * taper))
        canvas.stroke(points, 5, (150, 180, 255))
        canvas.stroke(points, 2, (255, 255, 255))
    return canvas.png()


def spark_strip():
    """Four frames side by side of sparks crackling out from a point, each frame a different spray."""
    canvas, chance = Canvas(256, 64, transparent=True), random.Random(16)
    for frame in range(4):
        cx, cy = frame * 64 + 31.5, 31.5
        canvas.glow(cx, cy, 30, (140, 170, 255), 0.8)
        for _ in range(5):
            a, x, y, points = chance.uniform(0, math.tau), cx, cy, [(cx, cy)]
            for _ in range(4):
                a += chance.uniform(-0.8, 0.8)
                x, y = x + 6 * math.cos(a), y + 6 * math.sin(a)
                points.append((x, y))
            canvas.stroke(points, 2.5, (230, 240, 255))
    return canvas.png()


def ember_gradient():
    """What an explosion's heat looks like, from cool at the left to white hot at the right."""
    canvas = Canvas(256, 8, transparent=True)
    stops = [(0, (80, 10, 0)), (0.4, (220, 70, 10)), (0.75, (255, 180, 60)), (1, (255, 250, 220))]

    def colour(t):
        for (a, p), (b, q) in zip(stops, stops[1:]):
            if t <= b:
                return tuple(round(c + (d - c) * (t - a) / (b - a)) for c, d in zip(p, q))
        return stops[-1][1]

    for x in range(256):
        canvas.paint((x, 0, x, 8), colour(x / 255), lambda px, py: 1)
    return canvas.png()


def storm_clouds():
    """Billowing cloud cover that tiles: value noise over four octaves, stretched to the full range of grey."""
    size, chance = 128, random.Random(15)
    octaves = []
    for cells in (4, 8, 16, 32):
        octaves.append((cells, [[chance.random() for _ in range(cells)] for _ in range(cells)]))

    def smooth(t):
        return t * t * (3 - 2 * t)

    def level(x, y):
        total = 0
        for octave, (cells, lattice) in enumerate(octaves):
            u, v = x * cells / size, y * cells / size
            i, j = int(u), int(v)
            fu, fv = smooth(u - i), smooth(v - j)
            corner = lambda a, b: lattice[b % cells][a % cells]
            top = corner(i, j) + (corner(i + 1, j) - corner(i, j)) * fu
            bottom = corner(i, j + 1) + (corner(i + 1, j + 1) - corner(i, j + 1)) * fu
            total += (top + (bottom - top) * fv) * 0.5 ** octave
        return total

    levels = [level(x, y) for y in range(size) for x in range(size)]
    low, high = min(levels), max(levels)
    canvas = Canvas(size, size)
    canvas.pixels = bytearray(b"".join(bytes([round(255 * (v - low) / (high - low))] * 3) for v in levels))
    return canvas.png()


def storm_sky_mask():
    """Where the clouds may cover the picture: the whole sky, thinning out just above the hills."""
    canvas = Canvas(64, 64, transparent=True)
    canvas.paint((0, 0, 64, 64), (255, 255, 255), lambda x, y: min(1, max(0, (35 - y) / 11)))
    return canvas.png()


def storm_fire_mask():
    """Where the struck tree burns, over the picture: its crown, soft at the rim, with room above for the
    flames."""
    canvas = Canvas(256, 160, transparent=True)
    canvas.paint((0, 0, 256, 160), (255, 255, 255),
                 lambda x, y: (1 - math.hypot((x - 181) / 16, (y - 72) / 24)) * 4)
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (storm, storm_room, glass_shade, glass_gleam, ball_stand, storm_flash,
                                           rain_streak, arc_strip, spark_strip, ember_gradient, storm_clouds,
                                           storm_sky_mask, storm_fire_mask)}
