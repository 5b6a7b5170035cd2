"""Glaze relief textures for the tiles: the ceramic normal map (a wavy glaze with a
fine grain, tileable) and a flat normal map. Written as linear PNG images with a
Texture2D asset beside each that marks them as normal maps."""
import math
import random

from .preview import write_png

SIZE = 512


def _lattice(cells, rng):
    return [[rng.random() for _ in range(cells)] for _ in range(cells)]


def _value_noise(lattice, cells, x, y):
    """Tileable smooth value noise at (x, y) in 0..1, period 1."""
    fx, fy = x * cells, y * cells
    ix, iy = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    x0, x1, y0, y1 = ix % cells, (ix + 1) % cells, iy % cells, (iy + 1) % cells
    a = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * tx
    b = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * tx
    return a + (b - a) * ty


def ceramic_heights(size=SIZE, seed=3060):
    """Heights in texels: broad glaze waves, orange-peel dimples and a fine grain."""
    rng = random.Random(seed)
    octaves = [(4, 2.2), (12, 1.3), (32, 0.55), (96, 0.22)]
    lattices = [(cells, amp, _lattice(cells, rng)) for cells, amp in octaves]
    heights = []
    for j in range(size):
        y = j / size
        row = []
        for i in range(size):
            x = i / size
            row.append(sum(amp * _value_noise(lat, cells, x, y) for cells, amp, lat in lattices))
        heights.append(row)
    return heights


def normal_rows(heights, strength):
    """Tangent-space normals (x right, y up the image) from wrapped central differences."""
    size = len(heights)
    rows = []
    for j in range(size):
        up, down = heights[(j - 1) % size], heights[(j + 1) % size]
        row = []
        for i in range(size):
            dx = (heights[j][(i + 1) % size] - heights[j][(i - 1) % size]) * 0.5 * strength
            dy = (up[i] - down[i]) * 0.5 * strength  # image rows run downwards
            nx, ny, nz = -dx, -dy, 1.0
            inv = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
            row.append(tuple(int(round((v * inv * 0.5 + 0.5) * 255)) for v in (nx, ny, nz)))
        rows.append(row)
    return rows


def texture_asset(source):
    return {"Class": "Texture2D", "Source": source, "SRGB": False, "CompressionSettings": "Normalmap"}


def write_all(write, write_json):
    folder = "/Game/Dunivo2/Tiles"
    maps = {"Normal_Ceramic": (SIZE, normal_rows(ceramic_heights(), strength=6.0)),
            "T_Gach_FlatNormal": (4, [[(128, 128, 255)] * 4 for _ in range(4)])}
    for name, (size, rows) in maps.items():
        source = name + ".source.png"
        write("%s/%s" % (folder, source), write_png(size, size, rows))
        write_json("%s/%s.json" % (folder, name), texture_asset(source))
