"""Kitchen, bathroom and bedroom fittings, doors and windows. Same conventions
as furniture.py: standing on Z = 0, centred, front facing +X."""
from .geometry import MeshBuilder
from .furniture import _slots, legs, OAK, WALNUT, ASH, STEEL, BLACK, CHROME, LINEN, FABRIC, BLUE
from .materials import mat

WHITE = mat("MI_Lacquer_White")
CERAMIC = mat("MI_Ceramic_White")
COUNTER = mat("MI_Stone_Counter")
DOOR_WOOD = mat("MI_Wood_Door")


def kitchen_run(length, depth=60.0, front=mat("MI_Lacquer_Green"), sink_at=None, hob_at=None):
    """Base cabinets along Y with plinth, doors, handles and a stone top; an
    optional sink and hob at positions along Y."""
    mb = _slots(MeshBuilder(), ("Body", WHITE), ("Front", front), ("Top", COUNTER), ("Metal", STEEL),
                ("Hob", mat("MI_Stone_Dark")))
    h, top = 86.0, 4.0
    y0, y1 = -length / 2, length / 2
    mb.box("Body", (-depth / 2 + 5, y0, 0), (depth / 2 - 6, y1, 10))
    mb.box("Body", (-depth / 2, y0, 10), (depth / 2 - 2, y1, h))
    n = max(1, int(round(length / 60.0)))
    for i in range(n):
        a = y0 + length * i / n + 0.3
        b = y0 + length * (i + 1) / n - 0.3
        mb.box("Front", (depth / 2 - 2, a, 11), (depth / 2, b, h - 1))
        mb.box("Metal", (depth / 2, (a + b) / 2 - 8, h - 8), (depth / 2 + 2.5, (a + b) / 2 + 8, h - 6.5))
    if sink_at is not None:  # the top is built around the sink basin
        s0, s1 = sink_at - 38, sink_at + 38
        mb.box("Top", (-depth / 2, y0, h), (depth / 2 + 2, s0, h + top))
        mb.box("Top", (-depth / 2, s1, h), (depth / 2 + 2, y1, h + top))
        mb.box("Top", (-depth / 2, s0, h), (-depth / 2 + 12, s1, h + top))
        mb.box("Top", (depth / 2 - 8, s0, h), (depth / 2 + 2, s1, h + top))
        mb.box("Metal", (-depth / 2 + 12, s0, h + top - 20), (depth / 2 - 8, s1, h + top - 19.5), "Z")
        for lo, hi, f in (((-depth / 2 + 12, s0, h - 16), (depth / 2 - 8, s0 + 0.5, h + top), "Y"),
                          ((-depth / 2 + 12, s1 - 0.5, h - 16), (depth / 2 - 8, s1, h + top), "y"),
                          ((-depth / 2 + 12, s0, h - 16), (-depth / 2 + 12.5, s1, h + top), "X"),
                          ((depth / 2 - 8.5, s0, h - 16), (depth / 2 - 8, s1, h + top), "x")):
            mb.box("Metal", lo, hi, f)
        mb.cylinder("Metal", (-depth / 2 + 6, sink_at, h + top), 2.5, 30, 10)
        mb.box("Metal", (-depth / 2 + 4, sink_at - 1.5, h + top + 28), (-depth / 2 + 22, sink_at + 1.5, h + top + 31))
    else:
        mb.box("Top", (-depth / 2, y0, h), (depth / 2 + 2, y1, h + top))
    if hob_at is not None:
        mb.box("Hob", (-depth / 2 + 6, hob_at - 30, h + top), (depth / 2 - 6, hob_at + 30, h + top + 0.6))
        for dx, dy in ((-10, -14), (-10, 14), (12, -14), (12, 14)):
            mb.cylinder("Metal", (dx, hob_at + dy, h + top + 0.6), 8, 0.3, 16, caps=True)
    return mb


