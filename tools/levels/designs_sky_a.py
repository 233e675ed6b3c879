#!/usr/bin/env python3
"""The early-to-middle sky levels, 16 to 20 and 22: from level 15's first bridges towards
the long drops of the later sky.

    python3 tools/levels/designs_sky_a.py          # levels 16 to 20 and 22
    python3 tools/levels/designs_sky_a.py 17 22    # just these

Each design is a function returning a Level (tools/levels/stuntlevel.py); read it top to
bottom as the ride. Difficulty rises with the number: short hops between islands (16),
see-saws that are the only way across the void (17), a causeway of falling bridges that
steps down towards the clouds (18), ramps that jump up onto higher ledges (19), drawbridges
that come down one after another (20) and a dive from the high rock onto narrow islands (22).
Every hard spot is followed by a checkpoint on flat ground with a run-up, and every jump
lands on a slope seen from the lip.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level, registry, write_designs  # noqa: E402

DESIGNS, design = registry()


# ---- pieces made of ground sections (shared by the designs below) ----------------------------
def hop(lv, width, lip=1.0, drop=0.0, kick=4.0, land=None):
    """A kicker `lip` high, a gap `width` wide, and a landing slope on ground `drop` lower
    (negative: higher) that starts a little under the lip, so it is seen from the kicker."""
    lv.kicker(length=kick, height=lip, top=0.3)
    lv.gap(width, drop=drop)
    top = max(0.3, lip * 0.8 + drop)
    lv.landing(land or max(10.0, width * 1.4 + top * 2), top)
    return lv


def drop_off(lv, drop, width=3.0, land=None):
    """The ground ends at an edge; the next island lies `drop` lower, `width` on, with a
    landing slope from the edge's height down to it."""
    top = min(drop * 0.85, drop - 0.35 * width)  # the edge of the slope lies under the rider's arc
    lv.gap(width, drop=drop)
    lv.landing(land or max(12.0, drop * 6), top)
    return lv



# ---- the levels -----------------------------------------------------------------------------
@design(16)
def island_hops():
    """Short kicker hops from island to island, each island a little lower than the last:
    the first jumps over the void, with bridges and crates between them."""
    lv = Level(16, "Island Hops")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    hop(lv, 8, lip=0.9).flat(4).checkpoint().flat(28)
    hop(lv, 10, lip=1.0, drop=1.0).flat(20)
    lv.checkpoint().flat(25)
    lv.bridge(18).flat(20).crates(2).flat(25)
    hop(lv, 12, lip=1.2, drop=1.5).flat(15).coin().flat(20)
    lv.checkpoint().flat(25)
    lv.bridge(24, falls=True).flat(5).checkpoint().flat(20)
    lv.barrel(1, ahead=12).flat(20)
    drop_off(lv, 2.0).flat(25)
    lv.hurdle().flat(25)
    hop(lv, 14, lip=1.4, drop=1.0).flat(20)
    lv.checkpoint().flat(25)
    lv.step(height=0.5, top=8, length=1.5, down=1.2).flat(20)
    hop(lv, 9, lip=1.0, drop=1.0).flat(20).fire(ahead=10).flat(15)
    lv.coin().flat(30)
    lv.finish()
    return lv.scenery()


@design(17)
def tipping_planks():
    """See-saws that are the only way across the void: ride up the plank, let it tip at the
    pivot and roll off its far end onto the next island; two of them back to back at the end."""
    lv = Level(17, "Tipping Planks")
    lv.flat(20).coin().flat(20).hurdle().flat(30)
    lv.seesaw_span(12, 9).flat(30)
    lv.checkpoint().flat(25)
    lv.bridge(16).flat(15).crates(2).flat(20)
    lv.seesaw_span(14, 10).flat(20).coin().flat(15)
    lv.checkpoint().flat(25)
    lv.bridge(20, falls=True).flat(12)
    lv.seesaw_span(12, 11).flat(25)
    lv.barrel(2, ahead=12).flat(20)
    lv.checkpoint().flat(25)
    hop(lv, 10, lip=1.0, drop=1.0).flat(5).checkpoint().flat(15)
    lv.hurdle().flat(20)
    lv.seesaw_span(16, 12).flat(25)
    lv.checkpoint().flat(25)
    lv.step(height=0.5, top=8, length=1.5, down=1.2).flat(25)
    lv.bridge(14).flat(20)
    lv.seesaw_span(12, 10).flat(9)
    lv.seesaw_span(12, 10).flat(25)
    lv.checkpoint().flat(25)
    lv.fire(ahead=10).flat(25).crates(2).flat(20).coin().flat(30)
    lv.finish()
    return lv.scenery()


