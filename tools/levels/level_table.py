#!/usr/bin/env python3
"""Makes the level check table of docs/level-design.md from the designs and level_check.

    python3 tools/levels/level_table.py [build-dir]            # prints the tables
    python3 tools/levels/level_table.py [build-dir] --write    # puts them into docs/level-design.md

It runs build-dir/tools/level_check (every stored ride, in the game binary, headless) and
reads each level's file (name, checkpoints, pieces) and design (tools/levels/, the design
function's docstring is its idea). --write replaces what stands between the
"<!-- level table -->", "<!-- targets table -->", "<!-- crowded stretches -->" and
"<!-- checkpoint figures -->" markers and their "<!-- end ... -->" lines.
"""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DOC = os.path.join(ROOT, "docs", "level-design.md")
sys.path.insert(0, HERE)

TIMED = ["LevelTime", "Level5Time", "Mode2Time", "Time16_25_26_29"]  # in TargetTime's order

# A hard spot: a see-saw, a drawbridge, a falling bridge, or a gap of this width or more that
# no deck spans; spots closer than CLUSTER metres are one run, ridden in one go.
HARD_GAP, CLUSTER = 6.0, 40.0


def load_level(n):
    with open(os.path.join(ROOT, "assets", "levels", "level%02d.json" % n)) as f:
        return json.load(f)


def hard_spots(d):
    """Where the hard spots of a level start, as (x, [what]) runs."""
    spans = []
    for p in d["pieces"]:
        if p["type"] in ("bridge", "seesaw", "drawbridge"):
            length = p.get("length", 10.0)
            x0 = p["x"] - (length / 2 if p["type"] == "seesaw" else 0)
            spans.append((x0, x0 + length))
    found = []
    ground = d["ground"]
    for a, b in zip(ground, ground[1:]):
        x0, x1 = a["points"][-1][0], b["points"][0][0]
        spanned = any(s0 <= x0 + 0.5 and s1 >= x1 - 0.5 for s0, s1 in spans)
        if not spanned and x1 - x0 >= HARD_GAP:
            found.append((x0, "%.0f m gap" % (x1 - x0)))
    for p in d["pieces"]:
        if p["type"] in ("seesaw", "drawbridge") or (p["type"] == "bridge" and p.get("falls")):
            found.append((p["x"], {"bridge": "falling bridge", "seesaw": "see-saw"}.get(p["type"], p["type"])))
    runs = []
    for x, what in sorted(found):
        if runs and x - runs[-1][2] < CLUSTER:
            runs[-1][1].append(what)
            runs[-1][2] = x
        else:
            runs.append([x, [what], x])
    return [(x, what) for x, what, _ in runs]


def widest_gap(d):
    """The widest gap in metres that no deck spans (a jump), 0 for none."""
    widest = 0.0
    for x, what in hard_spots(d):
        for w in what:
            if w.endswith(" m gap"):
                widest = max(widest, float(w.split()[0]))
    return widest


def stretches(d):
    """The hard spots between the start, each checkpoint and the finish, stretch by stretch."""
    marks = [d.get("start", 0.0)] + [c["x"] for c in d["checkpoints"]] + [d["finish"]["x"]]
    spots = hard_spots(d)
    return [(a, b, [s for s in spots if a <= s[0] < b]) for a, b in zip(marks, marks[1:])]


def run_level_check(build):
    exe = os.path.join(build, "tools", "level_check")
    if not os.access(exe, os.X_OK):
        raise SystemExit("level_table: %s is missing; build first" % exe)
    run = subprocess.run([exe], capture_output=True, text=True)
    rows = {}
    for line in run.stdout.splitlines():
        f = line.split()
        if len(f) >= 9 and f[0].isdigit() and f[2] in ("yes", "NO"):
            rows[int(f[0])] = {"length": float(f[1]), "done": f[2] == "yes", "coins": int(f[3]), "fails": int(f[4]),
                               "time": float(f[5]), "flips": int(f[6]), "kind": f[7], "met": f[8] == "yes",
                               "target": " ".join(f[9:]).split("   <-")[0].strip()}
    if len(rows) != 30:
        raise SystemExit("level_table: level_check gave %d rows of 30:\n%s%s" % (len(rows), run.stdout, run.stderr[-800:]))
    return rows


def one_line(doc):
    return " ".join((doc or "").split()).replace("|", "/")


