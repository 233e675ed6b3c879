#!/usr/bin/env python3
"""Writes assets/scenes/Showcase.json (the look-book: track, bike-sized primitives,
particles, every UI element, sounds) and ShowcaseCrowd.json (the same with 500 props, for
the renderer benchmark). Edit and run again; the JSON is committed."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "assets", "scenes")


GOLD = "#ffc93c"


def mr(kind, color, **kw):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    c.update(kw)
    return c


def obj(name, pos, comps, rot=(0, 0, 0), children=None, **kw):
    o = {"name": name, "position": list(pos), "rotation": list(rot), "components": comps}
    if children:
        o["children"] = children
    o.update(kw)
    return o


def ui(name, anchor, pos, size, comps, children=None, active=True):
    o = {"name": name, "components": [{"type": "UiElement", "anchor": anchor, "position": list(pos), "size": list(size)}] + comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, anchor, pos, size, s, px, **kw):
    t = {"type": "UiText", "text": s, "size": px}
    t.update(kw)
    return ui(name, anchor, pos, size, [t])


def button(name, anchor, pos, size, style, label, icon=None, method="Ping"):
    kids = []
    if icon:
        kids.append(ui("Icon", "left", [44, 0], [48, 48], [{"type": "UiIcon", "icon": icon}]))
        kids.append(text("Label", "center", [22, 0], [size[0] - 70, 50], label, 30))
    else:
        kids.append(text("Label", "center", [0, 0], [size[0], 50], label, 30))
    return ui(name, anchor, pos, size, [{"type": "UiPanel", "style": style},
                                         {"type": "UiButton", "onClick": {"target": "/Sound", "method": "play"}}], kids)


def track():
    top = [[-16, 0], [4, 0], [8, 1.4], [10, 1.4], [13, 0], [30, 0]]
    return obj("Track", (0, 0, 0), [
        mr("profile", "#e08a3c", profile=top, bottom=-3, depth=5, texture="dirt", textureScale=[0.25, 0.25]),
    ], tag="Ground")


def bike_group(x):
    c = "#e63b2e"
    return obj("BikeShape", (x, 0, 0), [], children=[
        obj("rearTyre", (-0.72, 0.36, 0), [mr("torus", "#1b1b1d", radius=0.285, tube=0.075, texture="stripes")]),
        obj("frontTyre", (0.74, 0.36, 0), [mr("torus", "#1b1b1d", radius=0.285, tube=0.075, texture="stripes")]),
        obj("rearRim", (-0.72, 0.36, 0), [mr("cylinder", "#c8ccd2", radius=0.2, height=0.06, specular=0.8)]),
        obj("frontRim", (0.74, 0.36, 0), [mr("cylinder", "#c8ccd2", radius=0.2, height=0.06, specular=0.8)]),
        obj("frame", (0, 0.8, 0), [mr("box", "#2b2f36", size=[1.0, 0.08, 0.08])], rot=(0, 0, 10)),
        obj("tank", (0.15, 1.02, 0), [mr("capsule", c, radius=0.14, height=0.6, axis="x", specular=0.7)]),
        obj("seat", (-0.35, 1.0, 0), [mr("box", "#1c1c1c", size=[0.7, 0.08, 0.22])]),
        obj("engine", (0, 0.6, 0), [mr("box", "#3a3d44", size=[0.36, 0.3, 0.24], texture="carbon")]),
        obj("fork", (0.6, 0.7, 0), [mr("box", "#c9ccd1", size=[0.06, 0.75, 0.06])], rot=(0, 0, -22)),
        obj("light", (0.62, 1.0, 0), [mr("sphere", "#fff4c2", radius=0.07, shading="emissive", emissive=1.5)]),
        obj("helmet", (0.0, 1.72, 0), [mr("sphere", "#f5c400", radius=0.15, specular=0.8)]),
        obj("rider", (-0.06, 1.36, 0), [mr("capsule", "#263859", radius=0.13, height=0.6)], rot=(0, 0, -20)),
        obj("ramp", (3, 0.3, 1.6), [mr("wedge", "#e9483f", size=[1.2, 0.6, 1.0], texture="stripes")]),
        obj("barrel", (-4.5, 0.45, 1.2), [mr("cylinder", "#2f6fe4", radius=0.3, height=0.9, axis="y", specular=0.5)]),
        obj("crate", (-4, 0.4, -1.2), [mr("box", "#b97a47", size=[0.8, 0.8, 0.8], texture="stripes")]),
    ])


def hud():
    panel_kids = [
        text("Title", "top", [0, 50], [480, 56], "Look-book", 44, color="Text"),
        text("Subtitle", "top", [0, 96], [480, 40], "Every element of the game's UI", 22, font="regular", color="TextMuted"),
        ui("Stars", "top", [0, 160], [300, 70], [], [
            ui("Star1", "center", [-90, 0], [64, 64], [{"type": "UiIcon", "icon": "star", "color": GOLD}]),
            ui("Star2", "center", [0, -8], [76, 76], [{"type": "UiIcon", "icon": "star", "color": GOLD}]),
            ui("Star3", "center", [90, 0], [64, 64], [{"type": "UiIcon", "icon": "star", "color": "#5b6478"}]),
        ]),
        ui("Icons", "top", [0, 240], [480, 56], [], [
            ui(f"I{i}", "center", [(i - 4) * 54, 0], [42, 42], [{"type": "UiIcon", "icon": n, **({"color": GOLD, "detailColor": "#e08a0c"} if n == "coin" else {})}])
            for i, n in enumerate(["coin", "lock", "tick", "arrow-left", "arrow-right", "pause", "home", "restart", "sound-on"])
        ]),
        button("Play", "top", [0, 336], [400, 96], "button-primary", "PLAY", icon="play"),
        button("Garage", "top", [-122, 452], [236, 96], "button-secondary", "Garage", icon="gear"),
        button("Quit", "top", [122, 452], [236, 96], "button-danger", "Quit", icon="close"),
        text("VolumeLabel", "top", [0, 548], [380, 30], "Music volume", 22, font="regular"),
        ui("Volume", "top", [0, 596], [380, 44], [{"type": "UiSlider", "value": 0.7}]),
    ]
    canvas = ui("Canvas", "center", [0, 0], [1280, 720], [], [
        ui("Panel", "right", [-280, 20], [500, 650], [{"type": "UiPanel", "style": "panel"},
            {"type": "Animation", "keys": [{"time": 0, "alpha": 0}, {"time": 0.35, "alpha": 1}]}], panel_kids),
        ui("CoinBar", "top-left", [260, 66], [220, 70], [{"type": "UiPanel", "style": "bar"}], [
            ui("Coin", "left", [40, 0], [48, 48], [{"type": "UiIcon", "icon": "coin", "color": GOLD, "detailColor": "#e08a0c"}]),
            text("Count", "right", [-80, 0], [120, 50], "1,250", 32, align="right"),
        ]),
        ui("PauseButton", "top-left", [78, 78], [96, 96], [{"type": "UiPanel", "style": "button-neutral"},
                                                           {"type": "UiButton", "onClick": {"target": "/Sound", "method": "play"}}],
           [ui("Icon", "center", [0, 0], [56, 56], [{"type": "UiIcon", "icon": "pause"}])]),
        ui("Hidden", "center", [0, 0], [400, 200], [{"type": "UiPanel", "style": "button-danger"}], active=False),
    ])
    canvas["components"][0]["stretch"] = True  # the whole window, so corners stay corners
    return canvas


def showcase(props=0):
    objs = [
        obj("Main Camera", (1.5, 2.4, 8.5), [{"type": "Camera", "fieldOfView": 50}, {"type": "AudioListener"}],
            rot=(10, 180, 0), tag="MainCamera"),
        track(),
        bike_group(-1.5),
        # A swinging barrier: a keyframed prop.
        obj("Barrier", (12, 2.6, 1.4), [{"type": "Animation", "loop": True, "keys": [
            {"time": 0, "rotation": [0, 0, -35]}, {"time": 1.2, "rotation": [0, 0, 35]}, {"time": 2.4, "rotation": [0, 0, -35]}]}],
            children=[obj("Arm", (0, -1.1, 0), [mr("box", "#e9483f", size=[0.25, 2.2, 0.25], texture="stripes")]),
                      obj("Pivot", (0, 0, 0), [mr("cylinder", "#2b2f36", radius=0.12, height=0.4)])]),
        obj("Fire", (-6, 0.95, 1.2), [{"type": "ParticleEmitter", "preset": "fire", "playOnAwake": True}]),
        obj("Dirt", (-2.3, 0.1, 0), [{"type": "ParticleEmitter", "preset": "dirt", "playOnAwake": True,
                                     "direction": [-1, 0.6, 0]}]),
        obj("Sparkle", (9, 2.2, 0), [{"type": "ParticleEmitter", "preset": "sparkle", "playOnAwake": True},
                                     mr("cylinder", "#ffd23f", radius=0.25, height=0.06, shading="emissive", emissive=0.4)]),
        obj("Music", (0, 0, 0), [{"type": "SoundPlayer", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.5}]),
        obj("Engine", (-1.5, 0.8, 0), [{"type": "SoundPlayer", "clip": "engine", "loop": True, "playOnAwake": True,
                                       "pitch": 1.1, "spatial": True, "maxDistance": 40}]),
        obj("Sound", (0, 0, 0), [{"type": "SoundPlayer", "clip": "click"}]),
    ]
    for i in range(props):
        x = -10 + (i % 50) * 0.6
        z = -2 - (i // 50) * 1.5
        objs.append(obj(f"Prop{i}", (x, 0.25 + (i % 7) * 0.05, z), [mr(["box", "cylinder", "sphere"][i % 3],
                        ["#e63b2e", "#2f6fe4", "#35b34a", "#f5c400"][i % 4], size=[0.4, 0.4, 0.4], radius=0.2, height=0.4, segments=12)]))
    if props == 0:
        objs.append(hud())
    return {"settings": {"environment": "day"}, "objects": objs}


def main():
    with open(os.path.join(SCENES, "Showcase.json"), "w") as f:
        json.dump(showcase(), f, indent=1)
        f.write("\n")
    with open(os.path.join(SCENES, "ShowcaseCrowd.json"), "w") as f:
        json.dump(showcase(500), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
