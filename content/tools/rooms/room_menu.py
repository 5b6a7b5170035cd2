"""LV_Menu: the start menu's backdrop, a quiet corner with a window, an
armchair, a lamp and a plant (no selectable surfaces)."""
from . import furniture, environment, lighting
from .geometry import MeshBuilder, wall_with_openings
from .lighting import use
from .materials import mat
from .scene import Level
from .shell import Opening, place_opening, garden, T


def build(registry):
    lv = Level("LV_Menu", "", "", 0)
    folder = "/Game/Rooms/%s" % lv.stem
    backdrop = MeshBuilder()
    backdrop.slot("Wall", mat("MI_Paint_Greige"))
    backdrop.slot("Floor", mat("MI_Wood_Oak"))
    backdrop.slot("Ceiling", mat("MI_Ceiling_White"))
    backdrop.offset = (500, -T, 0)
    wall_with_openings(backdrop, "Wall", 500 + 2 * T, T, 280, [Opening("window", 330, 160, 150, 70).span(T)], "y")
    backdrop.offset = (0, -T, 0)
    wall_with_openings(backdrop, "Wall", 500, T, 280, [], "x")
    backdrop.offset = (0, 0, 0)
    backdrop.box("Floor", (0, 0, -2), (500, 500, 0))
    backdrop.box("Ceiling", (0, -T, 280), (500 + T, 500, 292))
    mesh = "%s/SM_Menu_Backdrop.SM_Menu_Backdrop" % folder
    lv.meshes[mesh] = backdrop
    lv.mesh_actor("Backdrop", mesh, (0, 0, 0))
    place_opening(lv, "N", Opening("window", 330, 160, 150, 70), 500, 500, registry)
    garden(lv, 500, 500, registry)
    lv.mesh_actor("Armchair", use(registry, "SM_Armchair", furniture.armchair), (380, 170, 0), 200)
    lv.mesh_actor("SideTable", use(registry, "SM_SideTable", furniture.side_table), (420, 80, 0))
    lv.mesh_actor("Plant", use(registry, "SM_Plant_120", furniture.plant), (450, 460, 0))
    lv.mesh_actor("Rug", use(registry, "SM_Rug_200x300", furniture.rug), (330, 220, 0), 90, cast_shadow=False)
    lighting.floor_lamp(lv, registry, 420, 60, intensity=4.0)
    environment.daylight(lv, sun_pitch=-25.0, sun_yaw=210.0)
    environment.player_start(lv, (60, 320, 150), -20.0, pitch=-6.0)
    return lv
