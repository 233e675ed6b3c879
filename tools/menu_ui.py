"""UI building blocks shared by the menu and garage generators (make_menus.py,
make_garage.py): anchored boxes, texts, icons, buttons calling a dispatcher, popups."""

GOLD = "Accent"
GOLD_DARK = "AccentDark"


def ui(name, anchor="center", pos=(0, 0), size=(100, 100), comps=(), children=(), active=True, pivot=None,
       stretch=False, **elem):
    e = {"type": "UiElement", "anchor": anchor, "position": list(pos), "size": list(size)}
    if pivot is not None:
        e["pivot"] = list(pivot)
    if stretch:
        e = {"type": "UiElement", "stretch": True}
    e.update(elem)
    o = {"name": name, "components": [e] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def text(name, s, anchor="center", pos=(0, 0), size=(400, 50), px=32, pivot=None, active=True, **kw):
    t = {"type": "UiText", "text": s, "size": px}
    t.update(kw)
    return ui(name, anchor, pos, size, [t], pivot=pivot, active=active)


def icon(name, kind, anchor="center", pos=(0, 0), size=48, color=None, detail=None, **kw):
    c = {"type": "UiIcon", "icon": kind}
    if color:
        c["color"] = color
    if detail:
        c["detailColor"] = detail
    c.update(kw)
    return ui(name, anchor, pos, (size, size), [c])


def coin_icon(name="Coin", anchor="center", pos=(0, 0), size=44):
    return icon(name, "coin", anchor, pos, size, GOLD, GOLD_DARK, shadow=True)


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if isinstance(arg, str):
        c["text"] = arg
    elif isinstance(arg, int):
        c["int"] = arg
    return c


def button(name, on_click, anchor="center", pos=(0, 0), size=(320, 104), style="button-primary", label=None,
           icon_name=None, px=32, children=(), active=True, pivot=None, radius=None, label_color=None):
    """A button whose object carries the name it passes to its dispatcher."""
    kids = []
    if icon_name and label:
        kids.append(icon("Icon", icon_name, "left", (size[1] * 0.5 + 6, 0), min(52, size[1] * 0.5), label_color))
        kids.append(text("Label", label, "center", (size[1] * 0.25, 0), (size[0] - size[1] * 0.6, size[1]), px,
                         **({"color": label_color} if label_color else {"outline": 2, "outlineColor": "TextOutline"})))
    elif icon_name:
        kids.append(icon("Icon", icon_name, "center", (0, 0), min(size) * 0.52, label_color))
    elif label:
        kids.append(text("Label", label, "center", (0, 0), (size[0] - 16, size[1]), px,
                         **({"color": label_color} if label_color else {"outline": 2, "outlineColor": "TextOutline"})))
    panel = {"type": "UiPanel", "style": style}
    if radius is not None:
        panel["radius"] = radius
    return ui(name, anchor, pos, size, [panel, {"type": "UiButton", "onClick": on_click}], kids + list(children),
              active=active, pivot=pivot)


def round_button(name, on_click, icon_name, anchor, pos, style="button-neutral", size=96, active=True, color="TextDark"):
    return button(name, on_click, anchor, pos, (size, size), style, icon_name=icon_name, radius=size / 2,
                  active=active, label_color=color)


def focus(back=None, first=None, priority=0):
    c = {"type": "UiFocusGroup", "priority": priority}
    if back:
        c["back"] = back
    if first:
        c["first"] = first
    return c


def popup(name, path, title, body, buttons, size=(620, 380), active=False, back=None, first=None, extra=()):
    """A dimmed screen with a centred card: a title, a line of text and a row of buttons.
    `path` is the popup's own path from the scene root, for its focus references."""
    card_kids = [text("Title", title, "top", (0, 58), (size[0] - 60, 60), 44, outline=3, outlineColor="TextOutline")]
    if body:
        card_kids.append(text("Body", body, "top", (0, 150), (size[0] - 80, 110), 24, font="regular",
                              color="TextMuted", wrap=True))
    card_kids += list(extra)
    card_kids += buttons
    card = ui("Card", "center", (0, 0), size, [{"type": "UiPanel", "style": "panel"},
              {"type": "Animation", "keys": [{"time": 0, "scale": 0.9, "alpha": 0}, {"time": 0.18, "scale": 1, "alpha": 1}]}],
              card_kids)
    return ui(name, stretch=True, comps=[{"type": "UiPanel", "style": "scrim"},
                                          focus(back and path + "/Card/" + back, first and path + "/Card/" + first, 10)],
              children=[card], active=active)
