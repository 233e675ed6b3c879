#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json: the riding scene.

The level set-up (`gameplay` on /GameManager) shows one of thirty level tracks (each built
from its level file by LevelTrack when first shown), the environment of the level's mode
(mode 1 "Forest": hills and trees; mode 2 "Sky": rock platforms high above a sea of
clouds) with its sky, and one of four bikes with its paint. The rider's body trigger and
checkpoint controller ride on each bike's torso. The HUD, the route strip at the top, the
riding buttons, the pause button and the no-checkpoint notice are here; the result panels
come from the ResultPanels prefab. Edit and run again; the JSON is committed.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_ridetest  # noqa: E402

OUT = os.path.join(HERE, "..", "assets", "scenes", "GamePlay.json")
GM = "/GameManager"
STRIP_Y = 85.0
BIKES = ["Bike1", "Bike2", "Bike3", "Bike4"]
PAINT_PARTS = ["body/tank", "body/sidePanel", "body/rearFender", "frontFork/frontFender"]
# The four paints of each model; the first is the model's own colour.
PAINTS = {
    "Bike1": [{"color": "#f26b1d"}, {"color": "#8bd346"}, {"color": "#7b4fd6"}, {"color": "#3a3f47", "pattern": "carbon"}],
    "Bike2": [{"color": "#1f7ae0"}, {"color": "#f2f4f7"}, {"color": "#14b8a6"}, {"color": "#e63946", "pattern": "stripes"}],
    "Bike3": [{"color": "#2fb344"}, {"color": "#f5c400"}, {"color": "#ff5fa2"}, {"color": "#6c757d", "pattern": "carbon"}],
    "Bike4": [{"color": "#d7263d"}, {"color": "#1d3557"}, {"color": "#e9b949"}, {"color": "#f2f4f7", "pattern": "stripes"}],
}


def mesh(kind, color, **kw):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    c.update(kw)
    return c


def obj(name, comps=(), children=(), active=True, **kw):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(kw)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def look_at(eye, target):
    """Euler angles [pitch, yaw, 0] that turn an object's +z from `eye` toward `target`."""
    d = [t - e for t, e in zip(target, eye)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.asin(-d[1] / math.sqrt(sum(v * v for v in d))))
    return [round(pitch, 2), round(yaw, 2), 0]


# ---------------------------------------------------------------- environments

def tree(name, x, z, s, rng):
    """A low-poly tree: a trunk and two or three cones of foliage. One set of meshes for every
    tree (the size is the object's scale), so the renderer draws them all instanced."""
    g = rng.choice(["#2f8f46", "#3a9d4f", "#2a7d3f"])
    kids = [obj("trunk", [mesh("cylinder", "#7a5232", radius=0.35, height=3, axis="y", segments=8)], position=[0, 1.5, 0])]
    for i in range(2 + int(rng.random() < 0.5)):
        kids.append(obj("leaves%d" % i, [mesh("capsule", g, radius=2.1 - 0.5 * i, height=(3.2 - 0.6 * i) * 1.3,
                                              axis="y", segments=8, specular=0.05)], position=[0, 3.6 + 1.5 * i, 0]))
    return obj(name, children=kids, position=[round(x, 2), -0.2, round(z, 2)], scale=round(s, 2))


def forest():
    rng = random.Random(11)
    kids = []
    # Rolling grass behind the track and a row of hills further back.
    for i, (x0, x1) in enumerate([(-120, 300), (280, 700), (680, 1100)]):
        top = [[x0, -0.3]] + [[x0 + (x1 - x0) * k / 24, round(-0.3 + 1.2 * math.sin(k * 0.7 + i) ** 2, 2)]
                              for k in range(1, 24)] + [[x1, -0.3]]
        kids.append(obj("Meadow%d" % i, [mesh("profile", "#6fbf4a", profile=top, bottom=-3, depth=40, texture="grass",
                                              textureScale=[0.2, 0.2], specular=0.02)], position=[0, 0, -25]))
    for i in range(9):
        x = -100 + i * 130 + rng.uniform(-20, 20)
        h = rng.uniform(18, 34)
        top = [[round(-60 + 120 * k / 16, 2), round(h * math.sin(math.pi * k / 16) ** 1.6, 2)] for k in range(17)]
        kids.append(obj("Hill%d" % i, [mesh("profile", rng.choice(["#4f9e52", "#5aa85b", "#468f4a"]), profile=top, bottom=-6,
                                            depth=30, specular=0.02)], position=[round(x, 1), -1, -85]))
    n = 0
    for x in range(-60, 1000, 9):
        for row, (zmin, zmax) in enumerate([(-26, -34), (-40, -60)]):
            if rng.random() < (0.3 if row == 0 else 0.55):
                continue
            kids.append(tree("Tree%d" % n, x + rng.uniform(-3, 3), rng.uniform(zmax, zmin), rng.uniform(0.8, 1.5), rng))
            n += 1
    return obj("Forest", children=kids, active=False)


