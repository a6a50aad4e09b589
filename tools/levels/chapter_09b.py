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
        return L.far_pin(name, x, y, length, pull, slow)

    def cup(name, x, y, length, depth, pull, kind, count, walls=(True, True)):
        return L.cup(name, x, y, length, depth, pull, lambda *a: L.far_pin(*a, True), kind, count, walls)

    def gate(name, x, floor_y=F):
        return L.sunk_gate(name, x, floor_y, L.far_pin)

    def bar(name, x, y):
        """A bar whose box starts at x + 0.9 and slides to x - 0.9 on a tap."""
        return inst("Bar", name, [x, y])

    # 86. Empty the cascade from the bottom up: over the chest's guard, behind the hero's gate,
    # one shaft holds three stages, the chest on a pin at the top, water under it and lava under
    # that. Won: the lava first (it pours on the guard, who burns), then the water through the
    # empty lava cup (the lava he burnt in sets), then the chest through both empty stages onto
    # the stone, then the gate. Lost: the chest first lands in the water and rides it down onto
    # the lava, which the water sets inside its cup; the water first does the same, and either
    # way the stone plugs the shaft and the guard lives;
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
        *cup("Lava", LV[0], LV[1], 2.0, 1.4, (1, 0), "Lava", 20),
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
    PL, PR = -3.5, -1.3
    L.mission(88, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, PL, F, 1.4),
        L.floor("Pit Bottom", PL, PR, F - 1.0, 0.4),
        L.floor("Floor Right", PR, 5, F, 1.4),
        inst("Saw", "Saw", [-2.4, F - 0.6], scale=[0.7, 0.7]),
        *cup("Left Water", AW[0], AW[1], 2.0, 1.3, (-1, 0), "Water", 22),
        *cup("Left Lava", A[0], A[1], 2.0, 1.8, (-1, 0), "Lava", 30),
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
                         L.pull(13.5, GR, "down")])
    L.replay(88, "lose", [L.pull(1.0, GR, "down")])
    types[88] = "COIN"


    def walker(name, x, pace, category="BAREHAND", floor_y=F, face_right=False):
        g = L.goblin(name, x, floor_y, category, face_right)
        g["set"].append(s("Enemy", "sensitivity", pace))
        return g

    # 89. Timed, the goblin race through a saw bridge, from both sides: a runner comes at the
    # princess from the right over a pin laid across a saw pit, and a slow goblin creeps up on
    # the hero from behind; a sword lies on a shelf pin beside the hero, and a lava pit lies
    # between his gate and her, with water over it. Won: drop the sword (he takes it and cuts
    # the creeper down), pull the bridge before the runner is across, pour the water, and open
    # the gate once the pit has set. Lost: the bridge left too long lets the runner reach her;
    # no sword, and the creeper catches the bare-handed hero; the gate before the water walks
    # him into the lava; the rope drops the weight on her.
    SW, B, WP, R, G = (-3.05, -3.4), (1.9, F - 0.2), (-1.5, -1.6), (0.2, 5.6), (-2.3, F + 1.0)
    L.mission(89, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -1.9, F, 1.4),
        # Shallow, and just full: the stone it sets into is level enough for his slow steps.
        L.floor("Lava Pit Bottom", -1.9, -1.1, F - 0.4, 0.4),
        L.floor("Floor Middle", -1.1, 1.3, F, 1.4),
        L.floor("Saw Pit Bottom", 1.3, 2.5, F - 1.0, 0.4),
        L.floor("Floor Right", 2.5, 5, F, 1.4),
        dict(L.pool("Lava", -1.5, F - 0.3, 5), name="Pit Lava"),
        inst("Saw", "Saw", [1.9, F - 0.62], scale=[0.7, 0.7]),
        pin("Bridge Pin", B[0], B[1], 2.0, (1, 0)),
        pin("Sword Pin", SW[0], SW[1], 2.0, (1, 0)),
        L.wall("Sword Stop", SW[0] - 1.15, SW[1] - 0.14, SW[1] + 0.8, 0.3),
        inst("Sword", "Sword", [SW[0], SW[1] + 0.35]),
        # A narrow cup right over the pit: a drop left rolling on the floor would wedge between
        # the hero and the princess.
        pin("Water Pin", WP[0], WP[1], 2.0, (-1, 0), slow=True),
        L.wall("Water Wall Left", WP[0] - 0.5, WP[1] + 0.14, WP[1] + 1.2, 0.3),
        L.wall("Water Wall Right", WP[0] + 0.5, WP[1] + 0.14, WP[1] + 1.2, 0.3),
        dict(L.pool("Water", WP[0], WP[1] + 0.6, 4), name="Water"),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        gate("Gate Pin", G[0]),
        inst("Princess", "Princess", [0.0, F + 0.6]),
        walker("Creeper", -4.6, 18, "BIG_KNIFE", face_right=True),
        walker("Runner", 4.3, 25, "ARCHERY"),
        # A little quicker than the other slow heroes, so he does not stall on the stone's lumps.
        L.slow_hero(-2.85, F, 6),
    ])
    L.replay(89, "win", [L.pull(1.0, SW, "right"), L.pull(2.0, B, "right"), L.pull(3.0, WP, "left"),
                         L.pull(7.0, G, "down")])
    L.replay(89, "lose", [L.pull(1.0, B, "right"), L.pull(2.0, WP, "left"), L.pull(6.0, G, "down")])
    types[89] = "PRINCESS"

    # 90. Chapter test, three rooms in a row: behind the hero's gate a lava pit with toxic water
    # over it, then a saw slot with a weight on a shelf pin over it, then the chest's guard
    # pacing under the chest, which hangs on a rope, between a turning mark and a post; lava
    # hangs over the hero. Won: pour the water (the pit sets under a cloud of steam), drop the
    # weight onto the slot's lips, cut the chest down as the guard comes under it, and open the
    # gate once the steam has gone. (The post pulled before the weight lets him off his beat,
    # and he drops onto the saw.) Lost: the gate before the water walks the hero into the lava,
    # and while the steam hangs into the cloud; the gate before the weight drops him onto the
    # saw; the chest cut as the guard is away from it leaves him pacing, and he meets the hero
    # on the way; the lava over the hero burns him.
    WT, WG, R, D, G = (-1.8, 4.0), (0.0, F + 1.9), (3.3, -0.6), (-4.2, -2.4), (-3.6, F + 1.0)
    guard = L.goblin("Guard", 2.9, F, "BIG_KNIFE")
    guard["set"] += [s("Enemy", "grounded", True), s("Enemy", "sensitivity", 12)]
    L.mission(90, L.frame(F - 1.4) + [
        L.floor("Floor Left", -5, -3.0, F, 1.8),
        L.floor("Lava Pit Bottom", -3.0, -1.2, F - 0.6, 1.2),
        L.floor("Floor Middle", -1.2, -0.5, F, 1.8),
        dict(L.pool("Lava", -2.1, F - 0.3, 22), name="Pit Lava"),
        # The weight drops into the pit's upper part and lies on its lips level with the floor;
        # the saw turns in the slot under them.
        L.floor("Lip Left", -0.5, -0.3, F - 0.9, 0.9),
        L.floor("Saw Slot Bottom", -0.3, 0.3, F - 1.6, 0.2),
        L.floor("Lip Right", 0.3, 0.5, F - 0.9, 0.9),
        L.floor("Floor Right", 0.5, 5, F, 1.8),
        inst("Saw", "Saw", [0.0, F - 1.3], scale=[0.5, 0.5]),
        # Over the far end of the pit and pulled towards the hero, so the water leaves from the
        # cup's far side and the steam rises away from him.
        pin("Water Pin", WT[0], WT[1], 2.0, (-1, 0), slow=True),
        L.wall("Water Wall Left", WT[0] - 0.45, WT[1] + 0.14, WT[1] + 1.4, 0.3),
        L.wall("Water Wall Right", WT[0] + 0.45, WT[1] + 0.14, WT[1] + 1.4, 0.3),
        toxic("Toxic Water", WT[0], WT[1] + 0.7, 4),
        pin("Weight Pin", WG[0], WG[1], 2.0, (1, 0)),
        L.wall("Weight Stop", WG[0] + 0.62, WG[1] + 0.14, WG[1] + 1.1, 0.3),
        inst("Weight", "Weight", [WG[0], WG[1] + 0.64]),
        inst("Rope", "Rope", list(R)),
        inst("Chest", "Chest", [R[0], R[1] - 3.0 + 0.5]),
        L.post("Post", 1.3, F + 3.2, 2.0, (-1, 0), [(0.0, -2.2)]),
        L.way_mark("Mark Right", 4.5, F),
        guard,
        *cup("Hero Lava", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 14),
        gate("Gate Pin", G[0]),
        L.hero(-4.4, F),
    ])
    L.replay(90, "win", [L.pull(1.0, WT, "left"), L.pull(1.5, WG, "right"), L.tap(3.0, R[0], R[1] - 1.5),
                         L.pull(8.0, G, "down")])
    L.replay(90, "lose", [L.tap(1.0, R[0], R[1] - 1.5), L.pull(2.0, G, "down")])
    types[90] = "BIG_COIN"

    return types
