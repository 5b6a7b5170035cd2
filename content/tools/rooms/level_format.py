"""The level file: {"Class": "World", "Actors": [...]} with each actor's class,
name, transform, tags, its properties and its components with theirs."""


def _num(v):
    return round(v, 4) if isinstance(v, float) else v


def _props(props):
    out = {}
    for k, v in props.items():
        if isinstance(v, (list, tuple)):
            out[k] = [_num(x) for x in v]
        else:
            out[k] = _num(v)
    return out


def level_json(level):
    actors = []
    for a in level.actors:
        entry = {"Class": a.cls, "Name": a.name, "Location": [_num(v) for v in a.location],
                 "Rotation": [_num(v) for v in a.rotation]}
        if a.tags:
            entry["Tags"] = list(a.tags)
        entry.update(_props(a.props))
        comps = []
        for c in a.components:
            ce = {"Class": c.cls, "Name": c.name}
            if c.tags:
                ce["ComponentTags"] = list(c.tags)
            ce.update(_props(c.props))
            comps.append(ce)
        if comps:
            entry["Components"] = comps
        actors.append(entry)
    return {"Class": "World", "Actors": actors}
