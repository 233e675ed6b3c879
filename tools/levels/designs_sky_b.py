#!/usr/bin/env python3
"""The hard end of the sky, levels 23 to 29: narrow landings, big gaps, falling bridges,
see-saws, fire and barrels, and coins that pay for the bold line.

    python3 tools/levels/designs_sky_b.py          # levels 23 to 29
    python3 tools/levels/designs_sky_b.py 24 27    # just these

Each design is a function returning a Level (tools/levels/stuntlevel.py); read it top to
bottom as the ride. Every hard spot is followed by a checkpoint on flat ground with a long
run-up after it, and every jump lands on a slope that can be seen from the lip.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stuntlevel import Level, registry, write_designs  # noqa: E402

DESIGNS, design = registry()


# ---- pieces made of ground sections (shared by the designs below) ----------------------------
def kick_over(lv, width, lip=1.0, drop=0.0, land=None, kick=4.0):
    """A kicker `lip` high, a gap `width` wide and a landing slope on ground `drop` lower
    (negative: higher) that starts a little under the lip, so it is seen from the kicker."""
    lv.kicker(length=kick, height=lip, top=0.3)
    lv.gap(width, drop=drop)
    top = max(0.3, lip * 0.8 + drop)
    lv.landing(land or max(9.0, width * 1.2 + top * 2), top)
    return lv


def stepping_stones(lv, stones, width=8.0, lip=0.9, land=9.0, drop=0.0):
    """Narrow pillars in a row: each is only a landing slope and the kicker off it, so the
    rider lands and leaves again at once; the last one ends in a kicker to the next island."""
    for _ in range(stones):
        lv.kicker(length=4.0, height=lip, top=0.3)
        lv.gap(width, drop=drop)
        lv.landing(land, max(0.3, lip * 0.8 + drop))
    return lv


def dive(lv, drop, gap=20.0, height=3.0, length=9.5, land=40.0, land_height=None):
    """A launch ramp at a cliff's edge, a long gap and a landing slope `drop` lower: the
    height of the cliff gives the air for a back flip."""
    lv.ramp(length=length, height=height, top=0.4, surface="wood")
    lv.gap(gap, drop=drop)
    lv.landing(land, land_height if land_height is not None else drop + height * 0.3)
    return lv


def jump_up(lv, rise, width=6.0, length=8.0, height=None):
    """A ramp that throws the rider up onto a ledge `rise` higher, across a gap `width` wide."""
    lv.ramp(length=length, height=height or rise + 1.2, top=0.5, surface="wood")
    return lv.gap(width, drop=-rise)


def drop_down(lv, drop, width=3.0, land=None):
    """The ground ends at an edge; the next ledge lies `drop` lower, `width` on, with a
    landing slope from nearly the edge's height down to it."""
    lv.gap(width, drop=drop)
    return lv.landing(land or max(12.0, drop * 5), drop * 0.85)


def deck_step(lv, height, top=12.0):
    """A raised steel deck: a curved run up, a flat top long enough to land on, a run down."""
    return lv.tabletop(length=5.0, height=height, top=top, down=5.0, surface="metal")



def tip_and_leap(lv, length, angle, gap, lip=1.0, drop=0.0, tower=10.0):
    """A see-saw over the void that tips the rider onto a short tower top, which ends in a
    kicker over the next gap: one obstacle in three moves."""
    lv.seesaw_span(length, angle).flat(tower)
    return kick_over(lv, gap, lip=lip, drop=drop)


# ---- the levels -----------------------------------------------------------------------------
@design(23)
def stepping_stones_level():
    """Stepping stones: rows of narrow pillars that are only a landing and a kicker each, so
    the rider lands and leaves again at once; a steady speed is the whole trick."""
    lv = Level(23, "Stepping Stones")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    kick_over(lv, 8, lip=0.9).flat(25)
    lv.checkpoint().flat(40)
    stepping_stones(lv, 3, width=8).flat(30)
    lv.checkpoint().flat(40)
    lv.bridge(20, falls=True).flat(5).checkpoint().flat(15).crates(2).flat(25)
    stepping_stones(lv, 4, width=9, drop=0.5).flat(25)
    lv.checkpoint().flat(40)
    lv.barrel(1, ahead=12).flat(25)
    lv.seesaw(12, 10).flat(5).checkpoint().flat(30)
    # The bold line: the coin hangs high over the middle stone's gap.
    stepping_stones(lv, 2, width=9)
    lv.coin(y=lv.y + 3.6, dx=-9 - 4.5 - 4.3)
    stepping_stones(lv, 3, width=9).flat(30)
    lv.checkpoint().flat(40)
    lv.fire(ahead=10).flat(20).hurdle().flat(20)
    kick_over(lv, 12, lip=1.2, drop=1.0).flat(20).coin().flat(40)
    lv.finish()
    return lv.scenery()


