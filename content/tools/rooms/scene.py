"""Level contents as plain records: actors with a class, a name, a transform,
tags and components. level_format.py turns them into the level file."""

# Every light of the rooms (sun and sky included) is written at this fraction of the value
# it is authored with. Auto exposure brings the frame back up, while the raw scene stays
# under the bloom threshold: lamps and sun patches glow, lit walls and white fittings do not haze.
LIGHT_LEVEL = 0.4


def light_level(intensity):
    return round(intensity * LIGHT_LEVEL, 4)


class Component:
    def __init__(self, cls, name, tags=(), **props):
        self.cls, self.name, self.tags, self.props = cls, name, list(tags), props


class Actor:
    def __init__(self, cls, name, location=(0, 0, 0), rotation=(0, 0, 0), tags=(), components=(), **props):
        self.cls, self.name = cls, name
        self.location = tuple(float(v) for v in location)
        self.rotation = tuple(float(v) for v in rotation)  # pitch, yaw, roll (degrees)
        self.tags = list(tags)
        self.components = list(components)
        self.props = props


class Level:
    def __init__(self, stem, display_name, category, order):
        self.stem, self.display_name, self.category, self.order = stem, display_name, category, order
        self.actors = []
        self.meshes = {}  # content path -> MeshBuilder, meshes only this level uses
        self.names = set()

    def add(self, actor):
        if actor.name in self.names:
            raise ValueError("duplicate actor name %s in %s" % (actor.name, self.stem))
        self.names.add(actor.name)
        self.actors.append(actor)
        return actor

    def unique(self, base):
        i = 1
        while "%s_%d" % (base, i) in self.names:
            i += 1
        return "%s_%d" % (base, i)

    def mesh_actor(self, name, mesh, location, yaw=0.0, tags=(), component_tags=(), materials=None,
                   cast_shadow=True):
        comp = Component("StaticMeshComponent", "StaticMeshComponent0", component_tags, StaticMesh=mesh,
                         CastShadow=cast_shadow)
        if materials:
            comp.props["OverrideMaterials"] = materials
        return self.add(Actor("StaticMeshActor", name or self.unique("SM"), location, (0, yaw, 0), tags, [comp]))

    def light(self, kind, role, location, rotation=(0, 0, 0), intensity=8.0, radius=600.0, temperature=3200.0,
              shadows=True, **extra):
        """A point, spot or rect light in the group of its role ("Den_" + role)."""
        cls = {"point": "PointLight", "spot": "SpotLight", "rect": "RectLight"}[kind]
        comp_cls = {"point": "PointLightComponent", "spot": "SpotLightComponent", "rect": "RectLightComponent"}[kind]
        tag = "Den_" + role
        props = dict(Intensity=light_level(intensity), AttenuationRadius=radius, Temperature=temperature, bUseTemperature=True,
                     CastShadows=shadows, Mobility="Movable")
        props.update(extra)
        comp = Component(comp_cls, "LightComponent0", [tag], **props)
        return self.add(Actor(cls, self.unique(cls + "_" + role), location, rotation, [tag], [comp]))

    def fixture(self, role, mesh, location, yaw=0.0):
        """A lamp body whose glowing material belongs to the light group."""
        tag = "Den_" + role
        return self.mesh_actor(self.unique("Lamp_" + role), mesh, location, yaw, [tag], [tag])
