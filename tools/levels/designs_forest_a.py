#!/usr/bin/env python3
"""The early forest levels, 1 to 7: from level 0's gentle ride to the first see-saws.

    python3 tools/levels/designs_forest_a.py          # levels 1 to 7
    python3 tools/levels/designs_forest_a.py 2 6      # just these

Each design is a function returning a Level (tools/levels/stuntlevel.py); read it top to
bottom as the ride. Difficulty rises with the number: steps and a table-top (1), the first
small gaps (2), log piles ridden clean (3), a chain of table-tops (4), a terraced hollow (5),
the first see-saw (6) and a ravine jump (7). Every hard spot is followed by a checkpoint on
flat ground with a run-up, and every jump lands on a slope seen from the lip.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level, registry, write_designs  # noqa: E402

DESIGNS, design = registry()


# ---- pieces made of ground sections (shared by the designs below) ----------------------------
def stairs(lv, count, rise, tread, riser=2.0):
    """`count` ledges of `rise` metres each (negative: down), `tread` metres of flat between."""
    for i in range(count):
        lv.slope(riser, rise, steps=6)
        if i < count - 1:
            lv.flat(tread)
    return lv


def boulder(lv, length=6.0, height=0.7):
    """A rock hump in the track: a stone hill."""
    return lv.hill(length, height, surface="stone")


def log_pile(lv, count=3, radius=0.22, spacing=1.6):
    """A row of logs lying across the track, `spacing` metres apart."""
    for i in range(count):
        lv.log(radius)
        if i < count - 1:
            lv.flat(spacing)
    return lv


def creek(lv, width, lip=0.8, kicker_len=4.0, drop=None, land=None):
    """A kicker, a gap `width` metres wide, and a landing slope from the kicker's lip height."""
    drop = lip if drop is None else drop
    lv.kicker(length=kicker_len, height=lip, top=0.3)
    lv.gap(width, drop=drop).landing(land or max(8.0, width * 1.8), drop)
    return lv


# ---- the levels -----------------------------------------------------------------------------
@design(1)
def timber_steps():
    """Steps up a wooded hillside and back down, a first table-top, logs and a boulder: no gap yet."""
    lv = Level(1, "Timber Steps")
    lv.rollers(2, length=14, height=0.5).flat(20)
    lv.hurdle().flat(20)
    lv.hill(22, 1.4).flat(12).coin().flat(12)
    stairs(lv, 3, 0.5, 9).flat(14)
    lv.crates(2).flat(22)
    stairs(lv, 3, -0.5, 8).flat(24)
    lv.checkpoint().flat(22)
    lv.tabletop(length=7, height=1.2, top=8, down=8).flat(24)
    lv.log(0.12).flat(18).log(0.14).flat(22)
    lv.barrel(1, ahead=12).flat(14)
    boulder(lv, 7, 0.7).flat(18)
    lv.kicker(length=5, height=0.7, top=0.5).coin(h=2.0, dx=-0.5).flat(31)
    lv.checkpoint().flat(20)
    lv.slope(24, 2.0).flat(6)
    stairs(lv, 2, 0.5, 8).flat(12).hurdle().flat(12)
    stairs(lv, 2, -0.5, 8).flat(6)
    lv.slope(24, -2.0).flat(20)
    lv.fire(ahead=10).flat(16)
    lv.coin().flat(25)
    lv.finish()
    return lv.scenery()


@design(2)
def creek_hops():
    """The first gaps: three creek beds, each wider than the last, hopped from a kicker."""
    lv = Level(2, "Creek Hops")
    lv.rollers(2, length=12, height=0.5).flat(25)
    lv.coin().flat(20).hurdle().flat(25)
    creek(lv, 3.0, lip=0.6).flat(30)
    lv.crates(2).flat(20)
    lv.checkpoint().flat(30)
    creek(lv, 5.0, lip=0.9, kicker_len=4.5).flat(20)
    lv.coin().flat(20)
    lv.log(0.14).flat(22).checkpoint().flat(30)
    creek(lv, 7.0, lip=1.2, kicker_len=5.0).flat(25)
    lv.checkpoint().flat(20)
    lv.barrel(2, ahead=12).flat(20)
    boulder(lv, 7, 0.8).flat(18)
    lv.hill(24, 1.5).flat(20)
    lv.hurdle().flat(20)
    lv.coin().flat(35)
    lv.finish()
    return lv.scenery()


@design(3)
def log_jam():
    """No crash: a sawmill trail of log piles that grow from one log to four, ridden clean."""
    lv = Level(3, "Log Jam")
    lv.flat(10)
    lv.log(0.12).flat(16).log(0.12).flat(25)
    lv.rollers(3, length=12, height=0.6).flat(20)
    lv.coin().flat(20)
    log_pile(lv, 2, 0.14, 1.6).flat(30)
    lv.hurdle().flat(25).checkpoint().flat(20)
    lv.tabletop(length=8, height=1.3, top=9, down=9, surface="wood").flat(25)
    lv.crates(3).flat(25)
    log_pile(lv, 3, 0.15, 1.6).flat(30)
    lv.coin().flat(20)
    lv.slope(35, 3.0).flat(15).checkpoint().flat(20)
    log_pile(lv, 4, 0.15, 1.5).flat(25)
    lv.slope(35, -3.0).flat(25)
    lv.barrel(3, ahead=12).flat(20)
    lv.rollers(3, length=13, height=0.7).flat(20)
    lv.tabletop(length=8, height=1.3, top=9, down=9, surface="wood").flat(25)
    lv.coin().flat(30)
    lv.finish()
    return lv.scenery()


