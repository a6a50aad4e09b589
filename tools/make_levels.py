#!/usr/bin/env python3
"""Writes the play scene, the level templates, missions 1 to 10 and their replays.

Run from the repository root: python3 tools/make_levels.py (rewrites the templates, missions and
replays; with --scene also the first version of resources/scenes/Play_Scene.json).
World: 100 px per unit; the camera shows x -5.4..5.4, y -9.6..9.6; levels stay inside
x -5..5, y -7..7 (the HUD sits above and below).

How a level is put together (see missions() below):
- A mission file is {"root": "Mission N" at (0, 0), children: template instances}. Walls and
  floors are Templates/Wall and Templates/Floor with their size set on both the SpriteRenderer
  and the BoxCollider ("Ground", "Static").
- Characters have their origin in the middle of the body, 0.6 above their feet (hero(),
  goblin() place them standing on a floor): a coin on the floor is then below the hero, his
  path ray at knee height sees walls and pins, and a sword on the floor is at his height.
  The hero faces left by default; scale [-1, 1] faces him right, towards his goal. He only
  walks to a princess less than 3 away.
- Pins: Templates/Pin (3.4 long), Pin_Short (2.0), Pin_Long (5.4), pulled towards +x; turn the
  instance 90 (up), 180 (left) or -90 (down). The root's name tells pins apart, so give each
  its own. A vertical short pin standing on the floor is a gate: it blocks the hero's path ray
  and a goblin's sight. Use gate(): it hangs a column over the gate for it to park in.
- A pulled pin travels about 9 and stays there: it must end beyond the frame (x past +-5, y past
  +-7) or inside a wall, never in the open (the replay test and the checker fail it).
- Bars: Templates/Bar, the box starts on its right stop; a tap slides it left, the next back.
  Its rail ("Track") is drawn behind it over the whole travel.
- Hints: put them in hints(quiet, ...) in the order of the solution, each on the spot of its
  control (Tut_Swipe/_Left/_Up/_Down on a pin, Tut_Slide_Left/_Right on a bar, Tut_Tap on a
  rope); tests/HintPlacementTest.cpp checks them against the winning replay.
- Ropes: Templates/Rope hangs 3 from its anchor; the invisible hook under the load goes with
  the cut. Put the load's bottom on the hook's top (anchor y - 3.0). One rope per level: ropes
  are told apart by their piece's name.
- Pools: Templates/Water_Pool and Lava_Pool with sizeOfLiquid set (Toxic_Water_Pool: water whose
  steam on lava is a deadly cloud that rises); put them in a cup of walls over a pour_pin(),
  which slides out slower than other pins so that the liquid pours. Lava that water touches
  turns to fixed rock the hero climbs over. Pour the water over the lava rather than beside it:
  water that meets the first rock vanishes, and lava out of its reach stays hot. A pit the hero
  must cross needs lava enough to set level with its edges, or he cannot climb out. A goblin
  burnt in lava switches the hero's contacts with lava off for the rest of the level, so lava
  left after that no longer burns him.
- A pulled pin travels about 9 and parks there: it must end beyond the level's edge or inside a
  wall, so a gate is best pulled down (-90) into the floor; pulled up it parks mid-air. Its
  whole path must be clear, or it shoves goblins and flings liquid out of their cups. Pins
  and bars are kinematic: they pass through walls, floors and each other.
- Bars are on "Ignore Raycast": they block neither the hero's path ray nor a goblin's sight.
  A bar whose box also holds a trigger on "Drag" (chapter_04.py, blocking_bar) makes a pin
  whose tip it sits at knock until it slides away.
- Rocks lift a walking hero or goblin over them, so a rock or cooled lava is a step; a weight
  is not. Goblins have no friction: they slide off slopes and drop straight off a pulled pin.
- Keep loads and anchors below y 5.8: the mission icons cover the strip above it.
- Every level needs a way to lose as well as to win: its replays (replay(), pull(), tap())
  are checked by tests/MissionReplayTest.cpp, which finds them from the files.
- Then play it: python3 tools/check_levels.py N checks it (30 s untouched, the hero running in
  place, things leaving the screen, parked pins, the height its pieces span) and solves it (every
  order and pace of its actions; the wrong order should lose also when played fast), and
  python3 tools/level_shots.py N shows its first screen.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def obj(name, components=(), children=(), **kw):
    o = {"name": name}
    for k in ("tag", "layer", "active", "position", "rotation", "scale", "z"):
        if k in kw and kw[k] is not None:
            o[k] = kw[k]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def inst(template, name, position, sets=(), scale=None, children=(), rotation=None):
    o = {"template": "Templates/" + template, "name": name, "position": list(position)}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    if sets:
        o["set"] = [dict(s) for s in sets]
    if children:
        o["children"] = list(children)
    return o


def s(component, field, value, object_=None):
    d = {"component": component, "field": field, "value": value}
    if object_:
        d["object"] = object_
    return d


# ---------------------------------------------------------------------------------------------
# Templates

CHAR_H = 1.2  # collider height of the characters; origin in the middle


def flame(name="Flame"):
    return obj(name, [comp("ParticleEffect", kind="Flame", playOnAwake=False, loop=True, duration=2,
                            space="World", sortingOrder=12)], position=[0, -0.2])


def body_colliders(width, friction):
    """A character's body: a box over round feet, so he rolls over seams between floor blocks."""
    r = width / 2
    return [comp("BoxCollider", size=[width, CHAR_H - r], offset=[0, r / 2], friction=friction),
            comp("CircleCollider", radius=r, offset=[0, -CHAR_H / 2 + r], friction=friction)]


