"""Placeholder card images: a plan of the room drawn from its meshes' footprints,
written as PNG with zlib."""
import math
import struct
import zlib

from .materials import INSTANCES, ORIGINALS


def write_png(width, height, rows):
    """rows: height lists of width (r, g, b) bytes."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _srgb(c):
    c = max(0.0, min(1.0, c))
    return int(round(255 * (c * 12.92 if c < 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)))


def material_colour(path):
    name = path.rsplit(".", 1)[-1] if path else ""
    params = INSTANCES.get(name, (None, {}))[1]
    c = params.get("BaseColor", (0.5, 0.5, 0.5, 1))
    return tuple(_srgb(v) for v in c[:3])


def _footprint(builder, location, yaw):
    pts = [p for tris in builder.tris.values() for tri in tris for p, _ in tri]
    if not pts:
        return None
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    corners = [(x * c - y * s + location[0], x * s + y * c + location[1])
               for x in (min(xs), max(xs)) for y in (min(ys), max(ys))]
    return (min(p[0] for p in corners), min(p[1] for p in corners),
            max(p[0] for p in corners), max(p[1] for p in corners), max(p[2] for p in pts))


def room_plan(level, meshes, width=480, height=270):
    """Top view with +X up the image; walls dark, furniture in its main colour,
    lamps as warm dots."""
    bg = (28, 32, 38)
    img = [[bg] * width for _ in range(height)]
    shapes = []
    for actor in level.actors:
        if actor.cls != "StaticMeshActor" or actor.name.startswith(("Garden", "Tran")):
            continue
        comp = actor.components[0]
        builder = meshes.get(comp.props["StaticMesh"])
        if builder is None:
            continue
        box = _footprint(builder, actor.location, actor.rotation[1])
        if box is None:
            continue
        glow = any(t.startswith("Den_") for t in actor.tags)
        colour = (255, 214, 140) if glow else material_colour(builder.slots[0][1])
        order = 0 if actor.name.startswith("San") else (1 if actor.name.startswith("Tuong") else 2 + box[4] / 1000.0)
        shapes.append((order, box, colour))
    if not shapes:
        return write_png(width, height, img)
    x0 = min(b[0] for _, b, _ in shapes)
    x1 = max(b[2] for _, b, _ in shapes)
    y0 = min(b[1] for _, b, _ in shapes)
    y1 = max(b[3] for _, b, _ in shapes)
    scale = min((height - 30) / (x1 - x0), (width - 30) / (y1 - y0))
    ox = (width - (y1 - y0) * scale) / 2
    oy = (height - (x1 - x0) * scale) / 2
    for _, (bx0, by0, bx1, by1, _h), colour in sorted(shapes, key=lambda s: s[0]):
        u0, u1 = int(ox + (by0 - y0) * scale), int(ox + (by1 - y0) * scale)
        v0, v1 = int(oy + (x1 - bx1) * scale), int(oy + (x1 - bx0) * scale)
        for v in range(max(v0, 0), min(max(v1, v0 + 1), height)):
            row = img[v]
            for u in range(max(u0, 0), min(max(u1, u0 + 1), width)):
                edge = v in (v0, v1 - 1) or u in (u0, u1 - 1)
                row[u] = tuple(int(c * 0.7) for c in colour) if edge else colour
    return write_png(width, height, img)
