"""Furniture meshes. Each stands on Z = 0, centred on X and Y, its front facing
+X (where a person would stand or sit)."""
from .geometry import MeshBuilder, rot_z, rot_y, compose
from .materials import mat

FABRIC, LINEN, BLUE, MUSTARD = (mat("MI_Fabric_Grey"), mat("MI_Fabric_Linen"), mat("MI_Fabric_Blue"),
                                mat("MI_Fabric_Mustard"))
OAK, WALNUT, ASH = mat("MI_Wood_Oak"), mat("MI_Wood_Walnut"), mat("MI_Wood_Ash")
STEEL, BLACK, BRASS, CHROME = mat("MI_Metal_Steel"), mat("MI_Metal_Black"), mat("MI_Metal_Brass"), mat("MI_Chrome")
LAMP, LAMP_N, STRIP = mat("MI_Lamp_Warm"), mat("MI_Lamp_Neutral"), mat("MI_Lamp_Strip")


def _slots(mb, *pairs):
    for name, material in pairs:
        mb.slot(name, material)
    return mb


def legs(mb, slot, xs, ys, height, radius=2.0, seg=8):
    for x in xs:
        for y in ys:
            mb.cylinder(slot, (x, y, 0), radius, height, seg)


def sofa(width=220.0, depth=92.0, fabric=FABRIC):
    mb = _slots(MeshBuilder(), ("Fabric", fabric), ("Legs", WALNUT))
    h = width / 2.0
    legs(mb, "Legs", (-depth / 2 + 8, depth / 2 - 8), (-h + 10, h - 10), 12, 2.2)
    mb.bevel_box("Fabric", (-depth / 2, -h, 12), (depth / 2, h, 30), 3)          # base
    mb.bevel_box("Fabric", (-depth / 2, -h, 30), (-depth / 2 + 22, h, 78), 5)    # back frame
    for s in (-1, 1):                                                             # arms
        y0 = s * h - (18 if s > 0 else 0)
        mb.bevel_box("Fabric", (-depth / 2, y0, 30), (depth / 2, y0 + 18, 60), 6)
    seats = 3 if width > 160 else 2
    inner = width - 36
    for i in range(seats):
        y0 = -h + 18 + inner * i / seats
        y1 = -h + 18 + inner * (i + 1) / seats
        mb.bevel_box("Fabric", (-depth / 2 + 22, y0 + 0.5, 30), (depth / 2 - 2, y1 - 0.5, 44), 5)     # seat
        mb.bevel_box("Fabric", (-depth / 2 + 18, y0 + 1, 44), (-depth / 2 + 38, y1 - 1, 80), 4)       # back
    return mb


def armchair(fabric=MUSTARD):
    return sofa(96.0, 86.0, fabric)


def coffee_table(w=110.0, d=60.0, h=40.0, top=WALNUT):
    mb = _slots(MeshBuilder(), ("Top", top), ("Frame", BLACK))
    legs(mb, "Frame", (-d / 2 + 5, d / 2 - 5), (-w / 2 + 5, w / 2 - 5), h - 3, 1.6)
    mb.bevel_box("Top", (-d / 2, -w / 2, h - 3), (d / 2, w / 2, h), 0.8)
    mb.box("Frame", (-d / 2 + 5, -w / 2 + 5, 12), (d / 2 - 5, w / 2 - 5, 13.5))
    return mb


def side_table(size=45.0, h=55.0):
    mb = _slots(MeshBuilder(), ("Top", OAK), ("Frame", BRASS))
    mb.cylinder("Frame", (0, 0, 0), 14, 1.5, 16)
    mb.cylinder("Frame", (0, 0, 1.5), 2.0, h - 4, 8)
    mb.cylinder("Top", (0, 0, h - 2.5), size / 2, 2.5, 20)
    return mb


