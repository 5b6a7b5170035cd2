"""The level file (content/FORMATS.md): {"Class": "World", "Actors": [...]}, each
actor with its class, name, transform, tags, reflected "Properties" and its
components, each with its class, name, tags and settings."""

# The class of the actor that holds the sun; the engine's sun-position actor
# keeps the place and date as its properties.
SUN_ACTOR_CLASS = "SunPosition"

# Scene record keys -> level file keys.
COMPONENT_KEYS = {"StaticMesh": "Mesh", "OverrideMaterials": "Materials", "bUseTemperature": "UseTemperature",
                  "FogInscatteringLuminance": "Color"}


def _num(v):
    return round(v, 4) if isinstance(v, float) else v


def _value(v):
    return [_num(x) for x in v] if isinstance(v, (list, tuple)) else _num(v)


def level_json(level):
    actors = []
    for a in level.actors:
        entry = {"Class": SUN_ACTOR_CLASS if a.cls == "SunPosition" else a.cls, "Name": a.name,
                 "Location": _value(a.location), "Rotation": _value(a.rotation)}
        if a.tags:
            entry["Tags"] = list(a.tags)
        if a.props:
            entry["Properties"] = {k: _value(v) for k, v in a.props.items()}
        comps = []
        if a.cls == "SunPosition":
            comps.append({"Class": "SceneComponent", "Name": "DefaultSceneRoot"})
        for c in a.components:
            ce = {"Class": c.cls, "Name": c.name}
            if c.tags:
                ce["Tags"] = list(c.tags)
            for k, v in c.props.items():
                ce[COMPONENT_KEYS.get(k, k)] = _value(v)
            comps.append(ce)
        if comps:
            entry["Components"] = comps
        actors.append(entry)
    return {"Class": "World", "Actors": actors}
