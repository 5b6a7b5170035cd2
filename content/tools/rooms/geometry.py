"""Mesh building: boxes, chamfered boxes, cylinders, cones, spheres and walls
with openings, written as StaticMesh JSON. Centimetres, Z up, X forward, Y right.
Triangles wind so that cross(B - A, C - A) points out of the front face."""
import math


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    n = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


def rot_z(deg):
    """Rotation about Z (yaw) as a point transform."""
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return lambda p: (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


def rot_y(deg):
    """Rotation about Y; positive lifts +X towards +Z (pitch up)."""
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return lambda p: (p[0] * c - p[2] * s, p[1], p[0] * s + p[2] * c)


def compose(*fs):
    """Applies the transforms right to left, like matrix products."""
    def apply(p):
        for f in reversed(fs):
            p = f(p)
        return p
    return apply


def _planar_uv(p, n):
    """UVs in metres on the plane the normal faces most; tangent along U."""
    ax = max(range(3), key=lambda i: abs(n[i]))
    if ax == 2:
        return (p[0] / 100.0, p[1] / 100.0), (1.0, 0.0, 0.0)
    if ax == 0:
        return (p[1] / 100.0, -p[2] / 100.0), (0.0, 1.0, 0.0)
    return (p[0] / 100.0, -p[2] / 100.0), (1.0, 0.0, 0.0)


class MeshBuilder:
    """Collects triangles per material slot. A transform (point function, rigid)
    and an offset apply to every primitive added until they are changed."""

    def __init__(self):
        self.slots = []          # [(slot name, material path)]
        self.tris = {}           # slot index -> [(v0, v1, v2)], v = (pos, normal)
        self.transform = None
        self.offset = (0.0, 0.0, 0.0)

    def slot(self, name, material):
        for i, (n, _) in enumerate(self.slots):
            if n == name:
                return i
        self.slots.append((name, material))
        self.tris[len(self.slots) - 1] = []
        return len(self.slots) - 1

    def _xf(self, p):
        if self.transform:
            p = self.transform(p)
        return (p[0] + self.offset[0], p[1] + self.offset[1], p[2] + self.offset[2])

    def _xn(self, n):
        if self.transform:
            o = self.transform((0.0, 0.0, 0.0))
            q = self.transform(n)
            n = _sub(q, o)
        return _norm(n)

    def triangle_count(self):
        return sum(len(t) for t in self.tris.values())

    def add_tri(self, slot, a, b, c, na=None, nb=None, nc=None):
        a, b, c = self._xf(a), self._xf(b), self._xf(c)
        face = _cross(_sub(b, a), _sub(c, a))
        if _dot(face, face) < 1e-12:
            return
        face = _norm(face)
        na = self._xn(na) if na else face
        nb = self._xn(nb) if nb else face
        nc = self._xn(nc) if nc else face
        if _dot(face, _norm((na[0] + nb[0] + nc[0], na[1] + nb[1] + nc[1], na[2] + nb[2] + nc[2]))) < 0:
            b, c, nb, nc = c, b, nc, nb
        self.tris[self.slot_index(slot)].append(((a, na), (b, nb), (c, nc)))

    def slot_index(self, slot):
        return slot if isinstance(slot, int) else self.slot(slot, None)

    def add_polygon(self, slot, points, normal):
        """Convex polygon facing the normal (winding fixed up as needed)."""
        for i in range(1, len(points) - 1):
            self.add_tri(slot, points[0], points[i], points[i + 1], normal, normal, normal)

    def add_quad_faces(self, slot, lo, hi, faces="xXyYzZ"):
        """Axis-aligned box from corner lo to hi; faces lists which sides to emit
        (x = -X, X = +X, ...)."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        quads = {
            "x": ([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], (-1, 0, 0)),
            "X": ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0)),
            "y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0)),
            "Y": ([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0)),
            "z": ([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1)),
            "Z": ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1)),
        }
        for f in faces:
            pts, n = quads[f]
            self.add_polygon(slot, pts, n)

    def box(self, slot, lo, hi, faces="xXyYzZ"):
        self.add_quad_faces(slot, lo, hi, faces)

    def box_c(self, slot, centre, size, faces="xXyYzZ"):
        """Box by its centre and full size."""
        lo = tuple(centre[i] - size[i] / 2.0 for i in range(3))
        hi = tuple(centre[i] + size[i] / 2.0 for i in range(3))
        self.box(slot, lo, hi, faces)

    def bevel_box(self, slot, lo, hi, bevel):
        """Box with chamfered edges and corners (44 triangles)."""
        c = tuple((lo[i] + hi[i]) / 2.0 for i in range(3))
        h = tuple((hi[i] - lo[i]) / 2.0 for i in range(3))
        b = min(bevel, min(h) * 0.95)
        if b <= 0.01:
            self.box(slot, lo, hi)
            return

        def p(sx, sy, sz, ix, iy, iz):
            # Corner with signs s; i* = 1 pulls that coordinate in by the bevel.
            return (c[0] + sx * (h[0] - ix * b), c[1] + sy * (h[1] - iy * b), c[2] + sz * (h[2] - iz * b))

        for axis in range(3):
            for s in (-1, 1):
                pts = []
                for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    sg = [0, 0, 0]
                    sg[axis] = s
                    sg[(axis + 1) % 3] = u
                    sg[(axis + 2) % 3] = v
                    inset = [1, 1, 1]
                    inset[axis] = 0
                    pts.append(p(*sg, *inset))
                n = [0, 0, 0]
                n[axis] = s
                self.add_polygon(slot, pts, tuple(n))
        for axis in range(3):  # edges parallel to this axis
            a1, a2 = (axis + 1) % 3, (axis + 2) % 3
            for s1 in (-1, 1):
                for s2 in (-1, 1):
                    pts = []
                    for sa in (-1, 1):
                        for first in (True, False):
                            sg = [0, 0, 0]
                            sg[axis], sg[a1], sg[a2] = sa, s1, s2
                            inset = [1, 1, 1]
                            inset[a1 if first else a2] = 0
                            pts.append(p(*sg, *inset))
                    pts = [pts[0], pts[1], pts[3], pts[2]]
                    n = [0.0, 0.0, 0.0]
                    n[a1], n[a2] = s1, s2
                    self.add_polygon(slot, pts, _norm(tuple(n)))
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    pts = [p(sx, sy, sz, 0, 1, 1), p(sx, sy, sz, 1, 0, 1), p(sx, sy, sz, 1, 1, 0)]
                    self.add_polygon(slot, pts, _norm((sx, sy, sz)))

    def bevel_box_c(self, slot, centre, size, bevel):
        lo = tuple(centre[i] - size[i] / 2.0 for i in range(3))
        hi = tuple(centre[i] + size[i] / 2.0 for i in range(3))
        self.bevel_box(slot, lo, hi, bevel)

    def cone(self, slot, base, r0, r1, height, segments=16, caps=True):
        """Frustum along +Z from base (radius r0) to base + height (radius r1)."""
        bx, by, bz = base
        slope = (r0 - r1) / height if height else 0.0
        ring = []
        for i in range(segments):
            a = 2.0 * math.pi * i / segments
            ring.append((math.cos(a), math.sin(a)))
        for i in range(segments):
            (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % segments]
            p00 = (bx + c0 * r0, by + s0 * r0, bz)
            p10 = (bx + c1 * r0, by + s1 * r0, bz)
            p01 = (bx + c0 * r1, by + s0 * r1, bz + height)
            p11 = (bx + c1 * r1, by + s1 * r1, bz + height)
            n0 = _norm((c0, s0, slope))
            n1 = _norm((c1, s1, slope))
            if r0 > 0.001:
                self.add_tri(slot, p00, p10, p11 if r1 > 0.001 else p01, n0, n1, n1)
            if r1 > 0.001:
                self.add_tri(slot, p00, p11, p01, n0, n1, n0)
        if caps:
            for z, r, nz in ((bz, r0, -1), (bz + height, r1, 1)):
                if r > 0.001:
                    self.add_polygon(slot, [(bx + c * r, by + s * r, z) for c, s in ring], (0, 0, nz))

    def cylinder(self, slot, base, radius, height, segments=16, caps=True):
        self.cone(slot, base, radius, radius, height, segments, caps)

    def sphere(self, slot, centre, radius, rings=6, segments=10, squash=1.0):
        cx, cy, cz = centre

        def pt(i, j):
            th = math.pi * i / rings
            ph = 2.0 * math.pi * j / segments
            n = (math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph), math.cos(th))
            return (cx + n[0] * radius, cy + n[1] * radius, cz + n[2] * radius * squash), n

        for i in range(rings):
            for j in range(segments):
                (a, na), (b, nb) = pt(i, j), pt(i + 1, j)
                (c, nc), (d, nd) = pt(i + 1, j + 1), pt(i, j + 1)
                if i > 0:
                    self.add_tri(slot, a, b, d, na, nb, nd)
                if i < rings - 1:
                    self.add_tri(slot, b, c, d, nb, nc, nd)

    def to_json(self):
        positions, normals, tangents, uvs, indices, sections = [], [], [], [], [], []
        lookup = {}
        for slot_index in range(len(self.slots)):
            first = len(indices)
            for tri in self.tris[slot_index]:
                for pos, n in tri:
                    key = (tuple(round(v, 3) for v in pos), tuple(round(v, 4) for v in n))
                    if key not in lookup:
                        uv, t = _planar_uv(pos, n)
                        t = _norm(_sub(t, tuple(n[i] * _dot(t, n) for i in range(3))))
                        if _dot(t, t) < 0.5:
                            t = (0.0, 0.0, 1.0)
                        lookup[key] = len(positions) // 3
                        positions.extend(round(v, 3) for v in pos)
                        normals.extend(round(v, 4) for v in n)
                        tangents.extend([round(t[0], 4), round(t[1], 4), round(t[2], 4), 1.0])
                        uvs.extend(round(v, 4) for v in uv)
                    indices.append(lookup[key])
            count = (len(indices) - first) // 3
            if count:
                sections.append({"MaterialIndex": slot_index, "FirstIndex": first, "NumTriangles": count})
        return {
            "Class": "StaticMesh",
            "Materials": [{"Name": n, "Material": m or ""} for n, m in self.slots],
            "Sections": sections,
            "Positions": positions,
            "Normals": normals,
            "Tangents": tangents,
            "UVs": uvs,
            "Indices": indices,
        }


def wall_with_openings(mb, slot, length, thickness, height, openings, along="x"):
    """A wall slab from (0, 0, 0): length along the given axis ("x" or "y"),
    thickness along the other, height along Z; openings are (start, end, bottom,
    top) along the length. Solid cells between the openings get their faces,
    reveals line the openings."""
    xs = sorted({0.0, float(length)} | {float(v) for o in openings for v in o[:2]})
    zs = sorted({0.0, float(height)} | {float(v) for o in openings for v in o[2:]})

    def is_open(i, k):
        cx, cz = (xs[i] + xs[i + 1]) / 2.0, (zs[k] + zs[k + 1]) / 2.0
        return any(o[0] < cx < o[1] and o[2] < cz < o[3] for o in openings)

    def solid(i, k):
        return 0 <= i < len(xs) - 1 and 0 <= k < len(zs) - 1 and not is_open(i, k)

    def emit(lo, hi, faces):
        if along == "x":
            mb.box(slot, lo, hi, faces)
        else:  # swap X and Y, and the face letters with them
            swap = {"x": "y", "X": "Y", "y": "x", "Y": "X", "z": "z", "Z": "Z"}
            mb.box(slot, (lo[1], lo[0], lo[2]), (hi[1], hi[0], hi[2]), "".join(swap[f] for f in faces))

    for i in range(len(xs) - 1):
        for k in range(len(zs) - 1):
            if not solid(i, k):
                continue
            faces = "yY"
            if not solid(i - 1, k):
                faces += "x"
            if not solid(i + 1, k):
                faces += "X"
            if not solid(i, k - 1):
                faces += "z"
            if not solid(i, k + 1):
                faces += "Z"
            emit((xs[i], 0.0, zs[k]), (xs[i + 1], float(thickness), zs[k + 1]), faces)
