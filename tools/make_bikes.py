#!/usr/bin/env python3
"""Writes the four bike prefabs and the rider prefab into assets/prefabs/.

The bikes share one jointed layout (body, forks, wheels, rider) and differ in look and
tuning. Edit the MODELS table and run this again; the JSON it writes is committed.
Positions are metres relative to the bike's root, which sits on the ground under the
bike's middle; the bike faces +x (see docs/conventions.md).
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "prefabs")

PLANE = ["freezePositionZ", "freezeRotationX", "freezeRotationY"]

WHEEL_R = 0.36
REAR_AXLE = (-0.72, WHEEL_R)
FRONT_AXLE = (0.74, WHEEL_R)
BODY_C = (0.0, 0.78)
SWING_PIVOT = (-0.14, 0.58)
STEER_HEAD = (0.46, 1.06)

MODELS = [
    # name, paint, accent, frame colour, seat, speed, body mass, style
    dict(name="Bike1", paint="#f26b1d", accent="#ffffff", frame="#2b2f36", seat="#1c1c1c",
         speed=60, mass=10.5, tank="slim", exhaust="high", number="#ffffff"),
    dict(name="Bike2", paint="#1f7ae0", accent="#f5c400", frame="#d9dde3", seat="#20232a",
         speed=62, mass=11.0, tank="round", exhaust="twin", number="#f5c400"),
    dict(name="Bike3", paint="#2fb344", accent="#111111", frame="#111111", seat="#0f0f0f",
         speed=64, mass=11.5, tank="block", exhaust="low", number="#111111"),
    dict(name="Bike4", paint="#d7263d", accent="#ffd23f", frame="#ffd23f", seat="#2a1a12",
         speed=66, mass=12.0, tank="fairing", exhaust="twin", number="#ffd23f"),
]


def mesh(name, kind, pos, color, rot=(0, 0, 0), **kw):
    comp = {"type": "MeshRenderer", "mesh": kind, "color": color}
    comp.update(kw)
    return {"name": name, "position": list(pos), "rotation": list(rot), "components": [comp]}


def seg(name, a, b, thick, color, z=0.0, kind="box", depth=None):
    """A bar from point a to point b in the x-y plane (a frame tube, a limb)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, z)
    if kind == "capsule":
        return mesh(name, "capsule", mid, color, rot=(0, 0, angle - 90), radius=thick / 2, height=length + thick)
    return mesh(name, "box", mid, color, rot=(0, 0, angle), size=[length, thick, depth or thick])


def rel(p, origin):
    return (p[0] - origin[0], p[1] - origin[1])


def wheel(name, axle, model, front):
    spokes = []
    for i in range(6):
        spokes.append(mesh(f"spoke{i}", "box", (0, 0, 0), "#c8ccd2", rot=(0, 0, i * 30),
                           size=[0.44, 0.018, 0.02], castShadows=False))
    visuals = [
        mesh("tyre", "torus", (0, 0, 0), "#1b1b1d", radius=0.285, tube=0.075, axis="z", segments=32,
             texture="stripes", specular=0.05),
        mesh("rim", "torus", (0, 0, 0), model["frame"], radius=0.215, tube=0.018, axis="z", segments=32, specular=0.6),
        mesh("hub", "cylinder", (0, 0, 0), "#9aa0a8", radius=0.05, height=0.16, axis="z", specular=0.6),
    ] + spokes
    if front:
        visuals.append(mesh("disc", "cylinder", (0, 0, 0.06), "#b0b5bb", radius=0.11, height=0.01, axis="z", specular=0.8))
    return {
        "name": name, "layer": "Motorcycle", "position": [axle[0], axle[1], 0],
        "components": [
            {"type": "Rigidbody", "mass": 2.0, "angularDrag": 0.05, "maxAngularVelocity": 60,
             "neverSleep": True, "constraints": PLANE},
            # A ball rolls smoothly over the joins of track pieces, where a cylinder's rim catches.
            {"type": "SphereCollider", "radius": WHEEL_R, "friction": 1.3, "bounciness": 0.0},
            {"type": "HingeJoint", "connectedBody": "frontFork" if front else "rearFork",
             "anchor": [0, 0, 0], "axis": [0, 0, 1]},
        ],
        "children": visuals,
    }


