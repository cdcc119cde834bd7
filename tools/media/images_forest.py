"""The forest slide's own pictures: drops on the glass, where the sun lights the hills, grass, a fern, birds,
a spider on its thread and a sunbeam."""

import math
import random

from canvas import Canvas


def forest_drops():
    """Four drops on glass in a 2 x 2 atlas: a long running drop in the first cell, round beads in the others.
    Each is dark at its rim and lower edge, where it bends the shade below, and bright at its upper highlight."""
    canvas = Canvas(128, 128, transparent=True)
    for cell, (stretch, lean) in enumerate([(1.6, 0), (1.0, 0.1), (1.15, -0.15), (0.9, 0.2)]):
        ox, oy = (cell % 2) * 64 + 32, (cell // 2) * 64 + 32
        rx, ry = 17 / max(1, stretch ** 0.5), 17 * min(1.7, stretch) if stretch > 1 else 17 * stretch

        def edge(x, y):
            dx, dy = (x - ox) / rx, (y - oy) / ry
            return 1 - math.hypot(dx + lean * dy, dy)

        canvas.paint((ox - 31, oy - 31, ox + 31, oy + 31), (40, 70, 60), lambda x, y: edge(x, y) * 20)
        canvas.paint((ox - 31, oy - 31, ox + 31, oy + 31), (200, 235, 215),
                     lambda x, y: min(1, max(0, edge(x, y)) * 3) * 0.9 * (1 - min(1, max(0, (y - oy) / ry))))
        canvas.glow(ox - rx * 0.3, oy - ry * 0.4, rx * 0.45, (255, 255, 255), 1.6)
    return canvas.png()


def forest_sun_mask():
    """Where the sunlight brightens the screen: a soft oval over the hills below the sun, as the camera shows
    them."""
    canvas = Canvas(128, 128, transparent=True)
    cx, cy, radius = 128 * 0.28, 128 * 0.62, 128 * 0.3
    canvas.paint((0, 0, 128, 128), (255, 255, 255),
                 lambda x, y: max(0, 1 - math.hypot(x - cx, (y - cy) * 1.5) / radius) ** 1.2)
    return canvas.png()


def forest_grass():
    """A tuft of blades rising from its bottom edge, lit from the left."""
    canvas, chance = Canvas(64, 256, transparent=True), random.Random(5)
    for _ in range(6):
        base, height, bend = chance.uniform(16, 48), chance.uniform(150, 250), chance.uniform(-18, 18)
        colour = (chance.randint(70, 120), chance.randint(165, 210), chance.randint(60, 90))
        points = []
        for step in range(11):
            t = step / 10
            points.append((base + bend * t * t, 255 - height * t))
        for (ax, ay), (bx, by), step in zip(points, points[1:], range(10)):
            canvas.stroke([(ax, ay), (bx, by)], 5.5 * (1 - step / 11), colour)
    return canvas.png()


def forest_fern():
    """A fern seen from the side: fronds arching out of its root at the middle of the bottom edge."""
    canvas = Canvas(256, 256, transparent=True)
    for angle, length, colour in [(-62, 190, (70, 150, 60)), (62, 190, (70, 150, 60)), (-35, 230, (105, 185, 75)),
                                  (35, 225, (105, 185, 75)), (-8, 245, (130, 205, 90)), (12, 240, (120, 200, 85))]:
        direction = math.radians(angle)
        spine = []
        for step in range(21):
            t = step / 20
            # The frond arches over: it droops more towards its tip.
            a = direction * (1 + 0.9 * t)
            x = 128 + math.sin(a) * length * t
            y = 255 - math.cos(direction * 0.6) * length * t + 60 * t * t * abs(math.sin(direction))
            spine.append((x, y))
        canvas.stroke(spine, 3, colour)
        for (ax, ay), (bx, by), step in zip(spine, spine[1:], range(20)):
            if step < 2:
                continue
            dx, dy = bx - ax, by - ay
            norm = math.hypot(dx, dy) or 1
            leaflet = 26 * math.sin(math.pi * (step / 20) ** 0.8)
            for side in (-1, 1):
                nx, ny = -dy / norm * side, dx / norm * side
                canvas.stroke([(ax, ay), (ax + (nx + dx / norm * 0.6) * leaflet, ay + (ny + dy / norm * 0.6) * leaflet)],
                              5 * (1 - step / 24), colour)
    return canvas.png()


def forest_bird():
    """A bird in flight, seen from below, in four frames of a horizontal strip: wings up, level, down, level."""
    canvas = Canvas(256, 64, transparent=True)
    for frame, lift in enumerate([1, 0.2, -0.7, 0.2]):
        ox = frame * 64 + 32
        canvas.stroke([(ox - 4, 34), (ox + 6, 32), (ox + 12, 30)], 6, (40, 44, 50))
        for side in (-1, 1):
            canvas.stroke([(ox, 32), (ox + side * 13, 32 - lift * 12), (ox + side * 27, 32 - lift * 20 + 4)],
                          4, (40, 44, 50))
    return canvas.png()


def forest_spider():
    """A small spider from above, head up."""
    canvas = Canvas(64, 64, transparent=True)
    for side in (-1, 1):
        for leg, (dx, dy) in enumerate([(14, -16), (17, -4), (16, 8), (12, 18)]):
            knee = (32 + side * dx * 0.7, 30 + dy * 0.5 - 6)
            canvas.stroke([(32, 30 + leg * 2), knee, (32 + side * dx * 1.5, 30 + dy * 1.3)], 2.5, (45, 35, 30))
    canvas.disc(32, 36, 9, (60, 45, 35))
    canvas.disc(32, 24, 5.5, (45, 35, 30))
    canvas.disc(30, 33, 3, (150, 120, 90))
    return canvas.png()


def forest_thread():
    """Silk, lit by the sun: bright on its middle, soft to its sides."""
    canvas = Canvas(16, 32, transparent=True)
    canvas.paint((0, 0, 16, 32), (250, 255, 240), lambda x, y: max(0, 1 - abs(x - 7.5) / 5) ** 1.5)
    return canvas.png()


def forest_beam():
    """A sunbeam: across u it is brightest on its middle line; along v it is even."""
    canvas = Canvas(64, 16, transparent=True)
    canvas.paint((0, 0, 64, 16), (255, 255, 255), lambda x, y: math.sin(math.pi * (x + 0.5) / 64) ** 2)
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (forest_drops, forest_sun_mask, forest_grass, forest_fern, forest_bird,
                                           forest_spider, forest_thread, forest_beam)}