def templates():
    t = {}
    t["Hero"] = obj("Hero", [
        comp("Rigidbody", bodyType="dynamic", mass=3, linearDrag=2.5, fixedRotation=True),
        *body_colliders(0.56, 0),
        comp("Player", sensitivity=15),
    ], [
        obj("Shadow", [comp("SpriteRenderer", sprite="white", color="#00000040", size=[0.7, 0.08], sortingOrder=4)],
            position=[0, -0.6]),
        obj("Skeleton", [comp("SkeletonAnimation", skeleton="hero", animationName="idle", loop=True, size=1.4,
                              sortingOrder=6)], position=[0, -0.6]),
        obj("Sparkle", [comp("ParticleEffect", kind="Sparkle", playOnAwake=False, loop=False, sortingOrder=13)]),
        flame(),
    ], tag="Hero", layer="Hero")

    t["Goblin"] = obj("Goblin", [
        comp("Rigidbody", bodyType="dynamic", mass=5, linearDrag=2.5, fixedRotation=True),
        *body_colliders(0.6, 0),
        comp("Enemy", sensitivity=25, selectedCategory="BAREHAND"),
    ], [
        obj("Skeleton", [comp("SkeletonAnimation", skeleton="goblin", animationName="idle", loop=True, size=1.4,
                              sortingOrder=6)], position=[0, -0.6]),
        flame(),
    ], tag="Goblin", layer="Goblin")

    t["Princess"] = obj("Princess", [
        comp("Rigidbody", bodyType="dynamic", mass=5, linearDrag=2, fixedRotation=True),
        *body_colliders(0.56, 0.6),
        comp("Queen", flameVisual="Templates/Flame"),
    ], [
        obj("Skeleton", [comp("SkeletonAnimation", skeleton="princess", animationName="idle", loop=True, size=1.5,
                              sortingOrder=6)], position=[0, -0.6]),
        flame(),
    ], tag="Princess")

    t["Flame"] = obj("Flame", [comp("ParticleEffect", kind="Flame", playOnAwake=True, loop=True, duration=2,
                                     space="World", sortingOrder=12)])
    t["Burn"] = obj("Burn", [comp("ParticleEffect", kind="Flame", playOnAwake=True, loop=False, duration=0.8,
                                   space="World", sortingOrder=12)])
    t["Sparkle"] = obj("Sparkle", [comp("ParticleEffect", kind="Sparkle", playOnAwake=True, loop=True,
                                         space="World", sortingOrder=9)])

    # Pins are pulled towards +x; an instance turned by 90, 180 or -90 degrees is pulled up,
    # left or down. The grab area on "Drag" is exactly as long as the shaft, so the edge marker
    # just past the handle lies outside it; the shaft itself blocks on "Static".
    t["Pin"] = pin_tree("Pin", 3.4)
    t["Pin_Short"] = pin_tree("Pin", 2.0)
    t["Pin_Long"] = pin_tree("Pin", 5.4)

    t["Bar"] = bar_tree("Bar", 2.0, 1.8)

    t["Rope"] = rope_tree("Rope", 3.0)

    # Drops: not bullets (walls and pins are fixed or kinematic, which Box2D already sweeps a
    # drop against; tests/DropTunnelTest.cpp fires them at the thinnest of each). The
    # FluidParticle is what makes them liquid: neighbours share their motion and cling a little.
    # Water runs: no friction, a little bounce, little viscosity. Lava is thick: it drags on
    # what it flows over, hardly bounces, holds together and spreads half as far.
    t["Water_Drop"] = obj("Water Drop", [
        comp("Rigidbody", bodyType="dynamic", mass=0.05, linearDrag=0.1),
        comp("CircleCollider", radius=0.26, friction=0, bounciness=0.2),
        comp("FluidParticle", reach=0.62, viscosity=6, cohesion=2),
        comp("LiquidDrop", style="Water", radius=0.16),
        comp("Liquid", poisonousFogg="Templates/Steam"),
    ], tag="Water", layer="Water")
    t["Lava_Drop"] = obj("Lava Drop", [
        comp("Rigidbody", bodyType="dynamic", mass=0.05, linearDrag=0.6),
        comp("CircleCollider", radius=0.26, friction=0.2),
        comp("FluidParticle", reach=0.7, viscosity=25, cohesion=4),
        comp("LiquidDrop", style="Lava", radius=0.16),
        comp("Lava", hardObject="Templates/Rock_Crust"),
    ], tag="Magma", layer="Lava")
    # What lava turns into: a fixed lump of stone the hero can walk over.
    t["Rock_Crust"] = obj("Rock Crust", [
        comp("Rigidbody", bodyType="static"),
        comp("CircleCollider", radius=0.13, friction=0.5),
        comp("LiquidDrop", style="Rock", radius=0.17),
    ], tag="Rock")
    # Water boiling off lava: a harmless puff that is gone after 3 s.
    t["Steam"] = obj("Steam", [comp("SpriteRenderer", sprite="toxic_fog", color="#ffffffa0", size=[0.6, 0.4],
                                     sortingOrder=11)], layer="Air")
    # Toxic steam, for the levels where water on lava makes a deadly cloud: a light puff that
    # rises slowly (a small solid core, so ceilings and bars hold it and puffs crowd each other
    # sideways under a roof) with a wider deadly halo round it; the water's rule ends it after 3 s.
    t["Toxic_Steam"] = obj("Toxic Steam", [
        comp("SpriteRenderer", sprite="toxic_fog", color="#b8ff90d0", size=[2.2, 1.6], sortingOrder=11),
        comp("Rigidbody", bodyType="dynamic", mass=0.02, linearDrag=2.5, gravityScale=-0.12, fixedRotation=True),
        comp("CircleCollider", radius=0.14, friction=0),
        comp("CircleCollider", radius=0.9, isTrigger=True),
    ], tag="ToxicCloud", layer="Air")
    # The same drop as water, only its fog is the toxic steam.
    t["Toxic_Water_Drop"] = json.loads(json.dumps(t["Water_Drop"]))
    next(c for c in t["Toxic_Water_Drop"]["components"] if c["type"] == "Liquid")["poisonousFogg"] = "Templates/Toxic_Steam"
    t["Toxic_Water_Pool"] = obj("Toxic Water Pool", [comp("Liquid_Instantiator", DropObject="Templates/Toxic_Water_Drop",
                                                     sizeOfLiquid=40, size=0.45, initSpeed=[0, -1], lava=False)])
    t["Water_Pool"] = obj("Water Pool", [comp("Liquid_Instantiator", DropObject="Templates/Water_Drop",
                                               sizeOfLiquid=40, size=0.45, initSpeed=[0, -1], lava=False)])
    t["Lava_Pool"] = obj("Lava Pool", [comp("Liquid_Instantiator", DropObject="Templates/Lava_Drop",
                                             sizeOfLiquid=40, size=0.45, initSpeed=[0, -1], lava=True)])

    t["Rock"] = obj("Rock", [
        comp("SpriteRenderer", sprite="rock", size=[1.0, 0.9], sortingOrder=5),
        comp("Rigidbody", bodyType="dynamic", mass=4, angularDrag=4),
        comp("PolygonCollider", points=[[-0.48, -0.3], [-0.2, -0.44], [0.3, -0.44], [0.5, -0.2], [0.42, 0.25],
                                        [0.1, 0.44], [-0.3, 0.38], [-0.5, 0.05]], friction=0.8),
    ], tag="Rock")
    t["Fog"] = obj("Fog", [
        comp("SpriteRenderer", sprite="toxic_fog", color="#ffffffd0", size=[2.4, 1.6], sortingOrder=11),
        comp("BoxCollider", size=[2.0, 1.2], isTrigger=True),
    ], tag="ToxicCloud", layer="Air")

    coin_body = lambda sprite, size, r: [
        comp("SpriteRenderer", sprite=sprite, size=[size, size], sortingOrder=5),
        comp("Rigidbody", bodyType="dynamic", mass=0.2),
        comp("CircleCollider", radius=r, friction=0.4),
        comp("Currency_Tokens", currencyTokenPS="Templates/Sparkle", lavaPS="Templates/Burn"),
    ]
    t["Coin_Gold"] = obj("Coin", coin_body("coin_gold", 0.5, 0.24), tag="Coin", layer="Pickup")
    t["Coin_Silver"] = obj("Coin", coin_body("coin_silver", 0.5, 0.24), tag="Coin", layer="Pickup")
    t["Coin_Gem"] = obj("Coin", coin_body("coin_gem", 0.5, 0.24), tag="Coin", layer="Pickup")
    t["Coin_Stack"] = obj("Coin", coin_body("coin_stack", 0.6, 0.28), tag="Coin", layer="Pickup")
    t["Coin_Spawner"] = obj("Coin Spawner", [comp("Mission_Instantiation", coin1="Templates/Coin_Gold",
                                                   coin2="Templates/Coin_Silver", coin3="Templates/Coin_Gem",
                                                   coin4="Templates/Coin_Stack", totalCoin=30)])

    t["Chest"] = obj("Chest", [
        comp("SpriteRenderer", sprite="chest", size=[1.2, 1.06], sortingOrder=5),
        comp("Rigidbody", bodyType="dynamic", mass=3),
        comp("BoxCollider", size=[1.1, 1.0], friction=0.6),
        comp("Currency_Tokens", lavaPS="Templates/Burn"),
    ], tag="Chest", layer="Pickup")
    t["Sword"] = obj("Sword", [
        comp("SpriteRenderer", sprite="sword", size=[1.2, 0.38], sortingOrder=5),
        comp("Rigidbody", bodyType="dynamic", mass=1),
        comp("BoxCollider", size=[1.1, 0.3], friction=0.6),
        comp("Big_Knife"),
    ], [
        obj("Glint", [comp("ParticleEffect", kind="Sparkle", playOnAwake=True, loop=True, sortingOrder=9)]),
        obj("Fire", [comp("ParticleEffect", kind="Flame", playOnAwake=False, loop=True, duration=2,
                          sortingOrder=12)]),
    ], tag="Sword", layer="Pickup")
    t["Saw"] = obj("Saw", [
        comp("SpriteRenderer", sprite="saw", size=[1.2, 1.2], sortingOrder=5),
        comp("CircleCollider", radius=0.55),
    ], tag="Saw")
    t["Weight"] = obj("Weight", [
        comp("SpriteRenderer", sprite="weight", size=[1.0, 1.0], sortingOrder=5),
        comp("Rigidbody", bodyType="dynamic", mass=8),
        comp("BoxCollider", size=[0.9, 0.9], friction=0.6),
    ], tag="Weight")
    t["Way_Point"] = obj("Way Point", [comp("BoxCollider", size=[0.2, 1.4], isTrigger=True)], tag="WayPoint")
    t["Wall"] = obj("Wall", [
        comp("SpriteRenderer", sprite="wall_stone", size=[0.4, 4], drawMode="Tiled", sortingOrder=2),
        comp("Rigidbody", bodyType="static"),
        comp("BoxCollider", size=[0.4, 4]),
    ], tag="Ground", layer="Static")
    t["Floor"] = obj("Floor", [
        comp("SpriteRenderer", sprite="floor_stone", size=[4, 0.4], drawMode="Tiled", sortingOrder=2),
        comp("Rigidbody", bodyType="static"),
        comp("BoxCollider", size=[4, 0.4]),
    ], tag="Ground", layer="Static")
    t["Audio_Controller"] = audio_tree()
    # Hints: the hand's fingertip is on the hint's own origin, so put the instance on the spot
    # to touch (inside the control's grab area); the arrow points the way the control moves.
    # Hints of a level go under one Tut_Sequence, in the order of the solution.
    t["Tut_Swipe"] = hint_tree("Swipe Hint", "ActionTutScript", "right")
    t["Tut_Swipe_Left"] = hint_tree("Swipe Hint", "ActionTutScript", "left")
    t["Tut_Swipe_Up"] = hint_tree("Swipe Hint", "ActionTutScript", "up")
    t["Tut_Swipe_Down"] = hint_tree("Swipe Hint", "ActionTutScript", "down")
    t["Tut_Slide_Left"] = hint_tree("Slide Hint", "ActionTutScript", "left")
    t["Tut_Slide_Right"] = hint_tree("Slide Hint", "ActionTutScript", "right")
    t["Tut_Tap"] = hint_tree("Tap Hint", "TouchTutScript", None)
    t["Tut_Sequence"] = obj("Hints", [comp("SequenceTutScript", quietTime=1.5)])
    return t


