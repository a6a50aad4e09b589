#!/usr/bin/env python3
"""Writes resources/scenes/Gallery.json: every widget, ease, loop mode, particle effect, sprite and
character state on one screen. Run it again after changing the layout."""
import json
import os

W, H = 1080, 1920
PX = 100.0  # virtual px per world unit at the default camera


def world_of(px, py):
    return [round((px - W / 2) / PX, 3), round((H / 2 - py) / PX, 3)]


def rect(cx, cy, w, h, anchor=(0, 1)):
    """A rect centred at (cx, cy) in screen px (y down), anchored to the parent's top left."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": [cx, -cy], "sizeDelta": [w, h]}


def local_rect(x, y, w, h):
    """A rect placed from its parent's bottom left (px, y up)."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def text(s, size=30, color="#ffffff", align="MiddleCenter", bold=False, outline=None):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold}
    if outline:
        t["outline"] = outline
    return t


def image(sprite, color="#ffffff", **kw):
    i = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}
    i.update(kw)
    return i


def label(name, s, cx, cy, w=220, size=24, color="#f3e9d2"):
    return {"name": name, "components": [rect(cx, cy, w, 34), text(s, size, color, outline="#1b2233")]}


objects = []
objects.append({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0],
                "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#27314a"}]})
objects.append({"name": "Backdrop", "position": world_of(540, 560), "z": 10,
                "components": [{"type": "SpriteRenderer", "sprite": "backdrop_5", "size": [10.8, 11.2], "sortingOrder": -20,
                                "color": "#ffffffb0"}]})

# Characters in their states.
hero_states = ["idle", "run", "kill_sword", "win", "lose"]
for i, st in enumerate(hero_states):
    px = 110 + i * 190
    objects.append({"name": "Hero " + st, "position": world_of(px, 345),
                    "components": [{"type": "SkeletonAnimation", "skeleton": "hero", "animationName": st,
                                    "loop": st != "lose", "size": 1.6, "sortingOrder": 5}]})
goblins = [("default", "idle"), ("sword", "idle_run"), ("bow", "sword"), ("default", "die")]
for i, (skin, st) in enumerate(goblins):
    px = 90 + i * 145
    objects.append({"name": "Goblin " + skin + " " + st, "position": world_of(px, 610), "scale": [1 if st == "die" else -1, 1],
                    "components": [{"type": "SkeletonAnimation", "skeleton": "goblin", "skin": skin, "animationName": st,
                                    "loop": st not in ("sword", "die"), "size": 1.4, "sortingOrder": 5}]})
for i, st in enumerate(["idle", "win", "die(red)"]):
    px = 680 + i * 110
    objects.append({"name": "Princess " + st, "position": world_of(px, 610),
                    "components": [{"type": "SkeletonAnimation", "skeleton": "princess", "animationName": st,
                                    "loop": st != "die(red)", "size": 1.5, "sortingOrder": 5}]})

# Level pieces.
sprites = ["coin_gold", "coin_silver", "coin_gem", "coin_stack", "chest", "chest_open", "sword", "rock",
           "weight", "saw", "toxic_fog"]
for i, s in enumerate(sprites):
    px = 60 + i * 96
    size = [0.8, 0.8] if s not in ("toxic_fog", "chest", "chest_open") else [0.95, 0.8]
    comps = [{"type": "SpriteRenderer", "sprite": s, "size": size, "sortingOrder": 3}]
    objects.append({"name": "Sprite " + s, "position": world_of(px, 760), "components": comps})
objects.append({"name": "Chest sparkle", "position": world_of(444, 760),
                "components": [{"type": "ParticleEffect", "kind": "Sparkle", "playOnAwake": True, "loop": True,
                                "space": "World", "sortingOrder": 8}]})
pieces = [("Pin", "pin_shaft", 180, 860, [3.0, 0.3]), ("Pin handle", "pin_handle", 40, 860, [0.6, 0.6]),
          ("Bar", "bar", 470, 860, [2.2, 0.38]), ("Rope", "rope", 640, 860, [0.16, 1.2]),
          ("Rope anchor", "rope_anchor", 640, 800, [0.4, 0.4]), ("Torch", "flame", 760, 860, [0.5, 0.7])]
for name, s, px, py, size in pieces:
    objects.append({"name": name, "position": world_of(px, py),
                    "components": [{"type": "SpriteRenderer", "sprite": s, "size": size, "sortingOrder": 3,
                                    "drawMode": "Tiled" if s == "rope" else "Simple"}]})