def body(model):
    o = BODY_C
    p, a, f = model["paint"], model["accent"], model["frame"]
    steer = rel(STEER_HEAD, o)
    pivot = rel(SWING_PIVOT, o)
    seat_back = rel((-0.62, 1.02), o)
    seat_front = rel((0.08, 1.06), o)
    peg = rel((-0.04, 0.5), o)
    vis = [
        seg("frameTop", steer, rel((-0.3, 0.98), o), 0.06, f),
        seg("frameDown", steer, rel((0.12, 0.46), o), 0.06, f),
        seg("frameRear", rel((-0.3, 0.98), o), pivot, 0.05, f),
        seg("subframe", rel((-0.3, 0.98), o), rel((-0.72, 1.0), o), 0.04, f),
        mesh("engine", "box", rel((-0.02, 0.6), o) + (0,), "#3a3d44", size=[0.36, 0.3, 0.24], texture="carbon", specular=0.5),
        mesh("cylinderHead", "box", rel((0.08, 0.8), o) + (0,), "#8c9098", rot=(0, 0, -20), size=[0.16, 0.2, 0.2], specular=0.6),
        mesh("seat", "box", ((seat_back[0] + seat_front[0]) / 2, seat_back[1] + 0.05, 0), model["seat"],
             rot=(0, 0, 3), size=[0.72, 0.08, 0.22], specular=0.1),
        mesh("rearFender", "box", rel((-0.78, 1.0), o) + (0,), p, rot=(0, 0, 12), size=[0.55, 0.04, 0.2], name_paint=True),
        mesh("sidePanel", "box", rel((-0.4, 0.9), o) + (0,), p, rot=(0, 0, -8), size=[0.32, 0.16, 0.26]),
        mesh("numberPlate", "box", rel((0.56, 1.0), o) + (0,), model["number"], rot=(0, 0, -18), size=[0.05, 0.24, 0.3]),
        mesh("handlebar", "cylinder", rel((0.42, 1.2), o) + (0,), "#2a2a2a", radius=0.02, height=0.62, axis="z", specular=0.6),
        mesh("headlight", "cylinder", rel((0.6, 1.0), o) + (0,), "#fff4c2", rot=(0, 90, 0), radius=0.06, height=0.04,
             axis="z", shading="emissive", emissive=1.2),
    ]
    tank = model["tank"]
    if tank == "slim":
        vis.append(mesh("tank", "box", rel((0.16, 1.05), o) + (0,), p, rot=(0, 0, -6), size=[0.46, 0.2, 0.26], specular=0.5))
    elif tank == "round":
        vis.append(mesh("tank", "capsule", rel((0.14, 1.06), o) + (0,), p, rot=(0, 0, 84), radius=0.14, height=0.6, axis="y", specular=0.6))
        vis.append(mesh("stripe", "box", rel((0.14, 1.06), o) + (0,), a, rot=(0, 0, -6), size=[0.5, 0.05, 0.3]))
    elif tank == "block":
        vis.append(mesh("tank", "box", rel((0.14, 1.06), o) + (0,), p, rot=(0, 0, -3), size=[0.5, 0.26, 0.32], specular=0.3))
        vis.append(mesh("scoop", "wedge", rel((0.36, 0.9), o) + (0,), a, rot=(0, 180, 0), size=[0.2, 0.18, 0.34]))
    else:  # fairing
        vis.append(mesh("tank", "box", rel((0.12, 1.06), o) + (0,), p, rot=(0, 0, -6), size=[0.46, 0.22, 0.28], specular=0.7))
        vis.append(mesh("fairing", "wedge", rel((0.5, 1.04), o) + (0,), p, rot=(0, 0, 0), size=[0.3, 0.36, 0.36], specular=0.7))
        vis.append(mesh("screen", "box", rel((0.56, 1.26), o) + (0,), "#9fd3ff", rot=(0, 0, -40), size=[0.2, 0.02, 0.3],
                        shading="unlit"))
    ex = model["exhaust"]
    zs = [0.16] if ex != "twin" else [0.16, -0.16]
    for i, z in enumerate(zs):
        if ex == "low":
            vis.append(seg(f"header{i}", rel((0.16, 0.7), o), rel((-0.2, 0.5), o), 0.05, "#8c8f94", z=z))
            vis.append(mesh(f"muffler{i}", "cylinder", rel((-0.55, 0.58), o) + (z,), "#b9bec4", rot=(0, 0, 5),
                            radius=0.065, height=0.5, axis="x", specular=0.9))
        else:
            vis.append(seg(f"header{i}", rel((0.16, 0.7), o), rel((-0.25, 0.82), o), 0.05, "#8c8f94", z=z))
            vis.append(mesh(f"muffler{i}", "cylinder", rel((-0.6, 0.94), o) + (z,), "#b9bec4", rot=(0, 0, 12),
                            radius=0.06, height=0.45, axis="x", specular=0.9))
    vis.append(mesh("peg", "cylinder", peg + (0,), "#6d7178", radius=0.02, height=0.5, axis="z"))
    for v in vis:
        v["components"][0].pop("name_paint", None)
    vis.append({"name": "CameraPoint", "position": [0.8, 0.35, 0], "rotation": [0, 180, 0]})
    return {
        "name": "body", "layer": "Motorcycle", "position": [o[0], o[1], 0],
        "components": [
            {"type": "Rigidbody", "mass": model["mass"], "angularDrag": 0.3, "neverSleep": True, "constraints": PLANE},
            {"type": "BoxCollider", "center": [0.05, 0.05, 0], "size": [1.05, 0.42, 0.3], "friction": 0.6},
            {"type": "SoundPlayer", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.55, "pitch": 0.5},
        ],
        "children": vis,
    }


