"""The room's shell: one wall actor per wall face (tagged "Tuong", "Tuong_<n>"),
the floor ("San", "San_<n>"), a ceiling that is no selectable surface, doors and
windows in the wall openings, and the garden outside."""
from .geometry import MeshBuilder, wall_with_openings
from .materials import mat
from . import fittings, furniture

T = 15.0  # wall thickness, cm
MESHES = "/Game/Rooms/Meshes"


def shared(name):
    return "%s/%s.%s" % (MESHES, name, name)


class Opening:
    def __init__(self, kind, centre, width, height, bottom=0.0, mullions=1):
        self.kind, self.centre, self.width, self.height, self.bottom = kind, centre, width, height, bottom
        self.mullions = mullions

    def span(self, offset):
        return (offset + self.centre - self.width / 2, offset + self.centre + self.width / 2,
                self.bottom, self.bottom + self.height)


# Wall sides: far wall N at X = Lx (seen from the player start), E at Y = Ly,
# S behind the player at X = 0, W at Y = 0. Yaw turns a fitting's +X into the room.
SIDES = ("N", "E", "S", "W")
YAW_INTO_ROOM = {"N": 180.0, "E": -90.0, "S": 0.0, "W": 90.0}


def room_shell(level, lx, ly, h, walls, floor_mat, ceiling_mat=mat("MI_Ceiling_White"), openings=None,
               shared_meshes=None):
    """walls: side -> material; openings: side -> [Opening]. Returns the wall actors by side."""
    openings = openings or {}
    folder = "/Game/Rooms/%s" % level.stem
    out = {}
    for n, side in enumerate(SIDES, start=1):
        ops = openings.get(side, [])
        mb = MeshBuilder()
        mb.slot("Wall", walls[side])
        if side in ("N", "S"):
            spans = [o.span(T) for o in ops]  # along Y, measured from Y = -T
            wall_with_openings(mb, "Wall", ly + 2 * T, T, h, spans, along="y")
            loc = (lx if side == "N" else -T, -T, 0)
        else:
            spans = [o.span(0.0) for o in ops]  # along X from X = 0
            wall_with_openings(mb, "Wall", lx, T, h, spans, along="x")
            loc = (0, ly if side == "E" else -T, 0)
        key = "Tuong_%d" % n
        mesh = "%s/SM_%s_%s.SM_%s_%s" % (folder, level.stem, key, level.stem, key)
        level.meshes[mesh] = mb
        out[side] = level.mesh_actor(key, mesh, loc, 0.0, ["Tuong", key])
        for o in ops:
            place_opening(level, side, o, lx, ly, shared_meshes)
    floor = MeshBuilder()
    floor.slot("Floor", floor_mat)
    floor.box("Floor", (0, 0, -2), (lx, ly, 0))
    floor_mesh = "%s/SM_%s_San_1.SM_%s_San_1" % (folder, level.stem, level.stem)
    level.meshes[floor_mesh] = floor
    level.mesh_actor("San_1", floor_mesh, (0, 0, 0), 0.0, ["San", "San_1"])
    ceiling = MeshBuilder()
    ceiling.slot("Ceiling", ceiling_mat)
    ceiling.box("Ceiling", (-T, -T, h), (lx + T, ly + T, h + 12))
    ceiling_mesh = "%s/SM_%s_Tran.SM_%s_Tran" % (folder, level.stem, level.stem)
    level.meshes[ceiling_mesh] = ceiling
    level.mesh_actor("Tran", ceiling_mesh, (0, 0, 0), 0.0, ["Tran"])
    return out


def opening_location(side, along, lx, ly):
    if side == "N":
        return (lx + T / 2, along)
    if side == "S":
        return (-T / 2, along)
    if side == "W":
        return (along, -T / 2)
    return (along, ly + T / 2)


def place_opening(level, side, o, lx, ly, registry):
    x, y = opening_location(side, o.centre, lx, ly)
    if o.kind == "door":
        name = "SM_Door_%dx%d" % (o.width, o.height)
        registry[shared(name)] = fittings.door(o.width, o.height, T)
        level.mesh_actor(level.unique("Cua"), shared(name), (x, y, o.bottom), YAW_INTO_ROOM[side])
    else:
        name = "SM_Window_%dx%d_%d" % (o.width, o.height, o.mullions)
        registry[shared(name)] = fittings.window(o.width, o.height, T, o.mullions)
        level.mesh_actor(level.unique("CuaSo"), shared(name), (x, y, o.bottom), YAW_INTO_ROOM[side])


def garden(level, lx, ly, registry):
    """Ground and a few trees outside, seen through the windows."""
    ground = MeshBuilder()
    ground.slot("Ground", mat("MI_Grass"))
    ground.box("Ground", (-3000, -3000, -6), (3000, 3000, -3), "Z")
    registry[shared("SM_Ground")] = ground
    level.mesh_actor("Garden_Ground", shared("SM_Ground"), (lx / 2, ly / 2, 0), cast_shadow=False)
    path = MeshBuilder()
    path.slot("Paving", mat("MI_Concrete_Outdoor"))
    path.box("Paving", (-150, -1200, -3), (150, 1200, -1.5), "Z")
    registry[shared("SM_Paving")] = path
    level.mesh_actor("Garden_Paving", shared("SM_Paving"), (lx + 220, ly / 2, 0))
    tree = MeshBuilder()
    tree.slot("Trunk", mat("MI_Wood_Walnut"))
    tree.slot("Leaf", mat("MI_Leaf"))
    tree.cone("Trunk", (0, 0, 0), 14, 9, 260, 8)
    tree.sphere("Leaf", (0, 0, 330), 150, 6, 10, 0.8)
    tree.sphere("Leaf", (60, 50, 260), 90, 5, 8, 0.8)
    registry[shared("SM_Tree")] = tree
    for i, (x, y) in enumerate(((lx + 700, ly * 0.2), (lx + 900, ly + 350), (lx * 0.5, -800),
                                (lx * 0.3, ly + 900), (lx + 1300, -300))):
        level.mesh_actor("Garden_Tree_%d" % (i + 1), shared("SM_Tree"), (x, y, 0), i * 47.0)
    hedge = MeshBuilder()
    hedge.slot("Leaf", mat("MI_Leaf"))
    hedge.bevel_box("Leaf", (-40, -600, 0), (40, 600, 140), 25)
    registry[shared("SM_Hedge")] = hedge
    level.mesh_actor("Garden_Hedge", shared("SM_Hedge"), (lx + 520, ly / 2, 0))