def level_rows(rows, designs):
    out = ["| level | name | length m | ride s | task | target | checkpoints | widest jump m | most hard spots between checkpoints | idea |",
           "|---|---|---|---|---|---|---|---|---|---|"]
    for n in range(30):
        d, r = load_level(n), rows[n]
        most = max(len(s[2]) for s in stretches(d))
        target = r["target"] if r["kind"] not in ("NoCrash",) else "no fail"
        if r["kind"] == "Backflip":
            target = "2 back flips (ride: %d)" % r["flips"]
        elif r["kind"] != "NoCrash":
            target = "%s or less" % target
        ok = r["done"] and r["coins"] == 3 and r["fails"] == 0 and r["met"]
        out.append("| %d | %s | %.0f | %.1f%s | %s | %s | %d | %.0f | %d | %s |" % (
            n, d["name"], r["length"], r["time"], "" if ok else " **short**", r["kind"],
            target, len(d["checkpoints"]), widest_gap(d), most, one_line(designs[n].__doc__)))
    return out


def target_rows(rows):
    out = ["| TargetTime entry | kind | target s | levels | stored rides s | ride / target |",
           "|---|---|---|---|---|---|"]
    for entry, kind in enumerate(TIMED):
        levels = [n for n in range(30) if rows[n]["kind"] == kind]
        if not levels:
            continue
        target = float(rows[levels[0]]["target"].split()[0])
        times = [rows[n]["time"] for n in levels]
        out.append("| %d | %s | %.0f | %s | %.1f to %.1f | %.0f%% to %.0f%% |" % (
            entry, kind, target, ", ".join(str(n) for n in levels), min(times), max(times),
            100 * min(times) / target, 100 * max(times) / target))
    return out


def crowded_rows():
    """Every stretch between checkpoints that holds more than one hard spot."""
    out = []
    for n in range(30):
        for a, b, spots in stretches(load_level(n)):
            if len(spots) > 1:
                out.append("- level %d, %.0f to %.0f m: %s" % (
                    n, a, b, "; ".join("%s at %.0f" % (" + ".join(w), x) for x, w in spots)))
    return out or ["- none"]


def ground_at(d, x):
    for seg in d["ground"]:
        pts = seg["points"]
        if pts[0][0] <= x <= pts[-1][0]:
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                if x <= x1:
                    return max(y0, y1) if x1 - x0 < 1e-6 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return None


def checkpoint_rows():
    """How the checkpoints stand: the steepest ground around one, the shortest run-up after one."""
    steepest, shortest, count = (0.0, None), (1e9, None), 0
    for n in range(30):
        d = load_level(n)
        spots = hard_spots(d)
        for c in d["checkpoints"]:
            count += 1
            a, b = ground_at(d, c["x"] - 3), ground_at(d, c["x"] + 3)
            slope = abs(b - a) / 6 if a is not None and b is not None else float("inf")
            if slope >= steepest[0]:
                steepest = (slope, "level %d at %.0f m" % (n, c["x"]))
            ahead = [x - c["x"] for x, _ in spots if x > c["x"]]
            if ahead and min(ahead) < shortest[0]:
                shortest = (min(ahead), "level %d at %.0f m" % (n, c["x"]))
    flat = ("every one on flat ground (no slope within 3 m)" if steepest[0] < 1e-6 else
            "the steepest ground within 3 m of one: a slope of %.1f%% (%s)" % (100 * steepest[0], steepest[1]))
    return ["- %d checkpoints in all, %s" % (count, flat),
            "- the shortest run-up from a checkpoint to the next hard spot: %.0f m (%s)" % shortest]


def replace_block(text, name, lines):
    """Puts `lines` between the block's markers, indented as its start marker is."""
    start, end = "<!-- %s -->" % name, "<!-- end %s -->" % name
    pattern = re.compile(r"^([ \t]*)" + re.escape(start) + r".*?" + re.escape(end), re.S | re.M)
    if not pattern.search(text):
        raise SystemExit("level_table: %s has no %s ... %s block" % (DOC, start, end))
    return pattern.sub(lambda m: "\n".join(m.group(1) + l for l in [start] + lines + [end]), text)


def main(argv):
    args = [a for a in argv if a != "--write"]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    import make_levels  # noqa: E402  (beside this file)
    designs = make_levels.all_designs()
    rows = run_level_check(build)
    blocks = {"level table": level_rows(rows, designs), "targets table": target_rows(rows),
              "crowded stretches": crowded_rows(), "checkpoint figures": checkpoint_rows()}
    if "--write" in argv:
        with open(DOC) as f:
            text = f.read()
        for name, lines in blocks.items():
            text = replace_block(text, name, lines)
        with open(DOC, "w") as f:
            f.write(text)
        print("level_table: wrote %s" % DOC)
    else:
        for lines in blocks.values():
            print("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
