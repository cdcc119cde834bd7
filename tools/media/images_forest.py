"""The forest slide's own pictures: where the sun lights the hills, and a sunbeam."""

import math

from canvas import Canvas


def forest_sun_mask():
    """Where the sunlight brightens the screen: a soft oval over the hills below the sun, as the camera shows
    them."""
    canvas = Canvas(128, 128, transparent=True)
    cx, cy, radius = 128 * 0.28, 128 * 0.62, 128 * 0.3
    canvas.paint((0, 0, 128, 128), (255, 255, 255),
                 lambda x, y: max(0, 1 - math.hypot(x - cx, (y - cy) * 1.5) / radius) ** 1.2)
    return canvas.png()


def forest_beam():
    """A sunbeam: across u it is brightest on its middle line; along v it is even."""
    canvas = Canvas(64, 16, transparent=True)
    canvas.paint((0, 0, 64, 16), (255, 255, 255), lambda x, y: math.sin(math.pi * (x + 0.5) / 64) ** 2)
    return canvas.png()


IMAGES = {draw.__name__: draw for draw in (forest_sun_mask, forest_beam)}
