"""The reef slide's picture and the sprites that swim over it."""

import math
import random

from canvas import Canvas, mix


def tint(a, b, t):
    return tuple(round(c) for c in mix(a, b, t))


def branch(canvas, chance, x, y, angle, length, width, colour, depth):
    """A branching coral, growing upwards from (x, y); angle 0 is straight up."""
    end_x, end_y = x + length * math.sin(angle), y - length * math.cos(angle)
    canvas.stroke([(x, y), (end_x, end_y)], width, colour)
    if depth == 0:
        canvas.disc(end_x, end_y, width * 0.7, tint(colour, (255, 240, 220), 0.35))
        return
    for turn in (-1, 1):
        branch(canvas, chance, end_x, end_y, angle + turn * chance.uniform(0.25, 0.6), length * chance.uniform(0.62, 0.8),
               width * 0.72, colour, depth - 1)


def brain_coral(canvas, x, y, radius, colour):
    """A low dome with grooves winding across it."""
    dark = tint(colour, (20, 30, 50), 0.45)
    canvas.paint((x - radius, y - radius, x + radius, y + 2), colour,
                 lambda px, py: min(radius - math.hypot(px - x, (py - y) * 1.6), y + 2 - py))
    canvas.paint((x - radius, y - radius, x + radius, y + 2), dark,
                 lambda px, py: 0.5 * (math.hypot(px - x, (py - y) * 1.6) < radius - 3)
                 * max(0, math.sin((px - x) * 0.35 + 3 * math.sin((py - y) * 0.2)) - 0.55) * 2.2)


def sea_fan(canvas, chance, x, y, height, colour):
    """A flat fan of thin twigs from one foot."""
    for i in range(15):
        angle = -1.0 + 2.0 * i / 14 + chance.uniform(-0.05, 0.05)
        points = [(x, y)]
        for step in range(1, 7):
            reach = height * step / 6
            points.append((x + reach * math.sin(angle) * 0.8 + chance.uniform(-3, 3), y - reach * math.cos(angle * 0.7)))
        canvas.stroke(points, 2.2, colour)
    for _ in range(6):
        level = chance.uniform(0.3, 0.9) * height
        canvas.stroke([(x - level * 0.7, y - level * 0.8), (x, y - level * 1.02), (x + level * 0.7, y - level * 0.8)],
                      1.4, colour)


def weed(canvas, chance, x, y, height, colour):
    sway, phase = chance.uniform(8, 22), chance.uniform(0, math.tau)
    points = [(x + sway * math.sin(phase + k * 0.5) * k / 12, y - height * k / 12) for k in range(13)]
    canvas.stroke(points, chance.uniform(5, 8), colour)


def anemone(canvas, x, y, radius, colour):
    for i in range(19):
        a = math.pi * (0.08 + 0.84 * i / 18)
        tip = (x - radius * math.cos(a), y - radius * math.sin(a) * 1.1)
        canvas.stroke([(x + (tip[0] - x) * 0.2, y), ((x + tip[0]) / 2 + 4 * math.sin(i), (y + tip[1]) / 2), tip], 6,
                      colour)
        canvas.disc(*tip, 3.5, tint(colour, (255, 255, 255), 0.5))
    canvas.paint((x - radius * 0.5, y - 10, x + radius * 0.5, y + 14), (150, 60, 110),
                 lambda px, py: 4 * (1 - math.hypot((px - x) / (radius * 0.5), (py - y - 4) / 10)))