def hint_tree(name, script, direction):
    """A pointing hand, its fingertip on the origin, and an arrow `direction` beside it (clear of
    the hand, which hangs below and to the right)."""
    children = [obj("Hand", [comp("SpriteRenderer", sprite="icon_hint_hand", size=[0.9, 1.12], sortingOrder=40)],
                    position=[0.3, -0.5])]
    if direction:
        # Across: above the fingertip. Up: straight up from it, clear of the hand. Down: on its left.
        at = {"right": [0.35, 0.6], "left": [-0.35, 0.6], "up": [0, 0.95], "down": [-0.6, -0.35]}[direction]
        turn = {"right": None, "left": 180, "up": 90, "down": -90}[direction]
        children.append(obj("Arrow", [comp("SpriteRenderer", sprite="icon_swipe_arrow", size=[1.0, 0.6], sortingOrder=40)],
                            position=at, rotation=turn))
    return obj(name, [comp(script)], children)


def hints(quiet, *steps):
    """The level's hints, shown one at a time in this order; each next one once the one before
    has gone and no control has acted for `quiet` seconds."""
    return inst("Tut_Sequence", "Hints", [0, 0], [s("SequenceTutScript", "quietTime", quiet)], children=list(steps))


def pin_tree(name, length):
    """A pin `length` long pulled out towards +x, handle first."""
    thick = 0.28
    half = length / 2
    return obj(name, [
        comp("Rigidbody", bodyType="kinematic"),
        comp("BoxCollider", size=[length, 0.8], isTrigger=True),
        comp("Removeable_Stick"),
    ], [
        obj("Trail", children=[obj("Start", position=[-half, 0]), obj("End", position=[half + 0.5, 0])]),
        obj("Case", children=[obj("HandleEndEdge", position=[half + 0.05, 0])]),
        obj("Shaft", [comp("SpriteRenderer", sprite="pin_shaft", size=[length, thick], sortingOrder=7),
                      comp("BoxCollider", size=[length, thick], friction=0.3)], tag="Pin", layer="Static"),
        obj("Handle", [comp("SpriteRenderer", sprite="pin_handle", size=[0.6, 0.6], sortingOrder=8)],
            position=[half - 0.1, 0]),
    ], tag="Pin", layer="Drag")


