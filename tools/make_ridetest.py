#!/usr/bin/env python3
"""Writes assets/scenes/RideTest.json: a test track with every kind of obstacle.

Track pieces are 2D profiles (top polyline in x-y, a bottom, a depth in z) so one piece is
both what is drawn and what is ridden on. Edit and run again; the JSON is committed.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "scenes", "RideTest.json")
DEPTH = 5.0


def arc(x0, y0, length, height, steps=10, power=2.0):
    """A ramp rising by `height` over `length`, steepening toward its lip."""
    return [(x0 + length * i / steps, y0 + height * (i / steps) ** power) for i in range(steps + 1)]


def ramp(x0, y0, angle_deg, curve, straight, steps=8):
    """A ramp that curves up to `angle_deg` over `curve` metres, then runs straight for
    `straight` metres to its lip, so both wheels leave at the same angle (a lip that keeps
    curving kicks the rear wheel up and throws the bike nose-down)."""
    s = math.tan(math.radians(angle_deg))
    pts = [(x0 + curve * i / steps, y0 + s / (2 * curve) * (curve * i / steps) ** 2) for i in range(steps + 1)]
    xe, ye = pts[-1]
    pts.append((xe + straight, ye + s * straight))
    return pts


def piece(name, top, color, texture="dirt", bottom=-3.0, tag="Ground"):
    top = [[round(x, 3), round(y, 3)] for x, y in top]
    return {
        "name": name, "tag": tag,
        "components": [
            {"type": "MeshCollider", "profile": top, "bottom": bottom, "depth": DEPTH, "friction": 1.0},
            {"type": "MeshRenderer", "mesh": "profile", "profile": top, "bottom": bottom, "depth": DEPTH,
             "color": color, "texture": texture, "textureScale": [0.25, 0.25]},
        ],
    }


DIRT = "#c8874a"
DIRT2 = "#b5773f"
WOOD = "#a8743f"
GRASS = "#6fbf4a"


def track():
    p = []
    p.append(piece("RunUp", [(-30, 0), (30, 0)], DIRT))
    # Small ramp: 1 m over 7 m with a gentle lip, a short top and a down slope.
    small = ramp(30, 0, 14, 4, 2)
    p.append(piece("SmallRamp", small + [(small[-1][0] + 2, small[-1][1]), (small[-1][0] + 7, 0)], DIRT2))
    p.append(piece("Flat1", [(small[-1][0] + 7, 0), (150, 0)], DIRT))
    # Big ramp: 3.6 m over 12 m, leaving at about 28 degrees; then the gap.
    big = ramp(150, 0, 30, 6, 3.5)
    lip = big[-1][0] + 0.4
    p.append(piece("BigRamp", big + [(lip, big[-1][1]), (lip, -1.5)], WOOD, texture="stripes"))
    p.append(piece("Gap", [(lip, -3), (200, -3)], "#8c6a45", bottom=-5))
    # Landing: a long down slope from 5.2 m to the ground.
    land = [(188 + 40 * i / 16, 5.2 * (1 - (i / 16)) ** 1.4) for i in range(17)]
    p.append(piece("Landing", [(186, -3), (186, 5.2)] + land, DIRT2, bottom=-4))
    p.append(piece("Flat2", [(228, 0), (250, 0)], DIRT))
    # Step: up 0.8 m, along 8 m, down.
    p.append(piece("Step", [(250, 0), (250.4, 0.8), (258, 0.8), (258.4, 0)], WOOD, texture="stripes"))
    p.append(piece("Flat3", [(258.4, 0), (280, 0)], DIRT))
    # Table-top: up 2.4 m over 8, a 12 m top, down over 9.
    tt = ramp(280, 0, 22, 4, 3)
    top = tt[-1]
    p.append(piece("TableTop", tt + [(top[0] + 12, top[1]), (top[0] + 21, 0)], DIRT2))
    p.append(piece("Flat4", [(top[0] + 21, 0), (340, 0)], DIRT))
    # A last kicker and the long landing.
    kick = ramp(340, 0, 25, 3.5, 2.5)
    kx, ky = kick[-1]
    p.append(piece("Kicker", kick + [(kx + 0.4, ky), (kx + 0.4, -1)], WOOD, texture="stripes"))
    long_land = [(356 + 45 * i / 15, 4.0 * (1 - i / 15) ** 1.6) for i in range(16)]
    p.append(piece("LongLanding", [(kx + 0.4, -1), (356, -1), (356, 4.0)] + long_land[1:], DIRT2, bottom=-3))
    p.append(piece("FinishFlat", [(401, 0), (520, 0)], DIRT))
    # Grass verge behind the track, for depth.
    verge = piece("Verge", [(-40, -0.05), (530, -0.05)], GRASS, texture="grass")
    verge["position"] = [0, 0, -5.2]
    p.append(verge)
    return {"name": "Track", "children": p}


def ui(name, anchor, pos, size, comps, children=None):
    o = {"name": name, "components": [{"type": "UiElement", "anchor": anchor, "position": list(pos), "size": list(size)}] + comps}
    if children:
        o["children"] = children
    return o


def control(name, anchor, pos, icon, style, press, release=None, size=120):
    button = {"type": "UiButton", "onPress": {"target": "/GameManager", "method": press}}
    if release:
        button["onRelease"] = {"target": "/GameManager", "method": release}
    return ui(name, anchor, pos, [size, size], [{"type": "UiPanel", "style": style, "radius": size / 2}, button],
              [ui("Icon", "center", [0, 0], [size * 0.5, size * 0.5], [{"type": "UiIcon", "icon": icon}])])


def hud():
    controls = ui("ControlButtons", "center", [0, 0], [1280, 720], [], [
        control("LeanBack", "bottom-left", [100, -100], "arrow-left", "button-secondary", "LeftStart", "LeftStop"),
        control("LeanForward", "bottom-left", [250, -100], "arrow-right", "button-secondary", "RightStart", "RightStop"),
        control("Brake", "bottom-right", [-250, -100], "arrow-down", "button-danger", "BrakeStart", "BrakeStop"),
        control("Accelerate", "bottom-right", [-100, -100], "play", "button-primary", "AccelerateStart", "AccelerateStop"),
        control("Jump", "bottom-right", [-100, -245], "arrow-up", "button-neutral", "jump", size=100),
    ])
    controls["components"][0]["stretch"] = True
    title = ui("Title", "top", [0, 40], [500, 44], [{"type": "UiPanel", "style": "bar"}], [
        ui("Text", "center", [0, 0], [480, 40], [{"type": "UiText", "text": "TEST TRACK", "size": 26}])])
    # After a crash the test track has no result panel: this notice offers the way back.
    again = ui("RideAgain", "bottom", [0, -28], [220, 56],
               [{"type": "UiPanel", "style": "button-primary", "radius": 28},
                {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Restart"}}],
               [ui("Text", "center", [0, 0], [200, 40], [{"type": "UiText", "text": "RIDE AGAIN", "size": 24}])])
    hint = ui("RestartHint", "center", [0, -200], [540, 140], [{"type": "UiPanel", "style": "bar"}], [
        ui("Text", "top", [0, 16], [500, 40], [{"type": "UiText", "text": "CRASHED! PRESS R TO RIDE AGAIN", "size": 24}]),
        again])
    hint["active"] = False
    canvas = ui("Canvas", "center", [0, 0], [1280, 720], [], [controls, title, hint])
    canvas["components"][0]["stretch"] = True
    return canvas


def scene():
    objs = [
        {"name": "GameManager", "components": [
            {"type": "MenuManager", "_SFXSource": "/GameManager", "_BoostClip": "boost",
             "restartHint": "/Canvas/RestartHint"},
            {"type": "SoundPlayer"},
            {"type": "KeyBinding", "key": "space", "onPress": {"target": "/GameManager", "method": "jump"}},
            {"type": "KeyBinding", "key": "r", "onPress": {"target": "/GameManager", "method": "Restart"}}]},
        track(),
        # Button mode: the on-screen controls and the keys both go through the control bridge.
        {"name": "Bike1", "prefab": "Bike1", "position": [2, 0, 0], "overrides": {
            ".": {"components": {"BikeController": {"Mobile": True}}},
            "Rider/head": {"components": [{"type": "CrashSensor", "bridge": "/GameManager"}]},
            "Rider/torso": {"components": [{"type": "CrashSensor", "bridge": "/GameManager"}]}}},
        {"name": "Bike2", "prefab": "Bike2", "position": [2, 0, 0], "active": False},
        {"name": "Bike3", "prefab": "Bike3", "position": [2, 0, 0], "active": False},
        {"name": "Bike4", "prefab": "Bike4", "position": [2, 0, 0], "active": False},
        {"name": "Main Camera", "tag": "MainCamera", "position": [2, 3, 10], "rotation": [8, 180, 0],
         "components": [
             {"type": "Camera", "fieldOfView": 50, "farClip": 600},
             {"type": "AudioListener"},
             {"type": "SmoothFollow", "distance": 9, "height": 2.2, "heightDamping": 2.5, "rotationDamping": 3,
              "BikeCameras": ["/Bike1/body/CameraPoint", "/Bike2/body/CameraPoint",
                              "/Bike3/body/CameraPoint", "/Bike4/body/CameraPoint"]}],
         "children": [
             {"name": "backflip particle", "position": [0, 0.6, 6],
              "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
             {"name": "frontflip particle", "position": [0, 0.6, 6],
              "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
         ]},
    ]
    objs.append(hud())
    return {"settings": {"environment": "day"}, "objects": objs}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
