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
    p.append(piece("RunUp", [(-30, 0), (40, 0)], DIRT))
    # Small ramp: 1.3 m over 7 m, then a short table and a gentle down slope.
    p.append(piece("SmallRamp", arc(40, 0, 7, 1.3, 8) + [(49, 1.3), (55, 0)], DIRT2))
    p.append(piece("Flat1", [(55, 0), (95, 0)], DIRT))
    # Big ramp: a 4.6 m kicker with a steep lip, then the gap.
    big = arc(95, 0, 12, 4.6, 12, 2.2)
    p.append(piece("BigRamp", big + [(big[-1][0] + 0.6, big[-1][1]), (big[-1][0] + 0.6, -1.5)], WOOD, texture="stripes"))
    p.append(piece("Gap", [(107.6, -3), (150, -3)], "#8c6a45", bottom=-5))
    # Landing: a long down slope from 5.5 m to the ground.
    land = [(150 + 30 * i / 12, 5.5 * (1 - (i / 12)) ** 1.3) for i in range(13)]
    p.append(piece("Landing", [(142, -3), (142, 5.5)] + land, DIRT2, bottom=-4))
    p.append(piece("Flat2", [(180, 0), (210, 0)], DIRT))
    # Step: up 0.9 m, along 8 m, down.
    p.append(piece("Step", [(210, 0), (210.3, 0.9), (218, 0.9), (218.3, 0)], WOOD, texture="stripes"))
    p.append(piece("Flat3", [(218.3, 0), (240, 0)], DIRT))
    # Table-top: up 2.6 m over 8, a 12 m top, down over 9.
    tt = arc(240, 0, 8, 2.6, 8, 1.4)
    p.append(piece("TableTop", tt + [(260, 2.6), (269, 0)], DIRT2))
    p.append(piece("Flat4", [(269, 0), (300, 0)], DIRT))
    # A last kicker and the long landing.
    kick = arc(300, 0, 6, 2.2, 8, 2.0)
    p.append(piece("Kicker", kick + [(306.4, 2.2), (306.4, -1)], WOOD, texture="stripes"))
    long_land = [(318 + 45 * i / 15, 4.2 * (1 - i / 15) ** 1.6) for i in range(16)]
    p.append(piece("LongLanding", [(306.4, -1), (318, -1), (318, 4.2)] + long_land[1:], DIRT2, bottom=-3))
    p.append(piece("FinishFlat", [(363, 0), (460, 0)], DIRT))
    # Grass verge behind the track, for depth.
    verge = piece("Verge", [(-40, -0.05), (470, -0.05)], GRASS, texture="grass")
    verge["position"] = [0, 0, -5.2]
    p.append(verge)
    return {"name": "Track", "children": p}


def scene():
    objs = [
        {"name": "GameManager", "components": [{"type": "MenuManager", "_SFXSource": "/GameManager",
                                                "_BoostClip": "boost"},
                                               {"type": "SoundPlayer"}]},
        track(),
        {"name": "Bike1", "prefab": "Bike1", "position": [2, 0, 0]},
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
             {"name": "backflip particle", "position": [0, 1.2, -7],
              "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
             {"name": "frontflip particle", "position": [0, 1.2, -7],
              "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
         ]},
    ]
    return {"settings": {"environment": "day"}, "objects": objs}


def main():
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