def bar_tree(name, length, travel):
    """A horizontal bar whose box starts on the right stop; a tap slides it left, the next back."""
    return obj(name, children=[
        # The rail it slides on, with its end stops: it shows the bar moves, and how far.
        obj("Track", [comp("SpriteRenderer", sprite="bar_track", size=[length + travel + 0.2, 0.44], sortingOrder=6)]),
        obj("Trail", children=[obj("Centre", position=[0, 0]),
                               obj("Stop Left", position=[-travel / 2, 0]),
                               obj("Stop Right", position=[travel / 2, 0])]),
        obj("Box", [comp("Rigidbody", bodyType="kinematic")], [
            obj("Part", [comp("SpriteRenderer", sprite="bar", size=[length, 0.34], sortingOrder=7),
                         comp("BoxCollider", size=[length, 0.34], friction=0.5),
                         comp("Slideable_Stick", checkPerpendicular=True)], layer="Ignore Raycast"),
        ], position=[travel / 2, 0]),
    ])


def blocking_bar(name, x, y):
    """A bar whose box also holds a grab area: a pin whose tip it sits at knocks until it slides
    away. The box starts on the right stop, from x - 0.1 to x + 1.9."""
    tree = bar_tree(name, 2.0, 1.8)
    tree["name"] = name
    tree["position"] = [x, y]
    box = next(c for c in tree["children"] if c["name"] == "Box")
    box["children"].append(obj("Tip Block", [comp("BoxCollider", size=[2.0, 0.5], isTrigger=True)], layer="Drag"))
    return tree


def rope_tree(name, length):
    """Hangs from its anchor at the origin down `length`; the hook under the load is cut with it."""
    return obj(name, children=[
        obj("Anchor", [comp("SpriteRenderer", sprite="rope_anchor", size=[0.5, 0.5], sortingOrder=8)]),
        obj("Thread", [comp("SpriteRenderer", sprite="rope", size=[0.14, length], drawMode="Tiled", sortingOrder=4),
                       comp("BoxCollider", size=[0.5, length], isTrigger=True),
                       comp("Hanging_Thread")], position=[0, -length / 2], layer="Rope"),
        obj("Hook", [comp("BoxCollider", size=[1.2, 0.1])], position=[0, -length - 0.05]),
    ])


# ---------------------------------------------------------------------------------------------
# Level pieces


def wall(name, x, y0, y1, w=0.4):
    h = y1 - y0
    return inst("Wall", name, [x, (y0 + y1) / 2],
                [s("SpriteRenderer", "size", [w, h]), s("BoxCollider", "size", [w, h])])


def floor(name, x0, x1, y, h=0.4, sprite=None):
    w = x1 - x0
    sets = [s("SpriteRenderer", "size", [w, h]), s("BoxCollider", "size", [w, h])]
    if sprite:
        sets.append(s("SpriteRenderer", "sprite", sprite))
    return inst("Floor", name, [(x0 + x1) / 2, y - h / 2], sets)


def frame(floor_y=-6.0):
    return [wall("Left Wall", -5.0, floor_y - 0.4, 7.0), wall("Right Wall", 5.0, floor_y - 0.4, 7.0)]


PIN_TEMPLATES = {3.4: "Pin", 2.0: "Pin_Short", 5.4: "Pin_Long"}
PIN_TURN = {(1, 0): None, (0, 1): 90, (-1, 0): 180, (0, -1): -90}


def pin(name, x, y, length, pull):
    """A pin of one of the three lengths, centred at (x, y), pulled out along `pull`."""
    return inst(PIN_TEMPLATES[length], name, [x, y], rotation=PIN_TURN[pull])


POUR_SPEED = 4.0  # units/s: a pool pin slides out slowly enough that the liquid runs off its end


def pour_pin(name, x, y, length, pull):
    """A pin that holds a pool: it slides out at POUR_SPEED instead of the pins' 10 units/s, so the
    liquid pours off its end as a stream instead of dropping as one sheet."""
    p = pin(name, x, y, length, pull)
    p["set"] = [s("Removeable_Stick", "sensitivity", POUR_SPEED)]
    return p


def far_pin(name, x, y, length, pull, pour=False):
    """A pin that travels 9.8 instead of 9 (its park check reaches 0.2 further), so one pulled
    across the level parks behind the frame's wall or below the floor, never at the chamber's
    edge; with `pour` it slides out at POUR_SPEED, so its liquid pours."""
    p = pin(name, x, y, length, pull)
    p["set"] = [s("Removeable_Stick", "WPradius", 0.2)]
    if pour:
        p["set"].append(s("Removeable_Stick", "sensitivity", POUR_SPEED))
    return p


