"""Chapter 10, missions 91 to 95: the finale, first half.

The hardest levels of the game, each built round one idea of its own; 91 is the chapter's
breather. Each mission's comment says its idea, how it is won and how it is lost.
"""

import math

F = -6.0  # the top of the main floor


def pin(L, name, x, y, length, pull, slow=False):
    return L.far_pin(name, x, y, length, pull, slow)

def cup(L, name, x, y, length, depth, pull, kind, count, walls=(True, True)):
    return L.cup(name, x, y, length, depth, pull, lambda *a: L.far_pin(*a, True), kind, count, walls)

def gate(L, name, x, floor_y=F):
    return L.sunk_gate(name, x, floor_y, L.far_pin)


def bar(L, name, box_x, y):
    """A bar given by where its box starts: a tap slides the box 1.8 left."""
    return L.inst("Bar", name, [box_x - 0.9, y])


def latch_bar(L, name, box_x, y):
    """A bar whose box also holds a grab area: a pin whose tip it sits at knocks until the bar
    has slid away."""
    tree = L.bar_tree(name, 2.0, 1.8)
    tree["name"] = name
    tree["position"] = [box_x - 0.9, y]
    box = next(c for c in tree["children"] if c["name"] == "Box")
    box["children"].append(L.obj("Tip Block", [L.comp("BoxCollider", size=[2.0, 0.5], isTrigger=True)],
                                 layer="Drag"))
    return tree