@design(4)
def table_top_run():
    """Rhythm: a chain of three table-tops ridden top to top, then high steps and a wide creek."""
    lv = Level(4, "Table-top Run")
    lv.rollers(2, length=12, height=0.5).flat(20)
    lv.coin().flat(20)
    lv.tabletop(length=6, height=1.2, top=6, down=6).flat(20)
    lv.hurdle().flat(15).checkpoint().flat(30)
    for _ in range(3):
        lv.tabletop(length=9, height=1.5, top=10, down=10).flat(6)
    lv.coin(h=2.2).flat(20)
    lv.checkpoint().flat(20)
    stairs(lv, 3, 0.6, 8, riser=3.0).flat(12)
    lv.crates(2).flat(12)
    stairs(lv, 3, -0.6, 8).flat(20)
    lv.checkpoint().flat(30)
    creek(lv, 6.0, lip=1.0, kicker_len=5.0).flat(25)
    lv.barrel(4, ahead=12).flat(15)
    lv.tabletop(length=7, height=1.8, top=10, down=8).flat(20)
    lv.coin().flat(25)
    lv.finish()
    return lv.scenery()


@design(5)
def crate_hollow():
    """No crash: drop into a hollow on ledges, smash the crate stacks, climb out on steps."""
    lv = Level(5, "Crate Hollow")
    lv.rollers(2, length=14, height=0.5).flat(20)
    lv.hurdle().flat(20).coin().flat(20)
    stairs(lv, 4, -0.6, 10).flat(20)
    lv.crates(3).flat(25)
    lv.checkpoint().flat(20)
    lv.rollers(2, length=12, height=0.6).flat(15)
    lv.crates(2).flat(10).crates(2).flat(25)
    lv.coin().flat(25)
    stairs(lv, 4, 0.6, 10, riser=4.0).flat(25)
    lv.checkpoint().flat(20)
    lv.slope(40, -3.0).flat(25)
    lv.log(0.14).flat(20)
    lv.tabletop(length=8, height=1.3, top=10, down=10).flat(25)
    lv.coin().flat(30)
    lv.finish()
    return lv.scenery()


@design(6)
def seesaw_ridge():
    """The first see-saws: one on a ridge after a creek hop, one at the top of a flight of steps."""
    lv = Level(6, "See-saw Ridge")
    lv.rollers(2, length=12, height=0.5).flat(20)
    lv.coin().flat(20)
    creek(lv, 5.0, lip=0.9, kicker_len=4.5).flat(25)
    lv.checkpoint().flat(15).hurdle().flat(10)
    lv.slope(30, 2.0).flat(20)
    lv.seesaw(12, 8).flat(20)
    lv.coin().flat(20)
    lv.checkpoint().flat(20)
    lv.slope(30, -2.0).flat(20)
    boulder(lv, 7, 0.8).flat(18)
    stairs(lv, 3, 0.5, 8).flat(20)
    lv.seesaw(12, 9).flat(25)
    lv.checkpoint().flat(20)
    lv.crates(2).flat(15)
    stairs(lv, 3, -0.5, 8).flat(10).hurdle().flat(10)
    lv.coin().flat(25)
    lv.finish()
    return lv.scenery()


@design(7)
def ravine_run():
    """A ravine jump from a wooden ramp to a long landing, its coin hanging over the gap; then a
    see-saw on a rise, a log pile and the widest creek."""
    lv = Level(7, "Ravine Run")
    lv.rollers(2, length=12, height=0.5).flat(20)
    lv.coin().flat(15).hurdle().flat(15)
    creek(lv, 5.0, lip=0.9).flat(25)
    lv.log(0.15).flat(25)
    lv.checkpoint().flat(40)
    g = lv.y
    lv.ramp(length=7, height=2.2, top=0.4, surface="wood")
    lv.coin(y=g + 5.8, dx=5.8)  # over the ravine, on the flight line
    lv.gap(10, drop=1.0).landing(22, 3.0)
    lv.flat(20).checkpoint().flat(20)
    lv.slope(25, 1.8).flat(10)
    lv.seesaw(12, 9).flat(15)
    lv.slope(25, -1.8).flat(15)
    log_pile(lv, 3, 0.16, 1.6).flat(22)
    lv.checkpoint().flat(18).hurdle().flat(15)
    creek(lv, 7.0, lip=1.2, kicker_len=5.0).flat(20)
    lv.tabletop(length=7, height=1.6, top=8, down=8).flat(25)
    lv.coin().flat(30)
    lv.finish()
    return lv.scenery()




if __name__ == "__main__":
    write_designs(DESIGNS, sys.argv[1:])