def cup(name, x, y, length, depth, pull, held_by=pour_pin, kind=None, count=0, walls=(True, True)):
    """A pin of `length` at (x, y) made by `held_by`, with a wall `depth` high standing on each
    end (`walls` says which); with `kind`, a pool of `count` drops in it."""
    half = length / 2
    out = [held_by(name + " Pin", x, y, length, pull)]
    top = y + 0.14
    if walls[0]:
        out.append(wall(name + " Wall Left", x - half + 0.15, top, top + depth, 0.3))
    if walls[1]:
        out.append(wall(name + " Wall Right", x + half - 0.15, top, top + depth, 0.3))
    if kind:
        p = pool(kind, x, y + 0.2 + depth / 2, count)
        p["name"] = name + " " + kind
        out.append(p)
    return out


def sunk_gate(name, x, floor_y, held_by=pin):
    """A short upright pin standing on the floor; pulled down, it sinks out of sight."""
    return held_by(name, x, floor_y + 1.0, 2.0, (0, -1))


def hero(x, floor_y, face_right=True):
    return inst("Hero", "Hero", [x, floor_y + CHAR_H / 2], scale=[-1, 1] if face_right else None)


def slow_hero(x, floor_y=-6.0, pace=4):
    """The hero of the goblin races, facing right: he walks at `pace` instead of his own."""
    return inst("Hero", "Hero", [x, floor_y + CHAR_H / 2], [s("Player", "sensitivity", pace)], scale=[-1, 1])


def goblin(name, x, floor_y, category="BAREHAND", face_right=False):
    sets = [s("Enemy", "selectedCategory", category)]
    return inst("Goblin", name, [x, floor_y + CHAR_H / 2], sets, scale=[-1, 1] if face_right else None)


def pool(kind, x, y, count):
    return inst(kind + "_Pool", kind + " Pool", [x, y], [s("Liquid_Instantiator", "sizeOfLiquid", count)])


def mission(n, objects):
    write("Missions/Mission %d.json" % n, {"root": obj("Mission %d" % n, children=objects, position=[0, 0])})


def replay(n, kind, actions):
    write("replays/mission_%d_%s.json" % (n, kind), {"actions": actions})


def swipe(at, x0, y0, x1, y1, duration=0.2):
    return {"at": at, "swipe": {"from": {"world": [x0, y0]}, "to": {"world": [x1, y1]}, "duration": duration}}


def tap(at, x, y):
    return {"at": at, "tap": {"world": [x, y]}}


def pull(at, p, direction):
    """Swipe over the middle of pin `p` (x, y) in `direction` ('left', 'right', 'up', 'down')."""
    x, y = p
    d = {"left": (-1.5, 0), "right": (1.5, 0), "up": (0, 1.5), "down": (0, -1.5)}[direction]
    return swipe(at, x - d[0] / 3, y - d[1] / 3, x + d[0] * 2 / 3, y + d[1] * 2 / 3)


# ---------------------------------------------------------------------------------------------
# Missions 1 to 10. Each comment says how it is won and how it is lost.

LEVEL_TYPES = ["COIN", "COIN", "COIN", "BIG_COIN", "GOBLIN", "PRINCESS", "COIN", "PRINCESS", "BIG_COIN", "GOBLIN"]


def coin(name, x, y, kind="Gold"):
    return inst("Coin_" + kind, name, [x, y])


def ground(x0, x1, depth=0.6, floor_y=-6.0):
    """The frame and a floor at floor_y with a pit from x0 to x1; the floors beside the pit reach
    down to its bottom, so no drop slips out under them."""
    out = frame(floor_y - depth)
    if x0 > -5:
        out.append(floor("Floor Left", -5, x0, floor_y, depth + 0.4))
    out.append(floor("Pit Bottom", x0, x1, floor_y - depth, 0.4))
    if x1 < 5:
        out.append(floor("Floor Right", x1, 5, floor_y, depth + 0.4))
    return out


def way_mark(name, x, y):
    """A fixed turning mark for goblins at head height over the floor at y."""
    return obj(name, [comp("Rigidbody", bodyType="static"), comp("BoxCollider", size=[0.2, 0.6], isTrigger=True)],
               tag="WayPoint", position=[x, y + 1.0])


def post(name, x, y, length, pull, marks, rods=True):
    """A pin carrying turning marks for goblins (world offsets from its middle), so pulling it
    takes the turn away; with `rods`, a mark under a lying pin hangs from it on a rod the player
    can see."""
    turn = math.radians(PIN_TURN[pull] or 0)

    def local(dx, dy):  # world = R(turn) . local, so local = R(-turn) . world
        return [round(dx * math.cos(turn) + dy * math.sin(turn), 3), round(-dx * math.sin(turn) + dy * math.cos(turn), 3)]

    kids = []
    for i, (dx, dy) in enumerate(marks):
        kids.append(obj("Mark %d" % (i + 1), [comp("Rigidbody", bodyType="kinematic"),
                                               comp("BoxCollider", size=[0.2, 0.6], isTrigger=True)],
                        tag="WayPoint", position=local(dx, dy), rotation=-(PIN_TURN[pull] or 0) or None))
        if rods and pull[1] == 0 and dy < 0:
            kids.append(obj("Rod %d" % (i + 1), [comp("SpriteRenderer", sprite="white", color="#c9a13a",
                                                       size=[0.08, abs(dy) + 0.3], sortingOrder=6)],
                            position=local(dx, dy / 2 - 0.15)))
    o = pin(name, x, y, length, pull)
    o["children"] = kids
    return o


def gate(name, x, floor_y, ceiling=7.0):
    """A gate: a short pin standing on the floor, pulled up into a column that hangs from the top,
    so that it parks out of sight instead of floating in the room."""
    return [pin(name, x, floor_y + 1.0, 2.0, (0, 1)),
            wall(name + " Column", x, floor_y + 8.7, ceiling, 0.5)]