def wall_cabinets(length, depth=35.0, h=70.0, front=WHITE):
    """Upper cabinets; Z = 0 is their underside."""
    mb = _slots(MeshBuilder(), ("Body", WHITE), ("Front", front), ("Metal", STEEL))
    y0 = -length / 2
    mb.box("Body", (-depth / 2, y0, 0), (depth / 2 - 2, -y0, h))
    n = max(1, int(round(length / 60.0)))
    for i in range(n):
        a = y0 + length * i / n + 0.3
        b = y0 + length * (i + 1) / n - 0.3
        mb.box("Front", (depth / 2 - 2, a, 0), (depth / 2, b, h))
        mb.box("Metal", (depth / 2, (a + b) / 2 - 8, 4), (depth / 2 + 2.5, (a + b) / 2 + 8, 5.5))
    return mb


def island(length=180.0, depth=90.0):
    mb = kitchen_run(length, depth, front=mat("MI_Wood_Walnut"))
    return mb


def fridge(w=70.0, d=68.0, h=200.0):
    mb = _slots(MeshBuilder(), ("Body", STEEL), ("Handle", BLACK), ("Gap", BLACK))
    mb.bevel_box("Body", (-d / 2, -w / 2, 0), (d / 2, w / 2, h), 1.5)
    mb.box("Gap", (d / 2, -w / 2 + 1, h * 0.62), (d / 2 + 0.2, w / 2 - 1, h * 0.62 + 0.6), "X")
    for z0, z1 in ((h * 0.66, h * 0.85), (h * 0.35, h * 0.58)):
        mb.box("Handle", (d / 2 + 0.2, w / 2 - 8, z0), (d / 2 + 3, w / 2 - 5, z1))
    return mb


def hood(w=80.0):
    """Chimney hood; Z = 0 is the underside of its canopy."""
    mb = _slots(MeshBuilder(), ("Metal", STEEL), ("Light", mat("MI_Lamp_Strip")))
    mb.box("Metal", (-25, -w / 2, 0), (25, w / 2, 8))
    mb.box("Metal", (-25, -14, 8), (0, 14, 90))
    mb.box("Light", (0, -w / 2 + 10, -0.3), (12, w / 2 - 10, 0), "z")
    return mb


def bathtub(length=170.0, width=75.0, h=55.0):
    mb = _slots(MeshBuilder(), ("Shell", CERAMIC), ("Metal", CHROME))
    rim = 8.0
    x0, x1, y0, y1 = -width / 2, width / 2, -length / 2, length / 2
    mb.box("Shell", (x0, y0, 0), (x1, y0 + rim, h))
    mb.box("Shell", (x0, y1 - rim, 0), (x1, y1, h))
    mb.box("Shell", (x0, y0 + rim, 0), (x0 + rim, y1 - rim, h))
    mb.box("Shell", (x1 - rim, y0 + rim, 0), (x1, y1 - rim, h))
    mb.box("Shell", (x0 + rim, y0 + rim, 0), (x1 - rim, y1 - rim, 12), "Z")
    mb.cylinder("Metal", (x0 + 4, y1 - 25, h), 2, 12, 8)
    mb.box("Metal", (x0 + 2, y1 - 26.5, h + 10), (x0 + 18, y1 - 23.5, h + 12))
    return mb


def vanity(w=100.0, d=50.0):
    mb = _slots(MeshBuilder(), ("Body", OAK), ("Basin", CERAMIC), ("Metal", CHROME), ("Top", COUNTER))
    mb.box("Body", (-d / 2, -w / 2, 30), (d / 2 - 1, w / 2, 80))
    for a, b in ((-w / 2 + 0.3, -0.3), (0.3, w / 2 - 0.3)):
        mb.box("Body", (d / 2 - 1, a, 31), (d / 2, b, 79))
    mb.box("Top", (-d / 2, -w / 2, 80), (d / 2 + 1, w / 2, 83))
    mb.cone("Basin", (3, 0, 83), 17, 21, 12, 20)
    mb.cylinder("Basin", (3, 0, 94.6), 18, 0.5, 20, caps=True)
    mb.cylinder("Metal", (-d / 2 + 6, 0, 83), 1.8, 24, 8)
    mb.box("Metal", (-d / 2 + 5, -1.2, 105), (-d / 2 + 18, 1.2, 107))
    return mb


