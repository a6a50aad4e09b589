"""Chapter 10, missions 96 to 100: the finale, second half.

The hardest levels of the game, each built round one idea of its own; mission 100 is the last
chest. Each mission's comment says its idea, how it is won and how it is lost.

Two rules shape these levels. A goblin burnt in lava leaves the hero safe from lava for the rest
of the level, so no decoy lava hangs where a goblin running at the hero would meet it first (it
would burn the goblin and spare the hero). And lava spreads along a flat pin and drips off its
ends, so a stage that must hold its lava until the player passes it on has walls, or holds
something heavier instead.
"""

F = -6.0  # the top of the main floor


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def pin(name, x, y, length, pull, slow=False):
        return L.far_pin(name, x, y, length, pull, slow)

    def cup(name, x, y, length, depth, pull, walls=(True, True), slow=True):
        return L.cup(name, x, y, length, depth, pull, lambda *a: L.far_pin(*a, slow), walls=walls)

    def tank(name, cx, y, depth):
        """A tank 1.7 wide round cx whose floor is a bar: a tap slides the bar out of it to the
        left, and the whole floor opens at once."""
        return [L.wall(name + " Wall Left", cx - 0.85, y + 0.17, y + 0.17 + depth, 0.3),
                L.wall(name + " Wall Right", cx + 0.85, y + 0.17, y + 0.17 + depth, 0.3),
                inst("Bar", name + " Bar", [cx - 0.9, y])]

    def gate(name, x, floor_y=F):
        return L.sunk_gate(name, x, floor_y, L.far_pin)

    def liquid(kind, x, y, count, name=None):
        p = inst(kind + "_Pool", name or kind, [x, y], [s("Liquid_Instantiator", "sizeOfLiquid", count)])
        return p

    def tower(x, y):
        """The princess on a balcony high up: no goblin sees her and the hero never walks to her,
        so with her in the level a sword fight only clears the way and every goblin must die."""
        return [L.floor("Tower Floor", x - 0.8, x + 0.8, y, 0.3),
                inst("Princess", "Princess", [x, y + 0.6])]

    def walker(name, x, floor_y, pace, category="BAREHAND"):
        """A goblin who walks from the start (right, until a mark turns him) at his own pace. Keep
        him clear of his marks at the start: one touching him at once turns him the wrong way."""
        g = L.goblin(name, x, floor_y, category)
        g["set"] += [s("Enemy", "grounded", True), s("Enemy", "sensitivity", pace)]
        return g

    # 96. Steam, saw and sword, one goblin each, and the sword lies in the steam goblin's cave:
    # behind the left gate an archer guards a lava pit with the sword beyond it, under a cave
    # roof with a hole for a cup of toxic water; behind the right gate waits a goblin with a big
    # knife; a third stands on a bridge pin over a saw that hangs under a balcony, out of
    # everyone's reach. Won: the water (its steam takes the archer and the pit sets), the left
    # gate once the cloud has gone (the hero walks over the stone for the sword), the right
    # gate (the armed hero cuts the knife goblin down), and the bridge pin at any time. Lost:
    # either gate while its goblin is alive and the hero bare-handed; the left gate while the
    # cloud hangs in the cave; the rope drops the weight on the princess in her tower.
    R = F + 2.2  # the cave roof
    W, GL, GR, S, D = (-3.1, 0.2), (-1.6, F + 1.0), (0.9, F + 1.0), (3.2, -1.64), (3.6, 5.6)
    L.mission(96, L.frame() + [
        L.floor("Floor Left", -5, -3.6, F, 1.0),
        L.floor("Pit Bottom", -3.6, -2.6, F - 0.5, 0.5),
        L.pool("Lava", -3.1, F - 0.2, 9),
        L.floor("Floor", -2.6, 5, F, 1.0),
        L.floor("Cave Roof Left", -5, -3.6, R + 0.3, 0.3),
        L.floor("Cave Roof Right", -2.6, -1.3, R + 0.3, 0.3),
        inst("Sword", "Sword", [-4.3, F + 0.2]),
        L.goblin("Goblin Archer", -2.25, F, "ARCHERY"),
        *cup("Water", W[0], W[1], 2.0, 1.2, (-1, 0)),
        liquid("Toxic_Water", W[0], W[1] + 0.7, 14, "Water"),
        gate("Left Gate Pin", GL[0]),
        gate("Right Gate Pin", GR[0]),
        L.goblin("Goblin Knife", 2.1, F, "BIG_KNIFE"),
        L.floor("Balcony Left", 1.0, 2.6, S[1] + 0.14, 0.4),
        L.floor("Balcony Right", 3.8, 5, S[1] + 0.14, 0.4),
        pin("Bridge Pin", S[0], S[1], 2.0, (1, 0)),
        L.goblin("Goblin Bridge", S[0], S[1] + 0.14),
        L.floor("Saw Shelf", 2.4, 4.0, S[1] - 1.8, 0.3),
        inst("Saw", "Saw", [S[0], S[1] - 1.3], scale=[0.7, 0.7]),
        *tower(3.6, 1.0),
        inst("Rope", "Rope", list(D)),
        inst("Weight", "Weight", [D[0], D[1] - 3.0 + 0.5]),
        L.hero(-0.2, F, face_right=False),
    ])
    L.replay(96, "win", [L.pull(1.0, W, "left"), L.pull(2.0, S, "right"), L.pull(6.0, GL, "down"),
                         L.pull(10.0, GR, "down")])
    L.replay(96, "lose", [L.pull(1.0, GR, "down")])
    types[96] = "GOBLIN"

    # 97. The stone that holds itself up: one long pin is both the shelf of the chest, over a
    # goblin who paces behind the hero's gate, and the floor of a lava cup beside it; water
    # hangs over the lava. Won: the water first (the lava sets to stone in its own cup, and the
    # stone stays up when its floor goes), then the long pin as the goblin comes under the
    # chest (it falls on him), then the gate. Lost: the long pin before the water pours the
    # lava down beside the chest, which burns; the chest dropped while he is elsewhere misses
    # him, and he runs at the hero once the gate is open; the gate while he lives; the lava
    # over the hero burns him; the lava over the chest burns it.
    LY = -1.2  # the long pin
    LP, W, G, D, E = (0.3, LY), (1.65, 2.4), (-2.9, F + 1.0), (-3.9, 1.6), (-0.3, 3.6)
    L.mission(97, L.frame() + [
        L.floor("Floor", -5, 5, F),
        pin("Long Pin", LP[0], LP[1], 5.4, (-1, 0)),
        inst("Chest", "Chest", [-0.3, LY + 0.67]),
        # Holds the chest over the goblin's beat while the pin slides out under it.
        L.wall("Chest Stop", -1.05, LY + 0.14, LY + 1.0, 0.3),
        L.wall("Lava Cup Wall Left", 0.55, LY + 0.14, LY + 1.6, 0.3),
        L.wall("Lava Cup Wall Right", 2.75, LY + 0.14, LY + 1.6, 0.3),
        liquid("Lava", 1.65, LY + 0.9, 22),
        *cup("Water", W[0], W[1], 2.0, 1.2, (1, 0)),
        liquid("Water", W[0], W[1] + 0.7, 18),
        gate("Gate Pin", G[0]),
        walker("Goblin", -1.5, F, 15, "BIG_KNIFE"),
        L.way_mark("Mark Left", -2.4, F),
        L.way_mark("Mark Right", 0.4, F),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (-1, 0)),
        liquid("Lava", D[0], D[1] + 0.7, 12, "Decoy Lava"),
        *cup("Chest Lava", E[0], E[1], 2.0, 1.2, (-1, 0)),
        liquid("Lava", E[0], E[1] + 0.7, 12, "Chest Lava"),
        L.hero(-4.0, F),
    ])
    L.replay(97, "win", [L.pull(1.0, W, "right"), L.pull(5.5, LP, "left"), L.pull(8.5, G, "down")])
    L.replay(97, "lose", [L.pull(1.0, LP, "left")])
    types[97] = "BIG_COIN"


    # 98. Timed, two goblin races in one cascade: one goblin walks towards the princess along a
    # balcony whose last stretch is a pin, the other along the floor under it, and a weight
    # hangs on a rope just over the pin. Won: cut the rope as the balcony goblin comes under the
    # weight (it falls on him and stays on the pin), then pull the pin as the floor goblin comes
    # under it (the weight falls on to him), then the gate for the slow hero. Lost: the weight
    # let go while neither goblin is under it leaves one free to reach her; the gate first
    # loses the race; the shelf pin drops its rock on her; the lava over the hero burns him.
    BY = -2.4  # the top of the balcony
    T, R, SH, D, G = (2.2, BY - 0.14), (2.2, 2.05), (-1.2, 0.2), (-3.6, 1.6), (-2.7, F + 1.0)
    L.mission(98, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Balcony", 2.9, 5, BY, 0.4),
        pin("Balcony Pin", T[0], T[1], 2.0, (1, 0)),
        walker("Goblin Balcony", 4.3, BY, 12, "ARCHERY"),
        L.way_mark("Balcony Turn", 4.7, BY),
        inst("Goblin", "Goblin Floor", [4.4, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 12),
                                                                   s("Enemy", "selectedCategory", "BIG_KNIFE")]),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        pin("Shelf Pin", SH[0], SH[1], 2.0, (-1, 0)),
        L.wall("Shelf Stop", SH[0] + 1.15, SH[1] - 0.14, SH[1] + 0.9, 0.3),
        inst("Rock", "Shelf Rock", [SH[0], SH[1] + 0.6]),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (-1, 0)),
        liquid("Lava", D[0], D[1] + 0.7, 12, "Decoy Lava"),
        gate("Gate Pin", G[0]),
        inst("Princess", "Princess", [-1.2, F + 0.6]),
        L.slow_hero(-3.9, F, 3),
    ])
    L.replay(98, "win", [L.tap(2.2, R[0], R[1] - 1.5), L.pull(3.5, T, "right"), L.pull(5.0, G, "down")])
    L.replay(98, "lose", [L.pull(1.0, G, "down")])
    types[98] = "PRINCESS"

    # 99. Every hazard, the last goblin the hardest: on the hero's side a goblin with a big
    # knife waits behind the gate, and the sword lies on a pin over the hero; beyond a divider
    # an archer guards a lava pit under a roof whose hole is covered by a bridge pin, where a
    # third goblin stands over a saw; and high up the last goblin paces a ledge under a weight
    # on a rope. Won: the sword, then the gate (the armed hero cuts the first down); the bridge
    # pin (the third drops through the hole onto the saw) and the toxic water through the hole
    # onto the lava (its steam takes the archer), in either order; and the rope, cut while the
    # last goblin is under the weight. Lost: the gate before the sword; the shelf pin drops its
    # rock on the princess in her tower; the weight cut while he is elsewhere lands on the ledge
    # and leaves him pacing.
    RF = F + 2.5  # the roof of the archer's room
    X, G, S, W, RP, D = (-4.0, 0.2), (-2.9, F + 1.0), (3.2, RF - 0.14), (3.2, -1.0), (2.6, 5.6), (-3.6, 4.5)
    LE = 0.9  # the top of the last goblin's ledge
    L.mission(99, L.frame() + [
        L.floor("Floor Left", -5, 2.3, F, 1.0),
        L.floor("Pit Bottom", 2.3, 4.1, F - 0.5, 0.5),
        L.pool("Lava", 3.2, F - 0.2, 12),
        L.floor("Floor Right", 4.1, 5, F, 1.0),
        L.wall("Sword Shelf", -2.85, X[1] + 0.14, X[1] + 1.0, 0.3),
        pin("Sword Pin", X[0], X[1], 2.0, (-1, 0)),
        inst("Sword", "Sword", [-4.2, X[1] + 0.35]),
        gate("Gate Pin", G[0]),
        L.goblin("Goblin Knife", -2.35, F, "BIG_KNIFE"),
        L.wall("Divider", 0.6, F, RF, 0.3),
        L.goblin("Goblin Archer", 1.85, F, "ARCHERY", face_right=True),
        L.floor("Roof Left", 0.45, 2.2, RF, 0.3),
        L.floor("Roof Right", 4.2, 5, RF, 0.3),
        pin("Bridge Pin", S[0], S[1], 2.0, (1, 0)),
        L.goblin("Goblin Bridge", S[0], RF),
        inst("Saw", "Saw", [S[0], F + 0.5], scale=[0.6, 0.6]),
        *cup("Water", W[0], W[1], 2.0, 1.0, (1, 0)),
        liquid("Toxic_Water", W[0], W[1] + 0.6, 12, "Water"),
        L.floor("Ledge", 0.4, 4.8, LE, 0.3),
        walker("Goblin Ledge", 1.8, LE, 15),
        L.way_mark("Ledge Mark Left", 0.8, LE),
        L.way_mark("Ledge Mark Right", 4.3, LE),
        inst("Rope", "Rope", list(RP)),
        inst("Weight", "Weight", [RP[0], RP[1] - 3.0 + 0.5]),
        *tower(-3.6, 2.8),
        pin("Shelf Pin", D[0], D[1], 2.0, (-1, 0)),
        L.wall("Shelf Stop", D[0] + 1.15, D[1] - 0.14, D[1] + 0.9, 0.3),
        inst("Rock", "Shelf Rock", [D[0], D[1] + 0.6]),
        L.hero(-3.8, F),
    ])
    L.replay(99, "win", [L.pull(1.0, X, "left"), L.pull(3.0, S, "right"), L.pull(4.0, W, "right"),
                         L.pull(6.0, G, "down"), L.tap(7.0, RP[0], RP[1] - 1.5)])
    L.replay(99, "lose", [L.pull(1.0, G, "down")])
    types[99] = "GOBLIN"

    # 100. The last chest, every chapter's lesson once: the chest waits at the top of a column
    # of stages over a saw pit, its pin held by a lock pin at its handle (the blocked chain);
    # under it a tank of toxic water whose floor is a bar, under that a cup of lava, and at the
    # foot a shallow pit with a saw sunk in its floor, whose rim a goblin guards between it and
    # the hero's gate. The tank stands over the guard's half of the pit, so the steam rises
    # beside him, and the saw lies beside the chest's landing, on the hero's way. Lava pours
    # over the hero from a decoy cup. Won: the lava into the pit (it must fill it first), the
    # bar (the water falls through the empty cup and sets the pit, and its steam takes the
    # guard), the lock pin, the chest pin (the chest falls through the empty stages onto the
    # stone), and the gate once the water is falling (a goblin the steam takes leaves the hero
    # safe from it). Lost: the water first sets the lava in its own cup and the saw stays bare;
    # the chest down too soon lands in water or lava and burns; the gate before the water lets
    # the guard at the hero; the decoy burns him.
    X, XT = -0.4, -0.1  # the pit's middle; the tank and the chest stand over its near half
    C, K, B, LV, D, G = (XT, 4.3), (XT - 1.45, 4.3), (XT - 0.9, 1.6), (X, -1.4), (3.5, 1.2), (2.2, F + 1.0)
    SW = X + 0.85  # a small saw sunk in a slot in the pit's floor, on the hero's way to the chest
    L.mission(100, L.frame(F - 1.2) + [
        L.floor("Floor Left", -5, X - 1.2, F, 1.6),
        L.floor("Pit Bottom Left", X - 1.2, SW - 0.32, F - 0.6, 1.0),
        L.floor("Saw Slot", SW - 0.32, SW + 0.32, F - 1.15, 0.45),
        L.floor("Pit Bottom Right", SW + 0.32, X + 1.2, F - 0.6, 1.0),
        L.floor("Floor Right", X + 1.2, 5, F, 1.6),
        inst("Saw", "Saw", [SW, F - 0.86], scale=[0.5, 0.5]),
        # Wide enough for the chest to fall through once it is empty.
        pin("Lava Cup Pin", LV[0], LV[1], 3.4, (-1, 0), True),
        L.wall("Lava Cup Wall Left", X - 1.15, LV[1] + 0.14, LV[1] + 1.6, 0.3),
        L.wall("Lava Cup Wall Right", X + 1.15, LV[1] + 0.14, LV[1] + 1.6, 0.3),
        liquid("Lava", LV[0], LV[1] + 0.9, 26),
        # The bar slides away to the left, so the water falls on the guard's side first.
        *tank("Water Tank", XT, B[1], 1.9),
        liquid("Toxic_Water", XT, B[1] + 1.1, 22, "Water"),
        pin("Chest Pin", C[0], C[1], 2.0, (-1, 0)),
        inst("Chest", "Chest", [C[0], C[1] + 0.67]),
        pin("Lock Pin", K[0], K[1], 2.0, (0, 1)),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (1, 0)),
        liquid("Lava", D[0], D[1] + 0.7, 14, "Decoy Lava"),
        gate("Gate Pin", G[0]),
        L.goblin("Goblin", X + 1.45, F, "BIG_KNIFE", face_right=True),
        L.hero(3.9, F, face_right=False),
    ])
    L.replay(100, "win", [L.pull(1.0, LV, "left"), L.tap(4.0, B[0] + 0.9, B[1]), L.pull(6.0, K, "up"),
                          L.pull(7.0, C, "left"), L.pull(11.0, G, "down")])
    L.replay(100, "lose", [L.pull(1.0, G, "down")])
    types[100] = "BIG_COIN"

    return types