def forks(model):
    f = model["frame"]
    # Front fork: slides along its own axis on a spring (the front suspension).
    fx, fy = FRONT_AXLE
    sx, sy = STEER_HEAD
    mid = ((fx + sx) / 2, (fy + sy) / 2)
    fork_vis = []
    for i, z in enumerate((0.09, -0.09)):
        fork_vis.append(seg(f"tube{i}", rel(STEER_HEAD, mid), rel(FRONT_AXLE, mid), 0.045, "#c9ccd1", z=z, kind="box", depth=0.045))
        fork_vis.append(seg(f"slider{i}", rel(((fx * 2 + sx) / 3, (fy * 2 + sy) / 3), mid), rel(FRONT_AXLE, mid), 0.06, f, z=z))
    fork_vis.append(mesh("frontFender", "box", rel((fx + 0.02, fy + 0.42), mid) + (0,), model["paint"], rot=(0, 0, -8),
                         size=[0.5, 0.035, 0.18]))
    front = {
        "name": "frontFork", "layer": "Motorcycle", "position": [mid[0], mid[1], 0],
        "components": [
            {"type": "Rigidbody", "mass": 1.6, "neverSleep": True, "constraints": PLANE},
            {"type": "BoxCollider", "size": [0.12, 0.5, 0.2]},
            {"type": "ConfigurableJoint", "connectedBody": "body", "anchor": [0, 0, 0],
             "yMotion": "limited", "linearLimit": 0.09, "positionSpring": 3200, "positionDamper": 140},
        ],
        "children": fork_vis,
    }
    # Rear swing arm: hinged at the frame, held by a spring (the rear suspension).
    px, py = SWING_PIVOT
    rx, ry = REAR_AXLE
    amid = ((px + rx) / 2, (py + ry) / 2)
    arm_vis = [seg(f"arm{i}", rel(SWING_PIVOT, amid), rel(REAR_AXLE, amid), 0.06, f, z=z) for i, z in enumerate((0.1, -0.1))]
    arm_vis.append(seg("shock", rel((-0.3, 0.98), amid), rel(((px + rx) / 2, (py + ry) / 2 + 0.02), amid), 0.05, model["accent"]))
    rear = {
        "name": "rearFork", "layer": "Motorcycle", "position": [amid[0], amid[1], 0],
        "components": [
            {"type": "Rigidbody", "mass": 1.8, "neverSleep": True, "constraints": PLANE},
            {"type": "BoxCollider", "size": [0.5, 0.1, 0.2]},
            {"type": "HingeJoint", "connectedBody": "body", "anchor": list(rel(SWING_PIVOT, amid)) + [0], "axis": [0, 0, 1],
             "useLimits": True, "minAngle": -14, "maxAngle": 10, "useSpring": True, "spring": 900, "damper": 45},
        ],
        "children": arm_vis,
    }
    return front, rear