def slope(L, name, x0, y0, x1, y1, h=0.3):
    """A tilted floor whose top runs from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length  # the top's normal
    size = [round(length, 3), h]
    return L.inst("Floor", name, [round((x0 + x1) / 2 - nx * h / 2, 3), round((y0 + y1) / 2 - ny * h / 2, 3)],
                  [L.s("SpriteRenderer", "size", size), L.s("BoxCollider", "size", size)],
                  rotation=round(math.degrees(math.atan2(dy, dx)), 2))


def build(L):
    types = {}
    inst, s = L.inst, L.s

    # 91. Breather, the hero dropped twice: he waits in a cell at the top of a shaft, on a pin;
    # halfway down the shaft a trapdoor bar is his second floor, and at its foot lies a lava
    # pit between him and the coins. A water cup hangs beside the shaft over the pit, and lava
    # waits over his cell. Won: the water, then the cell pin and the trapdoor in either order
    # (he drops twice, or once the long way, onto the stone and walks to the coins); the water
    # may also follow his first drop within a second, as he falls slowly. Lost: both floors
    # with the water left too long drop him into the hot pit; the lava over the cell burns him.
    C, T, W, LV = (-3.3, 2.4), (-3.15, -1.6), (-1.4, -3.2), (-3.5, 4.6)
    L.mission(91, L.ground(-5, -0.8) + [
        L.pool("Lava", -2.6, F - 0.3, 30),
        L.wall("Shaft Wall", -2.0, T[1] + 0.17, 5.0, 0.3),
        pin(L, "Cell Pin", C[0], C[1], 3.4, (-1, 0)),
        # Close to the shaft wall, so he waits on each floor instead of pacing it.
        L.hero(-2.6, C[1] + 0.14),
        bar(L, "Trapdoor", T[0], T[1]),
        *cup(L, "Lava Cup", LV[0], LV[1], 2.0, 1.0, (-1, 0), "Lava", 12),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (1, 0), "Water", 22),
        L.coin("Coin 1", 0.8, F + 0.3), L.coin("Coin 2", 1.5, F + 0.3, "Gem"), L.coin("Coin 3", 2.2, F + 0.3),
    ])
    L.replay(91, "win", [L.pull(1.0, W, "right"), L.pull(4.0, C, "left"), L.tap(6.0, T[0], T[1])])
    L.replay(91, "lose", [L.pull(1.0, C, "left"), L.tap(3.0, T[0], T[1])])
    types[91] = "COIN"

    # 92. The goblins' own lava turned back on them: their tank of lava hangs over the hero, on
    # a floor pin that pours it on him; its right side is an upright pin, held by a latch bar
    # over its tip, and beyond it a chute runs down into the goblins' room. Water waits over
    # the goblins, and they wait behind the hero's gate. Won: slide the latch, then pull the
    # side pin up: the lava runs down the chute onto the goblins. Lost: the floor pin pours it
    # on the hero; the water poured first waits on the goblins' floor and sets the lava into
    # stone as it lands; the gate lets the goblins at the bare-handed hero.
    TP, SP, W, G = (-3.8, 1.6), (-2.65, 2.74), (3.6, 0.6), (-1.8, F + 1.0)
    LA = (-2.0, SP[1] + 1.2)  # the latch's box, over the side pin's tip; slid, it clears it
    L.mission(92, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Divider", G[0], F + 2.0, -1.0, 0.3),
        gate(L, "Gate Pin", G[0]),
        pin(L, "Tank Pin", TP[0], TP[1], 2.0, (-1, 0), True),
        L.wall("Tank Wall", TP[0] - 0.85, TP[1] + 0.14, TP[1] + 2.6, 0.3),
        L.pool("Lava", TP[0] + 0.1, TP[1] + 1.2, 30),
        pin(L, "Side Pin", SP[0], SP[1], 2.0, (0, 1)),
        latch_bar(L, "Latch", LA[0], LA[1]),
        slope(L, "Chute", -2.8, TP[1] - 0.1, 1.0, TP[1] - 1.1),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.2, (1, 0), "Water", 14),
        L.goblin("Goblin 1", 1.6, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 2.6, F, "ARCHERY"),
        L.hero(-4.0, F),
    ])
    L.replay(92, "win", [L.tap(1.0, LA[0], LA[1]), L.pull(2.0, SP, "up")])
    L.replay(92, "lose", [L.pull(1.0, TP, "left")])
    types[92] = "GOBLIN"

    # 93. The chest as the plug of the pit it must cross: a saw pit lies between the hero and
    # the chest, which sits high on a shelf pin beyond it, with a bar beside it that can shove
    # it off the shelf's end; the chest's guard waits between the hero's gate and the pit,
    # under a rock on a rope, and lava hangs over the hero. Won: the rock on the guard and the
    # chest shoved into the pit (it strikes a lintel and drops in), in either order, then the
    # gate: the hero climbs the rock and walks to the chest in the pit. Lost: the shelf pin
    # drops the chest beyond the pit, and the hero walks into it; the gate before the rock
    # lets the guard at the bare-handed hero; the lava over the hero burns him.
    SH, PB, R, LV, G = (2.4, -3.0), (3.0, -2.66), (-1.5, 2.4), (-3.6, 0.4), (-2.5, F + 1.0)
    L.mission(93, L.ground(0.0, 1.4, 1.0) + [
        inst("Saw", "Saw", [0.7, F - 0.6], scale=[0.7, 0.7]),
        # A lintel over the pit's near edge: the shoved chest strikes it and drops into the pit;
        # the hero and the guard pass under it.
        L.wall("Lintel", -0.1, F + 2.3, -1.2, 0.3),
        gate(L, "Gate Pin", G[0]),
        pin(L, "Shelf Pin", SH[0], SH[1], 2.0, (1, 0)),
        inst("Chest", "Chest", [SH[0], SH[1] + 0.14 + 0.5]),
        bar(L, "Pusher", PB[0] + 1.0, PB[1]),
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        L.goblin("Guard", R[0], F, "BIG_KNIFE"),
        *cup(L, "Lava Cup", LV[0], LV[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        L.hero(-3.5, F),
    ])
    L.replay(93, "win", [L.tap(1.0, R[0], R[1] - 1.5), L.tap(2.0, PB[0] + 1.0, PB[1]), L.pull(3.5, G, "down")])
    L.replay(93, "lose", [L.tap(1.0, R[0], R[1] - 1.5), L.pull(2.0, SH, "right"), L.pull(3.5, G, "down")])
    types[93] = "BIG_COIN"


    # 94. Timed, the princess moves first: she stands high on a walkway, on a pin over the
    # hero's room, out of his reach, and a goblin paces the walkway towards her; a bar lies in
    # the walkway beside her pin, a weight hangs on a rope over her and lava over the hero.
    # Won: pull her pin (she drops into the hero's room), then, once she is through, the bar,
    # which slides over the hole before the goblin gets there, so he walks on over it; then
    # the gate, and the hero walks to her. Lost: waiting lets the goblin reach her; her pin
    # alone lets him drop through the hole after her; the bar first, or right behind her pin,
    # catches her on the walkway; the rope drops the weight on her; the lava burns the hero.
    W, P, BR, R, LV, G = -1.5, (0.0, -1.64), 1.8, (0.0, 4.6), (-3.6, 1.6), (-1.8, F + 1.0)
    L.mission(94, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Walkway Left", -2.4, -1.0, W),
        L.floor("Walkway Right", 1.0, 5, W),
        pin(L, "Princess Pin", P[0], P[1], 2.0, (-1, 0)),
        inst("Princess", "Princess", [P[0], W + 0.6]),
        bar(L, "Shutter", BR, W - 0.17),
        L.way_mark("Walkway End", -2.2, W),
        L.way_mark("Walkway Back", 4.7, W),
        # He paces the walkway from the start, and the hole is on his way.
        inst("Goblin", "Goblin", [3.4, W + L.CHAR_H / 2], [s("Enemy", "sensitivity", 15), s("Enemy", "grounded", True)],
             scale=[-1, 1]),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        *cup(L, "Lava Cup", LV[0], LV[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        gate(L, "Gate Pin", G[0]),
        L.slow_hero(-2.7),
    ])
    L.replay(94, "win", [L.pull(1.0, P, "left"), L.tap(2.0, BR, W - 0.17), L.pull(3.5, G, "down")])
    L.replay(94, "lose", [L.pull(1.0, P, "left"), L.pull(2.0, G, "down")])
    types[94] = "PRINCESS"

    # 95. A three-pin chain whose last pin is a bar: three cups stand end to end high up, lava
    # on a latch bar, then water and then the coins each on a pin pulled left, each pin's tip
    # against the grab of the piece on its left; a funnel under the row leads down into a saw
    # pit between the hero's gate and the far floor, and more lava hangs over the hero. Only
    # the bar is free, so the lava, the danger at a glance, goes first: it runs down the funnel
    # into the pit, the water after it sets it into a bridge, the coins come down beyond, then
    # the gate. Lost: the water hard on the lava's heels meets it in the funnel and sets there,
    # leaving the saw bare; the gate and the coins before the pit has set walk the hero into
    # the lava; the lava over the hero burns him.
    LA, W, C, D, G = (-0.4, 1.6), (1.85, 1.6), (4.0, 1.6), (-3.8, -1.6), (-2.4, F + 1.0)
    SW = 0.85  # a small saw sunk in a slot in the shallow pit's floor
    L.mission(95, L.frame(F - 1.2) + [
        L.floor("Floor Left", -5, 0.0, F, 1.6),
        L.floor("Pit Bottom Left", 0.0, SW - 0.32, F - 0.6, 1.0),
        L.floor("Saw Slot", SW - 0.32, SW + 0.32, F - 1.15, 0.45),
        L.floor("Pit Bottom Right", SW + 0.32, 1.7, F - 0.6, 1.0),
        L.floor("Floor Right", 1.7, 5, F, 1.6),
        inst("Saw", "Saw", [SW, F - 0.86], scale=[0.5, 0.5]),
        L.wall("Lava Wall Left", LA[0] - 0.85, LA[1] + 0.17, LA[1] + 1.6, 0.3),
        L.wall("Lava Wall Right", LA[0] + 0.85, LA[1] + 0.17, LA[1] + 1.6, 0.3),
        latch_bar(L, "Latch", LA[0], LA[1]),
        L.pool("Lava", LA[0], LA[1] + 0.9, 18),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (-1, 0), "Water", 20),
        pin(L, "Coin Pin", C[0], C[1], 2.0, (-1, 0)),
        L.wall("Coin Wall", C[0] + 0.65, C[1] + 0.14, C[1] + 1.2, 0.3),
        L.coin("Coin 1", C[0] - 0.5, C[1] + 0.4), L.coin("Coin 2", C[0] + 0.1, C[1] + 0.4, "Gem"),
        L.wall("Funnel Lip Left", -1.6, -0.5, 0.6, 0.3),
        slope(L, "Funnel Left", -1.5, -0.2, 0.45, -1.2),
        slope(L, "Funnel Right", 1.25, -1.2, 3.0, -0.2),
        # A spout under the funnel: what runs down it drops straight into the pit.
        L.wall("Spout Left", 0.3, -3.6, -1.1, 0.3),
        L.wall("Spout Right", 1.4, -3.6, -1.1, 0.3),
        *cup(L, "Hero Lava", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        gate(L, "Gate Pin", G[0]),
        L.hero(-3.6, F),
    ])
    L.replay(95, "win", [L.tap(1.0, LA[0], LA[1]), L.pull(4.0, W, "left"), L.pull(7.0, C, "left"),
                         L.pull(10.0, G, "down")])
    L.replay(95, "lose", [L.tap(1.0, LA[0], LA[1]), L.pull(1.6, W, "left"), L.pull(4.0, C, "left"),
                          L.pull(7.0, G, "down")])
    types[95] = "COIN"

    return types
