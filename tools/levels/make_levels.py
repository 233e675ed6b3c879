#!/usr/bin/env python3
"""Writes the level files assets/levels/levelNN.json from the designs below.

    python3 tools/levels/make_levels.py          # every level designed here
    python3 tools/levels/make_levels.py 0 21     # just these

Each design is a function of a Level (tools/levels/stuntlevel.py): read it top to bottom as
the ride. The written files are the content the game ships; review them like code.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level  # noqa: E402

DESIGNS = {}


def design(number):
    def wrap(fn):
        DESIGNS[number] = fn
        return fn
    return wrap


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


def main(argv):
    wanted = [int(a) for a in argv] or sorted(DESIGNS)
    for n in wanted:
        lv = DESIGNS[n]()
        print("%s  %.0f m" % (lv.write(), lv.length()))


if __name__ == "__main__":
    main(sys.argv[1:])
