#!/usr/bin/env python3
"""Takes the menu and garage screenshots in docs/screenshots/ at 1280x720 and at a phone's
2400x1080: the main panel, a level list with locks and stars, a task panel, the loading
panel, the garage on a locked bike with its price, and the paint shop. Each shot starts from
its own data folder with a little progress in it. Needs a display (scripts/xvfb.sh):

    . ./scripts/xvfb.sh && python3 tools/menu_shots.py [build-dir]
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
OUT = os.path.join(ROOT, "docs", "screenshots")

PROGRESS = {"TotalScore": 1250, "l1": 1, "l2": 1, "l3": 1, "l4": 1, "Stars0": 2, "Stars1": 1, "Stars2": 2, "Stars3": 1,
            "c1": 1}
SHOTS = [
    # name, scene, script, seconds, extra keys
    ("menu-main", "Main", "", 1.0, {}),
    ("menu-levels", "Main", "0.2 click Play\n0.4 click Mode_1\n", 1.2, {}),
    ("menu-task", "Main", "0.2 click Play\n0.4 click Mode_1\n0.6 click LevelButton3\n", 1.4, {}),
    ("menu-loading", "Main", "0.2 click Play\n0.4 click Mode_1\n0.6 click LevelButton3\n0.8 click TaskNext\n", 2.6,
     {"GarageScene": 1}),
    ("garage-locked", "Garage", "0.2 click Right\n", 1.0, {"GarageScene": 1}),
    ("garage-paint", "Garage", "0.2 click colorLock1\n", 1.0, {"GarageScene": 1}),
]
SIZES = ["1280x720", "2400x1080"]


def seed(data_dir, keys):
    os.makedirs(data_dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(data_dir, "progress.db"))
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
               "value INTEGER NOT NULL) WITHOUT ROWID")
    for k, v in keys.items():
        db.execute("INSERT OR REPLACE INTO kv VALUES (?, 0, ?)", (k, v))  # type 0: an integer
    db.commit()
    db.close()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    game = os.path.join(build, "stuntline")
    os.makedirs(OUT, exist_ok=True)
    for name, scene, script, seconds, extra in SHOTS:
        for size in SIZES:
            with tempfile.TemporaryDirectory() as tmp:
                keys = dict(PROGRESS)
                keys.update(extra)
                seed(os.path.join(tmp, "data"), keys)
                script_file = os.path.join(tmp, "script.txt")
                with open(script_file, "w") as f:
                    f.write(script)
                png = os.path.join(OUT, "%s-%s.png" % (name, size))
                cmd = [game, "--scene", scene, "--size", size, "--frame-time", "0.0166667",
                       "--frames", str(int(seconds * 60)), "--input", script_file, "--data-dir",
                       os.path.join(tmp, "data"), "--screenshot", png]
                subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                print(png)


if __name__ == "__main__":
    main()
