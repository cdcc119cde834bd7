"""A small RGB or RGBA canvas with anti-aliased shapes that saves itself as an 8-bit PNG."""

import math
import struct
import zlib


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


class Canvas:
    def __init__(self, width, height, transparent=False):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 3)
        # Where nothing has been painted, a transparent canvas stays clear.
        self.alpha = bytearray(width * height) if transparent else None

    def gradient(self, *colours):
        """Fills the canvas from top to bottom through evenly spaced colours."""
        rows = []
        for y in range(self.height):
            stop, t = divmod(y * (len(colours) - 1) / self.height, 1)
            rows.append(bytes(map(round, mix(colours[int(stop)], colours[int(stop) + 1], t))) * self.width)
        self.pixels = bytearray(b"".join(rows))

    def paint(self, box, colour, coverage):
        """Blends a colour into the box (left, top, right, bottom) by coverage(x, y), clamped to 0..1."""
        left, top, right, bottom = box
        solid = bytes(colour)
        for y in range(max(0, int(top)), min(self.height, int(bottom) + 1)):
            for x in range(max(0, int(left)), min(self.width, int(right) + 1)):
                cover = coverage(x, y)
                at = (y * self.width + x) * 3
                clear = self.alpha is not None and self.alpha[at // 3] == 0
                if cover >= 1 or (cover > 0 and clear):
                    self.pixels[at:at + 3] = solid
                elif cover > 0:
                    self.pixels[at:at + 3] = map(round, mix(self.pixels[at:at + 3], colour, cover))
                if self.alpha is not None and cover > 0:
                    self.alpha[at // 3] = max(self.alpha[at // 3], round(min(cover, 1) * 255))

    def disc(self, cx, cy, radius, colour):
        self.stroke([(cx, cy), (cx, cy)], radius * 2, colour)

    def glow(self, cx, cy, radius, colour, strength):
        self.paint((cx - radius, cy - radius, cx + radius, cy + radius), colour,
                   lambda x, y: strength * max(0, 1 - math.hypot(x - cx, y - cy) / radius) ** 2)

    def stroke(self, points, width, colour):
        """Draws a polyline with round ends."""
        reach = width / 2 + 0.5
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            length_squared = dx * dx + dy * dy or 1

            def coverage(x, y):
                t = min(1, max(0, ((x - ax) * dx + (y - ay) * dy) / length_squared))
                return reach - math.hypot(x - ax - t * dx, y - ay - t * dy)

            self.paint((min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach),
                       colour, coverage)

    def ridge(self, height_at, colour):
        """Fills everything below the line y = height_at(x)."""
        line = [height_at(x) for x in range(self.width)]
        self.paint((0, min(line), self.width, self.height), colour, lambda x, y: y - line[x])

    def cone(self, cx, top, bottom, half_width, colour):
        slope = half_width / (bottom - top)
        self.paint((cx - half_width, top, cx + half_width, bottom), colour,
                   lambda x, y: (y - top) * slope - abs(x - cx))

    def rows(self):
        stride = self.width * 3
        return [bytes(self.pixels[y * stride:(y + 1) * stride]) for y in range(self.height)]

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        rows = self.rows()
        if self.alpha is not None:
            rows = [bytes(b for x in range(self.width) for b in (*row[x * 3:x * 3 + 3], self.alpha[y * self.width + x]))
                    for y, row in enumerate(rows)]
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2 if self.alpha is None else 6, 0, 0, 0)
        data = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
