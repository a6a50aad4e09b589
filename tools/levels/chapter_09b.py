"""Chapter 9, missions 86 to 90: mastery, the second half.

Five or six pieces a level, and every element met so far: cascades of lava and water, toxic
steam, chests, coins, saws, weights, goblins of all three skins, the princess. Each level still
turns on one idea the player can read from the first screen, and one wrong move fails it. Each
mission's comment says its idea, how it is won and how it is lost.
"""

F = -6.0  # the top of the main floor


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def pin(name, x, y, length, pull, slow=False):
        """L.pin, parking a little short of its full travel; a pin holding a pool pours."""
        p = L.pin(name, x, y, length, pull)
        p["set"] = [s("Removeable_Stick", "WPradius", 0.2)]
        if slow:
            p["set"].append(s("Removeable_Stick", "sensitivity", L.POUR_SPEED))
        return p

    def cup(name, x, y, length, depth, pull, kind, count, walls=(True, True)):
        """Liquid on a pour pin at (x, y), between walls standing on its ends."""
        half = length / 2
        out = [pin(name + " Pin", x, y, length, pull, slow=True)]
        top = y + 0.14
        if walls[0]:
            out.append(L.wall(name + " Wall Left", x - half + 0.15, top, top + depth, 0.3))
        if walls[1]:
            out.append(L.wall(name + " Wall Right", x + half - 0.15, top, top + depth, 0.3))
        if kind:
            p = L.pool(kind, x, y + 0.2 + depth / 2, count)
            p["name"] = name + " " + kind
            out.append(p)
        return out

    def gate(name, x, floor_y=F):
        """A short upright pin standing on the floor; pulled down, it sinks out of sight."""
        return pin(name, x, floor_y + 1.0, 2.0, (0, -1))

    def bar(name, x, y):
        """A bar whose box starts at x + 0.9 and slides to x - 0.9 on a tap."""
        return inst("Bar", name, [x, y])

    # 86. Empty the cascade from the bottom up: over the chest's guard, behind the hero's gate,
    # one shaft holds three stages, the chest on a pin at the top, water under it and lava under
    # that. Won: the lava first (it pours on the guard, who burns), then the water through the
    # empty lava cup (the lava he burnt in sets), then the chest through both empty stages onto
    # the stone, then the gate. Lost: the chest first lands in the water, and goes down with it
    # into the lava; the water first sets the lava inside its cup, and the stone plugs the shaft;
    # the chest before the water burns on the hot floor; the gate while the guard lives lets him
    # at the hero; the lava over the hero burns him.
    X = -0.6
    C, W, LV, D, G = (X, 4.0), (X, 1.2), (X, -1.8), (-3.6, -2.4), (-2.6, F + 1.0)
    L.mission(86, L.frame() + [
        L.floor("Floor", -5, 5, F),
        pin("Chest Pin", C[0], C[1], 2.0, (1, 0)),
        L.wall("Chest Stop", C[0] - 1.15, C[1] - 0.14, C[1] + 1.0, 0.3),
        inst("Chest", "Chest", [C[0], C[1] + 0.67]),
        *cup("Water", W[0], W[1], 2.0, 1.4, (1, 0), "Water", 24),
        *cup("Lava", LV[0], LV[1], 2.0, 1.4, (1, 0), "Lava", 24),
        L.wall("Cell Wall", 0.65, F, F + 1.3, 0.3),
        L.goblin("Guard", X, F, "BIG_KNIFE"),
        gate("Gate Pin", G[0]),
        *cup("Hero Lava", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 14),
        L.hero(-3.9, F),
    ])
    L.replay(86, "win", [L.pull(1.0, LV, "right"), L.pull(4.0, W, "right"), L.pull(8.0, C, "right"),
                         L.pull(11.0, G, "down")])
    L.replay(86, "lose", [L.pull(1.0, C, "right"), L.pull(3.0, W, "right"), L.pull(6.0, LV, "right"),
                          L.pull(8.0, G, "down")])
    types[86] = "BIG_COIN"

    def toxic(name, x, y, count):
        return inst("Toxic_Water_Pool", name, [x, y], [s("Liquid_Instantiator", "sizeOfLiquid", count)])

    # 87. The lure into steam: two goblins wait behind the hero's gate, past a lava trough too
    # narrow to fall in; toxic water waits high over it, and a shutter bar under the water
    # catches it on the way; an archer watches from a balcony under a rock on a rope. Won: pour
    # the water onto the shutter, open the gate (the goblins run for the hero), slide the
    # shutter as they reach the trough (the water drops in and the steam rises round them),
    # and cut the rock onto the archer at any time. Lost: the shutter before the gate wastes
    # the steam and the lava sets, so the goblins run over the stone to the hero; the gate with
    # no water ready lets them through; the lava over the hero burns him.
    TR, W, BR, R, D, G = -0.2, (-0.2, 3.4), (-0.8, -2.6), (3.9, 4.8), (-3.7, -2.4), (-2.9, F + 1.0)
    L.mission(87, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, TR - 0.2, F, 1.4),
        L.floor("Trough Bottom", TR - 0.2, TR + 0.2, F - 1.0, 0.4),
        L.floor("Floor Right", TR + 0.2, 5, F, 1.4),
        dict(L.pool("Lava", TR, F - 0.85, 2), name="Trough Lava"),
        pin("Water Pin", W[0], W[1], 2.0, (1, 0), slow=True),
        L.wall("Water Wall Left", W[0] - 0.55, W[1] + 0.14, W[1] + 1.6, 0.3),
        L.wall("Water Wall Right", W[0] + 0.55, W[1] + 0.14, W[1] + 1.6, 0.3),
        toxic("Toxic Water", W[0], W[1] + 0.9, 10),
        L.wall("Shutter Left", BR[0] + 0.0, BR[1] + 0.17, BR[1] + 1.4, 0.3),
        L.wall("Shutter Right", BR[0] + 1.2, BR[1] + 0.17, BR[1] + 1.4, 0.3),
        bar("Shutter", BR[0], BR[1]),
        L.floor("Balcony", 2.7, 5, -1.6, 0.4),
        L.goblin("Archer", 4.2, -1.6, "ARCHERY"),
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        *cup("Hero Lava", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 14),
        gate("Gate Pin", G[0]),
        L.goblin("Goblin 1", 2.8, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 4.0, F),
        L.hero(-4.2, F),
    ])
    L.replay(87, "win", [L.tap(1.0, R[0], R[1] - 1.5), L.pull(2.0, W, "right"), L.pull(5.0, G, "down"),
                         L.tap(6.0, BR[0] + 0.9, BR[1])])
    L.replay(87, "lose", [L.pull(1.0, G, "down")])
    types[87] = "GOBLIN"

    # 88. Two exits, in turn, and two cascades: the hero waits between two gates. On the left a
    # saw pit lies between him and a sword, with a cascade over it, water at the top and lava
    # under it; on the right a goblin guards the coins, under a second cascade, lava over an
    # empty funnel. Won: the left cascade from the bottom up (the lava fills the saw pit, the
    # water through its empty cup sets it), then the left gate: the hero crosses for the sword;
    # then the right gate, and he cuts the goblin down on his way to the coins. Lost: the right
    # gate first lets the goblin at the bare-handed hero; the left gate before the bridge has
    # set drops him onto the saw; the water first sets the lava in its own cup; the right
    # cascade burns the goblin, and the coins behind him with him.
    A, AW, B, BF, GL, GR = (-2.4, -0.6), (-2.4, 3.2), (3.2, 3.2), (3.2, -0.6), (-1.1, F + 1.0), (1.1, F + 1.0)
    L.mission(88, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -3.3, F, 1.4),
        L.floor("Pit Bottom", -3.3, -1.5, F - 1.0, 0.4),
        L.floor("Floor Right", -1.5, 5, F, 1.4),
        inst("Saw", "Saw", [-2.4, F - 0.6], scale=[0.7, 0.7]),
        *cup("Left Water", AW[0], AW[1], 2.0, 1.3, (-1, 0), "Water", 22),
        *cup("Left Lava", A[0], A[1], 2.0, 1.8, (-1, 0), "Lava", 27),
        *cup("Right Lava", B[0], B[1], 2.0, 1.2, (1, 0), "Lava", 14),
        *cup("Funnel", BF[0], BF[1], 2.0, 1.6, (1, 0), None, 0),
        # On a rack at his own height, so he still sees it from the top of the rock heap.
        L.wall("Sword Rack", -4.4, F, F + 0.4, 0.3),
        inst("Sword", "Sword", [-4.4, F + 0.58]),
        gate("Left Gate", GL[0]),
        gate("Right Gate", GR[0]),
        L.hero(0.0, F, face_right=False),
        L.goblin("Goblin", 2.4, F, "BIG_KNIFE"),
        L.coin("Coin 1", 3.8, F + 0.3), L.coin("Coin 2", 4.4, F + 0.3, "Stack"),
    ])
    L.replay(88, "win", [L.pull(1.0, A, "left"), L.pull(3.5, AW, "left"), L.pull(8.0, GL, "down"),
                         L.pull(12.0, GR, "down")])
    L.replay(88, "lose", [L.pull(1.0, GR, "down")])
    types[88] = "COIN"

    return types
