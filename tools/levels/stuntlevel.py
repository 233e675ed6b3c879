"""Authoring library for Stuntline's level files (assets/levels/levelNN.json).

A level reads as a list of "what comes next" along the track: a cursor walks along +x and
every section extends the ground or places a piece under it. docs/levels.md describes the
file this writes; the game's loader checks it again.

    lv = Level(0, "First Ride")
    lv.flat(30).hill(24, 1.2).flat(10).coin()
    lv.kicker().flat(30).checkpoint().flat(20).hurdle().flat(40).finish()
    lv.write()
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def _r(v):
    return round(float(v), 3)


class Level:
    def __init__(self, number, name, start_flat=30.0):
        self.number = number
        self.name = name
        self.mode = 1 if number <= 14 else 2
        self.theme = "forest" if self.mode == 1 else "sky"
        self.surface = "dirt" if self.theme == "forest" else "stone"
        self.x = -40.0
        self.y = 0.0
        self.segments = [{"points": [[self.x, self.y]], "surface": self.surface}]
        self.pieces = []
        self.coins = []
        self.checkpoints = []
        self.decor = []
        self.finish_x = None
        self.endpoint_x = None
        self.kill_depth = None
        self.rng = random.Random(1000 + number)
        self.flat(40 + start_flat)  # the bike starts at x = 0

    # ---- ground sections -------------------------------------------------------------
    def _point(self, x, y):
        pts = self.segments[-1]["points"]
        if pts and abs(pts[-1][0] - x) < 1e-6 and abs(pts[-1][1] - y) < 1e-6:
            return
        if len(pts) >= 2 and abs(pts[-1][1] - y) < 1e-6 and abs(pts[-2][1] - y) < 1e-6:
            pts[-1] = [_r(x), _r(y)]  # still flat: stretch the last point
            return
        pts.append([_r(x), _r(y)])

    def flat(self, length):
        """Level ground for `length` metres."""
        self.x += length
        self._point(self.x, self.y)
        return self

    def slope(self, length, rise, steps=12):
        """Ground rising (or falling, rise < 0) smoothly over `length` metres: no kinks."""
        x0, y0 = self.x, self.y
        for i in range(1, steps + 1):
            f = i / steps
            self._point(x0 + length * f, y0 + rise * 0.5 * (1 - math.cos(math.pi * f)))
        self.x, self.y = x0 + length, y0 + rise
        return self

    def rollers(self, count, length=10, height=0.8):
        """A row of soft bumps in the ground itself."""
        for _ in range(count):
            x0 = self.x
            for i in range(1, 11):
                f = i / 10
                self._point(x0 + length * f, self.y + height * 0.5 * (1 - math.cos(2 * math.pi * f)))
            self.x = x0 + length
        return self

    def gap(self, width, drop=0.0, surface=None):
        """Ends the ground here; it starts again `width` metres on, `drop` lower (negative: higher)."""
        self.x += width
        self.y -= drop
        self.segments.append({"points": [[_r(self.x), _r(self.y)]], "surface": surface or self.surface})
        return self

    def surface_next(self, surface):
        """Changes the surface of the ground from here (starts a new touching segment)."""
        self.segments.append({"points": [[_r(self.x), _r(self.y)]], "surface": surface})
        return self

    # ---- pieces placed on the ground -------------------------------------------------
    def _piece(self, kind, footprint, **fields):
        p = {"type": kind, "x": _r(self.x)}
        p.update({k: (_r(v) if isinstance(v, float) else v) for k, v in fields.items() if v is not None})
        self.pieces.append(p)
        if footprint:
            self.flat(footprint)
        return self

    def ramp(self, length=8.0, height=2.0, top=1.0, down=0.0, surface=None, run_out=0.0):
        """A ramp to jump from. With down = 0 its back is a wall: leave room to land beyond."""
        return self._piece("ramp", length + top + down + run_out, length=length, height=height, top=top, down=down,
                           surface=surface)

    def kicker(self, length=4.0, height=1.2, top=0.3, run_out=0.0):
        return self._piece("kicker", length + top + run_out, length=length, height=height, top=top)

    def tabletop(self, length=6.0, height=2.0, top=10.0, down=6.0, surface=None):
        return self._piece("tabletop", length + top + down, length=length, height=height, top=top, down=down,
                           surface=surface)

    def step(self, height=0.6, top=6.0, length=0.6, down=0.6, surface=None):
        return self._piece("step", length + top + down, length=length, height=height, top=top, down=down,
                           surface=surface)

    def hill(self, length=20.0, height=2.0, surface=None):
        return self._piece("hill", length, length=length, height=height, surface=surface)

    def log(self, radius=0.22, spacing=0.0):
        return self._piece("log", spacing, radius=radius)

    def bridge(self, length, falls=False, delay=None):
        """A gap spanned by a bridge at the ground's height; a falling one drops behind the rider."""
        self._piece("bridge", 0, length=length, falls=falls or None, delay=delay)
        return self.gap(length)

    def drawbridge(self, length, lead=14.0, angle=70.0):
        """A gap with a drawbridge that comes down as the rider approaches (a carry stunt)."""
        self._piece("drawbridge", 0, length=length, lead=lead, angle=angle)
        return self.gap(length)

    def seesaw(self, length=10.0, angle=10.0):
        """A plank that tips under the rider; the cursor ends past it."""
        x0 = self.x
        self.x = x0 + length / 2
        self._piece("seesaw", 0, length=length, angle=angle)
        self.x = x0
        return self.flat(length)

    def seesaw_span(self, length, angle, pillar=2.0):
        """A see-saw that is the only way across the void: a pillar carries its pivot, the
        ground ends at its low end and starts again at its far end."""
        x0, y = self.x, self.y
        self.x = x0 + length / 2 - pillar / 2
        self.segments.append({"points": [[_r(self.x), _r(y)]], "surface": self.surface})
        self.flat(pillar)
        self.x = x0 + length / 2
        self._piece("seesaw", 0, length=length, angle=angle)
        self.x = x0 + length
        self.segments.append({"points": [[_r(self.x), _r(y)]], "surface": self.surface})
        return self

    def crates(self, count=2, size=0.9):
        return self._piece("crate", 0, count=count, size=size)

    def barrel(self, n, at=None, ahead=10.0, z=-3.5):
        """Sets off barrel n (1..4): the shared prop shows at `at` ([x, y] or [x, y, z])."""
        at = at or [self.x + ahead, self.y + 0.6, z]
        return self._piece("barrel", 0, n=n, at=[_r(a) for a in at])

    def fire(self, at=None, ahead=8.0, z=-3.5):
        at = at or [self.x + ahead, self.y + 0.3, z]
        return self._piece("fire", 0, at=[_r(a) for a in at])

    def landing(self, length, height, power=1.4, steps=16):
        """After a gap: a landing slope that starts `height` up and runs down to the ground."""
        x0, y0 = self.x, self.y
        self._point(x0, y0 + height)
        for i in range(1, steps + 1):
            f = i / steps
            self._point(x0 + length * f, y0 + height * (1 - f) ** power)
        self.x = x0 + length
        return self

    def hurdle(self, height=1.5):
        return self._piece("hurdle", 0, height=height)

    # ---- markers -----------------------------------------------------------------------
    def coin(self, h=1.3, y=None, dx=0.0):
        """The next coin (groups A, B, C in order) here, `h` above the ground, or at height y."""
        x = self.x + dx
        c = {"x": _r(x)}
        if y is None and self._ground_y(x) is None:
            y = self.y + h  # over a gap: at the height of the ground it flies from
        if y is not None:
            c["y"] = _r(y)
        elif h != 1.3:
            c["h"] = _r(h)
        self.coins.append(c)
        return self

    def checkpoint(self):
        self.checkpoints.append({"x": _r(self.x)})
        return self

    def finish(self, run_out=40.0):
        self.finish_x = self.x
        self.flat(run_out)
        return self

    # ---- scenery -----------------------------------------------------------------------
    def _ground_y(self, x):
        for s in self.segments:
            pts = s["points"]
            if len(pts) >= 2 and pts[0][0] <= x <= pts[-1][0]:
                for a, b in zip(pts, pts[1:]):
                    if a[0] <= x <= b[0]:
                        return a[1] if b[0] == a[0] else a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0])
        return None

    def add_decor(self, kind, x, z, y=None, scale=1.0):
        d = {"type": kind, "x": _r(x), "z": _r(z)}
        if y is not None:
            d["y"] = _r(y)
        if scale != 1.0:
            d["scale"] = _r(scale)
        self.decor.append(d)
        return self

    def scenery(self, density=1.0):
        """Scatters the theme's decoration behind the track (never in front of the camera)."""
        rng = self.rng
        x0, x1 = -30.0, self.x
        if self.theme == "forest":
            x = x0
            while x < x1:
                x += rng.uniform(5, 11) / density
                g = self._ground_y(x)
                if g is None:
                    continue
                kind = rng.choice(["tree", "pine", "pine", "tree", "bush", "rock"])
                z = -rng.uniform(5.5, 9) if kind in ("bush", "rock") else -rng.uniform(7, 22)
                self.add_decor(kind, x, z, scale=rng.uniform(0.8, 1.4))
                if rng.random() < 0.25:
                    self.add_decor("log", x + 2, -rng.uniform(4.6, 6), scale=rng.uniform(0.7, 1.1))
        else:
            for s in self.segments:
                pts = s["points"]
                if len(pts) < 2:
                    continue
                a, b = pts[0], pts[-1]
                lo = min(p[1] for p in pts)
                self.add_decor("pillar", a[0] + 2.0, -1.0, y=lo - 2.4)
                if b[0] - a[0] > 30:
                    self.add_decor("pillar", b[0] - 2.0, -1.0, y=lo - 2.4)
            x = x0
            while x < x1 + 60:
                x += rng.uniform(14, 26) / density
                self.add_decor("cloud", x, -rng.uniform(10, 60), y=rng.uniform(-30, -14), scale=rng.uniform(1.0, 2.2))
                if rng.random() < 0.35:
                    self.add_decor("island", x + 5, -rng.uniform(40, 80), y=rng.uniform(-4, 10),
                                   scale=rng.uniform(1.2, 2.5))
        return self

    # ---- output ------------------------------------------------------------------------
    def data(self):
        assert self.finish_x is not None, "call finish()"
        assert len(self.coins) == 3, "a level has three coins (groups A, B, C)"
        ground = [s for s in self.segments if len(s["points"]) >= 2]
        doc = {"level": self.number, "name": self.name, "mode": self.mode, "theme": self.theme,
               "ground": ground, "pieces": self.pieces, "coins": self.coins, "checkpoints": self.checkpoints,
               "finish": {"x": _r(self.finish_x)}}
        if self.endpoint_x is not None:
            doc["endpoint"] = {"x": _r(self.endpoint_x)}
        if self.kill_depth is not None:
            doc["killDepth"] = self.kill_depth
        doc["decor"] = self.decor
        return doc

    def length(self):
        return self.finish_x

    def write(self, folder=None):
        folder = folder or os.path.join(ASSETS, "levels")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "level%02d.json" % self.number)
        with open(path, "w") as f:
            f.write(_dump(self.data()))
        return path


def _dump(doc):
    """One piece, coin or decor item a line: reviewable as content."""
    out = ["{"]
    keys = list(doc.keys())
    for i, k in enumerate(keys):
        v = doc[k]
        comma = "," if i < len(keys) - 1 else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            out.append('  "%s": [' % k)
            for j, item in enumerate(v):
                out.append("    " + json.dumps(item, separators=(", ", ": ")) + ("," if j < len(v) - 1 else ""))
            out.append("  ]" + comma)
        else:
            out.append('  "%s": %s%s' % (k, json.dumps(v, separators=(", ", ": ")), comma))
    out.append("}")
    return "\n".join(out) + "\n"


def registry():
    """A table of level designs and the decorator that fills it:

        DESIGNS, design = registry()

        @design(7)
        def ravine_run(): ...
    """
    designs = {}

    def design(number):
        def wrap(fn):
            designs[number] = fn
            return fn
        return wrap
    return designs, design


def write_designs(designs, argv):
    """Writes the levels named in argv (all of `designs` when none) and prints their lengths."""
    wanted = [int(a) for a in argv] or sorted(designs)
    for n in wanted:
        lv = designs[n]()
        print("%s  %.0f m" % (lv.write(), lv.length()))
