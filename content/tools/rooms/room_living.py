"""Phòng khách: sofa facing a TV wall, coffee table on a rug, armchair by the
big window, bookshelf, plant, floor and table lamps, ceiling spots, cove strip."""
from . import furniture, environment, lighting
from .lighting import use
from .materials import mat
from .scene import Level
from .shell import Opening, room_shell, garden

LX, LY, H = 600.0, 450.0, 280.0


def build(registry):
    lv = Level("LV_PhongKhach", "Phòng khách", "Nhà ở", 1)
    walls = {"N": mat("MI_Paint_WarmWhite"), "E": mat("MI_Paint_Greige"), "S": mat("MI_Paint_WarmWhite"),
             "W": mat("MI_Paint_Sage")}
    openings = {"N": [Opening("window", 225, 240, 160, 60, mullions=2)],
                "S": [Opening("door", 380, 90, 210)]}
    room_shell(lv, LX, LY, H, walls, mat("MI_Wood_Oak"), openings=openings, shared_meshes=registry)
    garden(lv, LX, LY, registry)

    lv.mesh_actor("Rug", use(registry, "SM_Rug_200x300", furniture.rug), (300, 250, 0), cast_shadow=False)
    lv.mesh_actor("Sofa", use(registry, "SM_Sofa", furniture.sofa), (300, LY - 50, 0), -90)
    lv.mesh_actor("CoffeeTable", use(registry, "SM_CoffeeTable", furniture.coffee_table), (300, 250, 0), 90)
    lv.mesh_actor("Armchair", use(registry, "SM_Armchair", furniture.armchair), (470, 150, 0), 215)
    lv.mesh_actor("MediaConsole", use(registry, "SM_MediaConsole", furniture.media_console), (300, 22, 0), 90)
    lv.mesh_actor("TV", use(registry, "SM_TV_140", furniture.tv), (300, 3, 95), 90)
    lv.mesh_actor("Bookshelf", use(registry, "SM_Bookshelf", furniture.bookshelf), (LX - 17, 52, 0), 180)
    lv.mesh_actor("Plant", use(registry, "SM_Plant_120", furniture.plant), (LX - 40, LY - 40, 0))
    lv.mesh_actor("SideTable", use(registry, "SM_SideTable", furniture.side_table), (150, LY - 40, 0))

    lighting.ceiling_spots(lv, registry, [(150, 120), (150, 330), (450, 120), (450, 330)], H)
    lighting.floor_lamp(lv, registry, 460, LY - 45, intensity=5.0)
    lighting.table_lamp(lv, registry, 150, LY - 40, 55)
    lighting.strip(lv, registry, 300, 8, H - 2, 360, 90, "TrangTri")

    environment.daylight(lv, sun_pitch=-30.0, sun_yaw=200.0)
    environment.player_start(lv, (45, 90, 160), 22.0)
    return lv