def platform(name, x, y, z, w, rng):
    """A floating rock island with a grassy top and a tree or two."""
    d = w * 0.6
    kids = [obj("top", [mesh("box", "#7bc45a", size=[w, 1.2, d], texture="grass", textureScale=[0.3, 0.3], specular=0.02)]),
            obj("rock", [mesh("wedge", "#9b8a7a", size=[w * 0.9, w * 0.7, d * 0.9], texture="strata", specular=0.05)],
                position=[0, -w * 0.38, 0], rotation=[180, 0, 0]),
            obj("rock2", [mesh("sphere", "#8a7a6b", radius=w * 0.28, segments=8, texture="strata")],
                position=[w * 0.15, -w * 0.5, 0], scale=[1, 1.4, 1])]
    if w > 14:
        kids.append(tree("tree", rng.uniform(-w / 4, w / 4), 0, rng.uniform(0.7, 1.0), rng))
        kids[-1]["position"][1] = 0.5
    return obj(name, children=kids, position=[round(x, 1), round(y, 1), round(z, 1)])


def sky_world():
    rng = random.Random(23)
    kids = []
    # A sea of cloud below the track: wide soft puffs at two heights.
    n = 0
    for x in range(-120, 1150, 26):
        for z, y, s in [(-30, -34, 1.0), (-75, -28, 1.4), (8, -40, 0.8), (-140, -22, 2.0)]:
            r = rng.uniform(9, 16) * s
            kids.append(obj("Cloud%d" % n, [mesh("sphere", rng.choice(["#ffffff", "#f4f7fb"]), radius=1, segments=12,
                                                 specular=0.0)],
                            position=[round(x + rng.uniform(-8, 8), 1), round(y + rng.uniform(-3, 3), 1), round(z + rng.uniform(-6, 6), 1)],
                            scale=[round(1.6 * r, 2), round(0.45 * r, 2), round(r, 2)]))
            n += 1
    for i in range(18):
        x = -60 + i * 62 + rng.uniform(-15, 15)
        kids.append(platform("Island%d" % i, x, rng.uniform(-12, 26), rng.uniform(-150, -45), rng.uniform(10, 26), rng))
    return obj("Sky", children=kids, active=False)


# ---------------------------------------------------------------- bikes, cameras, end points

def bike(name):
    b = "/" + name
    trigger = {"type": "BodyTrigger", "bonesCrackSound": "bones", "hitSound": "impact", "oohCrowdSound": "groan",
               "CoinSound": GM + "/CoinSound", "change": "/Materials/HurdleHit", "mainfailtxt": "/HUD/FailChance/Text",
               "CoinSound1": "/HUD/CoinFx", "BikeSound": b + "/body",
               "barrel1": "/Props/barrel1", "barrel2": "/Props/barrel2", "barrel3": "/Props/barrel3",
               "barrel4": "/Props/barrel4", "Bike": b + "/body", "fire": "/Props/fire",
               "firework": "/EndPoints/EndPoint/Fireworks", "endcam": "/EndPoints/EndPoint/EndCam",
               "firework1": "/EndPoints/EndPoint1/Fireworks", "endcam1": "/EndPoints/EndPoint1/EndCam",
               "endcam3": "/EndPoints/EndPoint2/EndCam", "Maincam": "/Main Camera",
               "failPanel": "/Results/FailPanel", "completePanel1": "/Results/CompletePanel",
               "timer": "/HUD/Clock", "coinBar": "/Results/CoinBar", "starBar": "/HUD/StarBar",
               "failchance": "/HUD/FailChance", "ControlButtons": "/HUD/ControlButtons"}
    return {"name": name, "prefab": name, "active": False, "position": [0, 0, 0], "overrides": {
        ".": {"components": {"BikeController": {"Mobile": True}}},
        "Rider/torso/BodyTrigger": {"components": [trigger, {"type": "CheckPointController"}]}}}


