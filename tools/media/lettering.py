"""The product's stroke lettering and its emblem, drawn onto a canvas or into text images of their own."""

import math

from canvas import Canvas

THREADS = [(255, 150, 60), (90, 210, 130), (90, 150, 255)]

# Letters are drawn in units of the x-height, with y = 0 on the base line, growing downwards.
CAP = 1.6
DESCENT = 0.5
GAP = 0.34
SPACE = 0.5


def arc(cx, cy, radius, start, end, ry=None):
    """Points along an arc from `start` to `end` degrees, counter-clockwise as seen on the page."""
    ry = radius if ry is None else ry
    steps = max(6, int(abs(end - start) / 10))
    angles = (math.radians(start + (end - start) * i / steps) for i in range(steps + 1))
    return [(cx + radius * math.cos(a), cy - ry * math.sin(a)) for a in angles]


def dot(x, y):
    return [(x, y), (x, y)]


def _bowl_right(top, bottom, left, reach):
    """A stem's bowl: from the stem at `top` out to `reach` and back to the stem at `bottom`."""
    middle, half = (top + bottom) / 2, (bottom - top) / 2
    return [(left, top)] + arc(left + reach - half, middle, half, 90, -90) + [(left, bottom)]


def _letters():
    c = CAP
    letters = {
        # Lower case.
        "a": (1.0, [arc(0.5, -0.5, 0.5, 0, 360), [(1, -1), (1, 0)]]),
        "b": (1.0, [[(0, -c), (0, 0)], arc(0.5, -0.5, 0.5, 0, 360)]),
        "c": (0.95, [arc(0.5, -0.5, 0.5, 40, 320)]),
        "d": (1.0, [arc(0.5, -0.5, 0.5, 0, 360), [(1, -c), (1, 0)]]),
        "e": (1.0, [[(0, -0.5), (1, -0.5)] + arc(0.5, -0.5, 0.5, 0, 315)]),
        "f": (0.7, [[(0.2, 0), (0.2, -1.25)] + arc(0.5, -1.25, 0.3, 180, 30), [(0, -1), (0.6, -1)]]),
        "g": (1.0, [arc(0.5, -0.5, 0.5, 0, 360), [(1, -1), (1, 0.05)] + arc(0.5, 0.05, 0.5, 0, -160, 0.45)]),
        "h": (0.85, [[(0, -c), (0, 0)], arc(0.425, -0.575, 0.425, 180, 0) + [(0.85, 0)]]),
        "i": (0.0, [[(0, -1), (0, 0)], dot(0, -1.4)]),
        "j": (0.35, [[(0.35, -1), (0.35, 0.1)] + arc(0.05, 0.1, 0.3, 0, -150, 0.4), dot(0.35, -1.4)]),
        "k": (0.75, [[(0, -c), (0, 0)], [(0.72, -1), (0, -0.35)], [(0.25, -0.55), (0.78, 0)]]),
        "l": (0.0, [[(0, -c), (0, 0)]]),
        "m": (1.3, [[(0, -1), (0, 0)], arc(0.325, -0.675, 0.325, 180, 0) + [(0.65, 0)],
                    arc(0.975, -0.675, 0.325, 180, 0) + [(1.3, 0)]]),
        "n": (0.85, [[(0, -1), (0, 0)], arc(0.425, -0.575, 0.425, 180, 0) + [(0.85, 0)]]),
        "o": (1.0, [arc(0.5, -0.5, 0.5, 0, 360)]),
        "p": (1.0, [[(0, -1), (0, DESCENT)], arc(0.5, -0.5, 0.5, 0, 360)]),
        "q": (1.0, [arc(0.5, -0.5, 0.5, 0, 360), [(1, -1), (1, DESCENT)]]),
        "r": (0.6, [[(0, -1), (0, 0)], arc(0.5, -0.5, 0.5, 180, 70)]),
        "s": (0.75, [arc(0.375, -0.75, 0.375, 40, 270, 0.25) + arc(0.375, -0.25, 0.375, 90, -140, 0.25)]),
        "t": (0.65, [[(0.25, -1.4), (0.25, -0.25)] + arc(0.5, -0.25, 0.25, 180, 300), [(0, -1), (0.6, -1)]]),
        "u": (0.85, [[(0, -1)] + arc(0.425, -0.425, 0.425, 180, 360), [(0.85, -1), (0.85, 0)]]),
        "v": (0.8, [[(0, -1), (0.4, 0), (0.8, -1)]]),
        "w": (1.3, [[(0, -1), (0.325, 0), (0.65, -0.8), (0.975, 0), (1.3, -1)]]),
        "x": (0.8, [[(0, -1), (0.8, 0)], [(0.8, -1), (0, 0)]]),
        "y": (0.8, [[(0, -1), (0.4, 0)], [(0.8, -1), (0.4, 0), (0.15, DESCENT)]]),
        "z": (0.8, [[(0, -1), (0.8, -1), (0, 0), (0.8, 0)]]),
        # Capitals.
        "A": (1.1, [[(0, 0), (0.55, -c), (1.1, 0)], [(0.2, -0.55), (0.9, -0.55)]]),
        "B": (0.95, [_bowl_right(-c, -0.8, 0, 0.85) + _bowl_right(-0.8, 0, 0, 0.95)[1:] + [(0, -c)]]),
        "C": (1.2, [arc(0.7, -0.8, 0.7, 45, 315, 0.8)]),
        "D": (1.1, [[(0, 0), (0, -c), (0.3, -c)] + arc(0.3, -0.8, 0.8, 90, -90) + [(0, 0)]]),
        "E": (0.8, [[(0.8, -c), (0, -c), (0, 0), (0.8, 0)], [(0, -0.8), (0.65, -0.8)]]),
        "F": (0.8, [[(0.8, -c), (0, -c), (0, 0)], [(0, -0.8), (0.6, -0.8)]]),
        "G": (1.3, [arc(0.7, -0.8, 0.7, 45, 355, 0.8) + [(1.4, -0.7), (0.85, -0.7)]]),
        "H": (1.0, [[(0, -c), (0, 0)], [(1, -c), (1, 0)], [(0, -0.8), (1, -0.8)]]),
        "I": (0.0, [[(0, -c), (0, 0)]]),
        "J": (0.65, [[(0.65, -c), (0.65, -0.35)] + arc(0.325, -0.35, 0.325, 0, -180, 0.35)]),
        "K": (0.9, [[(0, -c), (0, 0)], [(0.85, -c), (0, -0.6)], [(0.3, -0.85), (0.9, 0)]]),
        "L": (0.8, [[(0, -c), (0, 0), (0.8, 0)]]),
        "M": (1.25, [[(0, 0), (0, -c), (0.625, -0.5), (1.25, -c), (1.25, 0)]]),
        "N": (1.0, [[(0, 0), (0, -c), (1, 0), (1, -c)]]),
        "O": (1.4, [arc(0.7, -0.8, 0.7, 0, 360, 0.8)]),
        "P": (0.95, [_bowl_right(-c, -0.7, 0, 0.95) + [(0, 0)]]),
        "Q": (1.4, [arc(0.7, -0.8, 0.7, 0, 360, 0.8), [(0.85, -0.35), (1.4, 0.1)]]),
        "R": (0.95, [_bowl_right(-c, -0.7, 0, 0.95) + [(0, 0)], [(0.45, -0.7), (0.95, 0)]]),
        "S": (1.0, [arc(0.5, -1.2, 0.5, 35, 270, 0.4) + arc(0.5, -0.4, 0.5, 90, -145, 0.4)]),
        "T": (1.0, [[(0, -c), (1, -c)], [(0.5, -c), (0.5, 0)]]),
        "U": (1.0, [[(0, -c), (0, -0.5)] + arc(0.5, -0.5, 0.5, 180, 360) + [(1, -c)]]),
        "V": (1.1, [[(0, -c), (0.55, 0), (1.1, -c)]]),
        "W": (1.6, [[(0, -c), (0.4, 0), (0.8, -1.1), (1.2, 0), (1.6, -c)]]),
        "X": (1.0, [[(0, -c), (1, 0)], [(1, -c), (0, 0)]]),
        "Y": (1.0, [[(0, -c), (0.5, -0.8), (1, -c)], [(0.5, -0.8), (0.5, 0)]]),
        "Z": (1.0, [[(0, -c), (1, -c), (0, 0), (1, 0)]]),
        # Figures.
        "0": (1.0, [arc(0.5, -0.8, 0.5, 0, 360, 0.8)]),
        "1": (0.5, [[(0, -1.25), (0.5, -c), (0.5, 0)]]),
        "2": (1.0, [arc(0.5, -1.15, 0.45, 160, -35) + [(0, 0), (1, 0)]]),
        "3": (0.95, [arc(0.48, -1.22, 0.4, 150, -90, 0.38) + arc(0.48, -0.42, 0.45, 90, -150, 0.42)]),
        "4": (1.05, [[(0.8, 0), (0.8, -c), (0, -0.45), (1.05, -0.45)]]),
        "5": (1.0, [[(0.9, -c), (0.15, -c), (0.1, -0.85)] + arc(0.5, -0.5, 0.5, 135, -150)]),
        "6": (1.0, [arc(0.5, -0.5, 0.5, 0, 360), arc(0.95, -0.5, 0.95, 180, 108, 1.1)]),
        "7": (1.0, [[(0, -c), (1, -c), (0.35, 0)]]),
        "8": (0.95, [arc(0.475, -1.22, 0.4, 0, 360, 0.38), arc(0.475, -0.42, 0.475, 0, 360, 0.42)]),
        "9": (1.0, [arc(0.5, -1.1, 0.5, 0, 360), arc(0.05, -1.1, 0.95, 0, -72, 1.1)]),
        # Signs.
        ".": (0.0, [dot(0, 0)]),
        ",": (0.1, [[(0.1, -0.05), (0, 0.3)]]),
        ":": (0.0, [dot(0, 0), dot(0, -0.8)]),
        ";": (0.1, [dot(0.1, -0.8), [(0.1, -0.05), (0, 0.3)]]),
        "-": (0.6, [[(0, -0.6), (0.6, -0.6)]]),
        "'": (0.0, [[(0, -c), (0, -1.2)]]),
        "!": (0.0, [[(0, -c), (0, -0.45)], dot(0, 0)]),
        "?": (0.9, [arc(0.45, -1.15, 0.45, 160, -60) + [(0.45, -0.45)], dot(0.45, 0)]),
        "/": (0.7, [[(0, 0.1), (0.7, -c - 0.1)]]),
        "(": (0.35, [arc(0.9, -0.7, 0.9, 140, 220, 1.2)]),
        ")": (0.35, [arc(-0.55, -0.7, 0.9, 40, -40, 1.2)]),
        "+": (0.8, [[(0, -0.6), (0.8, -0.6)], [(0.4, -1.0), (0.4, -0.2)]]),
        "=": (0.8, [[(0, -0.45), (0.8, -0.45)], [(0, -0.8), (0.8, -0.8)]]),
        "&": (1.1, [[(1.1, 0), (0.25, -1.0)] + arc(0.45, -1.2, 0.3, 225, -45) + [(0.2, -0.55)]
                    + arc(0.45, -0.35, 0.4, 150, -30, 0.35) + [(1.05, -0.55)]]),
        "\u00b7": (0.0, [dot(0, -0.55)]),
        "*": (0.8, [[(0.4, -1.5), (0.4, -0.7)], [(0.05, -1.3), (0.75, -0.9)], [(0.75, -1.3), (0.05, -0.9)]]),
    }
    return letters


