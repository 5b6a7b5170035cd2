"""Light plans: ceiling spots, lamps with their light, pendants and strips, each
in a light group ("Den_<role>"): Tran ceiling lights, Phong room lamps, Bep
kitchen lights, Guong mirror lights, DauGiuong bedside lamps, TrangTri decor."""
from . import furniture
from .shell import shared


def use(registry, name, build, *args, **kwargs):
    """Path of a shared mesh, built once."""
    path = shared(name)
    if path not in registry:
        registry[path] = build(*args, **kwargs)
    return path


def ceiling_spots(level, registry, positions, h, role="Tran", intensity=14.0, temperature=3500.0):
    mesh = use(registry, "SM_Downlight", furniture.downlight)
    for x, y in positions:
        level.fixture(role, mesh, (x, y, h))
        level.light("spot", role, (x, y, h - 3), (-90, 0, 0), intensity, radius=650.0, temperature=temperature,
                    InnerConeAngle=25.0, OuterConeAngle=55.0)


def pendants(level, registry, positions, h, role, drop=70.0, radius=18.0, intensity=10.0):
    mesh = use(registry, "SM_Pendant_%d_%d" % (drop, radius), furniture.pendant, drop, radius)
    for x, y in positions:
        level.fixture(role, mesh, (x, y, h))
        level.light("point", role, (x, y, h - drop + 2), (0, 0, 0), intensity, radius=500.0, temperature=2900.0)


def floor_lamp(level, registry, x, y, role="Phong", intensity=9.0):
    mesh = use(registry, "SM_FloorLamp", furniture.floor_lamp)
    level.fixture(role, mesh, (x, y, 0))
    level.light("point", role, (x, y, 148), (0, 0, 0), intensity, radius=500.0, temperature=2800.0)


def table_lamp(level, registry, x, y, z, role="Phong", intensity=5.0):
    mesh = use(registry, "SM_TableLamp", furniture.table_lamp)
    level.fixture(role, mesh, (x, y, z))
    level.light("point", role, (x, y, z + 42), (0, 0, 0), intensity, radius=400.0, temperature=2700.0)


def strip(level, registry, x, y, z, length, yaw, role, intensity=6.0, light_pitch=-90.0):
    """A glowing strip along the given yaw with a rect light washing below it."""
    mesh = use(registry, "SM_LedStrip_%d" % length, furniture.led_strip, length)
    level.fixture(role, mesh, (x, y, z), yaw)
    level.light("rect", role, (x, y, z - 2), (light_pitch, yaw + 90.0, 0), intensity, radius=450.0,
                temperature=3000.0, SourceWidth=length, SourceHeight=4.0)
