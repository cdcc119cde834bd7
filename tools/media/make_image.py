"""Draws one of the program's built-in images, chosen by the name of the output file."""

import importlib
import math
import pathlib
import random
import struct
import sys

from canvas import Canvas
from lettering import weave, write_centred

def waves(base, *terms):
    """A skyline from (amplitude, wavelength, phase) terms."""
    return lambda x: base + sum(a * math.sin(math.tau * x / length + phase) for a, length, phase in terms)


def splash():
    canvas = Canvas(512, 512)
    canvas.glow(256, 256, 256, (50, 60, 130), 1.0)
    weave(canvas, 96, 416, 200, 52, 12)
    write_centred(canvas, "Lumaweave", 350, 37, (255, 255, 255))
    return canvas.png()


def default_texture():
    canvas = Canvas(64, 64)
    canvas.gradient((200, 200, 200), (200, 200, 200))
    canvas.paint((0, 0, 64, 64), (150, 150, 150), lambda x, y: (x // 8 + y // 8) % 2)
    return canvas.png()


def icon():
    sizes = (16, 32, 48)
    directory, images = struct.pack("<HHH", 0, 1, len(sizes)), b""
    for size in sizes:
        canvas = Canvas(size, size)
        canvas.gradient((20, 24, 60), (40, 48, 110))
        weave(canvas, size * 0.12, size * 0.85, size * 0.48, size * 0.26, size * 0.09)
        # A bottom-up BGR bitmap followed by a mask that hides nothing.
        colours = b"".join(row[x:x + 3][::-1] for row in canvas.rows()[::-1] for x in range(0, size * 3, 3))
        mask = bytes((size + 31) // 32 * 4 * size)
        image = struct.pack("<IiiHH24x", 40, size, size * 2, 1, 24) + colours + mask
        directory += struct.pack("<BBxxHHII", size, size, 1, 24, len(image), 6 + 16 * len(sizes) + len(images))
        images += image
    return directory + images


def dunes():
    canvas = Canvas(1280, 800)
    canvas.gradient((120, 30, 70), (235, 90, 50), (255, 190, 90), (255, 210, 130))
    canvas.glow(760, 400, 380, (255, 235, 170), 0.9)
    canvas.disc(760, 400, 90, (255, 245, 205))
    canvas.ridge(waves(490, (28, 900, 0.5), (10, 370, 2)), (214, 96, 44))
    canvas.ridge(waves(590, (44, 1100, 3), (12, 430, 1)), (168, 60, 38))
    canvas.ridge(waves(700, (48, 1400, 5.2), (9, 510, 4)), (110, 34, 34))
    return canvas.png()


def forest():
    canvas, chance = Canvas(1280, 800), random.Random(2)
    canvas.gradient((110, 200, 170), (205, 240, 190), (225, 245, 190))
    canvas.glow(360, 220, 300, (255, 255, 225), 0.9)
    for depth, colour in enumerate([(110, 185, 120), (56, 145, 80), (20, 96, 54)]):
        ground = waves(430 + depth * 130, (36, 1000 + depth * 200, depth * 2.1), (10, 330, depth))
        for _ in range(34 - depth * 11):
            x, tall = chance.uniform(0, 1280), chance.uniform(50, 80) * (1 + depth)
            for tier in range(3):
                top = ground(x) - tall * (1 - tier * 0.25)
                canvas.cone(x, top, top + tall * (0.4 + tier * 0.1), tall * (0.13 + tier * 0.05), colour)
        canvas.ridge(ground, colour)
    return canvas.png()


def night():
    """Hills under the moon and, below the horizon at 520, the still water that the lake layer ripples."""
    canvas, chance = Canvas(1280, 800), random.Random(3)
    canvas.gradient((8, 14, 70), (24, 50, 150), (70, 120, 215), (10, 20, 70), (6, 12, 50))
    for _ in range(220):
        canvas.disc(chance.uniform(0, 1280), chance.uniform(0, 440), chance.uniform(0.4, 1.7), (220, 230, 255))
    canvas.glow(860, 220, 260, (170, 200, 255), 0.8)
    canvas.disc(860, 220, 62, (236, 242, 255))
    for base, tall, colour in [(520, 200, (30, 52, 135)), (520, 140, (12, 22, 80))]:
        for x in range(-60, 1400, 210):
            canvas.cone(x + chance.uniform(-60, 60), base - tall * chance.uniform(0.6, 1), base, 300, colour)
    canvas.paint((0, 520, 1280, 800), (10, 22, 70), lambda x, y: 1)
    return canvas.png()


def butterfly_body():
    canvas = Canvas(32, 128)
    canvas.gradient((40, 28, 20), (90, 60, 35), (40, 28, 20))
    for y in range(8, 128, 16):
        canvas.paint((0, y, 32, y + 5), (170, 120, 60), lambda x, yy: 1)
    return canvas.png()


def butterfly_wing():
    """The span runs from the body at the left; the fore wing is at the top."""
    canvas = Canvas(128, 128, transparent=True)
    for cx, cy, rx, ry, colour in [(70, 40, 56, 36, (230, 110, 30)), (58, 92, 44, 32, (240, 160, 40))]:
        canvas.paint((cx - rx, cy - ry, cx + rx, cy + ry), colour,
                     lambda x, y, cx=cx, cy=cy, rx=rx, ry=ry: (1 - math.hypot((x - cx) / rx, (y - cy) / ry)) * min(rx, ry))
    for cx, cy, radius in [(96, 30, 9), (80, 58, 6), (70, 100, 7)]:
        canvas.disc(cx, cy, radius, (30, 20, 20))
    return canvas.png()


def clock_face():
    canvas = Canvas(256, 256, transparent=True)
    canvas.disc(128, 128, 126, (60, 50, 40))
    canvas.disc(128, 128, 118, (250, 244, 225))
    for hour in range(12):
        a = math.tau * hour / 12
        inner = 92 if hour % 3 else 80
        canvas.stroke([(128 + inner * math.sin(a), 128 - inner * math.cos(a)),
                       (128 + 108 * math.sin(a), 128 - 108 * math.cos(a))], 5 if hour % 3 else 8, (40, 35, 30))
    canvas.disc(128, 128, 6, (40, 35, 30))
    return canvas.png()


def clock_hands():
    canvas = Canvas(16, 64)
    canvas.gradient((30, 30, 50), (20, 20, 30))
    return canvas.png()


def leaf():
    canvas = Canvas(128, 128, transparent=True)
    canvas.paint((0, 0, 128, 128), (205, 110, 30),
                 lambda x, y: 30 * (1 - math.hypot((x - 64) / 34, (y - 64) / 60)))
    canvas.stroke([(64, 6), (64, 124)], 3, (120, 60, 20))
    for y in range(30, 110, 18):
        canvas.stroke([(64, y + 12), (40, y)], 2, (150, 75, 25))
        canvas.stroke([(64, y + 12), (88, y)], 2, (150, 75, 25))
    return canvas.png()


def glyph(colour):
    canvas = Canvas(24, 32)
    canvas.gradient(colour, colour)
    return canvas.png()


def glyph_amber():
    return glyph((240, 170, 40))


def glyph_teal():
    return glyph((30, 160, 160))


def tiling_noise(size, seed, octaves):
    """Smooth grey noise that repeats seamlessly: a sum of waves whose periods divide the side."""
    chance = random.Random(seed)
    terms = [(chance.randint(1, 2 ** o), chance.randint(1, 2 ** o), chance.uniform(0, math.tau), 0.6 ** o)
             for o in range(octaves) for _ in range(3)]
    total = sum(weight for *_, weight in terms)
    return lambda x, y: 0.5 + 0.5 * sum(w * math.sin(math.tau * (fx * x + fy * y) / size + phase)
                                        for fx, fy, phase, w in terms) / total


def grey(size, level):
    canvas = Canvas(size, size)
    canvas.pixels = bytearray(b"".join(bytes([round(255 * min(1, max(0, level(x, y))))] * 3)
                                       for y in range(size) for x in range(size)))
    return canvas.png()


def noise():
    return grey(64, tiling_noise(64, 8, 4))


def bump():
    return grey(128, tiling_noise(128, 62, 5))


def fire_pattern():
    """The flame's shape from its tip at the top to its root at the bottom."""
    return grey(64, lambda x, y: (y / 63) ** 1.5)


def soft_dot():
    canvas = Canvas(64, 64, transparent=True)
    canvas.paint((0, 0, 64, 64), (255, 255, 255), lambda x, y: max(0, 1 - math.hypot(x - 31.5, y - 31.5) / 32) ** 2)
    return canvas.png()


def pond():
    canvas, chance = Canvas(1280, 800), random.Random(4)
    canvas.gradient((20, 70, 80), (30, 100, 105), (24, 84, 92))
    for _ in range(40):
        canvas.glow(chance.uniform(0, 1280), chance.uniform(0, 800), chance.uniform(60, 160), (60, 140, 130), 0.25)
    for _ in range(9):
        x, y, r = chance.uniform(80, 1200), chance.uniform(80, 720), chance.uniform(34, 60)
        cut = chance.uniform(0, math.tau)
        # A round leaf with one narrow notch from its rim to its stem.
        canvas.paint((x - r, y - r, x + r, y + r), (56, 130, 60),
                     lambda px, py, x=x, y=y, r=r, cut=cut: min(
                         r - math.hypot(px - x, py - y),
                         (abs((math.atan2(py - y, px - x) - cut + math.pi) % math.tau - math.pi) - 0.18) * r))
    for _ in range(3):
        x, y = chance.uniform(100, 1180), chance.uniform(100, 700)
        for petal in range(8):
            a = math.tau * petal / 8
            canvas.stroke([(x, y), (x + 16 * math.cos(a), y + 16 * math.sin(a))], 10, (245, 200, 220))
        canvas.disc(x, y, 6, (250, 220, 90))
    canvas.ridge(lambda x: 740 + 30 * math.sin(x / 170) + 12 * math.sin(x / 47), (70, 90, 50))
    return canvas.png()


def bolt_strip():
    """A lightning strip runs along u: bright on its centre line, fading to its long edges."""
    canvas = Canvas(64, 32, transparent=True)
    middle = (canvas.height - 1) / 2
    canvas.paint((0, 0, 64, 32), (255, 255, 255), lambda x, y: (1 - abs(y - middle) / (middle + 0.5)) ** 2)
    return canvas.png()


def ray():
    """A ray leaves the centre at the left: bright there and along its middle, fading out and to its sides."""
    canvas = Canvas(128, 32, transparent=True)
    middle = (canvas.height - 1) / 2
    canvas.paint((0, 0, 128, 32), (255, 255, 255),
                 lambda x, y: (1 - x / canvas.width) * (1 - abs(y - middle) / (middle + 0.5)))
    return canvas.png()


def aurora():
    """One ray of the aurora's curtain: green, brightest a little above its foot, fading up and to its sides."""
    canvas = Canvas(32, 128, transparent=True)
    middle = (canvas.width - 1) / 2

    def coverage(x, y):
        rise = 1 - y / canvas.height
        return (1 - abs(x - middle) / (middle + 0.5)) * min(1, rise * 8) * (1 - rise) ** 0.7

    canvas.paint((0, 0, 32, 128), (90, 255, 160), coverage)
    return canvas.png()


def star():
    """A twinkling star: a hard bright core, a soft glow and four thin spikes."""
    canvas = Canvas(64, 64, transparent=True)

    def coverage(x, y):
        dx, dy = abs(x - 31.5), abs(y - 31.5)
        r = math.hypot(dx, dy)
        spikes = max(max(0, 1 - dx / 32) * max(0, 1 - dy / 2), max(0, 1 - dy / 32) * max(0, 1 - dx / 2))
        return max(1.5 * (1 - r / 9), 0.6 * max(0, 1 - r / 32) ** 2, spikes ** 1.5)

    canvas.paint((0, 0, 64, 64), (235, 240, 255), coverage)
    return canvas.png()


def koi():
    """Seen from above, head to the right, tail to the left."""
    canvas = Canvas(128, 64, transparent=True)
    canvas.paint((0, 0, 128, 64), (250, 120, 40), lambda x, y: 12 * (1 - math.hypot((x - 72) / 48, (y - 32) / 15)))
    canvas.paint((0, 0, 40, 64), (240, 100, 30),
                 lambda x, y: min(x - 6, 40 - x, 4 + (36 - x) * 0.55 - abs(y - 32)))
    for cx, cy, r in [(84, 28, 7), (62, 36, 6)]:
        canvas.disc(cx, cy, r, (250, 245, 235))
    canvas.disc(112, 26, 2, (30, 20, 20))
    canvas.disc(112, 38, 2, (30, 20, 20))
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (splash, default_texture, icon, dunes, forest, night, butterfly_body,
                                           butterfly_wing, clock_face, clock_hands, leaf, glyph_amber, glyph_teal,
                                           noise, bump, fire_pattern, soft_dot, pond, bolt_strip, ray, aurora, star, koi)}
# The program's own images, which the player's resources hold rather than the scene document.
PROGRAM = {"icon", "splash", "default_texture", "glyph_amber", "glyph_teal"}

# Each images_NAME.py beside this file adds the images of one part of the scene in a dict IMAGES of its own.
for module in sorted(pathlib.Path(__file__).parent.glob("images_*.py")):
    extra = importlib.import_module(module.stem).IMAGES
    if IMAGES.keys() & extra.keys():
        raise SystemExit(f"{module.name} draws an image that another module draws: {IMAGES.keys() & extra.keys()}")
    IMAGES.update(extra)

if __name__ == "__main__":
    if sys.argv[1] == "--list":
        # The scene's images, as a CMake list.
        print(";".join(sorted(f"{name}.png" for name in IMAGES if name not in PROGRAM)), end="")
    else:
        output = pathlib.Path(sys.argv[1])
        output.write_bytes(IMAGES[output.stem]())
