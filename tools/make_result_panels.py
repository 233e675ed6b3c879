#!/usr/bin/env python3
"""Writes assets/prefabs/ResultPanels.json: the result and pause panels of the riding scene,
included there as "Results". Edit and run again; the JSON is committed.

Root "Results" (a full-screen UI root that stays shown, carrying failcomplete) holds:
  CompletePanel   page one of the level-complete panel: stars, the two tasks with their
                  ticks, the ride's coins, time and fails, "Next"
  CompletePanel2  page two: the stars again with their count, the task, "NextLvl",
                  "Restart", "Levels", "Home"
  FailPanel       the task, the ride's figures, "Checkpoint" (continue for 100 coins),
                  "Restart", "Levels", "Home"
  PausePanel      the task, "Resume", "Restart", "Home"
  CoinBar         the coin total, top right (page two, the fail panel)
References starting with "/" are objects of the riding scene: its level set-up
"/GameManager" and its HUD's time and star displays.
  LoadingPanel    shown while a scene change waits; drawn over everything
Each button object is named after the name it passes to its dispatcher.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "prefabs", "ResultPanels.json")

# Whole seconds: [0] level time (15-18), [1] level-5 time (19-29 but 21, 24, 27),
# [2] Mode 2 time (2, 4, 6, 7, 9, 13), [3] 16/25/26/29 time (1, 10, 11, 14).
TARGET_TIME = [60, 75, 45, 50]

# The six task lines of a panel, in the order every behaviour lists them, with the names
# each behaviour gives their fields.
KINDS = ["NoCrash", "Time16_25_26_29", "Mode2Time", "LevelTime", "Level5Time", "Backflip"]
COMPLETE_FIELDS = ["noCrashtxt", "lvl16_25_26_29txt", "Mode2_txt", "timetxt", "levl5text", "backfliptext"]
COINS_FIELDS = ["noCrashTxt", "lvl16_25_26_29", "Mode2_txt", "lvltimetxt", "timelevl5txt", "backfliptext"]
PAUSE_FIELDS = COINS_FIELDS

GAME = "/GameManager"  # the riding scene's level set-up (gameplay)
HUD_CLOCK = "/HUD/Clock"  # the riding scene's time display
HUD_STARS = "/HUD/StarBar"  # the riding scene's star display


# ---------------------------------------------------------------- building blocks

def ui(name, anchor="center", pos=(0, 0), size=(100, 100), comps=(), children=None, active=True, pivot=None, **el):
    e = {"type": "UiElement", "anchor": anchor, "position": list(pos), "size": list(size)}
    if pivot is not None:
        e["pivot"] = list(pivot)
    e.update(el)
    o = {"name": name, "components": [e] + list(comps)}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, s, anchor="center", pos=(0, 0), size=(300, 40), px=24, pivot=None, active=True, **kw):
    t = {"type": "UiText", "text": s, "size": px}
    t.update(kw)
    return ui(name, anchor, pos, size, [t], pivot=pivot, active=active)


def icon(name, kind, anchor="center", pos=(0, 0), size=(48, 48), active=True, comps=(), pivot=None, **kw):
    i = {"type": "UiIcon", "icon": kind}
    i.update(kw)
    return ui(name, anchor, pos, size, [i] + list(comps), active=active, pivot=pivot)


def coin_icon(name="Coin", anchor="center", pos=(0, 0), size=(40, 40), pivot=None):
    return icon(name, "coin", anchor, pos, size, pivot=pivot, color="Accent", detailColor="AccentDark", shadow=True)


def fade_in(length=0.25, pop=0.92):
    """Panels fade in while growing to full size."""
    return {"type": "Animation", "keys": [{"time": 0, "alpha": 0, "scale": pop}, {"time": length, "alpha": 1, "scale": 1}]}


def pop_in(delay=0.0, overshoot=1.35):
    """Earned stars and ticks pop in: from nothing past full size and back."""
    return {"type": "Animation", "keys": [
        {"time": 0, "alpha": 0, "scale": 0.2},
        {"time": delay, "alpha": 0, "scale": 0.2},
        {"time": delay + 0.18, "alpha": 1, "scale": overshoot},
        {"time": delay + 0.32, "alpha": 1, "scale": 1}]}


def call(method, name=None, target=GAME):
    c = {"target": target, "method": method}
    if name is not None:
        c["text"] = name
    return c


def result_call(name):
    return call("ButtonFunction", name, target=".")  # failcomplete on this prefab's root


def button(name, label, on_click, anchor="center", pos=(0, 0), size=(200, 96), style="button-secondary",
           icon_kind=None, ink="Text"):
    kids = []
    shadow = {"button-primary": "ButtonPrimaryLow", "button-secondary": "ButtonSecondaryLow",
              "button-danger": "ButtonDangerLow"}.get(style)
    label_kw = {"color": ink}
    if shadow:
        label_kw["shadow"] = True
    if icon_kind == "arrow-right" and label:
        # Onward buttons read "NEXT ->": the arrow after the label.
        kids.append(text("Label", label, "center", (-24, 0), (size[0] - 90, 50), 30, **label_kw))
        kids.append(icon("Icon", icon_kind, "right", (-28, 0), (42, 42), pivot=(1, 0.5), color=ink))
    elif icon_kind and label:
        px = 30 if size[0] >= 300 else 27
        kids.append(icon("Icon", icon_kind, "left", (22, 0), (42, 42), pivot=(0, 0.5), color=ink))
        kids.append(text("Label", label, "center", (22, 0), (size[0] - 76, 50), px, **label_kw))
    elif icon_kind:
        kids.append(icon("Icon", icon_kind, "center", (0, 0), (52, 52), color=ink))
    else:
        kids.append(text("Label", label, "center", (0, 0), (size[0] - 24, 50), 30, **label_kw))
    return ui(name, anchor, pos, size, [{"type": "UiPanel", "style": style}, {"type": "UiButton", "onClick": on_click}], kids)


def focus(panel, first, back=None):
    """Arrow keys or a controller's d-pad move between the panel's buttons; Return presses."""
    f = {"type": "UiFocusGroup", "first": panel + "/Card/" + first}
    if back:
        f["back"] = panel + "/Card/" + back
    return f


def scrim():
    return ui("Scrim", stretch=True, comps=[{"type": "UiPanel", "style": "scrim"}])


def card(size, pos, children, anim=True):
    comps = [{"type": "UiPanel", "style": "panel"}]
    if anim:
        comps.append(fade_in())
    return ui("Card", "center", pos, size, comps, children)


def ribbon(title, style="button-primary"):
    return ui("Ribbon", "top", (0, 0), (460, 84), [{"type": "UiPanel", "style": style, "radius": 42}],
              [text("Title", title, "center", (0, 0), (440, 60), 36, shadow=True)])


def task_lines(prefix=""):
    """The six task lines, stacked in one place (only the level's kind is ever shown).
    Their wording is written at run time from the task-kind table."""
    return [text(prefix + k, "", "left", (0, 0), (430, 44), 24, pivot=(0, 0.5), align="left") for k in KINDS]


def task_refs(path, fields):
    return {f: path + "/" + k for f, k in zip(fields, KINDS)}


def tick(name, active=False, anim=True, delay=0.0):
    """A lit tick: a green disc with a white tick."""
    comps = [{"type": "UiPanel", "style": "plain", "color": "ButtonPrimary", "radius": 24, "shadow": False,
              "border": 3, "borderColor": "ButtonPrimaryLow"}]
    if anim:
        comps.append(pop_in(delay))
    return ui(name, "right", (-16, 0), (48, 48), comps, [icon("Mark", "tick", size=(30, 30), color="Text")],
              active=active, pivot=(1, 0.5))


def tick_slot():
    return ui("TickSlot", "right", (-16, 0), (48, 48),
              [{"type": "UiPanel", "style": "plain", "color": "Panel", "radius": 24, "shadow": False,
                "border": 3, "borderColor": "PanelBorder"}], pivot=(1, 0.5))


def row(name, pos, children, size=(600, 64)):
    return ui(name, "top", pos, size, [{"type": "UiPanel", "style": "panel-raised", "radius": 18}], children,
              pivot=(0.5, 0))


def figure(name, label, value_comps, pos, with_coin=False, value_name="Value"):
    """One of the ride's figures: a caption over a big number."""
    kids = [text("Caption", label, "top", (0, 10), (170, 26), 18, font="regular", color="TextMuted", pivot=(0.5, 0))]
    value = ui(value_name, "bottom", (14 if with_coin else 0, -12), (130, 46),
               [{"type": "UiText", "text": "0", "size": 36, "color": "Text", "align": "center"}] + list(value_comps),
               pivot=(0.5, 1))
    kids.append(value)
    if with_coin:
        kids.append(coin_icon("Coin", "bottom", (-48, -18), (34, 34), pivot=(0.5, 1)))
    return ui(name, "top", pos, (186, 96), [{"type": "UiPanel", "style": "panel-raised", "radius": 18}], kids,
              pivot=(0.5, 0))


def figures(panel_path, pos):
    """Coins, time and fails of the ride; failcompletepanel sits on the time's text."""
    base = panel_path + "/Card/Figures"
    fcp = {"type": "failcompletepanel", "coins1": base + "/Coins/Value", "timerr": base + "/Time/Value",
           "failtxt": base + "/Fails/Value",
           "starbar2": HUD_STARS,
           "coinbar2": "CoinBar"}
    return ui("Figures", "top", pos, (600, 96), [], [
        figure("Coins", "COINS", [], (-204, 0), with_coin=True),
        figure("Time", "TIME (S)", [fcp], (0, 0)),
        figure("Fails", "FAILS", [], (204, 0)),
    ], pivot=(0.5, 0))


def task_row(name, pos, size=(600, 64), with_ticks=False, star_icon=True):
    kids = []
    if star_icon:
        kids.append(icon("Icon", "star", "left", (18, 0), (36, 36), pivot=(0, 0.5), color="Accent",
                         detailColor="AccentDark"))
    kids.append(ui("Lines", "left", (70, 0), (440, 44), [], task_lines(), pivot=(0, 0.5)))
    if with_ticks:
        kids.append(tick_slot())
        kids += [tick(n, delay=0.55) for n in
                 ["noCrashchk", "lvl16_25_26_29chk", "Mode2_chk", "lvltimechk", "lvltime5chk", "backflipchk"]]
    return row(name, pos, kids, size)


def star_row(name, big=118, gap=150, lit=True, delay=0.25, active_lit=False):
    """Two star slots with their lit stars over them (lit stars start hidden)."""
    kids = []
    for i, x in enumerate([-gap / 2, gap / 2]):
        kids.append(icon(f"Slot{i + 1}", "star", "center", (x, 0), (big, big), color="StarEmpty", detailColor="#5B6887"))
    if lit:
        for i, x in enumerate([-gap / 2, gap / 2]):
            kids.append(icon(f"Star{i + 1}", "star", "center", (x, 0), (big, big), active=active_lit,
                             comps=[pop_in(delay + i * 0.3)], color="Accent", detailColor="AccentDark", shadow=True))
    return kids


# ---------------------------------------------------------------- the panels

def complete_page_one():
    p = "CompletePanel"
    lines = task_refs(p + "/Card/Task/Lines", COMPLETE_FIELDS)
    ticks = {n: p + "/Card/Task/" + n for n in
             ["noCrashchk", "lvl16_25_26_29chk", "Mode2_chk", "lvltimechk", "lvltime5chk", "backflipchk"]}
    behaviour = {"type": "completePanel", "allcoinschk": p + "/Card/AllCoins/allcoinschk",
                 "strimage1": p + "/Card/Stars/Star1", "strimage2": p + "/Card/Stars/Star2",
                 "TargetTime": TARGET_TIME}
    behaviour.update(ticks)
    behaviour.update(lines)
    coins_row = row("AllCoins", (0, 204), [
        coin_icon("Icon", "left", (16, 0), (38, 38), pivot=(0, 0.5)),
        text("Line", "Collect all 3 coins", "left", (70, 0), (430, 44), 24, pivot=(0, 0.5), align="left"),
        tick_slot(), tick("allcoinschk", delay=0.45)])
    content = [
        ribbon("LEVEL COMPLETE"),
        ui("Stars", "top", (0, 62), (340, 130), [], star_row("Stars"), pivot=(0.5, 0)),
        coins_row,
        task_row("Task", (0, 278), with_ticks=True, star_icon=True),
        figures(p, (0, 362)),
        button("Next", "NEXT", result_call("Next"), "bottom", (0, -30), (300, 96), "button-primary", "arrow-right"),
    ]
    content[-1]["components"][0]["pivot"] = [0.5, 1]
    return ui(p, stretch=True, active=False, comps=[behaviour, focus(p, "Next")],
              children=[scrim(), card((720, 620), (0, 28), content)])


def complete_page_two():
    p = "CompletePanel2"
    lines = task_refs(p + "/Card/Task/Lines", COINS_FIELDS)
    coins = {"type": "failcompletecoins", "coins": "CoinBar/Count"}
    coins.update(lines)
    star_bar = ui("StarBar", "top", (0, 62), (340, 130), [
        {"type": "StarMirror", "from": ["CompletePanel/Card/Stars/Star1", "CompletePanel/Card/Stars/Star2"],
         "to": [p + "/Card/StarBar/Star1", p + "/Card/StarBar/Star2"]},
        {"type": "stars", "Stars": p + "/Card/StarCount/Value"}],
        # Only the lit stars sit under the holder: it counts what is shown below it.
        [c for c in star_row("StarBar", delay=0.1) if c["name"].startswith("Star")], pivot=(0.5, 0))
    slots = ui("StarSlots", "top", (0, 62), (340, 130), [],
               [c for c in star_row("Slots", lit=False)], pivot=(0.5, 0))
    count = ui("StarCount", "top", (0, 200), (230, 46), [{"type": "UiPanel", "style": "plain", "color": "#16203A",
                                                          "radius": 23, "shadow": False}], [
        text("Value", "0", "left", (30, 0), (40, 44), 32, pivot=(0, 0.5), color="Accent", align="right"),
        text("OfTwo", "of 2 stars", "left", (80, 0), (130, 44), 22, pivot=(0, 0.5), font="regular",
             color="TextMuted", align="left"),
    ], pivot=(0.5, 0))
    content = [
        ribbon("WELL DONE!"),
        slots, star_bar, count,
        task_row("Task", (0, 252)),
        button("NextLvl", "NEXT LEVEL", result_call("NextLvl"), "top", (0, 334), (440, 100), "button-primary",
               "arrow-right"),
        button("Restart", "RETRY", result_call("Restart"), "top", (-224, 450), (210, 92), "button-secondary", "restart"),
        button("Levels", "LEVELS", result_call("Levels"), "top", (0, 450), (210, 92), "button-secondary", "star"),
        button("Home", "HOME", result_call("Home"), "top", (224, 450), (210, 92), "button-neutral", "home",
               ink="TextDark"),
    ]
    for b in content[-4:]:
        b["components"][0]["pivot"] = [0.5, 0]
    return ui(p, stretch=True, active=False, comps=[coins, {"type": "BannerAds"}, focus(p, "NextLvl", "Home")],
              children=[scrim(), card((720, 580), (0, -10), content)])


def fail_panel():
    p = "FailPanel"
    lines = task_refs(p + "/Card/Task/Lines", COINS_FIELDS)
    # The coin bar shows the new total over the fail panel too (the rider's body trigger shows it).
    coins = {"type": "failcompletecoins", "coins": "CoinBar/Count"}
    coins.update(lines)
    # The continue button: a label on the left, the price chip on the right.
    price = ui("Price", "right", (-18, 0), (112, 56), [{"type": "UiPanel", "style": "plain", "color": "#1D2942",
                                                        "radius": 28, "shadow": False}], [
        coin_icon("Coin", "left", (10, 0), (32, 32), pivot=(0, 0.5)),
        text("Amount", "100", "right", (-14, 0), (62, 40), 26, pivot=(1, 0.5), color="Accent", align="right"),
    ], pivot=(1, 0.5))
    cont = ui("Checkpoint", "top", (0, 304), (440, 100), [
        {"type": "UiPanel", "style": "button-primary"},
        {"type": "UiButton", "onClick": call("ButtonFunction", "Checkpoint")}], [
        text("Label", "CONTINUE", "left", (30, 0), (260, 50), 30, pivot=(0, 0.5), shadow=True, align="left"),
        price], pivot=(0.5, 0))
    content = [
        ribbon("OUT OF CHANCES", "button-danger"),
        text("Subtitle", "Three crashes end the ride", "top", (0, 58), (600, 32), 22, font="regular",
             color="TextMuted", pivot=(0.5, 0)),
        task_row("Task", (0, 100)),
        figures(p, (0, 180)),
        cont,
        button("Restart", "RETRY", result_call("Restart"), "top", (-224, 420), (210, 92), "button-secondary", "restart"),
        button("Levels", "LEVELS", result_call("Levels"), "top", (0, 420), (210, 92), "button-secondary", "star"),
        button("Home", "HOME", result_call("Home"), "top", (224, 420), (210, 92), "button-neutral", "home",
               ink="TextDark"),
    ]
    for b in content[-4:]:
        b["components"][0]["pivot"] = [0.5, 0]
    return ui(p, stretch=True, active=False, comps=[coins, {"type": "BannerAds"}, focus(p, "Restart", "Home")],
              children=[scrim(), card((720, 544), (0, -10), content)])


def pause_panel():
    p = "PausePanel"
    behaviour = {"type": "Pause", "Time": HUD_CLOCK}
    behaviour.update(task_refs(p + "/Card/Task/Lines", PAUSE_FIELDS))
    content = [
        ribbon("PAUSED", "button-secondary"),
        text("Caption", "YOUR TASK", "top", (0, 64), (600, 30), 20, font="regular", color="TextMuted",
             pivot=(0.5, 0)),
        task_row("Task", (0, 100)),
        button("Resume", "RESUME", call("ButtonFunction", "Resume"), "top", (0, 196), (440, 100), "button-primary",
               "play"),
        button("Restart", "RESTART", call("OnRestart"), "top", (-112, 316), (208, 92), "button-secondary", "restart"),
        button("Home", "HOME", call("ButtonFunction", "Home"), "top", (112, 316), (208, 92), "button-neutral", "home",
               ink="TextDark"),
    ]
    for b in content[-3:]:
        b["components"][0]["pivot"] = [0.5, 0]
    # No animation here: the paused game runs at a hundredth of its speed.
    return ui(p, stretch=True, active=False, comps=[behaviour, focus(p, "Resume", "Resume")],
              children=[scrim(), card((640, 440), (0, 0), content, anim=False)])


def coin_bar():
    return ui("CoinBar", "top-right", (-24, 24), (230, 76), [
        {"type": "UiPanel", "style": "panel", "radius": 38}, fade_in(0.3, 0.8)], [
        coin_icon("Coin", "left", (14, 0), (50, 50)),
        text("Count", "0", "right", (-26, 0), (140, 50), 40, pivot=(1, 0.5), color="Accent", align="right"),
    ], active=False, pivot=(1, 0))


def loading_panel():
    dots = [ui(f"Dot{i}", "center", (-36 + 36 * i, 60), (22, 22), [
        {"type": "UiPanel", "style": "plain", "color": "Accent", "radius": 11, "shadow": False},
        {"type": "Animation", "loop": True, "keys": [
            {"time": 0, "alpha": 0.25}, {"time": 0.15 * i + 0.01, "alpha": 0.25},
            {"time": 0.15 * i + 0.3, "alpha": 1}, {"time": 0.15 * i + 0.6, "alpha": 0.25}, {"time": 1.2, "alpha": 0.25}]}])
        for i in range(3)]
    return ui("LoadingPanel", stretch=True, active=False, comps=[
        {"type": "UiPanel", "style": "plain", "color": "#13203A", "colorBottom": "#0B1222", "radius": 0, "shadow": False}],
        children=[text("Title", "LOADING", "center", (0, -10), (600, 90), 64, outline=4, outlineColor="TextOutline")] + dots)


def results():
    root = ui("Results", stretch=True, comps=[{
        "type": "failcomplete", "Loadingpanel": "LoadingPanel", "completepanel": "CompletePanel",
        "completepanel1": "CompletePanel2", "failpanel": "FailPanel", "coinbar1": "CoinBar",
        "TimeBar": HUD_CLOCK}],
        children=[complete_page_one(), complete_page_two(), fail_panel(), pause_panel(), coin_bar(), loading_panel()])
    return root


def main():
    with open(OUT, "w") as f:
        json.dump(results(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
