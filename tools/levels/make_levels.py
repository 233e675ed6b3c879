#!/usr/bin/env python3
"""Writes the level files assets/levels/levelNN.json from the designs below.

    python3 tools/levels/make_levels.py          # every level (these and tools/levels/designs_*.py)
    python3 tools/levels/make_levels.py 0 21     # just these

Each design is a function of a Level (tools/levels/stuntlevel.py): read it top to bottom as
the ride. The written files are the content the game ships; review them like code.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level, registry, write_designs  # noqa: E402

DESIGNS, design = registry()


@design(0)
def first_ride():
    """Throttle and lean on gentle ground: rollers, soft hills, one small kicker, no gap."""
    lv = Level(0, "First Ride")
    lv.rollers(3, length=12, height=0.5).flat(20)
    lv.coin().flat(10)
    lv.hill(26, 1.6).flat(25)
    lv.hurdle().flat(25)
    lv.slope(40, 3.0).flat(25).checkpoint().flat(15)
    lv.crates(2).flat(25)
    lv.slope(40, -3.0).flat(30)
    lv.kicker(length=5, height=0.7, top=0.5).flat(8).coin(h=1.6).flat(30)
    lv.barrel(1, ahead=14).flat(20)
    lv.log(0.2).flat(14).log(0.2).flat(30)
    lv.checkpoint().flat(20)
    lv.tabletop(length=8, height=1.4, top=10, down=10).flat(30)
    lv.fire(ahead=10).flat(20).hurdle().flat(30)
    lv.rollers(2, length=14, height=0.6).flat(15)
    lv.coin().flat(40)
    lv.finish()
    return lv.scenery()


def big_jump(lv, gap=24.0, land=40.0, land_height=5.0, height=3.75):
    """The ramp, gap and long landing slope of the test track's big jump: about 2 s of air
    at full throttle, room for one back flip."""
    lv.ramp(length=9.5, height=height, top=0.4, surface="wood")
    lv.gap(gap).landing(land, land_height)
    return lv


@design(15)
def sky_bridges():
    """The first sky level: bridges over the void, a see-saw, a drawbridge, a falling bridge
    and one long jump to a landing slope; checkpoints after each hard spot."""
    lv = Level(15, "Bridges in the Sky")
    lv.flat(20).coin().flat(15).hurdle().flat(20)
    lv.bridge(20).flat(25)
    lv.crates(2).flat(25).checkpoint().flat(15)
    lv.seesaw(12, 9).flat(10).checkpoint().flat(20)
    lv.barrel(2, ahead=12).flat(10)
    lv.drawbridge(16, lead=26).flat(30)
    lv.coin().flat(20).checkpoint().flat(20)
    lv.bridge(22, falls=True).flat(8).checkpoint().flat(22)
    lv.hurdle().flat(40)
    big_jump(lv, gap=20, land_height=4.5)
    lv.flat(20).checkpoint().flat(20)
    lv.fire(ahead=10).flat(25).coin().flat(15).hurdle().flat(30)
    lv.step(height=0.5, top=8).flat(40)
    lv.finish()
    return lv.scenery()


@design(21)
def double_flip():
    """Two big jumps, each with the air for a back flip (the task asks for two in one ride),
    with a bridge, a see-saw and crates between them."""
    lv = Level(21, "Double Back Flip")
    lv.flat(30).coin().flat(15).hurdle().flat(40)
    big_jump(lv)
    lv.flat(20).checkpoint().flat(25)
    lv.bridge(18).flat(20).crates(2).flat(25)
    lv.seesaw(12, 9).flat(25)
    lv.barrel(3, ahead=12).flat(20).coin().flat(20)
    lv.checkpoint().flat(50)
    big_jump(lv, gap=26, land_height=5.2)
    lv.flat(20).checkpoint().flat(20)
    lv.hurdle().flat(20).fire(ahead=10).flat(20)
    lv.bridge(20, falls=True).flat(25).coin().flat(40)
    lv.finish()
    return lv.scenery()


def all_designs():
    """These designs and those of every designs_*.py module beside this file."""
    import glob
    import importlib
    found = dict(DESIGNS)
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "designs_*.py"))):
        module = importlib.import_module(os.path.splitext(os.path.basename(path))[0])
        for n, fn in getattr(module, "DESIGNS", {}).items():
            if n in found:
                raise SystemExit("level %d is designed twice (%s)" % (n, path))
            found[n] = fn
    return found


def main(argv):
    write_designs(all_designs(), argv)


if __name__ == "__main__":
    main(sys.argv[1:])
