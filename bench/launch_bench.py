#!/usr/bin/env python3
"""Launch speed: process start to the first menu frame drawn in a window.

Each launch starts the game with a fresh data folder (a new player) and stops timing when the
game reports its first frame on screen. The first launch of a build finds the render cache
empty (the glyph atlases, icons, textures, sounds and shader programs are made and stored);
later launches read them back. Prints, one line each (NAME VALUE UNIT):

  launch_to_menu_ms         median of the warm launches into "Main"
  launch_to_menu_cold_ms    the first launch into "Main", with an empty cache
  launch_showcase_ms        median of the warm launches into "Showcase"

Needs a display (bench/run.sh starts Xvfb). Usage: launch_bench.py [GAME] [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = "first frame drawn"


def launch(game, scene, cache_dir, timeout=30.0):
    """Milliseconds from starting the game to its first frame on screen, or None."""
    data = tempfile.mkdtemp(prefix="sl-launch-data-")
    env = dict(os.environ, STUNTLINE_CACHE_DIR=cache_dir)
    try:
        t0 = time.monotonic()
        p = subprocess.Popen([game, "--scene", scene, "--frames", "2", "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        ms = None
        for line in p.stderr:
            if MARKER in line:
                ms = (time.monotonic() - t0) * 1000.0
                break
            if time.monotonic() - t0 > timeout:
                break
        if ms is None:
            print(f"launch bench: {scene}: no frame drawn ({p.wait()})", file=sys.stderr)
        p.stderr.close()
        try:
            p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.kill()
        return ms
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game", nargs="?", default="build/stuntline")
    ap.add_argument("--runs", type=int, default=7)
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        print("launch bench: no display (run it from bench/run.sh, which starts Xvfb)", file=sys.stderr)
        return 1
    cache = tempfile.mkdtemp(prefix="sl-launch-cache-")
    try:
        figures = []
        for scene, name in (("Main", "launch_to_menu"), ("Showcase", "launch_showcase")):
            cold = launch(a.game, scene, cache)
            warm = [ms for ms in (launch(a.game, scene, cache) for _ in range(a.runs)) if ms is not None]
            if warm:
                figures.append((name + "_ms", statistics.median(warm)))
            if cold is not None and scene == "Main":
                figures.append((name + "_cold_ms", cold))
        for n, v in figures:
            print(f"{n} {v:.0f} ms")
        return 0 if figures else 1
    finally:
        shutil.rmtree(cache, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