def part(name, pos, mass, shape, visuals, joints, rot=(0, 0, 0)):
    comps = [{"type": "Rigidbody", "mass": mass, "angularDrag": 0.5, "neverSleep": True, "constraints": PLANE}, shape] + joints
    return {"name": name, "layer": "Ragdoll", "position": list(pos), "rotation": list(rot), "components": comps,
            "children": visuals}


def rider():
    suit, suit2, skin, boot, helmet = "#263859", "#f2f2f2", "#e0ac69", "#1e1e1e", "#f5c400"
    # Joint points of the seated pose (bike root frame).
    hip = (-0.16, 1.12)
    shoulder = (0.02, 1.6)
    neck = (0.06, 1.68)
    elbow = (0.2, 1.38)
    hand = (0.42, 1.24)
    knee = (0.2, 1.0)
    foot = (-0.04, 0.56)
    objs = []

    def limb_part(name, a, b, thick, mass, color, z, joints):
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        angle = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        vis = [mesh("look", "capsule", (0, 0, 0), color, rot=(0, 0, -90), radius=thick / 2, height=length + thick * 0.6, axis="y")]
        shape = {"type": "CapsuleCollider", "radius": thick / 2, "height": length + thick * 0.6, "direction": "x", "friction": 0.8}
        return part(name, (mid[0], mid[1], z), mass, shape, vis, joints, rot=(0, 0, angle))

    def local(p, a, b):
        """Point p in the frame of a limb running from a to b (its x axis along the limb)."""
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        ang = math.atan2(b[1] - a[1], b[0] - a[0])
        dx, dy = p[0] - mid[0], p[1] - mid[1]
        c, s = math.cos(-ang), math.sin(-ang)
        return [dx * c - dy * s, dx * s + dy * c, 0]

    pelvis_c = (hip[0] + 0.04, hip[1] - 0.02)
    objs.append(part("pelvis", (pelvis_c[0], pelvis_c[1], 0), 1.6,
                     {"type": "BoxCollider", "size": [0.26, 0.18, 0.28], "friction": 0.8},
                     [mesh("look", "box", (0, 0, 0), suit, size=[0.26, 0.18, 0.3])],
                     [{"type": "ConfigurableJoint", "connectedBody": "../body", "anchor": [0, 0, 0],
                       "xMotion": "limited", "yMotion": "limited", "linearLimit": 0.26,
                       "angularZMotion": "limited", "angularZLimit": 25,
                       "positionSpring": 2600, "positionDamper": 110, "angularSpring": 220, "angularDamper": 14}]))
    torso_c = ((hip[0] + shoulder[0]) / 2 + 0.02, (hip[1] + shoulder[1]) / 2 + 0.02)
    t_ang = math.degrees(math.atan2(shoulder[1] - hip[1], shoulder[0] - hip[0])) - 90
    objs.append(part("torso", (torso_c[0], torso_c[1], 0), 3.0,
                     {"type": "BoxCollider", "size": [0.24, 0.46, 0.3], "friction": 0.8},
                     [mesh("look", "box", (0, 0, 0), suit, size=[0.25, 0.48, 0.34]),
                      mesh("stripe", "box", (0.0, 0.05, 0), suit2, size=[0.26, 0.08, 0.35]),
                      mesh("number", "box", (-0.11, 0.05, 0), suit2, size=[0.04, 0.16, 0.2])],
                     [{"type": "HingeJoint", "connectedBody": "pelvis", "anchor": [0, -0.26, 0], "axis": [0, 0, 1],
                       "useLimits": True, "minAngle": -35, "maxAngle": 25, "useSpring": True, "spring": 260, "damper": 12}],
                     rot=(0, 0, t_ang)))
    objs.append(part("head", (neck[0] + 0.04, neck[1] + 0.12, 0), 1.1,
                     {"type": "SphereCollider", "radius": 0.14, "friction": 0.8},
                     [mesh("helmet", "sphere", (0, 0, 0), helmet, radius=0.15, specular=0.8),
                      mesh("visor", "box", (0.1, 0.0, 0), "#20242c", size=[0.1, 0.08, 0.2], specular=0.9),
                      mesh("chin", "box", (0.09, -0.09, 0), helmet, size=[0.12, 0.06, 0.16])],
                     [{"type": "HingeJoint", "connectedBody": "torso", "anchor": [-0.03, -0.14, 0], "axis": [0, 0, 1],
                       "useLimits": True, "minAngle": -25, "maxAngle": 25, "useSpring": True, "spring": 60, "damper": 4}]))
    for side, z in (("left", 0.21), ("right", -0.21)):
        objs.append(limb_part(f"{side}UpperArm", shoulder, elbow, 0.1, 0.5, suit, z, [
            {"type": "HingeJoint", "connectedBody": "torso", "anchor": local(shoulder, shoulder, elbow), "axis": [0, 0, 1],
             "useLimits": True, "minAngle": -80, "maxAngle": 80},
            {"type": "HingeJoint", "connectedBody": f"{side}Forearm", "anchor": local(elbow, shoulder, elbow), "axis": [0, 0, 1],
             "useLimits": True, "minAngle": -10, "maxAngle": 130}]))
        objs.append(limb_part(f"{side}Forearm", elbow, hand, 0.09, 0.4, suit2 if side == "left" else suit2, z, [
            {"type": "HingeJoint", "connectedBody": "../body", "anchor": local(hand, elbow, hand), "axis": [0, 0, 1]}]))
        objs.append(limb_part(f"{side}Thigh", hip, knee, 0.13, 1.0, suit, z * 0.7, [
            {"type": "HingeJoint", "connectedBody": "pelvis", "anchor": local(hip, hip, knee), "axis": [0, 0, 1],
             "useLimits": True, "minAngle": -60, "maxAngle": 70},
            {"type": "HingeJoint", "connectedBody": f"{side}Shin", "anchor": local(knee, hip, knee), "axis": [0, 0, 1],
             "useLimits": True, "minAngle": -140, "maxAngle": 5}]))
        objs.append(limb_part(f"{side}Shin", knee, foot, 0.11, 0.9, boot, z * 0.7, [
            {"type": "HingeJoint", "connectedBody": "../body", "anchor": local(foot, knee, foot), "axis": [0, 0, 1]}]))
    # The rider's body trigger: torso and head, for the rider trigger of the riding scene.
    objs[1]["children"].append({"name": "BodyTrigger", "layer": "Ragdoll", "position": [0, 0.12, 0],
                                "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.3, 0.8, 0.3]}]})
    return {"name": "Rider", "children": objs}


def bike(model):
    front, rear = forks(model)
    root = {
        "name": model["name"],
        "components": [{
            "type": "BikeController", "body": "body", "frontFork": "frontFork", "rearFork": "rearFork",
            "frontWheel": "frontWheel", "rearWheel": "rearWheel", "speed": model["speed"],
            "leftHand": "Rider/leftForearm", "rightHand": "Rider/rightForearm",
            "leftFoot": "Rider/leftShin", "rightFoot": "Rider/rightShin", "hips": "Rider/pelvis",
            "leanBackwardTargetPosition": [-0.2, -0.06, 0], "leanForwardTargetPosition": [0.2, -0.04, 0],
            "midPosition": [0, 0, 0], "leanSpeed": 2, "backToMidSpeed": 2, "dirt": "dirt"}],
        "children": [
            body(model), front, rear,
            wheel("frontWheel", FRONT_AXLE, model, True),
            wheel("rearWheel", REAR_AXLE, model, False),
            {"name": "dirt", "position": [REAR_AXLE[0], 0.05, 0],
             "components": [{"type": "ParticleEmitter", "preset": "dirt"}]},
            {"name": "Rider", "prefab": "Rider"},
        ],
    }
    return root


def main():
    os.makedirs(OUT, exist_ok=True)
    header = "Generated by tools/make_bikes.py; edit the script, not this file."
    with open(os.path.join(OUT, "Rider.json"), "w") as f:
        r = rider()
        r["comment"] = header
        json.dump(r, f, indent=1)
        f.write("\n")
    for m in MODELS:
        b = bike(m)
        b["comment"] = header
        with open(os.path.join(OUT, m["name"] + ".json"), "w") as f:
            json.dump(b, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