@design(24)
def cliff_divers():
    """Cliff divers: three launch ramps at the edges of ever lower cliffs; each dive falls
    far enough for a back flip before the landing slope, and the ledges between are short."""
    lv = Level(24, "Cliff Divers")
    lv.flat(20).coin().flat(15).hurdle().flat(40)
    dive(lv, 6.0, gap=20, height=3.0)
    lv.flat(20).checkpoint().flat(40)
    lv.crates(2).flat(20)
    lv.bridge(18, falls=True).flat(5).checkpoint().flat(30)
    kick_over(lv, 10, lip=1.0).flat(15).coin().flat(25)
    lv.checkpoint().flat(45)
    dive(lv, 7.0, gap=22, height=3.2)
    lv.flat(20).checkpoint().flat(40)
    lv.barrel(2, ahead=12).flat(20)
    lv.seesaw(12, 10).flat(5).checkpoint().flat(25)
    lv.hurdle().flat(40)
    dive(lv, 8.0, gap=22, height=3.2)
    lv.flat(20).checkpoint().flat(30)
    lv.fire(ahead=10).flat(25).coin().flat(40)
    lv.finish()
    return lv.scenery()


@design(25)
def tipping_towers():
    """Tipping towers: see-saws standing alone over the void, each tipping the rider down
    onto a short tower top that ends in a kicker over the next gap: tip, land, leap."""
    lv = Level(25, "Tipping Towers")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    tip_and_leap(lv, 12, 10, gap=9).flat(25)
    lv.checkpoint().flat(40)
    lv.barrel(3, ahead=12).flat(20)
    tip_and_leap(lv, 14, 11, gap=10, drop=1.0).flat(25)
    lv.checkpoint().flat(40)
    lv.crates(2).flat(20).hurdle().flat(20)
    lv.bridge(20, falls=True).flat(5).checkpoint().flat(20)
    lv.seesaw_span(14, 12).flat(20).coin().flat(10)
    lv.checkpoint().flat(40)
    tip_and_leap(lv, 12, 10, gap=11, drop=1.0).flat(25)
    lv.checkpoint().flat(40)
    lv.fire(ahead=10).flat(20)
    lv.seesaw_span(16, 12).flat(10)
    lv.seesaw_span(12, 10).flat(25)
    lv.checkpoint().flat(40)
    tip_and_leap(lv, 14, 12, gap=12, lip=1.2).flat(20).coin().flat(40)
    lv.finish()
    return lv.scenery()


@design(26)
def furnace_deck():
    """The furnace deck: steel platforms at different heights, jumped up onto and dropped
    down from, with fire and barrels on the decks and a drawbridge over the furnace gap."""
    lv = Level(26, "Furnace Deck")
    lv.surface = lv.segments[0]["surface"] = "metal"
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    jump_up(lv, 1.0, width=6).flat(20)
    lv.fire(ahead=10).flat(25)
    lv.checkpoint().flat(40)
    deck_step(lv, 0.8).flat(25)
    jump_up(lv, 1.5, width=7).flat(15)
    lv.barrel(4, ahead=12).flat(20)
    lv.checkpoint().flat(40)
    lv.drawbridge(18, lead=24).flat(25)
    drop_down(lv, 3.0).flat(20).crates(3).flat(20)
    lv.coin().flat(10).checkpoint().flat(40)
    jump_up(lv, 2.0, width=7, length=9).flat(25)
    lv.checkpoint().flat(40)
    kick_over(lv, 10, lip=1.0, drop=1.0).flat(5).checkpoint().flat(10)
    lv.hurdle().flat(20)
    lv.bridge(22, falls=True).flat(20)
    drop_down(lv, 2.5).flat(25)
    lv.checkpoint().flat(40)
    jump_up(lv, 1.5, width=7).flat(20)
    deck_step(lv, 0.8).flat(5).checkpoint().flat(30)
    kick_over(lv, 13, lip=1.3, drop=1.5).flat(20).coin().flat(40)
    lv.finish()
    return lv.scenery()


