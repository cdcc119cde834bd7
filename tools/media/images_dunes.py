"""The dunes at dusk: the picture with its camp, the campfire's flame pattern and noise, and a cactus."""

import math
import random

from canvas import Canvas

# Where the campfire burns in the picture: the middle of its logs, and how tall its flame stands.
FIRE_X, FIRE_BASE, FIRE_HEIGHT = 400, 672, 150
# The flame layer's band: from 35 % of the picture's height to its bottom, the texture running to 0.95 there.
BAND_TOP, BAND_HEIGHT, BAND_V = 280, 520, 0.95
PICTURE = (1280, 800)


def waves(base, *terms):
    """A skyline from (amplitude, wavelength, phase) terms."""
    return lambda x: base + sum(a * math.sin(math.tau * x / length + phase) for a, length, phase in terms)


FAR = waves(468, (16, 760, 0.9), (6, 290, 2.4))
MIDDLE = waves(560, (34, 1150, 2.6), (10, 410, 0.7))
NEAR = waves(655, (30, 1500, 4.6), (7, 520, 1.3))


def grey_image(width, height, level):
    canvas = Canvas(width, height)
    canvas.pixels = bytearray(b"".join(bytes([round(255 * min(1, max(0, level(x, y))))] * 3)
                                       for y in range(height) for x in range(width)))
    return canvas.png()


def campfire_dunes():
    canvas, chance = Canvas(*PICTURE), random.Random(48)
    canvas.gradient((18, 16, 52), (52, 30, 84), (128, 52, 88), (232, 112, 62), (255, 168, 92), (90, 40, 46))
    for _ in range(140):
        canvas.disc(chance.uniform(0, 1280), chance.uniform(0, 260), chance.uniform(0.4, 1.3), (235, 225, 255))
    # The sun has just gone down behind the far dunes; its glow lingers.
    canvas.glow(860, 470, 420, (255, 190, 110), 0.75)
    canvas.disc(860, 478, 46, (255, 226, 160))
    canvas.ridge(FAR, (176, 84, 64))
    canvas.glow(860, 480, 300, (255, 150, 90), 0.35)
    canvas.ridge(MIDDLE, (112, 48, 52))
    canvas.ridge(NEAR, (62, 28, 40))
    # Firelight on the sand around the camp.
    canvas.glow(FIRE_X, FIRE_BASE, 260, (220, 110, 50), 0.55)
    canvas.glow(FIRE_X, FIRE_BASE, 110, (255, 170, 80), 0.5)
    # A ring of stones and two crossed logs, dark against the glow.
    for i in range(11):
        a = math.pi * (0.05 + 0.9 * i / 10)
        x, y = FIRE_X + 64 * math.cos(a), FIRE_BASE + 8 + 16 * math.sin(a)
        canvas.disc(x, y, 9 + 3 * chance.random(), (70, 54, 58))
        canvas.disc(x - 2, y - 3, 5, (120, 88, 80))
    canvas.stroke([(FIRE_X - 50, FIRE_BASE + 10), (FIRE_X + 40, FIRE_BASE - 8)], 14, (52, 30, 26))
    canvas.stroke([(FIRE_X - 40, FIRE_BASE - 8), (FIRE_X + 50, FIRE_BASE + 10)], 14, (68, 38, 30))
    canvas.glow(FIRE_X, FIRE_BASE, 36, (255, 120, 40), 0.8)
    return canvas.png()


def flame_heat(x, y):
    """The campfire's heat at a picture point: a broad root over the logs, three tongues licking up."""
    rise = (FIRE_BASE + 6 - y) / FIRE_HEIGHT
    if rise <= 0 or rise >= 1:
        return 0
    across = (x - FIRE_X) / 62
    half = (1 - rise) ** 0.75
    tongues = 0.75 + 0.25 * math.cos(across * 3 * math.pi)
    core = max(0, 1 - abs(across) / max(half, 1e-3))
    return core ** 0.7 * tongues ** (rise * 3) * min(1, rise * 6) * (1.15 - rise)


def campfire_pattern():
    """The flame layer's pattern over its band, black but where the campfire burns."""
    width, height = 1024, 512

    def level(px, py):
        x = (px + 0.5) / width * PICTURE[0]
        y = BAND_TOP + (py + 0.5) / height / BAND_V * BAND_HEIGHT
        return flame_heat(x, y)

    return grey_image(width, height, level)


def campfire_noise():
    """Bends the flame: mild, tiling, finer across than up so that the tongues flicker rather than sway."""
    size, chance = 128, random.Random(7)
    terms = [(chance.randint(4, 24), chance.randint(1, 6), chance.uniform(0, math.tau), chance.uniform(0.5, 1))
             for _ in range(10)]
    total = sum(weight for *_, weight in terms)
    return grey_image(size, size, lambda x, y: 0.5 + 0.32 * sum(
        w * math.sin(math.tau * (fx * x + fy * y) / size + phase) for fx, fy, phase, w in terms) / total)


def cactus():
    """A saguaro against the last light: dark green, its left edge warm from the fire."""
    canvas = Canvas(96, 192, transparent=True)
    body, light = (34, 36, 38), (150, 78, 46)
    canvas.stroke([(48, 186), (48, 22)], 26, body)
    canvas.stroke([(36, 110), (18, 110), (16, 88), (16, 58)], 16, body)
    canvas.stroke([(60, 90), (78, 90), (80, 70), (80, 40)], 16, body)
    canvas.stroke([(38, 180), (38, 26)], 4, light)
    canvas.stroke([(10, 104), (10, 60)], 3, light)
    for x in (44, 52):
        canvas.stroke([(x, 184), (x, 30)], 1.2, (24, 24, 28))
    return canvas.png()


def smoke_puff():
    canvas = Canvas(64, 64, transparent=True)
    canvas.paint((0, 0, 64, 64), (200, 190, 200),
                 lambda x, y: 0.8 * max(0, 1 - math.hypot(x - 31.5, y - 31.5) / 32) ** 1.5)
    return canvas.png()


def streak():
    """A shooting star's trail runs along v: bright on its middle, fading to its sides."""
    canvas = Canvas(32, 32, transparent=True)
    canvas.paint((0, 0, 32, 32), (255, 255, 255), lambda x, y: (1 - abs(x - 15.5) / 16) ** 2)
    return canvas.png()


def soft_mask(cx, cy, rx, ry):
    """An effect's mask over the whole picture: an ellipse in picture pixels that fades out to its rim."""
    size = 512
    canvas = Canvas(size, size, transparent=True)

    def coverage(x, y):
        d = math.hypot((x + 0.5) / size * PICTURE[0] - cx, ((y + 0.5) / size * PICTURE[1] - cy) * rx / ry) / rx
        return min(1, (1 - d) * 2.5)

    sx, sy = size / PICTURE[0], size / PICTURE[1]
    canvas.paint(((cx - rx) * sx, (cy - ry) * sy, (cx + rx) * sx, (cy + ry) * sy), (255, 255, 255), coverage)
    return canvas.png()


# Where the heat over the sun and the mirage over the far dunes draw.
HEAT = (860, 440, 140, 80)
MIRAGE = (330, 465, 300, 65)


def heat_mask():
    return soft_mask(*HEAT)


def fire_heat_mask():
    return soft_mask(FIRE_X, FIRE_BASE - 120, 90, 130)


def mirage_mask():
    return soft_mask(*MIRAGE)


IMAGES = {draw.__name__: draw for draw in (campfire_dunes, campfire_pattern, campfire_noise, cactus, smoke_puff, streak,
                                           heat_mask, fire_heat_mask, mirage_mask)}