def media_console(w=180.0, d=42.0, h=50.0):
    mb = _slots(MeshBuilder(), ("Body", WALNUT), ("Front", OAK), ("Legs", BLACK))
    legs(mb, "Legs", (-d / 2 + 4, d / 2 - 4), (-w / 2 + 6, w / 2 - 6), 12, 1.5)
    mb.bevel_box("Body", (-d / 2, -w / 2, 12), (d / 2, w / 2, h), 1.0)
    doors = 3
    for i in range(doors):
        y0 = -w / 2 + 2 + (w - 4) * i / doors
        y1 = -w / 2 + 2 + (w - 4) * (i + 1) / doors
        mb.box("Front", (d / 2, y0 + 0.4, 14), (d / 2 + 0.8, y1 - 0.4, h - 2))
    return mb


def tv(w=140.0, h=80.0):
    mb = _slots(MeshBuilder(), ("Frame", mat("MI_Plastic_Black")), ("Screen", mat("MI_Screen")))
    mb.box("Frame", (-2.5, -w / 2, 0), (0, w / 2, h))
    mb.box("Screen", (0, -w / 2 + 1, 1), (0.3, w / 2 - 1, h - 1), "X")
    return mb


def rug(w=200.0, d=300.0, material=mat("MI_Fabric_Rug")):
    mb = _slots(MeshBuilder(), ("Rug", material))
    mb.bevel_box("Rug", (-d / 2, -w / 2, 0), (d / 2, w / 2, 1.2), 0.5)
    return mb


def floor_lamp(h=165.0):
    mb = _slots(MeshBuilder(), ("Body", BLACK), ("Shade", LAMP))
    mb.cylinder("Body", (0, 0, 0), 15, 2, 16)
    mb.cylinder("Body", (0, 0, 2), 1.2, h - 30, 8)
    mb.cone("Shade", (0, 0, h - 32), 22, 15, 32, 20)
    return mb


def table_lamp(h=55.0):
    mb = _slots(MeshBuilder(), ("Body", mat("MI_Ceramic_White")), ("Shade", LAMP))
    mb.sphere("Body", (0, 0, 12), 12, 6, 10, 1.0)
    mb.cylinder("Body", (0, 0, 22), 1.0, h - 40, 6)
    mb.cone("Shade", (0, 0, h - 22), 17, 12, 22, 16)
    return mb


def pendant(drop=70.0, radius=18.0, shade=BLACK):
    """Hangs from Z = 0 (the ceiling) downwards."""
    mb = _slots(MeshBuilder(), ("Body", shade), ("Bulb", LAMP))
    mb.cylinder("Body", (0, 0, -2), 6, 2, 12)
    mb.cylinder("Body", (0, 0, -drop + 10), 0.4, drop - 12, 4, caps=False)
    mb.cone("Body", (0, 0, -drop), radius, 3, 20, 16, caps=False)
    mb.sphere("Bulb", (0, 0, -drop + 4), 5, 4, 8)
    return mb


def downlight(radius=7.0):
    """Ceiling spot, flush with Z = 0."""
    mb = _slots(MeshBuilder(), ("Trim", mat("MI_Lacquer_White")), ("Lens", LAMP_N))
    mb.cylinder("Trim", (0, 0, -0.8), radius + 2, 0.8, 16)
    mb.cylinder("Lens", (0, 0, -1.0), radius, 0.2, 16)
    return mb


def led_strip(length, width=3.0):
    """A glowing strip along Y, facing down from Z = 0."""
    mb = _slots(MeshBuilder(), ("Strip", STRIP))
    mb.box("Strip", (-width / 2, -length / 2, -1), (width / 2, length / 2, 0))
    return mb


