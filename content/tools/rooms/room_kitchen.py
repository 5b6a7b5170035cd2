"""Nhà bếp: a cabinet run with sink under the window and a hob with a hood,
wall cabinets with under-cabinet light, fridge, island with stools and pendants,
dining table with chairs."""
from . import fittings, furniture, environment, lighting
from .lighting import use
from .materials import mat
from .scene import Level
from .shell import Opening, room_shell, garden

LX, LY, H = 550.0, 420.0, 270.0


def build(registry):
    lv = Level("LV_NhaBep", "Nhà bếp", "Phòng tắm & bếp", 2)
    walls = {"N": mat("MI_Paint_WarmWhite"), "E": mat("MI_Paint_Greige"), "S": mat("MI_Paint_WarmWhite"),
             "W": mat("MI_Paint_Sage")}
    openings = {"N": [Opening("window", 250, 100, 100, 110, mullions=0)],
                "W": [Opening("window", 300, 150, 130, 90, mullions=1)],
                "E": [Opening("door", 150, 90, 210)]}
    room_shell(lv, LX, LY, H, walls, mat("MI_Concrete_Floor"), openings=openings, shared_meshes=registry)
    garden(lv, LX, LY, registry)

    # Cabinet run along the far wall (turned to face the room, so its Y runs backwards).
    lv.mesh_actor("KitchenRun", use(registry, "SM_KitchenRun_330", fittings.kitchen_run, 330.0, 60.0,
                                    sink_at=-65.0, hob_at=95.0), (LX - 30, 185, 0), 180)
    lv.mesh_actor("Hood", use(registry, "SM_Hood", fittings.hood), (LX - 25, 90, 150), 180)
    cabinets = use(registry, "SM_WallCabinets_50", fittings.wall_cabinets, 50.0)
    lv.mesh_actor("WallCabinets_1", cabinets, (LX - 17.5, 165, 150), 180)
    lv.mesh_actor("WallCabinets_2", cabinets, (LX - 17.5, 35, 150), 180)
    lv.mesh_actor("Fridge", use(registry, "SM_Fridge", fittings.fridge), (LX - 34, 385, 0), 180)
    lv.mesh_actor("Island", use(registry, "SM_Island_180", fittings.kitchen_run, 180.0, 90.0,
                                front=mat("MI_Wood_Walnut")), (300, 200, 0), 0)
    stool = use(registry, "SM_Stool", furniture.stool)
    for i, y in enumerate((140, 200, 260)):
        lv.mesh_actor("Stool_%d" % (i + 1), stool, (225, y, 0))
    lv.mesh_actor("DiningTable", use(registry, "SM_DiningTable", furniture.dining_table), (115, 130, 0), 90)
    chair = use(registry, "SM_Chair", furniture.chair)
    for i, (x, y, yaw) in enumerate(((75, 50, 90), (155, 50, 90), (75, 210, -90), (155, 210, -90))):
        lv.mesh_actor("Chair_%d" % (i + 1), chair, (x, y, 0), yaw)
    lv.mesh_actor("Plant", use(registry, "SM_Plant_120", furniture.plant), (30, LY - 35, 0))

    lighting.ceiling_spots(lv, registry, [(140, 320), (420, 60), (420, 320), (140, 40)], H, intensity=8.0)
    lighting.pendants(lv, registry, [(300, 155), (300, 245)], H, "Bep", drop=80.0, radius=14.0, intensity=4.0)
    lighting.strip(lv, registry, LX - 30, 165, 149, 46, 0, "Bep", intensity=4.0)
    lighting.strip(lv, registry, LX - 30, 35, 149, 46, 0, "Bep", intensity=4.0)
    lighting.pendants(lv, registry, [(115, 130)], H, "Phong", drop=95.0, radius=24.0, intensity=5.0)

    environment.daylight(lv, sun_pitch=-34.0, sun_yaw=150.0)
    environment.player_start(lv, (35, 370, 160), -22.0)
    return lv