def mirror(w=90.0, h=80.0):
    """Wall mirror with a glowing back strip; Z = 0 is its bottom edge, back at X = 0."""
    mb = _slots(MeshBuilder(), ("Mirror", mat("MI_Mirror")), ("Frame", BLACK), ("Light", mat("MI_Lamp_Strip")))
    mb.box("Frame", (0, -w / 2, 0), (2.5, w / 2, h))
    mb.box("Mirror", (2.5, -w / 2 + 1.5, 1.5), (2.8, w / 2 - 1.5, h - 1.5), "X")
    mb.box("Light", (0, -w / 2 + 4, h), (1.5, w / 2 - 4, h + 0.8), "XZ")
    return mb


def toilet():
    mb = _slots(MeshBuilder(), ("Ceramic", CERAMIC), ("Seat", mat("MI_Lacquer_White")), ("Metal", CHROME))
    mb.bevel_box("Ceramic", (-35, -19, 0), (-17, 19, 80), 4)       # tank against the wall at X = -35
    mb.cone("Ceramic", (8, 0, 0), 13, 19, 38, 16)                 # bowl
    mb.bevel_box("Ceramic", (-19, -12, 0), (0, 12, 38), 3)
    mb.cylinder("Seat", (8, 0, 38), 20, 2.5, 18)
    mb.box("Metal", (-30, -4, 80), (-24, 4, 80.8))
    return mb


def shower_glass(length=90.0, h=200.0):
    """A fixed glass panel along Y with a chrome profile."""
    mb = _slots(MeshBuilder(), ("Glass", mat("MI_Glass_Shower")), ("Metal", CHROME))
    mb.box("Glass", (-0.4, -length / 2, 1), (0.4, length / 2, h))
    mb.box("Metal", (-1.2, -length / 2 - 1, 0), (1.2, -length / 2 + 1, h))
    mb.box("Metal", (-1.2, -length / 2, 0), (1.2, length / 2, 1.5))
    return mb


def shower_head(h=205.0):
    mb = _slots(MeshBuilder(), ("Metal", CHROME))
    mb.cylinder("Metal", (2, 0, 95), 1.5, h - 95, 8)
    mb.box("Metal", (0, -4, 100), (4, 4, 110))
    mb.box("Metal", (2, -1.2, h - 2.5), (30, 1.2, h))
    mb.cylinder("Metal", (30, 0, h - 4), 12, 2.5, 20)
    return mb


def towel_rail(w=60.0):
    mb = _slots(MeshBuilder(), ("Metal", CHROME), ("Towel", LINEN))
    for y in (-w / 2, w / 2):
        mb.box("Metal", (0, y - 1, 0), (7, y + 1, 2))
    mb.box("Metal", (6, -w / 2, 0), (8, w / 2, 2))
    mb.bevel_box("Towel", (5.5, -w / 2 + 6, -45), (9, w / 2 - 6, 2.5), 1.0)
    return mb


def bed(w=160.0, length=205.0):
    mb = _slots(MeshBuilder(), ("Frame", WALNUT), ("Mattress", mat("MI_Fabric_Linen")),
                ("Duvet", mat("MI_Fabric_Blue")), ("Pillow", mat("MI_Paper")))
    x0, x1 = -length / 2, length / 2
    mb.bevel_box("Frame", (x0, -w / 2, 8), (x1, w / 2, 32), 1.5)
    legs(mb, "Frame", (x0 + 10, x1 - 10), (-w / 2 + 10, w / 2 - 10), 8, 3)
    mb.bevel_box("Frame", (x0 - 6, -w / 2 - 4, 0), (x0 + 2, w / 2 + 4, 110), 2)   # headboard
    mb.bevel_box("Mattress", (x0 + 3, -w / 2 + 3, 32), (x1 - 2, w / 2 - 3, 54), 5)
    mb.bevel_box("Duvet", (x0 + 60, -w / 2 + 1, 50), (x1, w / 2 - 1, 58), 4)
    for s in (-1, 1):
        yc = s * w / 4
        mb.bevel_box("Pillow", (x0 + 6, yc - w / 4 + 6, 54), (x0 + 46, yc + w / 4 - 6, 68), 6)
    return mb


