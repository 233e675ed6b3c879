#!/usr/bin/env python3
"""Writes assets/scenes/LevelTest.json: the test track's bike, camera and controls with the
thirty level tracks (inactive; `--level N` shows one) and stand-ins for the shared props."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import make_ridetest  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "assets", "scenes", "LevelTest.json")


def props():
    kids = []
    for n in range(1, 5):
        kids.append({"name": "barrel%d" % n, "active": False, "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "axis": "y", "radius": 0.45, "height": 1.2,
             "color": "#d2452f", "texture": "stripes"}]})
    kids.append({"name": "fire", "active": False, "components": [
        {"type": "ParticleEmitter", "preset": "fire", "playOnAwake": True}]})
    return {"name": "Props", "children": kids}


def main():
    scene = make_ridetest.scene()
    objs = [o for o in scene["objects"] if o["name"] != "Track"]
    levels = {"name": "Levels", "components": [{"type": "LevelPicker"}], "children": [
        {"name": "Level%02d" % n, "active": False,
         "components": [{"type": "LevelTrack", "file": "levels/level%02d.json" % n}]} for n in range(30)]}
    for o in objs:
        if o["name"].startswith("Bike"):
            o["position"] = [0, 0, 0]
            # The levels' riding scene has no crash sensor: the body trigger's fails rule there.
            ov = o.get("overrides", {})
            for k in ("Rider/head", "Rider/torso"):
                ov.pop(k, None)
        if o["name"] == "Canvas":
            o["children"] = [c for c in o["children"] if c["name"] != "Title"]
    objs.insert(1, levels)
    objs.insert(2, props())
    scene["objects"] = objs
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