def plant(h=120.0, pot_r=20.0):
    mb = _slots(MeshBuilder(), ("Pot", mat("MI_Terracotta")), ("Soil", mat("MI_Soil")), ("Leaf", mat("MI_Leaf")))
    mb.cone("Pot", (0, 0, 0), pot_r * 0.75, pot_r, pot_r * 1.6, 16)
    mb.cylinder("Soil", (0, 0, pot_r * 1.45), pot_r * 0.92, 0.5, 16)
    mb.cylinder("Leaf", (0, 0, pot_r * 1.5), 1.2, h * 0.45, 6)
    leaves = 9
    for i in range(leaves):
        yaw = i * 360.0 / leaves + (i % 2) * 17
        tilt = 30 + (i % 3) * 14
        z = pot_r * 1.5 + h * (0.25 + 0.5 * ((i * 7) % leaves) / leaves)
        length = h * (0.32 - 0.02 * (i % 3))
        mb.transform = compose(rot_z(yaw), rot_y(tilt))
        mb.offset = (0, 0, z)
        mb.bevel_box("Leaf", (0, -length * 0.16, -0.6), (length, length * 0.16, 0.6), 0.5)
    mb.transform, mb.offset = None, (0, 0, 0)
    return mb


def bookshelf(w=100.0, d=32.0, h=190.0, shelves=5):
    mb = _slots(MeshBuilder(), ("Wood", OAK), ("BookA", mat("MI_Book_Red")), ("BookB", mat("MI_Book_Blue")),
                ("BookC", mat("MI_Paper")))
    t = 2.0
    mb.box("Wood", (-d / 2, -w / 2, 0), (d / 2, -w / 2 + t, h))
    mb.box("Wood", (-d / 2, w / 2 - t, 0), (d / 2, w / 2, h))
    mb.box("Wood", (-d / 2, -w / 2 + t, 0), (-d / 2 + 1, w / 2 - t, h), "X")
    for i in range(shelves + 1):
        z = 4 + (h - 6) * i / shelves
        mb.box("Wood", (-d / 2, -w / 2 + t, z - t), (d / 2, w / 2 - t, z))
        if i < shelves and i % 2 == 0 or i == 3:
            y = -w / 2 + t + 3
            for k in range(7):
                bw = 3 + (k * 5) % 4
                bh = 22 + (k * 7) % 9
                mb.box(("BookA", "BookB", "BookC")[k % 3], (-d / 2 + 4, y, z), (d / 2 - 3, y + bw, z + bh))
                y += bw + 0.4
    return mb


def dining_table(w=160.0, d=90.0, h=75.0, top=OAK):
    mb = _slots(MeshBuilder(), ("Top", top), ("Legs", BLACK))
    for y in (-w / 2 + 12, w / 2 - 12):
        mb.box("Legs", (-d / 2 + 8, y - 2, 0), (d / 2 - 8, y + 2, 3))
        mb.box("Legs", (-2, y - 2, 3), (2, y + 2, h - 4))
    mb.box("Legs", (-2, -w / 2 + 12, h - 10), (2, w / 2 - 12, h - 4))
    mb.bevel_box("Top", (-d / 2, -w / 2, h - 4), (d / 2, w / 2, h), 1.0)
    return mb


def chair(seat=OAK, frame=BLACK):
    mb = _slots(MeshBuilder(), ("Seat", seat), ("Frame", frame))
    legs(mb, "Frame", (-18, 18), (-19, 19), 45, 1.3, 6)
    mb.bevel_box("Seat", (-22, -22, 45), (22, 22, 48), 1.0)
    mb.box("Frame", (-22, -19, 48), (-20, -17, 82))
    mb.box("Frame", (-22, 17, 48), (-20, 19, 82))
    mb.bevel_box("Seat", (-23, -21, 66), (-19, 21, 84), 1.0)
    return mb


def stool(h=75.0):
    mb = _slots(MeshBuilder(), ("Seat", ASH), ("Frame", BLACK))
    legs(mb, "Frame", (-13, 13), (-13, 13), h - 3, 1.2, 6)
    mb.box("Frame", (-13, -13, 25), (13, 13, 26.5), "zZ")
    mb.cylinder("Seat", (0, 0, h - 3), 19, 3, 16)
    return mb