def missions():
    F = -6.0
    # 1. Coins in a cup high on the right, lava in a cup over the hero, a gate between him and
    #    the coins' landing. Pull the coin pin and open the gate; the lava pin pours on him, also
    #    when the coin pin follows at once.
    mission(1, frame() + [
        floor("Floor", -5, 5, F),
        wall("Coin Cup Wall", 1.25, 2.3, 3.3, 0.3),
        pin("Coin Pin", 3.1, 2.16, 3.4, (1, 0)),
        coin("Coin 1", 2.2, 2.6), coin("Coin 2", 3.0, 2.6, "Silver"), coin("Coin 3", 3.8, 2.6, "Gem"),
        wall("Lava Cup Wall", -1.25, 2.3, 3.3, 0.3),
        pour_pin("Lava Pin", -3.1, 2.16, 3.4, (-1, 0)),
        pool("Lava", -3.1, 3.2, 30),
        pin("Gate Pin", 0.0, F + 1.0, 2.0, (0, -1)),
        hero(-3.0, F),
        hints(1.5, inst("Tut_Swipe", "Swipe Hint", [2.6, 2.16]),
              inst("Tut_Swipe_Down", "Gate Hint", [0.0, F + 1.0])),
    ])
    replay(1, "win", [pull(1.0, (3.1, 2.16), "right"), pull(4.5, (0.0, F + 1.0), "down")])
    replay(1, "lose", [pull(1.0, (-3.1, 2.16), "left")])

    # 2. Water high over a lava pit; a gate holds the hero at its edge. Water first, then the gate
    #    once the pit has set; the gate first walks him into the pit before the water is down.
    mission(2, frame() + [
        floor("Floor Left", -5, -1.0, F, 1.0),
        floor("Pit Bottom", -1.0, 1.6, F - 0.8, 0.4),
        floor("Floor Right", 1.6, 5, F, 1.0),
        pool("Lava", 0.3, -6.4, 38),
        wall("Tank Left", -1.35, 3.5, 5.7, 0.3),
        wall("Tank Right", 1.95, 3.5, 5.7, 0.3),
        pour_pin("Water Pin", 0.3, 3.36, 3.4, (1, 0)),
        pool("Water", 0.3, 4.6, 40),
        *gate("Gate Pin", -1.2, F),
        hero(-1.8, F),
        coin("Coin 1", 3.4, F + 0.3), coin("Coin 2", 4.0, F + 0.3, "Stack"),
        # The gate's hint waits until the water has set the lava.
        hints(2.0, inst("Tut_Swipe", "Water Hint", [-0.2, 3.36]),
              inst("Tut_Swipe_Up", "Gate Hint", [-1.2, -5.0])),
    ])
    replay(2, "win", [pull(1.0, (0.3, 3.36), "right"), pull(6.0, (-1.2, F + 1.0), "up")])
    replay(2, "lose", [pull(1.0, (-1.2, F + 1.0), "up")])

    # 3. A rock on a rope over a goblin who stands right behind the gate. Cut, then open; the gate
    #    first lets him at the hero before the rock is down.
    mission(3, frame() + [
        floor("Floor", -5, 5, F),
        *gate("Gate Pin", -2.3, F),
        goblin("Goblin", -1.85, F),
        inst("Rope", "Rope", [-1.5, 3.0]),
        inst("Rock", "Rock", [-1.5, 0.43]),
        hero(-2.75, F),
        coin("Coin", 3.6, F + 0.3),
        hints(2.0, inst("Tut_Tap", "Rope Hint", [-1.5, 1.8]),
              inst("Tut_Swipe_Up", "Gate Hint", [-2.3, -5.0])),
    ])
    replay(3, "win", [tap(1.0, -1.5, 1.5), pull(4.0, (-2.3, F + 1.0), "up")])
    replay(3, "lose", [pull(1.0, (-2.3, F + 1.0), "up")])

    # 4. A heap of coins on a sliding bar high on the right, a gate before the place it lands, and
    #    lava on a pin over the hero. Slide the bar and open the gate; the lava pin pours on him.
    mission(4, frame() + [
        floor("Floor", -5, 5, F),
        wall("Coin Cup Wall", 0.65, 1.5, 5.5, 0.3),
        floor("Coin Cup Floor", 3.0, 4.8, 1.5, 0.34),
        inst("Bar", "Bar", [0.7, 1.33]),
        inst("Coin_Spawner", "Coin Spawner", [2.6, 4.0]),
        *gate("Gate Pin", -0.6, F),
        wall("Lava Cup Wall", -1.55, 2.0, 3.0, 0.3),
        pour_pin("Lava Pin", -3.2, 1.86, 3.4, (-1, 0)),
        pool("Lava", -3.2, 2.9, 30),
        hero(-3.0, F),
        hints(1.5, inst("Tut_Slide_Left", "Bar Hint", [1.6, 1.33]),
              inst("Tut_Swipe_Up", "Gate Hint", [-0.6, -5.0])),
    ])
    replay(4, "win", [tap(1.0, 1.9, 1.33), pull(3.0, (-0.6, F + 1.0), "up")])
    replay(4, "lose", [pull(1.0, (-3.2, 1.86), "left")])

    # 5. Goblins right behind a gate; the sword high on a pin over the hero. Sword first, then the
    #    gate; the gate first lets the goblins at him before the sword is down.
    mission(5, frame() + [
        floor("Floor", -5, 5, F),
        pin("Sword Pin", -3.8, 1.0, 2.0, (-1, 0)),
        inst("Sword", "Sword", [-3.4, 1.4]),
        *gate("Gate Pin", -1.6, F),
        goblin("Goblin 1", -0.6, F, "BIG_KNIFE"),
        goblin("Goblin 2", 1.4, F, "ARCHERY"),
        inst("Way_Point", "Way Point", [4.3, F + 0.7]),
        hero(-2.4, F),
        hints(2.0, inst("Tut_Swipe_Left", "Sword Hint", [-3.3, 1.0]),
              inst("Tut_Swipe_Up", "Gate Hint", [-1.6, -5.0])),
    ])
    replay(5, "win", [pull(1.0, (-3.8, 1.0), "left"), pull(5.0, (-1.6, F + 1.0), "up")])
    replay(5, "lose", [pull(1.0, (-1.6, F + 1.0), "up")])

    # 6. The princess behind two gates, the hero's and her own; a goblin on a shelf pin high beside
    #    her. Open both gates, leave the shelf: it drops the goblin next to her, and he is there
    #    before the hero.
    mission(6, frame() + [
        floor("Floor", -5, 5, F),
        *gate("Gate Pin", 0.9, F),
        inst("Princess", "Princess", [3.0, F + 0.6]),
        wall("Shelf Wall", 1.25, -3.14, -2.0, 0.3),
        pin("Shelf Pin", 3.1, -3.14, 3.4, (1, 0)),
        goblin("Goblin", 3.0, -3.0),
        pin("Princess Gate", 2.2, F + 1.0, 2.0, (0, -1)),
        hero(0.3, F),
        hints(1.5, inst("Tut_Swipe_Up", "Gate Hint", [0.9, -5.0]),
              inst("Tut_Swipe_Down", "Princess Gate Hint", [2.2, F + 1.0])),
    ])
    replay(6, "win", [pull(1.0, (0.9, F + 1.0), "up"), pull(4.5, (2.2, F + 1.0), "down")])
    replay(6, "lose", [pull(1.0, (3.1, -3.14), "right")])

    # 7. The hero waits in a cell on a pin over a saw pit; a sliding bar, turned to slide right,
    #    bridges the pit. Slide the bar under him, then pull the pin; pulled first, the pin drops
    #    him onto the saws before the bar is across, at any pace.
    mission(7, frame() + [
        floor("Floor Left", -5, -1.0, F, 1.0),
        floor("Pit Bottom", -1.0, 1.0, F - 1.0, 0.3),
        floor("Floor Right", 1.0, 5, F, 1.0),
        inst("Saw", "Saw 1", [-0.5, -6.75], scale=[0.7, 0.7]),
        inst("Saw", "Saw 2", [0.5, -6.75], scale=[0.7, 0.7]),
        inst("Bar", "Bar", [-1.2, F - 0.17], [s("SpriteRenderer", "size", [2.0, 0.34], "Box/Part")], scale=[-1, 1]),
        wall("Cell Left", -1.15, -4.75, -2.5, 0.3),
        wall("Cell Right", 1.15, -4.75, -2.5, 0.3),
        floor("Cell Roof", -1.3, 1.3, -2.3, 0.3),
        pin("Cell Pin", 0.0, F + 0.2, 2.0, (-1, 0)),
        hero(0.6, F + 0.34),
        coin("Coin", 3.9, F + 0.3),
        hints(1.0, inst("Tut_Slide_Right", "Bar Hint", [-2.1, F - 0.17]),
              inst("Tut_Swipe_Left", "Pin Hint", [0.5, F + 0.2])),
    ])
    replay(7, "win", [tap(1.0, -2.1, F - 0.17), pull(2.5, (0.0, F + 0.2), "left")])
    replay(7, "lose", [pull(1.0, (0.0, F + 0.2), "left")])

    # 8. The princess behind a gate whose tip is held by a lock pin across it: the gate only knocks
    #    until the lock pin is out. Lava on a pin over her is the decoy.
    mission(8, frame() + [
        floor("Floor", -5, 5, F),
        *gate("Gate Pin", 0.0, F),
        pin("Lock Pin", 0.7, F + 2.45, 2.0, (1, 0)),
        inst("Princess", "Princess", [2.2, F + 0.6]),
        wall("Lava Cup Wall", 1.25, -0.5, 0.5, 0.3),
        pour_pin("Lava Pin", 3.1, -0.64, 3.4, (1, 0)),
        pool("Lava", 3.1, 0.4, 30),
        hero(-0.6, F),
        hints(1.0, inst("Tut_Swipe", "Lock Hint", [0.2, F + 2.45]),
              inst("Tut_Swipe_Up", "Gate Hint", [0.0, F + 1.0])),
    ])
    replay(8, "win", [pull(1.0, (0.7, F + 2.45), "right"), pull(3.5, (0.0, F + 1.0), "up")])
    replay(8, "lose", [pull(1.0, (3.1, -0.64), "right")])

    # 9. The hero stands on a pin over a pit of toxic fog; a chest hangs on a rope past a gate.
    #    Cut the rope and open the gate; the floor pin drops him into the fog.
    G = -5.0
    mission(9, frame(G) + [
        floor("Floor Left", -5, -1.5, G, 0.4),
        wall("Pit Left", -1.65, -7.0, G - 0.4, 0.3),
        floor("Pit Bottom", -1.5, 0.5, -7.0, 0.3),
        floor("Floor Right", 0.5, 5, G, 2.0),
        inst("Fog", "Fog", [-0.5, -6.2]),
        pin("Floor Pin", -0.5, G - 0.14, 2.0, (-1, 0)),
        *gate("Gate Pin", 0.9, G),
        inst("Rope", "Rope", [3.0, 3.0]),
        inst("Chest", "Chest", [3.0, 0.5]),
        hero(-0.5, G),
        hints(1.5, inst("Tut_Tap", "Rope Hint", [3.0, 1.5]),
              inst("Tut_Swipe_Up", "Gate Hint", [0.9, G + 1.0])),
    ])
    replay(9, "win", [tap(1.0, 3.0, 1.5), pull(3.0, (0.9, G + 1.0), "up")])
    replay(9, "lose", [pull(1.0, (-0.5, G - 0.14), "left")])

    # 10. Three goblins: one right behind the gate under a rock on a rope, two in a basin under a
    #     lava tank. Cut the rope and pour the lava; the gate lets the first at the hero before the
    #     rock is down.
    mission(10, frame() + [
        floor("Floor", -5, 5, F),
        *gate("Gate Pin", -2.4, F),
        goblin("Goblin 1", -1.95, F),
        inst("Rope", "Rope", [-1.5, 3.0]),
        inst("Rock", "Rock", [-1.5, 0.43]),
        wall("Basin Wall", 0.6, F, F + 1.0, 0.3),
        goblin("Goblin 2", 2.0, F, "BIG_KNIFE"),
        goblin("Goblin 3", 3.6, F, "ARCHERY"),
        wall("Tank Wall", 1.25, 2.3, 3.5, 0.3),
        pour_pin("Lava Pin", 3.1, 2.16, 3.4, (1, 0)),
        pool("Lava", 3.0, 3.2, 40),
        hero(-2.95, F),
    ])
    replay(10, "win", [tap(1.0, -1.5, 1.5), pull(3.0, (3.1, 2.16), "right")])
    replay(10, "lose", [pull(1.0, (-2.4, F + 1.0), "up")])