LETTERS = _letters()


def advance(text):
    """The width of a line in x-heights, without a gap after the last letter."""
    total = sum(SPACE if letter == " " else LETTERS[letter][0] for letter in text)
    return total + GAP * max(0, len(text) - 1)


def write(canvas, text, left, base_line, size, colour, weight=0.15):
    x = left
    for letter in text:
        if letter == " ":
            x += (SPACE + GAP) * size
            continue
        width, strokes = LETTERS[letter]
        for stroke in strokes:
            canvas.stroke([(x + u * size, base_line + v * size) for u, v in stroke], size * weight, colour)
        x += (width + GAP) * size


def write_centred(canvas, text, base_line, size, colour, weight=0.15):
    write(canvas, text, (canvas.width - size * advance(text)) / 2, base_line, size, colour, weight)


def text_image(text, size, colour=(255, 255, 255), weight=0.15, width=None, height=None, glow=None):
    """A transparent image of one line, centred; by default just large enough to hold it. `glow` is a
    colour drawn softly behind the letters."""
    margin = size * weight + 2
    width = width or math.ceil(size * advance(text) + 2 * margin)
    height = height or math.ceil(size * (CAP + DESCENT) + 2 * margin)
    canvas = Canvas(width, height, transparent=True)
    base_line = (height + size * (CAP - DESCENT)) / 2
    if glow:
        write_centred(canvas, text, base_line, size, glow, weight * 2.5)
        canvas.alpha = bytearray(a // 4 for a in canvas.alpha)
    write_centred(canvas, text, base_line, size, colour, weight)
    return canvas


def weave(canvas, left, right, middle, swing, width):
    """The emblem: three braided threads."""
    for index, colour in enumerate(THREADS):
        points = [(left + (right - left) * i / 64, middle + swing * math.sin(math.tau * (i / 48 + index / 3)))
                  for i in range(65)]
        canvas.stroke(points, width, colour)
