#!/usr/bin/env python3
"""Generates the room levels, their meshes and materials, the level catalogue,
the material tier map, the tile mesh and the glaze normal maps under content/.

  python3 content/tools/make_rooms.py                 write everything; card images only where missing
  python3 content/tools/make_rooms.py --plan-previews also redraw every card image as a room plan
  python3 content/tools/make_rooms.py --render-previews build-x/Dunivo2/dunivo2
                                                      render the card images with the application
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from rooms import materials, normal_maps, preview, room_menu, room_living, room_bath, room_kitchen, room_bedroom  # noqa: E402
from rooms.geometry import MeshBuilder  # noqa: E402
from rooms.level_format import level_json  # noqa: E402

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELMAP = "/Game/LevelMap"
PREVIEWS = LEVELMAP + "/Previews"
MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generated.txt")
WRITTEN = set()
TOOLBAR_FREE_H = 960                       # rows of a 1080-row frame below the main toolbar
TOOLBAR_FREE_W = TOOLBAR_FREE_H * 16 // 9  # the card's aspect
BUILDERS = (room_menu, room_living, room_bath, room_kitchen, room_bedroom)


def content_file(path):
    return os.path.join(CONTENT, path.lstrip("/"))


def write(path, data):
    full = content_file(path)
    WRITTEN.add(os.path.relpath(full, CONTENT))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(full, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def write_json(path, value, compact=False):
    text = json.dumps(value, ensure_ascii=False, separators=(",", ":")) if compact else \
        json.dumps(value, ensure_ascii=False, indent=2)
    write(path, text + "\n")


def asset_file(object_path):
    """"/Game/A/B.B" -> "/Game/A/B.json"."""
    return object_path.split(".", 1)[0] + ".json"


def tile_mesh():
    """30 x 60 cm tile, 1 cm thick, centred, face up; UVs span the face once."""
    mb = MeshBuilder()
    mb.slot("Gach", "")
    mb.box("Gach", (-15, -30, -0.5), (15, 30, 0.5))
    js = mb.to_json()
    pos, uvs = js["Positions"], js["UVs"]
    for i in range(len(pos) // 3):
        x, y = pos[3 * i], pos[3 * i + 1]
        uvs[2 * i], uvs[2 * i + 1] = round((x + 15) / 30.0, 4), round((y + 30) / 60.0, 4)
    return js


def catalogue(levels):
    entries = []
    for lv in levels:
        if lv.stem == "LV_Menu":
            continue
        entries.append({"LevelPath": "%s/%s.%s" % (LEVELMAP, lv.stem, lv.stem), "DisplayName": lv.display_name,
                        "Category": lv.category, "CategoryOrder": lv.order, "PreviewTextureOverride": ""})
    return {"Class": "Dunivo2LevelCatalogDataAsset", "Levels": entries}


def level_triangles(lv, meshes):
    return sum(meshes[c.props["StaticMesh"]].triangle_count() for a in lv.actors for c in a.components
               if "StaticMesh" in c.props and not a.name.startswith("Garden"))


def render_previews(binary, levels):
    """Start view of each room at 1920 x 1080, cut below the toolbar and scaled to the card (ffmpeg)."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        for lv in levels:
            if lv.stem == "LV_Menu":
                continue
            shot = os.path.join(tmp, lv.stem + ".png")
            cmds = "open %s/%s, screenshot %s, quit" % (LEVELMAP, lv.stem, shot)
            subprocess.run([binary, "--headless", "--size", "1920x1080", "-saveddir=" + tmp, "-ExecCmds=" + cmds],
                           check=True, timeout=600, stdout=subprocess.DEVNULL)
            out = content_file("%s/%s_Preview.png" % (PREVIEWS, lv.stem))
            below_toolbar = "crop=%d:%d:%d:%d,scale=480:270" % (TOOLBAR_FREE_W, TOOLBAR_FREE_H,
                                                              (1920 - TOOLBAR_FREE_W) // 2, 1080 - TOOLBAR_FREE_H)
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", shot, "-vf", below_toolbar, out], check=True)
            print("rendered", out)


def remove_stale():
    """Deletes files an earlier run wrote that this run did not, then records this run's files
    (card images are kept: they may be renders)."""
    if os.path.exists(MANIFEST):
        with open(MANIFEST, encoding="utf-8") as f:
            for rel in f.read().split():
                if rel not in WRITTEN and not rel.endswith("_Preview.png") and os.path.exists(os.path.join(CONTENT, rel)):
                    os.remove(os.path.join(CONTENT, rel))
    with open(MANIFEST, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(sorted(WRITTEN)) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--plan-previews", action="store_true")
    ap.add_argument("--render-previews", metavar="DUNIVO2")
    args = ap.parse_args()

    shared = {}
    levels = [b.build(shared) for b in BUILDERS]
    tier_entries = materials.write_all(write)
    write_json("/Game/Dunivo2/Materials_Lite/DA_MaterialTierMap.json",
               {"Class": "Dunivo2MaterialTierMap",
                "Entries": [{"Original": o, "Lite": l} for o, l in tier_entries]})
    all_meshes = dict(shared)
    for lv in levels:
        all_meshes.update(lv.meshes)
    for path, builder in sorted(all_meshes.items()):
        write_json(asset_file(path), builder.to_json(), compact=True)
    for lv in levels:
        write_json("%s/%s.json" % (LEVELMAP, lv.stem), level_json(lv))
        png = "%s/%s_Preview.png" % (PREVIEWS, lv.stem)
        if lv.stem != "LV_Menu" and (args.plan_previews or not os.path.exists(content_file(png))):
            write(png, preview.room_plan(lv, all_meshes))
        print("%-14s %4d actors %6d triangles" % (lv.stem, len(lv.actors), level_triangles(lv, all_meshes)))
    write_json(LEVELMAP + "/DA_LevelCatalog.json", catalogue(levels))
    write_json("/Game/Dunivo2/Tiles/SM_Gach_30x60.json", tile_mesh(), compact=True)
    normal_maps.write_all(write, write_json)
    remove_stale()
    if args.render_previews:
        render_previews(args.render_previews, levels)


if __name__ == "__main__":
    main()