# ---------------------------------------------------------------------------------------------
# The play scene


def audio_tree():
    """The audio player with its sources; the clips come with the scene's instance."""
    ticks = [obj("Coin Tick %d" % i, [comp("AudioSource", clip="coin_tick", playOnAwake=True)], active=False)
             for i in range(1, 6)]
    spreads = [obj("Coin Spread %d" % i, [comp("AudioSource", clip="coin_spread", playOnAwake=True)], active=False)
               for i in range(1, 4)]
    pool_src = [obj("Pool %d" % i, [comp("AudioSource")]) for i in range(1, 5)]
    return obj("Audio Controller", [comp("Audio_Controller",
                                         sfxAudioSeed="Sfx", bgAudioSeed="Music", lavaAudioSeed="Lava Loop",
                                         waterAudioSeed="Water Loop",
                                         sfxAudioMultipleSeed=["Pool %d" % i for i in range(1, 5)],
                                         coinCollectionSounds=["Coin Tick %d" % i for i in range(1, 6)],
                                         coinsSpreadSounds=["Coin Spread %d" % i for i in range(1, 4)])],
               # each scene's Scene_Music starts its tune
               [obj("Music", [comp("AudioSource", clip="music_menu", loop=True, volume=0.6)]),
                obj("Sfx", [comp("AudioSource")]),
                obj("Lava Loop", [comp("AudioSource", clip="lava_loop", loop=True)]),
                obj("Water Loop", [comp("AudioSource", clip="water_loop", loop=True, volume=0)])]
               + pool_src + ticks + spreads)


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def play_scene():
    clips = {"_stick": "stick", "_block": "block", "_currencyTokenDrop": "currency_token_drop",
             "_missionComplete": "mission_complete", "_missionIncomplete": "mission_incomplete",
             "_queenDanger": "queen_danger", "_bigKnife": "big_knife", "_enemyInvade": "enemy_invade",
             "_enemyDeath": "enemy_death", "_click": "click", "_playerReachTarget": "player_reach_target",
             "_burnLava": "burn_lava", "_hurtSound": "hurt_sound", "_currencyTokensBurn": "currency_tokens_burn",
             "_popup": "popup", "_ropeCut": "rope_cut"}
    # Fields whose names begin with "_" are skipped when they are keys of a file, so the clips
    # are handed over through the instance's "set" list.
    audio = inst("Audio_Controller", "Audio Controller", [0, 0],
                 [s("Audio_Controller", field, clip) for field, clip in clips.items()])

    types = [LEVEL_TYPES[k % len(LEVEL_TYPES)] for k in range(100)]
    tries = [obj("Try %d" % i, [rect((0, 1), (0, 0), (70, 67)), comp("Image", sprite="icon_try", raycastTarget=False)],
                 [], position=None) for i in range(1, 4)]
    for i, t in enumerate(tries):
        t["components"][0]["anchoredPosition"] = [60 + 80 * i, -150]
    canvas = obj("Canvas", [comp("Canvas", sortingOrder=0), comp("In_Mission_Menus_Manager",
                                                                   inPlayCurrentMission="Canvas/Top Bar/Mission Label",
                                                                   inPlayCTOnHand="Canvas/Top Bar/Coins/Coin Count",
                                                                   inPlayTryActivePNG1="Canvas/Top Bar/Try 1",
                                                                   inPlayTryActivePNG2="Canvas/Top Bar/Try 2",
                                                                   inPlayTryActivePNG3="Canvas/Top Bar/Try 3")], [
        obj("Top Bar", [rect((0.5, 1), (0, -110), (1080, 220))], [
            obj("Mission Label", [rect((0.5, 0.5), (0, 20), (500, 90)),
                                  comp("Text", text="MISSION", fontSize=64, bold=True, color="#ffffff",
                                       outline="#1b2340")]),
            obj("Coins", [rect((1, 0.5), (-170, 20), (260, 90)),
                          comp("Image", sprite="panel_small", color="#00000080", imageType="Sliced", sliceBorder=30,
                               raycastTarget=False)], [
                obj("Coin Icon", [rect((0, 0.5), (45, 0), (70, 70)), comp("Image", sprite="icon_coin",
                                                                            raycastTarget=False)]),
                obj("Coin Count", [rect((0.5, 0.5), (30, 0), (170, 80)),
                                   comp("Text", text="0", fontSize=52, bold=True, color="#ffd54a",
                                        alignment="MiddleRight", outline="#3b1d00")]),
            ]),
        ] + tries),
    ])
    objects = [
        obj("Main Camera", [comp("Camera", orthographicSize=9.6, backgroundColor="#1d2233")], tag="MainCamera",
            position=[0, 0]),
        obj("Backdrop", [comp("SpriteRenderer", sprite="backdrop_1", size=[10.8, 19.2], sortingOrder=-100)]),
        obj("Environment", [comp("SpriteRenderer", sprite="env_1", size=[10.8, 19.2], sortingOrder=-90)]),
        obj("Game", [comp("Game_App_Controller"), comp("Missions_List"), comp("Mission_Script")]),
        audio,
        obj("Haptic Controller", [comp("Haptic_Controller")]),
        canvas,
        obj("Mission Controller", [comp("Mission_Controller", bg="Backdrop", env="Environment",
                                        bgSprites=["backdrop_%d" % i for i in range(1, 7)],
                                        envSprites=["env_%d" % i for i in range(1, 7)],
                                        levelTypeLst=types)]),
    ]
    write("scenes/Play_Scene.json", {"name": "Play_Scene", "objects": objects})