def main_camera():
    return obj("Main Camera", [
        {"type": "Camera", "fieldOfView": 50, "farClip": 700},
        {"type": "AudioListener"},
        {"type": "SmoothFollow", "distance": 9, "height": 2.2, "heightDamping": 2.5, "rotationDamping": 3,
         "BikeCameras": ["/%s/body/CameraPoint" % b for b in BIKES]}], [
        obj("backflip particle", [{"type": "ParticleEmitter", "preset": "flipBurst"}], position=[0, 0.6, 6]),
        obj("frontflip particle", [{"type": "ParticleEmitter", "preset": "flipBurst"}], position=[0, 0.6, 6])],
        tag="MainCamera", position=[0, 3, 10], rotation=[8, 180, 0])


def podium(colors):
    """The stand the bike rolls to after the line: a low deck with flags and bunting."""
    kids = [obj("deck", [mesh("box", "#eef1f5", size=[8, 0.3, 5], specular=0.3)], position=[0, 0.15, -3.5]),
            obj("edge", [mesh("box", colors[0], size=[8.2, 0.12, 5.2], shading="emissive", emissive=0.2)], position=[0, 0.02, -3.5])]
    for i, x in enumerate([-3.6, 3.6]):
        kids.append(obj("pole%d" % i, [mesh("cylinder", "#2b2f36", radius=0.08, height=6, axis="y")], position=[x, 3, -5.5]))
        kids.append(obj("flag%d" % i, [mesh("box", colors[i % len(colors)], size=[1.6, 1.0, 0.04], texture="checker" if i else "",
                                            specular=0.1)], position=[x + (0.8 if x < 0 else -0.8), 5.4, -5.5]))
    for k in range(9):
        kids.append(obj("bunting%d" % k, [mesh("wedge", colors[k % len(colors)], size=[0.5, 0.5, 0.04], specular=0.1)],
                        position=[-3.2 + k * 0.8, 4.75 - 0.25 * math.sin(math.pi * k / 8), -5.5], rotation=[0, 0, 180]))
    return kids


def end_point(name, fireworks, colors, active=False):
    eye, target = [-13.0, 3.4, 11.5], [-5.0, 2.4, 0.0]
    kids = podium(colors) + [obj("EndCam", [{"type": "Camera", "fieldOfView": 48, "farClip": 700}],
                                 position=eye, rotation=look_at(eye, target), active=False)]
    if fireworks:
        kids.append(obj("Fireworks", [{"type": "FireworksShow", "interval": 0.3}], children=[
            obj("Burst%d" % i, [{"type": "ParticleEmitter", "preset": "fireworks"}],
                position=[x, y, -7]) for i, (x, y) in enumerate([(-10, 5), (-4, 7.5), (2, 6), (-7, 9)])], active=False))
    return obj(name, children=kids, active=active)


def props():
    kids = []
    for n in range(1, 5):
        kids.append(obj("barrel%d" % n, [
            mesh("cylinder", "#d2452f", axis="y", radius=0.45, height=1.2, texture="stripes", specular=0.4),
            {"type": "CylinderCollider", "radius": 0.45, "height": 1.2, "direction": "y"}], active=False))
    kids.append(obj("fire", [{"type": "ParticleEmitter", "preset": "fire", "playOnAwake": True}], [
        obj("embers", [{"type": "ParticleEmitter", "preset": "smoke", "playOnAwake": True}], position=[0, 1.5, 0])],
        active=False))
    return obj("Props", children=kids)


# ---------------------------------------------------------------- route strip and HUD

def route_strip():
    def marker(name, comps, pos=(0, STRIP_Y, 0), **kw):
        return obj(name, comps, position=list(pos), **kw)
    coin = lambda n: marker("Coin" + n, [mesh("sphere", "#ffd23f", radius=9, segments=16, shading="unlit"),
                                         {"type": "SphereCollider", "radius": 4, "isTrigger": True}], tag="Coin")
    return obj("RouteStrip", [{"type": "RouteStripView", "cam": "/RouteStrip/Cam", "line": "/RouteStrip/Line", "margin": 14}], [
        obj("Cam", [{"type": "Camera", "orthographic": True, "orthographicSize": 20, "nearClip": 1, "farClip": 60,
                     "depth": 5, "clear": "color", "clearColor": "#16213acc", "viewport": [0.3, 0.02, 0.4, 0.055]}],
            position=[300, STRIP_Y, 20], rotation=[0, 180, 0]),
        marker("Line", [mesh("box", "#c9d4e6", size=[1, 3, 1], shading="unlit")]),
        marker("Finish", [mesh("box", "#ffffff", size=[6, 22, 1], texture="checker", textureScale=[0.3, 0.3], shading="unlit")]),
        coin("A"), coin("B"), coin("C"),
        marker("Bike", [mesh("sphere", "#ff7a1a", radius=12, segments=16, shading="unlit"),
                        {"type": "Rigidbody", "useGravity": False, "neverSleep": True, "constraints": ["freezeRotation"]},
                        {"type": "SphereCollider", "radius": 5, "isTrigger": True},
                        {"type": "TractorPoint", "finishpointmap": "/RouteStrip/Finish", "checkcoinsAmap": "/RouteStrip/CoinA",
                         "checkcoinsBmap": "/RouteStrip/CoinB", "checkcoinsCmap": "/RouteStrip/CoinC"}],
               pos=(0, STRIP_Y, 0.5)),
    ])


