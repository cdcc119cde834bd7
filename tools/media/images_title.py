"""The title slide: its picture, the falling code's glyphs, the texts and the animated letters."""

import math
import random

from canvas import Canvas
from lettering import CAP, advance, text_image, weave, write, write_centred

CREDITS = ["pictures", "image effects", "light layers", "particles", "generators", "sprites", "3D objects",
           "texts", "sound"]
# The animated letters, each a short glint that runs across it.
WELCOME = "welcome"
GLINT_FRAMES = 8
# Glyph slots in the falling code's strip; the layer counts two more than the strip's square cells.
GLYPHS = "0123456789ABCDEFHKLMNPRTUVXYZ"


def title():
    canvas, chance = Canvas(1280, 800), random.Random(5)
    canvas.gradient((6, 6, 24), (20, 16, 60), (40, 24, 70))
    canvas.glow(640, 380, 520, (90, 70, 190), 0.7)
    for _ in range(160):
        canvas.disc(chance.uniform(0, 1280), chance.uniform(0, 800), chance.uniform(0.4, 1.4), (200, 200, 255))
    weave(canvas, 360, 920, 300, 70, 16)
    write_centred(canvas, "Lumaweave", 520, 80, (255, 255, 255))
    return canvas.png()


def code_glyphs():
    """A strip 32 wide of mirrored glyphs, white, one to a slot of the strip's height over their count, so
    that each glyph the layer picks is whole."""
    width = 32
    height = width * (len(GLYPHS) - 2)
    slot = height / len(GLYPHS)
    canvas = Canvas(width, height, transparent=True)
    size = slot * 0.48
    for index, glyph in enumerate(GLYPHS):
        write(canvas, glyph, (width - size * advance(glyph)) / 2, (index + 0.5) * slot + size * CAP / 2, size,
              (255, 255, 255), 0.16)
    for y in range(height):
        row = slice(y * width, (y + 1) * width)
        canvas.alpha[row] = canvas.alpha[row][::-1]
    canvas.pixels = bytearray(b"\xff" * len(canvas.pixels))
    return canvas.png()


def tag_line():
    return text_image("light, woven into motion", 30, (255, 236, 200), glow=(255, 160, 80)).png()


def caption():
    return text_image("a screensaver for quiet moments", 18, (210, 220, 255)).png()


def credits_line():
    return text_image(" \u00b7 ".join(CREDITS), 18, (200, 230, 255), height=48).png()


def credits_column():
    """The credits one under another, for a text that scrolls upwards."""
    size, line = 17, 52
    canvas = Canvas(300, line * len(CREDITS), transparent=True)
    for index, credit in enumerate(CREDITS):
        write_centred(canvas, credit, line * index + (line + size * CAP) / 2, size, (255, 220, 150))
    return canvas.png()


def site_link():
    return text_image("lumaweave", 22, (150, 210, 255)).png()


def site_visit():
    return text_image("visit lumaweave", 18, (150, 210, 255)).png()


def welcome_letter(letter, frame):
    """One letter of the welcome at `frame` of its glint: it brightens as a band of light sweeps across it, and
    rests in the last frame."""
    image = text_image(letter, 40, (150, 130, 235), weight=0.16)
    if frame == GLINT_FRAMES - 1:
        return image.png()
    reach = image.width + image.height / 2
    band = frame / (GLINT_FRAMES - 2) * reach
    glow = math.sin(math.pi * (frame + 1) / GLINT_FRAMES)
    for y in range(image.height):
        for x in range(image.width):
            at = y * image.width + x
            if not image.alpha[at]:
                continue
            shine = max(glow * 0.7, 1 - abs(x + (image.height - y) / 2 - band) / 12)
            pixel = image.pixels[at * 3:at * 3 + 3]
            image.pixels[at * 3:at * 3 + 3] = bytes(round(p + (255 - p) * shine) for p in pixel)
    return image.png()


def pattern_frame(index):
    """The threads with a glow that travels along them."""
    canvas = Canvas(64, 64, transparent=True)
    shift = index * 8

    def coverage(x, y):
        a = abs(((x + y) % 32) - 16) / 16
        b = abs(((x - y) % 32) - 16) / 16
        glint = 0.5 + 0.5 * math.cos(math.tau * ((x - y + shift) % 64) / 64)
        return max(0.0, 1 - a * 3) * (0.1 + 0.8 * glint ** 2) + max(0.0, 1 - b * 4) * 0.2

    canvas.paint((0, 0, 64, 64), (170, 150, 255), coverage)
    return canvas.png()


def threads_mask():
    """Over the whole picture: the foot, from 660 of its 800 rows, fading in over the first of them."""
    canvas = Canvas(64, 40, transparent=True)
    canvas.paint((0, 0, 64, 40), (255, 255, 255), lambda x, y: (y - 32.5) / 3)
    return canvas.png()


def rings_mask():
    """Over the whole picture: a soft oval about the name and the emblem."""
    canvas = Canvas(128, 80, transparent=True)
    canvas.paint((0, 0, 128, 80), (255, 255, 255),
                 lambda x, y: (1 - math.hypot((x - 64) / 48, (y - 42) / 17)) * 4)
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (title, code_glyphs, tag_line, caption, credits_line, credits_column,
                                           site_link, site_visit, threads_mask, rings_mask)}
for _frame in range(8):
    IMAGES[f"threads_{_frame}"] = lambda frame=_frame: pattern_frame(frame)
for _index, _letter in enumerate(WELCOME):
    for _frame in range(GLINT_FRAMES):
        IMAGES[f"welcome_{_index}_{_frame}"] = lambda letter=_letter, frame=_frame: welcome_letter(letter, frame)