objects.append({"name": "Flame", "position": world_of(900, 880),
                "components": [{"type": "ParticleEffect", "kind": "Flame", "playOnAwake": True, "loop": True,
                                "space": "World", "sortingOrder": 8}]})

# Three little basins: water, lava and rock drops settle as one body each.
def basin(name, cx_px, style, seed_offset):
    cx, cy = world_of(cx_px, 1000)
    objs = [{"name": name + " floor", "tag": "Ground", "layer": "Static", "position": [cx, cy - 0.55],
             "components": [{"type": "SpriteRenderer", "sprite": "floor_stone", "size": [3.2, 0.3], "drawMode": "Tiled"},
                            {"type": "Rigidbody", "bodyType": "static"}, {"type": "BoxCollider", "size": [3.2, 0.3]}]}]
    for side in (-1, 1):
        objs.append({"name": name + " wall " + str(side), "tag": "Ground", "layer": "Static",
                     "position": [round(cx + side * 1.5, 3), cy], "components": [
                         {"type": "SpriteRenderer", "sprite": "wall_stone", "size": [0.2, 1.1], "drawMode": "Tiled"},
                         {"type": "Rigidbody", "bodyType": "static"}, {"type": "BoxCollider", "size": [0.2, 1.1]}]})
    for i in range(36):
        x = cx - 1.1 + (i % 9) * 0.27 + (0.05 if (i // 9) % 2 else 0)
        y = cy - 0.2 + (i // 9) * 0.25
        objs.append({"name": name + " drop " + str(i + 1), "layer": "Drop", "position": [round(x, 3), round(y, 3)],
                     "components": [{"type": "Rigidbody", "bodyType": "dynamic", "mass": 0.05},
                                    {"type": "CircleCollider", "radius": 0.11, "friction": 0.05},
                                    {"type": "LiquidDrop", "style": style, "radius": 0.14}]})
    return objs


objects += basin("Water", 190, "Water", 0)
objects += basin("Lava", 540, "Lava", 1)
objects += basin("Rock", 890, "Rock", 2)

# The UI.
canvas = {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": []}
ui = canvas["children"]
ui.append({"name": "Title", "components": [rect(540, 60, 1000, 90), text("Sluice gallery", 64, "#ffd54a", bold=True, outline="#3b1d00")]})
for i, st in enumerate(hero_states):
    ui.append(label("Hero label " + st, st, 110 + i * 190, 440))
for i, (skin, st) in enumerate(goblins):
    ui.append(label("Goblin label " + str(i), skin + " / " + st, 90 + i * 145, 690, w=150, size=20))
for i, st in enumerate(["idle", "win", "die(red)"]):
    ui.append(label("Princess label " + st, st, 680 + i * 110, 690, w=120, size=20))
for name, px in (("Water", 190), ("Lava", 540), ("Rock", 890)):
    ui.append(label(name + " label", name.lower(), px, 1075))

# Eases: a curve and a marker running along it.
eases = ["Linear", "OutQuad", "InOutSine", "OutBack", "OutBounce", "OutElastic"]
panel_l = {"name": "Eases", "components": [rect(270, 1470, 520, 700), image("panel_small", imageType="Sliced", sliceBorder=60, color="#ffffffee")], "children": []}
for i, e in enumerate(eases):
    y = 520 - i * 92
    panel_l["children"].append({"name": "Ease label " + str(i), "components": [local_rect(92, y, 160, 40), text(e, 22, "#4a2f14", "MiddleLeft", bold=True)]})
    panel_l["children"].append({"name": "Track " + str(i + 1), "components": [local_rect(345, y, 290, 76), image("white", "#00000022")], "children": [
        {"name": "Marker", "components": [local_rect(0, 8, 22, 22), image("icon_coin")]}]})
ui.append(panel_l)
ui.append({"name": "Eases title", "components": [rect(270, 1150, 400, 60), image("ribbon")], "children": [
    {"name": "Caption", "components": [local_rect(200, 36, 360, 50), text("Eases", 30, "#ffffff", bold=True)]}]})

# Loop modes.
panel_r = {"name": "Loops", "components": [rect(805, 1290, 510, 380), image("panel_small", imageType="Sliced", sliceBorder=60, color="#ffffffee")], "children": []}
for i, (name, caption) in enumerate((("Restart", "restart, endless"), ("Yoyo", "yoyo, endless"), ("Count", "yoyo, 2 rounds"))):
    y = 225 - i * 78
    panel_r["children"].append({"name": name + " label", "components": [local_rect(255, y + 26, 420, 30), text(caption, 22, "#4a2f14", "MiddleLeft")]})
    panel_r["children"].append({"name": name + " marker", "components": [local_rect(60, y, 40, 40), image("icon_try" if i == 1 else "icon_coin")]})
ui.append(panel_r)
ui.append({"name": "Loops title", "components": [rect(805, 1135, 400, 60), image("ribbon")], "children": [
    {"name": "Caption", "components": [local_rect(200, 36, 360, 50), text("Loops", 30, "#ffffff", bold=True)]}]})

# Widgets.
ui.append({"name": "Play button", "components": [rect(660, 1520, 240, 90), image("button_green", imageType="Sliced", sliceBorder=40, raycastTarget=True),
                                                 {"type": "Button"}], "children": [
    {"name": "Caption", "components": [local_rect(120, 48, 220, 60), text("PLAY", 38, "#ffffff", bold=True, outline="#1e5e20")]}]})
ui.append({"name": "Locked button", "components": [rect(920, 1520, 240, 90), image("button_orange", imageType="Sliced", sliceBorder=40, raycastTarget=True),
                                                   {"type": "Button", "interactable": False}], "children": [
    {"name": "Caption", "components": [local_rect(120, 48, 220, 60), text("LOCKED", 34, "#ffffff", bold=True)]}]})
ui.append({"name": "Progress", "components": [rect(790, 1620, 480, 40), image("progress_bar_bg", imageType="Sliced", sliceBorder=20)], "children": [
    {"name": "Fill", "components": [local_rect(240, 20, 470, 30), image("progress_bar_fill", imageType="Filled", fillMethod="Horizontal", fillAmount=0.62)]}]})
ui.append({"name": "Radial", "components": [rect(610, 1730, 120, 120), image("icon_coin", "#ffffff", imageType="Filled", fillMethod="Radial360", fillAmount=0.7, fillOrigin=2)]})
ui.append({"name": "Full turn", "components": [rect(740, 1730, 110, 110), image("spinner")]})
ui.append({"name": "Shortest turn", "components": [rect(860, 1730, 110, 110), image("icon_settings", "#ffd54a")]})
ui.append({"name": "Pop", "components": [rect(980, 1730, 110, 110), image("icon_gift")]})
ui.append({"name": "Fade", "components": [rect(790, 1850, 480, 80), {"type": "CanvasGroup", "alpha": 1}, image("button_blue", imageType="Sliced", sliceBorder=40)], "children": [
    {"name": "Caption", "components": [local_rect(240, 42, 460, 60), text("group alpha fades", 30, "#ffffff", bold=True)]}]})
ui.append({"name": "Turn labels", "components": [rect(800, 1660, 520, 30), text("fill 70%  ·  full turn  ·  shortest way  ·  pop", 18, "#f3e9d2", outline="#1b2233")]})

# Coins burst and fly to the counter; confetti rains over the title.
ui.append({"name": "Coin counter", "components": [rect(960, 130, 190, 70), image("button_grey", imageType="Sliced", sliceBorder=30)], "children": [
    {"name": "Icon", "components": [local_rect(35, 35, 60, 60), image("icon_coin")]},
    {"name": "Amount", "components": [local_rect(120, 35, 110, 60), text("1250", 34, "#3b2a10", bold=True)]}]})
ui.append({"name": "Coin burst", "components": [rect(540, 240, 10, 10), {"type": "ParticleEffect", "kind": "CoinBurst", "playOnAwake": True, "loop": True,
                                                                           "space": "Screen", "target": "Canvas/Coin counter", "count": 10}]})
ui.append({"name": "Confetti", "components": [rect(540, 60, 10, 10), {"type": "ParticleEffect", "kind": "Confetti", "playOnAwake": True, "loop": True, "space": "Screen"}]})
objects.append(canvas)

tracks = ["Canvas/Eases/Track %d" % (i + 1) for i in range(len(eases))]
objects.append({"name": "Director", "components": [{
    "type": "GalleryDirector", "easeTracks": tracks, "easeNames": eases,
    "restartMarker": "Canvas/Loops/Restart marker", "yoyoMarker": "Canvas/Loops/Yoyo marker",
    "countMarker": "Canvas/Loops/Count marker", "fullTurn": "Canvas/Full turn", "shortTurn": "Canvas/Shortest turn",
    "pop": "Canvas/Pop", "fadeGroup": "Canvas/Fade", "slideDistance": 380}]})

out = os.path.join(os.path.dirname(__file__), "..", "resources", "scenes", "Gallery.json")
with open(out, "w") as f:
    json.dump({"_about": "Made by tools/make_gallery.py; edit that and run it again.", "name": "Gallery", "objects": objects}, f, indent=1)
print("wrote", os.path.normpath(out))