ui = make_ridetest.ui


def text(name, s, anchor, pos, size, px, **kw):
    t = {"type": "UiText", "text": s, "size": px, "outline": 3, "outlineColor": "#0b1222"}
    t.update(kw)
    return ui(name, anchor, pos, size, [t])


def pill(name, anchor, pos, size, children, active=True):
    o = ui(name, anchor, pos, size, [{"type": "UiPanel", "style": "panel", "radius": size[1] / 2}], children)
    if not active:
        o["active"] = False
    return o


def hud():
    controls = make_ridetest.hud()["children"][0]  # the riding buttons of the test track
    controls["children"].append(ui("pause", "top-right", [-64, 64], [88, 88], [
        {"type": "UiPanel", "style": "button-neutral", "radius": 44},
        {"type": "UiButton", "onClick": {"target": GM, "method": "ButtonFunction", "text": "pause"}}],
        [ui("Icon", "center", [0, 0], [44, 44], [{"type": "UiIcon", "icon": "pause"}])]))
    fails = pill("FailChance", "top-left", [130, 60], [200, 64], [
        ui("Icon", "left", [40, 0], [40, 40], [{"type": "UiIcon", "icon": "close", "color": "#ff5a5f"}]),
        text("Text", "0/3", "right", [-64, 0], [110, 52], 34)])
    clock = pill("Clock", "top-left", [130, 136], [200, 56], [
        ui("Icon", "left", [38, 0], [34, 34], [{"type": "UiIcon", "icon": "restart", "color": "#8fd3ff"}]),
        ui("Timer", "right", [-60, 0], [120, 48], [{"type": "UiText", "text": "1.0", "size": 30, "outline": 3,
                                                     "outlineColor": "#0b1222"}, {"type": "timer"}])])
    stars = pill("StarBar", "top-right", [-230, 64], [200, 64], [
        ui("Star%d" % i, "left", [42 + 58 * i, 0], [48, 48], [{"type": "UiIcon", "icon": "star", "color": "#ffd23f"}])
        for i in range(3)], active=False)
    coin_fx = ui("CoinFx", "top", [0, 150], [200, 60], [{"type": "Animation", "keys": [
        {"time": 0, "alpha": 1, "scale": [1.3, 1.3, 1]}, {"time": 0.25, "scale": [1, 1, 1]}, {"time": 1.2, "alpha": 0}]}], [
        ui("Coin", "left", [40, 0], [44, 44], [{"type": "UiIcon", "icon": "coin"}]),
        text("Text", "+50", "right", [-50, 0], [110, 52], 36, color="#ffd23f")])
    coin_fx["active"] = False
    canvas = ui("HUD", "center", [0, 0], [1280, 720], [], [controls, fails, clock, stars, coin_fx])
    canvas["components"][0]["stretch"] = True
    return canvas


def notice():
    """"No checkpoint reached yet": shown over the fail panel."""
    scrim = ui("NoCheckpoint", "center", [0, 0], [620, 230], [{"type": "UiPanel", "style": "card", "radius": 28}], [
        ui("Icon", "top", [0, 48], [56, 56], [{"type": "UiIcon", "icon": "lock", "color": "#ffd23f"}]),
        text("Text", "No checkpoint reached yet!", "center", [0, 10], [560, 60], 36)])
    scrim["active"] = False
    ok = ui("Ok", "center", [0, 150], [220, 84], [
        {"type": "UiPanel", "style": "button-primary", "radius": 42},
        {"type": "UiButton", "onClick": {"target": GM, "method": "ButtonFunction", "text": "Ok"}},
        # Over the fail panel, the keys and a controller reach "Ok" first.
        {"type": "UiFocusGroup", "first": "/Notice/Ok", "back": "/Notice/Ok", "priority": 10}],
        [ui("Text", "center", [0, 0], [200, 60], [{"type": "UiText", "text": "OK", "size": 36}])])
    ok["active"] = False
    canvas = ui("Notice", "center", [0, 0], [1280, 720], [], [scrim, ok])
    canvas["components"][0]["stretch"] = True
    return canvas


