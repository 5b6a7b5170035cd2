"""Phòng tắm: bathtub under the window, a walk-in shower with glass and a raised
tray (a second floor surface), vanity with a lit mirror, toilet, towel rail."""
from . import fittings, furniture, environment, lighting
from .geometry import MeshBuilder
from .lighting import use
from .materials import mat
from .scene import Level
from .shell import Opening, room_shell

LX, LY, H = 360.0, 280.0, 260.0


def build(registry):
    lv = Level("LV_PhongTam", "Phòng tắm", "Phòng tắm & bếp", 2)
    paint = mat("MI_Paint_Mist")
    walls = {"N": mat("MI_Paint_WarmWhite"), "E": mat("MI_Paint_WarmWhite"), "S": mat("MI_Paint_WarmWhite"), "W": paint}
    openings = {"N": [Opening("window", 90, 90, 80, 140, mullions=0)],
                "S": [Opening("door", 200, 80, 210)]}
    room_shell(lv, LX, LY, H, walls, mat("MI_Concrete_Grey"), openings=openings, shared_meshes=registry)

    tray = MeshBuilder()
    tray.slot("Tray", mat("MI_Concrete_Floor"))
    tray.box("Tray", (0, 0, 0), (98, 100, 3))
    tray_mesh = "/Game/Rooms/%s/SM_%s_San_2.SM_%s_San_2" % (lv.stem, lv.stem, lv.stem)
    lv.meshes[tray_mesh] = tray
    lv.mesh_actor("San_2", tray_mesh, (LX - 98, LY - 100, 0), 0.0, ["San", "San_2"])

    lv.mesh_actor("Bathtub", use(registry, "SM_Bathtub", fittings.bathtub), (LX - 38, 88, 0), 0)
    lv.mesh_actor("ShowerGlass", use(registry, "SM_ShowerGlass_90", fittings.shower_glass), (LX - 45, LY - 100, 3),
                  90)
    lv.mesh_actor("ShowerHead", use(registry, "SM_ShowerHead", fittings.shower_head), (LX, LY - 50, 3), 180)
    lv.mesh_actor("Vanity", use(registry, "SM_Vanity", fittings.vanity), (110, LY - 25, 0), -90)
    lv.mesh_actor("Toilet", use(registry, "SM_Toilet", fittings.toilet), (215, LY - 35, 0), -90)
    lv.mesh_actor("TowelRail", use(registry, "SM_TowelRail", fittings.towel_rail), (70, 0, 125), 90)
    lv.mesh_actor("Plant", use(registry, "SM_Plant_60", furniture.plant, 60.0, 12.0), (LX - 110, 22, 0))

    mirror = use(registry, "SM_Mirror_90x80", fittings.mirror)
    lv.fixture("Guong", mirror, (110, LY, 115), -90)
    lv.light("rect", "Guong", (110, LY - 30, 196), (-60, -90, 0), 6.0, radius=350.0, temperature=4000.0,
             SourceWidth=80.0, SourceHeight=4.0)
    lighting.ceiling_spots(lv, registry, [(110, 140), (250, 140), (LX - 50, LY - 50)], H, intensity=9.0,
                           temperature=4000.0)
    lighting.pendants(lv, registry, [(150, 80)], H, "Phong", drop=45.0, radius=14.0, intensity=3.5)

    environment.daylight(lv, sun_pitch=-38.0, sun_yaw=195.0, fog_density=0.004)
    environment.player_start(lv, (20, 120, 160), 4.0, pitch=-12.0)
    return lv
