#!/usr/bin/env python3
"""The harder forest levels, 8 to 14: from a flowing ramp rhythm to the forest's finale.

    python3 tools/levels/designs_forest_b.py          # levels 8 to 14
    python3 tools/levels/designs_forest_b.py 9 14     # just these

Each design is a function returning a Level (tools/levels/stuntlevel.py); read it top to
bottom as the ride. Each level has one signature obstacle: a loop of ramps whose landings roll
into the next kick (8), chains of falling bridges (9), see-saws that tip over pits (10), fire
pits in a burning mill (11), a raised boardwalk of narrow landings (12), jumps whose coins hang
over the bold line (13) and all of it in the finale (14). Every hard spot is followed by a
checkpoint on flat ground with a run-up, and every landing can be seen from the lip.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level, registry, write_designs  # noqa: E402

DESIGNS, design = registry()
G = 9.81


# ---- pieces made of ground sections (shared by the designs below) ----------------------------
def ramp_loop(lv, count, height=1.4, length=6.0, gap=9.0, land=14.0):
    """A loop of ramps: a kicker, a soft dip, and a landing mound whose down slope rolls
    straight into the next kicker. A short jump lands in the dip and rolls up the mound's
    gentle face, so it costs speed, never a fall."""
    for _ in range(count):
        lv.ramp(length=length, height=height, top=0.4, down=2.5)
        lv.flat(gap - 2.5)
        lv.slope(5.0, height)             # the mound's face, ridable from the dip
        lv.flat(1.0)
        lv.slope(land, -height, steps=16)  # its back: the landing
    return lv


def pit_jump(lv, gap, height=2.0, length=7.0, drop=0.0, land=18.0, land_height=None, bold=None):
    """A ramp over a pit (a fall is a fail) to a landing slope seen from the lip. With `bold`
    (m/s), the next coin hangs at the top of the flight of a rider who hits the lip that fast:
    a cautious jump clears the pit and passes under it."""
    lv.ramp(length=length, height=height, top=0.4)
    if bold is not None:
        lip_x, lip_y = lv.x - 0.4, lv.y + height
        a = math.atan(height / (0.7 * length))  # the ramp's angle at the lip
        v = bold * 0.9                            # speed lost on the way up
        rise = (v * math.sin(a)) ** 2 / (2 * G)
        reach = v * v * math.sin(a) * math.cos(a) / G
        lv.coin(y=lip_y + rise + 1.1, dx=lip_x + reach - lv.x)
    lv.gap(gap, drop=drop).landing(land, height + drop if land_height is None else land_height)
    return lv


def bridge_chain(lv, spans, ledge=5.0):
    """Falling bridges over a ravine, each dropping once the rider leaves it, with short
    ledges of rock between them: there is no going back and no stopping."""
    for i, span in enumerate(spans):
        lv.bridge(span, falls=True, delay=0.25)
        if i < len(spans) - 1:
            lv.surface_next("stone").flat(ledge).surface_next(lv.surface)
    return lv


def seesaw_pit(lv, length=12.0, angle=10.0, over=4.0):
    """A see-saw whose front half reaches over a pit: ridden slowly, it tips its front end
    down onto the far bank; hit fast, its raised end throws the bike over the pit."""
    half = length / 2
    rise = half * math.sin(math.radians(angle))
    x0 = lv.x
    lv.flat(half)                       # to the pivot
    lv.x = x0 + half
    lv._piece("seesaw", 0, length=length, angle=angle)
    lv.flat(half - over)                # ground under the plank's front up to the pit
    lv.gap(over)                        # the far bank meets the plank's tipped front end
    return lv


def fire_pit(lv, gap, height=1.6, length=6.0, land=14.0):
    """A kicker over a pit with the fire burning in it, below the flight line."""
    lv.kicker(length=length, height=height, top=0.3)
    lv.fire(at=[lv.x + gap / 2, lv.y - 0.9, 0.0])
    lv.gap(gap).landing(land, height)
    return lv


def boardwalk(lv, rise, length, surface="wood"):
    """A raised wooden walk: a ramp of planks up, then `length` of deck."""
    lv.surface_next(surface)
    lv.slope(max(8.0, rise * 5), rise)
    lv.flat(length)
    return lv


# ---- the levels -----------------------------------------------------------------------------
@design(8)
def ramp_loop_level():
    """No crash: a loop of ramps, each landing rolling into the next kick; flow, not force."""
    lv = Level(8, "Loop of Ramps")
    lv.rollers(2, length=12, height=0.5).flat(20)
    lv.coin().flat(20).hurdle().flat(25)
    ramp_loop(lv, 3, height=1.0, length=5.0, gap=7.0, land=12.0)
    lv.flat(25).checkpoint().flat(25)
    lv.crates(2).flat(20)
    lv.log(0.16).flat(2.0).log(0.16).flat(25)
    lv.slope(30, 2.5).flat(10)
    ramp_loop(lv, 2, height=1.3, length=6.0, gap=8.0, land=14.0)
    lv.coin(h=3.2, dx=-22).flat(10)
    lv.slope(30, -2.5).flat(25)
    lv.checkpoint().flat(25)
    lv.barrel(1, ahead=12).flat(20)
    lv.hurdle().flat(20)
    ramp_loop(lv, 3, height=1.5, length=6.5, gap=9.0, land=15.0)
    lv.flat(25).coin().flat(35)
    lv.finish()
    return lv.scenery()


@design(9)
def trestle_ravine():
    """Against the clock over a ravine: chains of falling bridges, each chain longer than the last."""
    lv = Level(9, "Falling Trestles")
    lv.flat(10).coin().flat(20).hurdle().flat(20)
    lv.bridge(14, falls=True).flat(30)
    lv.log(0.16).flat(25)
    lv.checkpoint().flat(30)
    bridge_chain(lv, [12, 12, 14], ledge=6.0)
    lv.flat(20).coin().flat(15)
    lv.checkpoint().flat(30)
    lv.crates(2).flat(25)
    pit_jump(lv, 10, height=2.0, length=7, drop=0.6, land=20)
    lv.flat(20).checkpoint().flat(25)
    bridge_chain(lv, [10, 16, 10, 18], ledge=4.0)
    lv.flat(20).barrel(2, ahead=10).flat(20)
    lv.coin().flat(30)
    lv.finish()
    return lv.scenery()


@design(10)
def seesaw_gorge():
    """See-saws over pits, taken slowly: each plank tips down onto a lower bank of the gorge."""
    lv = Level(10, "See-saw Gorge")
    lv.rollers(2, length=12, height=0.5).flat(15)
    lv.coin().flat(20).hurdle().flat(20)
    seesaw_pit(lv, 12, 9, over=3.0)
    lv.flat(30).checkpoint().flat(25)
    lv.crates(2).flat(20)
    lv.slope(30, 2.0).flat(15)
    seesaw_pit(lv, 12, 10, over=4.0)
    lv.flat(15).coin().flat(20)
    lv.checkpoint().flat(25)
    pit_jump(lv, 10, height=2.0, length=7, land=18)
    lv.flat(25).checkpoint().flat(25)
    lv.barrel(3, ahead=12).flat(20)
    seesaw_pit(lv, 14, 10, over=5.0)
    lv.flat(10)
    seesaw_pit(lv, 12, 9, over=4.0)
    lv.flat(20).checkpoint().flat(20)
    lv.log(0.16).flat(20)
    lv.hill(22, 1.6).flat(20).coin().flat(25)
    lv.finish()
    return lv.scenery()


@design(11)
def burning_mill():
    """A burning sawmill against the clock: fire pits jumped from kickers, barrels, crate walls."""
    lv = Level(11, "Burning Mill")
    lv.flat(10).coin().flat(20).hurdle().flat(20)
    lv.barrel(1, ahead=12).flat(15)
    lv.crates(3).flat(20)
    lv.step(height=0.6, length=1.2, top=10, down=1.2).flat(20)
    lv.checkpoint().flat(30)
    fire_pit(lv, 10, height=1.6, length=6)
    lv.flat(25).checkpoint().flat(20)
    lv.crates(4).flat(8).crates(4).flat(25)
    lv.barrel(2, ahead=12).flat(10)
    lv.log(0.18).flat(2).log(0.18).flat(2).log(0.18).flat(25)
    lv.coin().flat(20)
    lv.checkpoint().flat(30)
    pit_jump(lv, 13, height=2.2, length=8, land=20)
    lv.flat(20).checkpoint().flat(20)
    lv.barrel(3, ahead=12).flat(15)
    lv.step(height=0.8, length=1.6, top=8, down=1.6).flat(15).crates(3).flat(20)
    lv.barrel(4, ahead=12).flat(20)
    lv.coin().flat(35)
    lv.finish()
    return lv.scenery()


@design(12)
def treetop_walk():
    """No crash: up onto a raised boardwalk among the trees, narrow decks over drops, and down."""
    lv = Level(12, "Treetop Boardwalk")
    lv.rollers(2, length=12, height=0.5).flat(20)
    lv.coin().flat(20).hurdle().flat(20)
    boardwalk(lv, 3.0, 25)
    lv.bridge(12).flat(20)
    lv.crates(2).flat(20).checkpoint().flat(25)
    lv.ramp(length=6, height=1.0, top=0.4)
    lv.gap(6, drop=0.0, surface="wood").flat(12)
    lv.ramp(length=6, height=1.0, top=0.4)
    lv.gap(6, drop=0.0, surface="wood").flat(14)
    lv.coin().flat(15).checkpoint().flat(25)
    lv.bridge(14).flat(10).bridge(14).flat(20)
    lv.barrel(4, ahead=12).flat(15)
    lv.slope(12, 1.0).flat(20).crates(3).flat(15)
    lv.slope(24, -4.0).surface_next("dirt").flat(20)
    lv.checkpoint().flat(20)
    lv.log(0.16).flat(25)
    lv.rollers(2, length=12, height=0.6).flat(15)
    lv.coin().flat(35)
    lv.finish()
    return lv.scenery()


@design(13)
def bold_line():
    """Against the clock: three pits, each wider; the coins hang over the bold line."""
    lv = Level(13, "The Bold Line")
    lv.rollers(2, length=12, height=0.5).flat(20).hurdle().flat(25)
    pit_jump(lv, 9, height=2.0, length=7, land=26, bold=19)
    lv.flat(20).checkpoint().flat(35)
    lv.crates(2).flat(20).log(0.16).flat(25)
    lv.hill(22, 1.5).flat(25)
    pit_jump(lv, 12, height=2.6, length=8, drop=1.0, land=30, bold=21)
    lv.flat(20).checkpoint().flat(35)
    lv.barrel(4, ahead=12).flat(25).hurdle().flat(20).rollers(2, length=12, height=0.6).flat(20)
    pit_jump(lv, 14, height=3.0, length=9, land=32, bold=22)
    lv.flat(20).checkpoint().flat(30)
    lv.log(0.16).flat(30)
    lv.finish()
    return lv.scenery()


@design(14)
def forest_finale():
    """The forest's finale: a ramp loop, a see-saw pit, falling bridges, fire, the great ravine."""
    lv = Level(14, "Forest Finale")
    lv.flat(10).coin().flat(20).hurdle().flat(20)
    ramp_loop(lv, 2, height=1.3, length=6.0, gap=8.0, land=14.0)
    lv.flat(20).checkpoint().flat(25)
    seesaw_pit(lv, 12, 10, over=4.0)
    lv.flat(25).checkpoint().flat(20)
    bridge_chain(lv, [12, 14, 12], ledge=5.0)
    lv.flat(20).coin().flat(10)
    lv.checkpoint().flat(30)
    fire_pit(lv, 11, height=1.7, length=6)
    lv.flat(20).crates(3).flat(20)
    lv.checkpoint().flat(40)
    pit_jump(lv, 16, height=3.0, length=9, drop=1.5, land=34, bold=22)
    lv.flat(20).checkpoint().flat(25)
    lv.barrel(1, ahead=12).flat(20).log(0.16).flat(30)
    lv.finish()
    return lv.scenery()


if __name__ == "__main__":
    write_designs(DESIGNS, sys.argv[1:])