def causeway(lv, spans, length=16.0, pillar=7.0, drop=1.0):
    """Falling bridges end to end, each reaching a pillar `drop` lower than its deck: the
    rider rolls off the bridge's end onto the pillar's landing slope as it falls behind."""
    for i in range(spans):
        lv.bridge(length, falls=True, delay=0.15)
        if drop > 0:
            lv.gap(0.0, drop=drop)
            lv.landing(pillar, drop * 0.8)
        else:
            lv.flat(pillar)
    return lv


@design(18)
def crumbling_causeway():
    """A causeway of falling bridges that steps down towards the clouds: each span drops
    away behind the rider, who rolls off its end onto the next, lower pillar."""
    lv = Level(18, "Crumbling Causeway")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    causeway(lv, 2, length=16, pillar=10, drop=0.0)
    lv.flat(20).checkpoint().flat(25)
    lv.crates(2).flat(25)
    causeway(lv, 3, length=16, pillar=9, drop=1.0)
    lv.flat(15).coin().flat(10).checkpoint().flat(25)
    hop(lv, 10, lip=1.0).flat(5).checkpoint().flat(15)
    lv.barrel(3, ahead=12).flat(25)
    causeway(lv, 3, length=18, pillar=8, drop=1.4)
    lv.flat(20).checkpoint().flat(25)
    lv.hurdle().flat(20).step(height=0.5, top=6, length=1.5, down=1.2).flat(25)
    causeway(lv, 4, length=14, pillar=7, drop=1.2)
    lv.flat(20).checkpoint().flat(25)
    lv.fire(ahead=10).flat(15)
    lv.bridge(26, falls=True).flat(20)
    lv.coin().flat(25)
    lv.finish()
    return lv.scenery()


def jump_up(lv, rise, width=6.0, length=8.0, height=None, shelf=25.0):
    """A ramp that throws the rider up onto a ledge `rise` higher, across a gap `width` wide."""
    height = height or rise + 1.2
    lv.ramp(length=length, height=height, top=0.5, surface="wood")
    lv.gap(width, drop=-rise)
    lv.flat(shelf)
    return lv


@design(19)
def sky_stairs():
    """Up a stair of floating ledges: ramps throw the rider up across the void onto each
    higher ledge, and the way down is a run of drop-offs onto landing slopes."""
    lv = Level(19, "Sky Stairs")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    jump_up(lv, 1.0).flat(10)
    lv.checkpoint().flat(25)
    lv.crates(2).flat(20)
    jump_up(lv, 1.5, width=7).flat(10)
    lv.checkpoint().flat(25)
    lv.bridge(18).flat(15).coin(h=1.6).flat(15)
    jump_up(lv, 2.0, width=7, length=9).flat(10)
    lv.checkpoint().flat(25)
    lv.seesaw(12, 9).flat(5).checkpoint().flat(30)
    jump_up(lv, 2.5, width=8, length=10).flat(10)
    lv.checkpoint().flat(25)
    lv.barrel(4, ahead=12).flat(20).hurdle().flat(25)
    drop_off(lv, 2.0).flat(20)
    drop_off(lv, 2.5).flat(25)
    lv.checkpoint().flat(25)
    lv.bridge(22, falls=True).flat(20)
    drop_off(lv, 3.0).flat(20).coin().flat(20)
    lv.crates(2).flat(25)
    drop_off(lv, 3.5).flat(25)
    lv.checkpoint().flat(25)
    lv.step(height=0.5, top=8, length=1.5, down=1.2).flat(25).fire(ahead=10).flat(20).hurdle().flat(35)
    lv.finish()
    return lv.scenery()


