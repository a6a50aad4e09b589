"""Chapter 10, missions 91 to 95: the finale, first half.

The hardest levels of the game, each built round one idea of its own; 91 is the chapter's
breather. Each mission's comment says its idea, how it is won and how it is lost.
"""

F = -6.0  # the top of the main floor


def pin(L, name, x, y, length, pull, slow=False):
    """L.pin, travelling 9.8 so it parks beyond the frame or below the floor; a pin holding a pool slides out slowly,
    so the liquid pours instead of dropping as one lump."""
    p = L.pin(name, x, y, length, pull)
    p["set"] = [L.s("Removeable_Stick", "WPradius", 0.2)]
    if slow:
        p["set"].append(L.s("Removeable_Stick", "sensitivity", L.POUR_SPEED))
    return p


def cup(L, name, x, y, length, depth, pull, kind, count, walls=(True, True)):
    """Liquid on a pour pin at (x, y), between walls standing on its ends."""
    half = length / 2
    out = [pin(L, name + " Pin", x, y, length, pull, True)]
    top = y + 0.14
    if walls[0]:
        out.append(L.wall(name + " Wall Left", x - half + 0.15, top, top + depth, 0.3))
    if walls[1]:
        out.append(L.wall(name + " Wall Right", x + half - 0.15, top, top + depth, 0.3))
    p = L.pool(kind, x, y + 0.2 + depth / 2, count)
    p["name"] = name + " " + kind
    out.append(p)
    return out


def gate(L, name, x, floor_y=F):
    """A short upright pin standing on the floor; pulled down, it sinks out of sight."""
    return pin(L, name, x, floor_y + 1.0, 2.0, (0, -1))


def bar(L, name, box_x, y, mirrored=False):
    """A bar given by where its box starts: a tap slides the box 1.8 left (right if mirrored)."""
    if mirrored:
        return L.inst("Bar", name, [box_x + 0.9, y], scale=[-1, 1])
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


def build(L):
    types = {}
    inst, s = L.inst, L.s

    # 91. Breather, the hero dropped twice: he waits in a cell at the top of a shaft, on a pin;
    # halfway down the shaft a trapdoor bar is his second floor, and at its foot lies a lava
    # pit between him and the coins. A water cup hangs beside the shaft over the pit, and lava
    # waits over his cell. Won: the water first (the pit sets), then the cell pin (he drops
    # onto the trapdoor) and the trapdoor (he drops onto the stone and walks to the coins).
    # Lost: both floors before the water, or right behind it, drop him into the hot pit; the
    # lava over the cell burns him.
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

    return types