@design(27)
def double_or_nothing():
    """Double or nothing: up a tower of ledges to its top, then one giant dive from a ramp
    with the air for both back flips in a single jump; a last big jump gives one more try."""
    lv = Level(27, "Double or Nothing")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    jump_up(lv, 1.5, width=6).flat(15)
    lv.checkpoint().flat(40)
    lv.bridge(18, falls=True).flat(5).checkpoint().flat(30)
    jump_up(lv, 2.0, width=7, length=9).flat(15)
    lv.crates(2).flat(20).coin().flat(15)
    lv.checkpoint().flat(50)
    dive(lv, 18.0, gap=24, height=3.6, land=55, land_height=12.0)
    lv.flat(25).checkpoint().flat(40)
    lv.barrel(1, ahead=12).flat(20)
    lv.seesaw(12, 10).flat(5).checkpoint().flat(25).hurdle().flat(40)
    dive(lv, 6.0, gap=22, height=3.4)
    lv.flat(20).checkpoint().flat(30)
    lv.fire(ahead=10).flat(25).coin().flat(40)
    lv.finish()
    return lv.scenery()


@design(28)
def crumbling_road():
    """The crumbling road: falling bridges between short islands, hopped onto from kickers
    and dropping away behind the rider, so there is no stopping on the way; one coin hangs
    high over the widest gap for the rider who leaves its kicker flat out."""
    lv = Level(28, "Crumbling Road")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    lv.bridge(22, falls=True).flat(12)
    lv.bridge(22, falls=True).flat(25)
    lv.checkpoint().flat(40)
    kick_over(lv, 9, lip=1.0).flat(6)
    lv.bridge(20, falls=True, delay=0.15).flat(25)
    lv.checkpoint().flat(40)
    lv.crates(2).flat(20)
    for _ in range(3):
        lv.bridge(16, falls=True, delay=0.15).flat(5)
    lv.flat(20).coin().flat(10)
    lv.checkpoint().flat(40)
    lv.barrel(2, ahead=12).flat(20)
    kick_over(lv, 10, lip=1.0, drop=1.0).flat(6)
    lv.bridge(24, falls=True, delay=0.15).flat(25)
    lv.checkpoint().flat(40)
    kick_over(lv, 10, lip=1.0, drop=1.0).flat(6)
    lv.bridge(24, falls=True, delay=0.15).flat(25)
    lv.checkpoint().flat(40)
    lv.hurdle().flat(20).fire(ahead=10).flat(20)
    # The bold line: a coin high over the widest gap pays for leaving the kicker flat out.
    lv.coin(y=lv.y + 5.6, dx=17)  # at the top of a flat-out flight (19 m/s at the lip)
    lv.kicker(length=4.5, height=1.4, top=0.3)
    lv.gap(16, drop=1.0)
    lv.landing(22, 2.0).flat(25)
    lv.checkpoint().flat(40)
    for _ in range(2):
        lv.bridge(18, falls=True, delay=0.15).flat(5)
    lv.flat(30)
    lv.finish()
    return lv.scenery()


@design(29)
def finale():
    """The finale: the whole sky in one run: a drawbridge, lone see-saws, stepping stones, a
    falling causeway, fire and barrels, and a last great dive to the finish with a coin high
    on the bold line."""
    lv = Level(29, "Stuntline")
    lv.flat(20).coin().flat(15).hurdle().flat(30)
    lv.drawbridge(18, lead=26).flat(30)
    lv.checkpoint().flat(40)
    lv.seesaw_span(14, 11).flat(20)
    kick_over(lv, 10, lip=1.0).flat(25)
    lv.checkpoint().flat(40)
    lv.barrel(3, ahead=12).flat(20)
    stepping_stones(lv, 3, width=9, land=11).flat(25)
    lv.checkpoint().flat(40)
    for _ in range(3):
        lv.bridge(16, falls=True, delay=0.15).flat(5)
    lv.flat(20).checkpoint().flat(40).crates(2).flat(10)
    jump_up(lv, 2.0, width=7, length=9).flat(20)
    lv.coin().flat(10).checkpoint().flat(40)
    lv.seesaw_span(12, 10).flat(10)
    kick_over(lv, 11, lip=1.1, drop=1.0).flat(25)
    lv.checkpoint().flat(40)
    lv.fire(ahead=10).flat(20).hurdle().flat(30)
    lv.coin(y=lv.y + 8.4, dx=23.5)  # at the top of a flat-out flight (19 m/s at the lip)
    lv.ramp(length=9.5, height=3.4, top=0.4, surface="wood")
    lv.gap(22, drop=8.0)
    lv.landing(40, 10.0).flat(25)
    lv.finish()
    return lv.scenery()


if __name__ == "__main__":
    write_designs(DESIGNS, sys.argv[1:])