# ---------------------------------------------------------------------------------------------
# Chapters past the first: one file each in tools/levels/ (chapter_02.py, chapter_03.py, ...).
# Each has build(L), which writes its missions and replays with this file's blocks (L is this
# module) and returns {mission number: level type}.


def chapters():
    import importlib.util
    import glob
    types = {n + 1: t for n, t in enumerate(LEVEL_TYPES)}
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels")
    for path in sorted(glob.glob(os.path.join(here, "chapter_*.py"))):
        found = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        types.update(module.build(sys.modules[__name__]))
    return types


def write_level_types(types):
    """Puts each mission's level type into the play scene's Mission_Controller (100 entries)."""
    path = os.path.join(ROOT, "scenes", "Play_Scene.json")
    with open(path) as f:
        scene = json.load(f)

    def patch(o):
        for c in o.get("components", []):
            if c.get("type") == "Mission_Controller":
                lst = c.setdefault("levelTypeLst", [])
                lst.extend(["COIN"] * (100 - len(lst)))
                for n, t in types.items():
                    lst[n - 1] = t
        for ch in o.get("children", []):
            patch(ch)

    for o in scene["objects"]:
        patch(o)
    write("scenes/Play_Scene.json", scene)


def main():
    sys.modules.setdefault("make_levels", sys.modules[__name__])
    for name, tree in templates().items():
        write("Templates/%s.json" % name, {"root": tree})
    missions()
    types = chapters()
    # The play scene has grown screens made by hand since; only write its first version on request.
    if "--scene" in sys.argv:
        play_scene()
    write_level_types(types)


if __name__ == "__main__":
    main()