# ---------------------------------------------------------------- the scene

def game_manager():
    paths = lambda fmt: [fmt % b for b in BIKES]
    gp = {"type": "gameplay",
          "levels": ["/Levels/Level%02d" % n for n in range(30)],
          "Bike": paths("/%s"), "Bikes": paths("/%s"),
          "timerbn": "/HUD/Clock", "Mode_1": "/Forest", "Mode_2": "/Sky",
          "PausePanel": "/Results/PausePanel", "ControlButtons": "/HUD/ControlButtons",
          "coinBar1": "/Results/CoinBar", "failPanel": "/Results/FailPanel",
          "checkOk": "/Notice/Ok", "checktext": "/Notice/NoCheckpoint",
          "EndPoint": "/EndPoints/EndPoint", "EndPoint1": "/EndPoints/EndPoint1", "EndPoint2": "/EndPoints/EndPoint2",
          "ChangeSky": ["/Materials/ForestSky"], "ChangeSky1": ["/Materials/HighSky"],
          "coins": "/Results/CoinBar/Count"}
    for i, b in enumerate(BIKES):
        gp["Bike_%dtex" % (i + 1)] = PAINTS[b]
        gp["Bike_%d" % (i + 1)] = "/Materials/Paint%d" % (i + 1)
    return obj("GameManager", [
        gp, {"type": "LoadLevel"},
        {"type": "MenuManager", "_SFXSource": GM, "_BoostClip": "boost"},
        {"type": "SoundPlayer"},
        {"type": "KeyBinding", "key": "space", "onPress": {"target": GM, "method": "jump"}}],
        [obj("CoinSound", [{"type": "SoundPlayer", "clip": "coin", "volume": 0.9}])])


def materials():
    kids = [
        obj("ForestSky", [{"type": "SkyMaterial", "preset": "day", "top": "#2f7fe0", "horizon": "#bfe6f7",
                           "hillsNear": "#3f9a55", "hillsFar": "#8cc0d8",
                           # Fog far out: the route strip's markers lie hundreds of metres along x from its camera.
                           "fogStart": 260, "fogEnd": 900}]),
        obj("HighSky", [{"type": "SkyMaterial", "preset": "day", "top": "#1d4fb8", "horizon": "#d9ecfb", "bottom": "#f4f8fc",
                         "hills": False, "cloudsBottom": -60, "cloudsTop": 25, "cloudCoverage": 0.6,
                         "fogStart": 260, "fogEnd": 900}]),
        obj("HurdleHit", [{"type": "PaintMaterial", "texture": {"color": "#ff3b30"}}]),
    ]
    for i, b in enumerate(BIKES):
        kids.append(obj("Paint%d" % (i + 1), [{"type": "PaintMaterial", "parts": ["/%s/%s" % (b, p) for p in PAINT_PARTS]
                                               + (["/%s/body/fairing" % b] if b == "Bike4" else [])}]))
    return obj("Materials", children=kids)


def scene():
    levels = obj("Levels", children=[
        obj("Level%02d" % n, [{"type": "LevelTrack", "file": "levels/level%02d.json" % n}], active=False) for n in range(30)])
    objs = [
        {"name": "ADManager", "prefab": "ADManager"},
        game_manager(),
        materials(),
        forest(),
        sky_world(),
        levels,
        props(),
    ] + [bike(b) for b in BIKES] + [
        main_camera(),
        obj("EndPoints", children=[
            end_point("EndPoint", True, ["#1f7ae0", "#ffffff", "#ffd23f"]),
            end_point("EndPoint1", True, ["#d7263d", "#ffd23f", "#ffffff"]),
            end_point("EndPoint2", False, ["#2fb344", "#ffffff", "#f26b1d"], active=False)]),
        route_strip(),
        hud(),
        {"name": "Results", "prefab": "ResultPanels"},
        notice(),
    ]
    return {"comment": "Generated by tools/make_gameplay.py; edit the script, not this file.",
            "settings": {"environment": "day"}, "objects": objs}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