def reef():
    """Blue water over a reef: the bright surface above, shafts of light, a far reef and corals on the sand."""
    canvas, chance = Canvas(1280, 800), random.Random(48)
    canvas.gradient((110, 205, 225), (40, 140, 195), (18, 88, 150), (12, 60, 115), (10, 48, 95))
    canvas.glow(640, -120, 700, (200, 245, 255), 0.55)
    # Shafts of light from the surface, leaning a little to the right as they go down.
    for top, lean, half, strength in [(180, 0.25, 40, 0.16), (470, 0.22, 60, 0.14), (760, 0.2, 34, 0.18),
                                      (1010, 0.18, 56, 0.12)]:
        def shaft(px, py, top=top, lean=lean, half=half, strength=strength):
            across = abs(px - (top + lean * py)) / (half * (1 + py / 500))
            return strength * max(0, 1 - across) * max(0, 1 - py / 720)
        canvas.paint((top - half, 0, top + lean * 720 + half * 3, 720), (210, 245, 255), shaft)
    # The far reef, hazy in the blue.
    canvas.ridge(lambda x: 560 + 30 * math.sin(x / 130 + 1) + 18 * math.sin(x / 41), (26, 86, 128))
    for _ in range(10):
        branch(canvas, chance, chance.uniform(0, 1280), 590, chance.uniform(-0.2, 0.2), 34, 7, (36, 100, 140), 3)
    # The sand, lighter where the light falls.
    shore = lambda x: 665 + 14 * math.sin(x / 210) + 6 * math.sin(x / 57 + 2)
    canvas.ridge(shore, (178, 176, 146))
    # Ripples the current has left in it.
    canvas.paint((0, 640, 1280, 800), (150, 150, 124),
                 lambda px, py: (py > shore(px) + 4) * 0.5 * max(0, math.sin(py / 3.2 + 3 * math.sin(px / 70)) - 0.4))
    canvas.paint((0, 640, 1280, 800), (120, 134, 130), lambda px, py: (py - 660) / 260)
    for _ in range(120):
        canvas.disc(chance.uniform(0, 1280), chance.uniform(690, 800), chance.uniform(0.8, 2.2), (178, 184, 160))
    # Rocks the corals grow on.
    for x, y, rx, ry in [(150, 700, 150, 56), (520, 712, 110, 40), (1120, 695, 170, 62), (840, 726, 90, 32)]:
        canvas.paint((x - rx, y - ry, x + rx, y + ry), (82, 94, 98),
                     lambda px, py, x=x, y=y, rx=rx, ry=ry: 20 * (1 - math.hypot((px - x) / rx, (py - y) / ry)))
        canvas.paint((x - rx, y - ry, x + rx, y + ry), (130, 140, 140),
                     lambda px, py, x=x, y=y, rx=rx, ry=ry: 0.6 * max(0, 1 - math.hypot((px - x + rx * 0.2) / rx,
                                                                                       (py - y + ry * 0.5) / ry) * 1.4))
        speckles = random.Random(x)
        for _ in range(rx // 3):
            a, d = speckles.uniform(0, math.tau), speckles.uniform(0, 0.85) ** 0.5
            canvas.disc(x + rx * d * math.cos(a), y + ry * d * math.sin(a), speckles.uniform(2, 6),
                        speckles.choice([(70, 82, 88), (104, 116, 104), (96, 90, 100)]))
    for x, height in [(60, 150), (300, 200), (690, 130), (960, 180), (1250, 160)]:
        for offset in (-10, 8):
            weed(canvas, chance, x + offset, 760, height, (40, 130, 80))
    sea_fan(canvas, chance, 1040, 660, 150, (200, 80, 140))
    sea_fan(canvas, chance, 250, 675, 120, (150, 90, 200))
    for x, y, colour in [(110, 670, (240, 130, 80)), (620, 705, (245, 170, 90)), (1180, 660, (240, 110, 110)),
                         (880, 720, (230, 150, 200))]:
        for angle in (-0.35, 0, 0.35):
            branch(canvas, chance, x + angle * 40, y, angle, 42, 10, colour, 4)
    brain_coral(canvas, 430, 730, 70, (200, 170, 90))
    brain_coral(canvas, 770, 752, 56, (150, 190, 120))
    anemone(canvas, 540, 700, 56, (240, 120, 170))
    # A starfish on the sand.
    for arm in range(5):
        a = math.tau * arm / 5 - math.pi / 2
        canvas.stroke([(330, 775), (330 + 24 * math.cos(a), 775 + 16 * math.sin(a))], 9, (230, 110, 60))
    return canvas.png()


def reef_bubble():
    """A clear bubble: a bright rim and a highlight at its top left."""
    canvas = Canvas(32, 32, transparent=True)
    canvas.paint((0, 0, 32, 32), (225, 245, 255),
                 lambda x, y: max(0, 1 - abs(math.hypot(x - 15.5, y - 15.5) - 13) / 2.5) * 0.9
                 + 0.25 * (math.hypot(x - 15.5, y - 15.5) < 13))
    canvas.disc(11, 10, 3.2, (255, 255, 255))
    return canvas.png()


def reef_turtle():
    """A sea turtle from the side, swimming to the right."""
    canvas = Canvas(192, 128, transparent=True)
    flipper = (95, 120, 80)
    canvas.stroke([(110, 70), (140, 108), (158, 118)], 16, flipper)
    canvas.stroke([(70, 74), (52, 100), (38, 106)], 12, flipper)
    canvas.stroke([(142, 58), (162, 54), (176, 60)], 20, (110, 135, 90))
    canvas.disc(172, 57, 3, (20, 20, 20))
    canvas.paint((20, 20, 160, 90), (120, 90, 50),
                 lambda x, y: 6 * (1 - math.hypot((x - 90) / 62, (y - 62) / 34)) * (y < 76) + (y >= 76) * 0)
    canvas.paint((20, 20, 160, 90), (150, 115, 60),
                 lambda x, y: (math.hypot((x - 90) / 62, (y - 62) / 34) < 0.95 and y < 74)
                 * max(0, 1.2 - 2.2 * abs(math.sin((x - 90) * 0.09) * math.sin((y - 40) * 0.13))))
    canvas.paint((28, 70, 152, 80), (200, 190, 140),
                 lambda x, y: min(y - 70, 80 - y, 1 - abs(x - 90) / 62) * 2)
    canvas.stroke([(60, 62), (110, 64), (150, 62)], 1.6, (80, 60, 30))
    return canvas.png()


def reef_jelly():
    """A jellyfish: a glowing bell above trailing tentacles."""
    canvas = Canvas(96, 128, transparent=True)
    for i in range(7):
        x = 22 + i * 8.5
        points = [(x + 4 * math.sin(k * 0.6 + i), 46 + k * 10) for k in range(8)]
        canvas.stroke(points, 2, (250, 190, 230))
    canvas.stroke([(40, 44), (36, 80), (44, 104)], 6, (255, 150, 210))
    canvas.stroke([(56, 44), (60, 84), (52, 110)], 6, (255, 150, 210))
    canvas.paint((6, 4, 90, 52), (255, 175, 225),
                 lambda x, y: 8 * (1 - math.hypot((x - 48) / 42, (y - 48) / 42)) * (y <= 50) * 0.5 + 0.5 * (
                     math.hypot((x - 48) / 42, (y - 48) / 42) < 1 and y <= 50))
    canvas.glow(48, 30, 26, (255, 235, 250), 0.7)
    return canvas.png()


def reef_fish():
    """A small striped fish, head to the right."""
    canvas = Canvas(64, 32, transparent=True)
    canvas.paint((0, 0, 64, 32), (90, 190, 240), lambda x, y: 6 * (1 - math.hypot((x - 36) / 22, (y - 16) / 9)))
    canvas.paint((2, 4, 18, 28), (60, 150, 220), lambda x, y: min(x - 3, 18 - x, 2 + (16 - x) * 0.7 - abs(y - 16)))
    canvas.paint((20, 6, 56, 26), (250, 220, 70),
                 lambda x, y: (math.hypot((x - 36) / 22, (y - 16) / 9) < 0.92) * (abs(y - 17) < 2.2))
    canvas.disc(50, 14, 2.2, (20, 20, 30))
    return canvas.png()


def reef_crab():
    """A red crab facing the viewer, claws up."""
    canvas = Canvas(96, 64, transparent=True)
    red, dark = (225, 80, 50), (160, 45, 30)
    for side in (-1, 1):
        for leg in range(3):
            canvas.stroke([(48 + side * 14, 40 + leg * 4), (48 + side * (30 + leg * 4), 36 + leg * 6),
                           (48 + side * (36 + leg * 5), 54 + leg * 3)], 3.5, dark)
        canvas.stroke([(48 + side * 16, 32), (48 + side * 26, 18), (48 + side * 24, 10)], 5, red)
        canvas.disc(48 + side * 24, 10, 8, red)
        canvas.stroke([(48 + side * 20, 6), (48 + side * 28, 3)], 3, dark)
    canvas.paint((20, 24, 76, 54), red, lambda x, y: 6 * (1 - math.hypot((x - 48) / 26, (y - 40) / 14)))
    for side in (-1, 1):
        canvas.stroke([(48 + side * 6, 28), (48 + side * 8, 20)], 2.5, dark)
        canvas.disc(48 + side * 8, 19, 3, (250, 250, 240))
        canvas.disc(48 + side * 8, 19, 1.5, (10, 10, 10))
    return canvas.png()


def reef_seahorse():
    """A seahorse upright, facing right, its tail curled under it."""
    canvas = Canvas(64, 112, transparent=True)
    colour, ridge = (250, 185, 60), (200, 120, 40)
    canvas.paint((8, 40, 30, 76), (255, 220, 140), lambda x, y: 1.5 * (1 - math.hypot((x - 22) / 9, (y - 58) / 16)))
    spine = [(34, 22), (30, 34), (32, 46), (40, 60), (38, 74), (31, 86), (32, 98), (41, 102), (46, 95), (40, 90)]
    widths = [14, 15, 18, 20, 16, 10, 7, 5, 4]
    for (a, b), width in zip(zip(spine, spine[1:]), widths):
        canvas.stroke([a, b], width, colour)
    for y in range(40, 84, 6):
        canvas.stroke([(30 + (y - 40) * 0.15, y), (44 - abs(y - 60) * 0.25, y + 1)], 1.2, ridge)
    canvas.disc(34, 18, 10, colour)
    canvas.stroke([(40, 20), (52, 24)], 5, colour)
    canvas.stroke([(28, 8), (32, 4), (36, 8)], 3, ridge)
    canvas.disc(37, 16, 2.2, (30, 20, 20))
    return canvas.png()


def reef_sun():
    """The sun seen up through the surface: a bright core and soft rays all round."""
    canvas = Canvas(256, 256, transparent=True)

    def coverage(x, y):
        dx, dy = x - 127.5, y - 127.5
        r = math.hypot(dx, dy) / 128
        rays = (0.5 + 0.5 * math.cos(14 * math.atan2(dy, dx))) ** 3 * max(0, 1 - r) ** 1.3 * 0.75
        return max(1.4 * (1 - r / 0.12), 0.7 * max(0, 1 - r / 0.45) ** 2, rays)

    canvas.paint((0, 0, 256, 256), (255, 252, 235), coverage)
    return canvas.png()


def reef_caustics():
    """Light focused by the waves: a tiling net of bright lines, which the light on the floor thresholds."""
    size, chance = 256, random.Random(11)
    waves = [(chance.choice([-1, 1]) * chance.randint(4, 12), chance.randint(3, 9), chance.uniform(0, math.tau))
             for _ in range(4)]

    def level(x, y):
        # Warped by waves whose periods divide the side, so that the net still tiles.
        u = x + 10 * math.sin(math.tau * 3 * y / size)
        v = y + 10 * math.sin(math.tau * 2 * x / size + 1)
        return max((1 - abs(math.sin(math.pi * (fx * u + fy * v) / size + phase))) ** 4
                   for fx, fy, phase in waves)

    canvas = Canvas(size, size)
    canvas.pixels = bytearray(b"".join(bytes([round(255 * level(x, y))] * 3) for y in range(size) for x in range(size)))
    return canvas.png()


def reef_floor():
    """Where the light plays on the floor: the sand, from a little above its shore down."""
    canvas = Canvas(256, 256, transparent=True)
    canvas.paint((0, 0, 256, 256), (255, 255, 255), lambda x, y: (y - 200) / 24)
    return canvas.png()


def reef_surface():
    """Where the water effect lies: the band under the surface, fading out downwards."""
    canvas = Canvas(256, 256, transparent=True)
    canvas.paint((0, 0, 256, 256), (255, 255, 255), lambda x, y: min(1.0, 1.6 * (1 - y / 80)))
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (reef, reef_bubble, reef_turtle, reef_jelly, reef_fish, reef_crab, reef_seahorse, reef_sun,
                                           reef_caustics, reef_floor,
                                           reef_surface)}
