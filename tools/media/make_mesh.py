"""Writes one of the built-in meshes as a text .X file, chosen by the name of the output file."""

import math
import pathlib
import sys


def x_file(vertices, faces):
    """vertices: (x, y, z, u, v); faces: triangles of vertex indices."""
    lines = ["xof 0303txt 0032", "Mesh {", f" {len(vertices)};"]
    lines += [f" {x:.4f};{y:.4f};{z:.4f};{',' if i + 1 < len(vertices) else ';'}"
              for i, (x, y, z, _, _) in enumerate(vertices)]
    lines.append(f" {len(faces)};")
    lines += [f" 3;{a},{b},{c};{',' if i + 1 < len(faces) else ';'}" for i, (a, b, c) in enumerate(faces)]
    lines += [" MeshTextureCoords {", f"  {len(vertices)};"]
    lines += [f"  {u:.4f};{v:.4f};{',' if i + 1 < len(vertices) else ';'}"
              for i, (_, _, _, u, v) in enumerate(vertices)]
    lines += [" }", "}", ""]
    return "\n".join(lines).encode()


def square_xz(left, right, near, far):
    """A flat quad in the xz plane; v grows towards -z, which the objects turn into the screen's down."""
    vertices = [(x, 0.0, z, (x - left) / (right - left), (far - z) / (far - near))
                for z in (near, far) for x in (left, right)]
    return vertices, [(0, 2, 1), (1, 2, 3)]


def clock():
    """100 x 100 about the origin: the face, and the hands once their frames narrow it."""
    return x_file(*square_xz(-50, 50, -50, 50))


def wing():
    """The span along +x from the body, the chord along z."""
    return x_file(*square_xz(0, 100, -50, 50))


def body():
    """A closed spindle along z, 100 long, wound outwards."""
    rings, sides = 9, 8
    vertices = [(0.0, 0.0, -50.0, 0.5, 0.0)]
    for ring in range(1, rings):
        t = ring / rings
        radius = 7 * math.sin(math.pi * t) ** 0.7
        z = -50 + 100 * t
        for side in range(sides):
            a = math.tau * side / sides
            vertices.append((radius * math.cos(a), radius * math.sin(a), z, side / sides, t))
    vertices.append((0.0, 0.0, 50.0, 0.5, 1.0))
    last = len(vertices) - 1

    def at(ring, side):
        return 1 + (ring - 1) * sides + side % sides

    faces = [(0, at(1, s + 1), at(1, s)) for s in range(sides)]
    for ring in range(1, rings - 1):
        for s in range(sides):
            faces += [(at(ring, s), at(ring, s + 1), at(ring + 1, s)),
                      (at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s))]
    faces += [(last, at(rings - 1, s), at(rings - 1, s + 1)) for s in range(sides)]
    return x_file(vertices, faces)


def leaf():
    """A flat leaf of 100 x 100 in the xy plane."""
    vertices = [(x, y, 0.0, (x + 50) / 100, (y + 50) / 100) for y in (-50, 50) for x in (-50, 50)]
    return x_file(vertices, [(0, 2, 1), (1, 2, 3)])


MESHES = {draw.__name__: draw for draw in (clock, wing, body, leaf)}

if __name__ == "__main__":
    output = pathlib.Path(sys.argv[1])
    output.write_bytes(MESHES[output.stem.removeprefix("mesh_")]())