def nightstand(w=50.0, d=40.0, h=50.0):
    mb = _slots(MeshBuilder(), ("Body", OAK), ("Metal", mat("MI_Metal_Brass")))
    legs(mb, "Body", (-d / 2 + 3, d / 2 - 3), (-w / 2 + 3, w / 2 - 3), 12, 1.5)
    mb.bevel_box("Body", (-d / 2, -w / 2, 12), (d / 2, w / 2, h), 1.0)
    mb.box("Metal", (d / 2, -6, h - 12), (d / 2 + 1.5, 6, h - 10.5))
    return mb


def wardrobe(w=180.0, d=60.0, h=230.0):
    mb = _slots(MeshBuilder(), ("Body", WHITE), ("Front", ASH), ("Metal", BLACK))
    mb.box("Body", (-d / 2, -w / 2, 0), (d / 2 - 2, w / 2, h))
    n = 3
    for i in range(n):
        a = -w / 2 + w * i / n + 0.3
        b = -w / 2 + w * (i + 1) / n - 0.3
        mb.box("Front", (d / 2 - 2, a, 8), (d / 2, b, h - 1))
        hy = b - 6 if i % 2 == 0 else a + 6
        mb.box("Metal", (d / 2, hy - 1, 90), (d / 2 + 3, hy + 1, 140))
    return mb


def door(w=90.0, h=210.0, thickness=15.0):
    """Door leaf in its frame, for an opening w x h; centred on Y, X spans the wall."""
    mb = _slots(MeshBuilder(), ("Frame", WHITE), ("Leaf", DOOR_WOOD), ("Metal", STEEL))
    t = thickness / 2 + 1.5
    for s in (-1, 1):
        mb.box("Frame", (-t, s * w / 2 - (4 if s > 0 else 0), 0), (t, s * w / 2 + (4 if s < 0 else 0), h))
    mb.box("Frame", (-t, -w / 2, h - 4), (t, w / 2, h))
    mb.box("Leaf", (-2, -w / 2 + 4, 0.5), (2, w / 2 - 4, h - 4))
    for s in (-1, 1):
        mb.box("Metal", (s * 2, w / 2 - 14, 100), (s * 2 + s * 2, w / 2 - 10, 102))
        mb.box("Metal", (s * 4, w / 2 - 18, 99), (s * 4 + s * 1, w / 2 - 8, 103))
    return mb


def window(w=120.0, h=140.0, thickness=15.0, mullions=1):
    """Frame, sill, mullions and glass for an opening w x h with its bottom at Z = 0."""
    mb = _slots(MeshBuilder(), ("Frame", WHITE), ("Glass", mat("MI_Glass_Clear")), ("Sill", COUNTER))
    f = 5.0
    mb.box("Frame", (-3, -w / 2, 0), (3, -w / 2 + f, h))
    mb.box("Frame", (-3, w / 2 - f, 0), (3, w / 2, h))
    mb.box("Frame", (-3, -w / 2 + f, h - f), (3, w / 2 - f, h))
    mb.box("Frame", (-3, -w / 2 + f, 0), (3, w / 2 - f, f))
    for i in range(1, mullions + 1):
        y = -w / 2 + w * i / (mullions + 1)
        mb.box("Frame", (-3, y - 2.5, f), (3, y + 2.5, h - f))
    mb.box("Glass", (-0.3, -w / 2 + f, f), (0.3, w / 2 - f, h - f))
    mb.box("Sill", (thickness / 2 - 4, -w / 2 - 5, -3), (thickness / 2 + 6, w / 2 + 5, 0))
    return mb
