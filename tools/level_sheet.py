#!/usr/bin/env python3
"""Makes docs/screenshots/levels.png: the thirty levels in a 6 x 5 contact sheet, each a frame
of its stored ride at the level's signature obstacle, labelled with its number and name.

    . ./scripts/xvfb.sh && python3 tools/level_sheet.py [build-dir] [--levels 0 7 21] [--keep DIR]

For each level it rides assets/rides/levelNN.txt headless with `--trace body` to learn when
the bike reaches the spot in SHOTS below, then plays the same ride in a window as the README
says (`--level N --input assets/rides/levelNN.txt --frame-time 1/60 --frames F --screenshot`)
and takes frame F. The game runs on a copy of the assets whose riding scene has its HUD
hidden (the touch buttons would cover a thumbnail); the HUD takes no part in the riding, so
the ride is the stored one. build-dir/tools/contact_sheet tiles the frames. --levels makes
only those frames (into --keep) and no sheet; --keep keeps the frames.
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ROOT, "docs", "screenshots", "levels.png")
FRAME_TIME = "0.016666666666666666"
SIZE = "960x540"
CROP = "0.06,0.08,0.94,0.92"  # all but the route strip along the top, and what lies behind the bike
FOREST, SKY = "#7cc35a", "#5fb4f0"

# Where the bike body is (x in metres) when the frame is taken: at or over each level's
# signature obstacle, from the level's design (tools/levels/).
SHOTS = {
    0: 356,   # over the small kicker
    1: 277,   # on the first table-top
    2: 338,   # over the widest creek
    3: 426,   # at the pile of four logs
    4: 183,   # on the chain of table-tops
    5: 254,   # at the crate stacks down in the hollow
    6: 219,   # on the see-saw at the pivot
    7: 225,   # over the ravine
    8: 156,   # in the loop of ramps
    9: 421,   # on the longest chain of falling trestles
    10: 247,  # on a see-saw over the gorge
    11: 188,  # over a fire pit
    12: 330,  # on the boardwalk's narrow decks
    13: 498,  # over the widest pit on the bold line
    14: 487,  # over the great ravine
    15: 418,  # on the long jump to the landing slope
    16: 153,  # on an island hop
    17: 623,  # on the back-to-back see-saws
    18: 250,  # on the crumbling causeway
    19: 201,  # jumping up onto a higher ledge
    20: 875,  # in the closing triple of drawbridges
    21: 122,  # leaving the ramp of the first big jump
    22: 456,  # in the long dive
    23: 640,  # on the stepping stones
    24: 420,  # leaving a cliff-top ramp
    25: 240,  # tipping off a lone see-saw
    26: 336,  # on the drawbridge over the furnace gap
    27: 322,  # leaving the ramp of the giant dive
    28: 381,  # on the falling bridges
    29: 699,  # off a lone see-saw onto its kicker
}


def level_name(n):
    with open(os.path.join(ASSETS, "levels", "level%02d.json" % n)) as f:
        return json.load(f)["name"]


def hud_less_assets(folder):
    """A copy of the assets (links, but for the riding scene) with the HUD hidden."""
    os.makedirs(os.path.join(folder, "scenes"))
    for entry in os.listdir(ASSETS):
        if entry != "scenes":
            os.symlink(os.path.join(ASSETS, entry), os.path.join(folder, entry))
    for entry in os.listdir(os.path.join(ASSETS, "scenes")):
        if entry != "GamePlay.json":
            os.symlink(os.path.join(ASSETS, "scenes", entry), os.path.join(folder, "scenes", entry))
    with open(os.path.join(ASSETS, "scenes", "GamePlay.json")) as f:
        scene = json.load(f)
    hidden = 0
    for o in scene["objects"]:
        if o.get("name") == "HUD":
            o["active"] = False
            hidden += 1
    if hidden != 1:
        raise SystemExit("level_sheet: scenes/GamePlay.json has no HUD object to hide")
    with open(os.path.join(folder, "scenes", "GamePlay.json"), "w") as f:
        json.dump(scene, f)
    return folder


def shot_frame(game, assets, n, ride, work):
    """The frame at which the bike body first reaches SHOTS[n], from a headless traced ride."""
    cmd = [game, "--headless", "--assets", assets, "--level", str(n), "--input", ride, "--frames", "7200",
           "--data-dir", os.path.join(work, "trace-data-%02d" % n), "--trace", "body", "--no-ads"]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("level_sheet: level %d: the traced ride failed (exit %d)\n%s" %
                         (n, run.returncode, run.stderr[-600:]))
    before = None
    for line in run.stdout.splitlines():
        if not line.startswith("trace "):
            continue
        t, x = (float(v) for v in line.split()[1:3])
        if x >= SHOTS[n]:
            if before is None:
                return max(1, round(t * 60))
            t0, x0 = before  # between the last two samples
            return max(1, round((t0 + (t - t0) * (SHOTS[n] - x0) / max(x - x0, 1e-6)) * 60))
        before = (t, x)
    raise SystemExit("level_sheet: level %d: the ride never reaches x = %.0f" % (n, SHOTS[n]))


def take(game, assets, n, frames_dir, work):
    ride = os.path.join(ASSETS, "rides", "level%02d.txt" % n)
    frame = shot_frame(game, assets, n, ride, work)
    png = os.path.join(frames_dir, "level%02d.png" % n)
    cmd = [game, "--assets", assets, "--level", str(n), "--input", ride, "--frame-time", FRAME_TIME,
           "--frames", str(frame), "--size", SIZE, "--screenshot", png, "--no-ads",
           "--data-dir", os.path.join(work, "data-%02d" % n)]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(png):
        raise SystemExit("level_sheet: level %d: no screenshot (exit %d)\n%s" % (n, run.returncode, run.stderr[-600:]))
    return n, png, frame


def main(argv):
    args = list(argv)
    levels, keep = None, None
    if "--keep" in args:
        i = args.index("--keep")
        keep = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    if "--levels" in args:
        i = args.index("--levels")
        levels = [int(a) for a in args[i + 1:]]
        del args[i:]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    game = os.path.join(build, "stuntline")
    sheet_tool = os.path.join(build, "tools", "contact_sheet")
    for exe in (game, sheet_tool):
        if not os.access(exe, os.X_OK):
            raise SystemExit("level_sheet: %s is missing; build first" % exe)
    if not os.environ.get("DISPLAY"):
        raise SystemExit("level_sheet: needs a display: . ./scripts/xvfb.sh first")

    work = tempfile.mkdtemp(prefix="sl-levelsheet-")
    try:
        assets = hud_less_assets(os.path.join(work, "assets"))
        frames_dir = keep or os.path.join(work, "frames")
        os.makedirs(frames_dir, exist_ok=True)
        wanted = levels if levels is not None else sorted(SHOTS)
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            shots = sorted(pool.map(lambda n: take(game, assets, n, frames_dir, work), wanted))
        for n, png, frame in shots:
            print("level %2d  frame %5d  %s" % (n, frame, png))
        if levels is not None:
            return
        listing = os.path.join(work, "sheet.txt")
        with open(listing, "w") as f:
            for n, png, _ in shots:
                f.write("%s\t%02d\t%s\t%s\n" % (png, n, level_name(n), FOREST if n <= 14 else SKY))
        subprocess.run([sheet_tool, "--out", OUT, "--cols", "6", "--cell", "320x180", "--crop", CROP, "--title",
                        "Stuntline: the thirty levels  (Forest 0-14, Sky 15-29)", listing], check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1:])
