"""The images of the night lake and the pond: the lake's bump map and mask, bokeh, mist, lilies and a dragonfly."""

import math
import random

from canvas import Canvas


def lake_bump():
    """Ripples for the lake's bump-environment map: offsets in red and green, in long horizontal swells broken
    by finer crossing waves. It repeats seamlessly. The stage reads the channels from 0 to 1, so the offsets
    keep low: their mean shifts the whole reflection, in a circle as the bump matrix turns."""
    size, chance = 256, random.Random(48)
    # Periods divide the side; the swells run mostly across the picture, as wind ripples do on a lake.
    terms = [(chance.randint(-2, 2), chance.randint(3, 9), chance.uniform(0, math.tau), 1.0) for _ in range(5)]
    terms += [(chance.randint(-6, 6), chance.randint(8, 20), chance.uniform(0, math.tau), 0.45) for _ in range(6)]
    total = sum(weight for *_, weight in terms)
    canvas = Canvas(size, size)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            du = dv = 0.0
            for fx, fy, phase, weight in terms:
                angle = math.tau * (fx * x + fy * y) / size + phase
                # The offset follows the slope of each wave: along its direction, by its cosine.
                length = math.hypot(fx, fy)
                du += weight * math.cos(angle) * fx / length
                dv += weight * math.cos(angle) * fy / length
            row += bytes((round(60 + 55 * du / total), round(60 + 55 * dv / total), 0))
        rows.append(bytes(row))
    canvas.pixels = bytearray(b"".join(rows))
    return canvas.png()


def lake_mask():
    """Where the rings on the lake show: the water below the shore at 520 of 800, fading in under it."""
    canvas = Canvas(256, 256, transparent=True)
    shore = 520 / 800 * 256
    canvas.paint((0, 0, 256, 256), (255, 255, 255), lambda x, y: (y - shore) / 14)
    return canvas.png()


def breeze_mask():
    """Where a breeze ruffles the pond: a soft-edged band across its middle."""
    canvas = Canvas(256, 256, transparent=True)
    canvas.paint((0, 0, 256, 256), (255, 255, 255),
                 lambda x, y: (1 - math.hypot((x - 128) / 120, (y - 120) / 62)) * 3)
    return canvas.png()


def bokeh():
    """A far light out of focus: a soft disc, a little brighter at its rim."""
    canvas = Canvas(64, 64, transparent=True)

    def coverage(x, y):
        r = math.hypot(x - 31.5, y - 31.5) / 30
        return min(1, (1 - r) * 8) * (0.55 + 0.45 * r ** 3) if r < 1 else 0

    canvas.paint((0, 0, 64, 64), (255, 255, 255), coverage)
    return canvas.png()


def mist():
    """A soft, uneven puff of mist or of the milky way's glow."""
    canvas, chance = Canvas(128, 128, transparent=True), random.Random(11)
    lumps = [(chance.uniform(34, 94), chance.uniform(40, 88), chance.uniform(16, 30)) for _ in range(7)]

    def coverage(x, y):
        fall = max(0, 1 - math.hypot(x - 63.5, y - 63.5) / 64)
        lump = max(max(0, 1 - math.hypot(x - cx, y - cy) / r) for cx, cy, r in lumps)
        return 0.8 * fall ** 1.5 * (0.45 + 0.55 * lump)

    canvas.paint((0, 0, 128, 128), (255, 255, 255), coverage)
    return canvas.png()


def lily():
    """A water lily seen from above: two notched pads and a pink flower opening on the larger."""
    canvas = Canvas(192, 128, transparent=True)

    def pad(x, y, r, cut, colour):
        canvas.paint((x - r, y - r, x + r, y + r), colour,
                     lambda px, py: min(r - math.hypot(px - x, py - y),
                                        (abs((math.atan2(py - y, px - x) - cut + math.pi) % math.tau - math.pi)
                                         - 0.16) * r))
        for vein in range(9):
            a = cut + 0.5 + vein * (math.tau - 1) / 8
            canvas.stroke([(x, y), (x + 0.85 * r * math.cos(a), y + 0.85 * r * math.sin(a))], 1.2,
                          tuple(round(c * 0.82) for c in colour))

    pad(142, 84, 40, 2.3, (62, 140, 64))
    pad(70, 70, 54, -0.6, (54, 128, 58))
    # Outer petals first, then the inner ring, each a pointed stroke from the heart outwards.
    for ring, (count, length, width, colour, turn) in enumerate(
            [(10, 30, 12, (236, 170, 200), 0.0), (8, 21, 10, (248, 206, 226), 0.3), (6, 12, 7, (255, 236, 244), 0.1)]):
        for petal in range(count):
            a = math.tau * petal / count + turn
            tip = (70 + length * math.cos(a), 66 + length * math.sin(a))
            canvas.stroke([(70, 66), tip], width, colour)
            canvas.stroke([(70 + 0.6 * length * math.cos(a), 66 + 0.6 * length * math.sin(a)), tip], width * 0.5,
                          tuple(min(255, c + 8) for c in colour))
    canvas.disc(70, 66, 6, (250, 210, 70))
    return canvas.png()


def dragonfly(frame):
    """A dragonfly hovering, seen from above, head up: four frames of its beating wings."""
    canvas = Canvas(96, 128, transparent=True)
    # Forewing and hindwing angles from the body, in degrees, through one beat.
    beat = [(8, -10), (20, 4), (30, 16), (16, 0)][frame]
    for side in (-1, 1):
        for (root_y, span, width, lift) in [(40, 42, 9, beat[0]), (52, 38, 10, beat[1])]:
            a = math.radians(lift)
            tip = (48 + side * span * math.cos(a), root_y - span * math.sin(a))
            canvas.stroke([(48, root_y), tip], width, (200, 225, 240))
            canvas.stroke([(48 + side * 6 * math.cos(a), root_y - 6 * math.sin(a)), tip], width * 0.45,
                          (235, 245, 255))
    canvas.stroke([(48, 46), (48, 118)], 5, (40, 110, 150))
    for ring in range(58, 118, 8):
        canvas.stroke([(46, ring), (50, ring)], 2, (20, 70, 100))
    canvas.disc(48, 44, 6, (50, 130, 170))
    canvas.disc(44, 32, 5, (30, 70, 60))
    canvas.disc(52, 32, 5, (30, 70, 60))
    return canvas.png()


IMAGES = {"lake_bump": lake_bump, "lake_mask": lake_mask, "breeze_mask": breeze_mask, "bokeh_light": bokeh, "mist_puff": mist, "water_lily": lily}
IMAGES.update({f"dragonfly_{frame}": (lambda frame=frame: dragonfly(frame)) for frame in range(4)})