@design(20)
def drawbridge_run():
    """Drawbridges that come down only as the rider nears them: pairs and a closing triple
    where the next one starts to fall as the one before is crossed, and one whose trigger
    lies so close that it is still settling as the rider rolls onto it."""
    lv = Level(20, "Drawbridge Run")
    lv.flat(20).coin().flat(15).hurdle().flat(35)
    lv.drawbridge(16, lead=26).flat(30)
    lv.checkpoint().flat(25)
    lv.crates(2).flat(25)
    lv.drawbridge(14, lead=24).flat(8)
    lv.drawbridge(14, lead=20).flat(30)
    lv.coin().flat(10).checkpoint().flat(25)
    lv.seesaw(12, 9).flat(5).checkpoint().flat(15)
    lv.fire(ahead=10).flat(25)
    hop(lv, 12, lip=1.2, drop=1.0).flat(25)
    lv.checkpoint().flat(45)
    lv.drawbridge(18, lead=12).flat(10).checkpoint().flat(15)
    lv.bridge(18, falls=True).flat(25).coin().flat(15)
    lv.hurdle().flat(20)
    lv.checkpoint().flat(30)
    lv.drawbridge(16, lead=26).flat(8)
    lv.drawbridge(16, lead=22).flat(30)
    lv.barrel(1, ahead=12).flat(25)
    lv.checkpoint().flat(25)
    lv.step(height=0.5, top=8, length=1.5, down=1.2).flat(25)
    hop(lv, 12, lip=1.2, drop=1.0).flat(25)
    lv.checkpoint().flat(30)
    lv.drawbridge(14, lead=24).flat(8)
    lv.drawbridge(14, lead=20).flat(8)
    lv.drawbridge(14, lead=20).flat(30)
    lv.crates(2).flat(25).hurdle().flat(40)
    lv.finish()
    return lv.scenery()


@design(22)
def cloud_dive():
    """From the high rock down through the clouds: drop-offs onto landing slopes far below,
    short islands to land on and leave again, and one long dive from a ramp."""
    lv = Level(22, "Cloud Dive")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    drop_off(lv, 3.0, width=4).flat(25)
    lv.checkpoint().flat(25)
    hop(lv, 10, lip=1.0, drop=2.0).flat(4).checkpoint().flat(24)
    hop(lv, 10, lip=1.0, drop=2.0).flat(25)
    lv.checkpoint().flat(25)
    lv.crates(2).flat(20)
    lv.bridge(20, falls=True).flat(5).checkpoint().flat(15).coin().flat(15)
    lv.seesaw(12, 10).flat(25)
    lv.checkpoint().flat(30)
    lv.ramp(length=9.5, height=3.0, top=0.4, surface="wood")
    lv.gap(18, drop=6.0).landing(40, 7.5).flat(20)
    lv.checkpoint().flat(25)
    lv.hurdle().flat(20)
    drop_off(lv, 2.5).flat(15)
    hop(lv, 12, lip=1.2, drop=1.5).flat(25)
    lv.checkpoint().flat(25)
    hop(lv, 11, lip=1.0, drop=1.5).flat(4).checkpoint().flat(24)
    hop(lv, 11, lip=1.0, drop=1.5).flat(4).checkpoint().flat(24)
    hop(lv, 11, lip=1.0, drop=1.5).flat(25)
    lv.checkpoint().flat(25)
    lv.barrel(2, ahead=12).flat(20)
    drop_off(lv, 4.0, width=5).flat(20).coin().flat(15)
    lv.fire(ahead=10).flat(25).hurdle().flat(35)
    lv.finish()
    return lv.scenery()


if __name__ == "__main__":
    write_designs(DESIGNS, sys.argv[1:])
