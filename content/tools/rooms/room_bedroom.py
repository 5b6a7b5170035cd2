"""Phòng ngủ: a double bed against an accent wall with nightstands and bedside
lamps, wardrobe, armchair by the window, rug, plant, pendant and spots."""
from . import fittings, furniture, environment, lighting
from .lighting import use
from .materials import mat
from .scene import Level
from .shell import Opening, room_shell, garden

LX, LY, H = 500.0, 420.0, 270.0


def build(registry):
    lv = Level("LV_PhongNgu", "Phòng ngủ", "Nhà ở", 1)
    paint = mat("MI_Paint_WarmWhite")
    walls = {"N": mat("MI_Paint_Terracotta"), "E": paint, "S": paint, "W": paint}
    openings = {"W": [Opening("window", 240, 180, 150, 70, mullions=1)],
                "S": [Opening("door", 340, 90, 210)]}
    room_shell(lv, LX, LY, H, walls, mat("MI_Wood_Oak"), openings=openings, shared_meshes=registry)
    garden(lv, LX, LY, registry)

    lv.mesh_actor("Rug", use(registry, "SM_Rug_250x200", furniture.rug, 250.0, 200.0, mat("MI_Fabric_Linen")),
                  (330, 210, 0), cast_shadow=False)
    lv.mesh_actor("Bed", use(registry, "SM_Bed_160", fittings.bed), (LX - 110, 210, 0), 180)
    stand = use(registry, "SM_Nightstand", fittings.nightstand)
    for i, y in enumerate((90, 330)):
        lv.mesh_actor("Nightstand_%d" % (i + 1), stand, (LX - 24, y, 0), 180)
        lighting.table_lamp(lv, registry, LX - 24, y, 50, role="DauGiuong", intensity=2.5)
    lv.mesh_actor("Wardrobe", use(registry, "SM_Wardrobe", fittings.wardrobe), (170, LY - 31, 0), -90)
    lv.mesh_actor("Armchair", use(registry, "SM_Armchair", furniture.armchair, mat("MI_Fabric_Grey")),
                  (110, 80, 0), 35)
    lv.mesh_actor("Plant", use(registry, "SM_Plant_120", furniture.plant), (35, 35, 0))

    lighting.ceiling_spots(lv, registry, [(120, 110), (120, 310), (300, 70), (300, 350)], H, intensity=10.0)
    lighting.pendants(lv, registry, [(300, 210)], H, "Phong", drop=55.0, radius=28.0, intensity=9.0)

    environment.daylight(lv, sun_pitch=-28.0, sun_yaw=60.0)
    environment.player_start(lv, (40, 300, 160), -30.0)
    return lv
