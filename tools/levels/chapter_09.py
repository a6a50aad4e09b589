"""Chapter 9, missions 81 to 85: mastery, the first half.

Four or five pieces that bring back what the chapters before taught (water on lava, weight
floors, blocked pins, swords and goblins, shelters and goblin races, cooled-lava steps), so
that one wrong move fails. 81 is the breather. Each mission's comment says its idea, how it
is won and how it is lost.
"""

F = -6.0  # the top of the main floor


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def cup(name, x, y, length, depth, pull, kind=None, count=0, pour=True):
        """A cup on a pin that pours slowly; with `pour` off the pin goes at the usual pace (for a
        load, or lava that must land at once)."""
        return L.cup(name, x, y, length, depth, pull, L.pour_pin if pour else L.pin, kind, count)

    def gate(name, x, floor_y=F):
        return L.sunk_gate(name, x, floor_y)


    # 81. Breather: bridge, cool, open. A saw slot lies right behind the hero's gate and a lava
    # pit beyond it, before the coins; a weight waits high in a cup over the slot, water higher
    # still over the pit, and a small lava cup low over the hero. Won: the weight (it drops onto
    # the slot's lips and floors it) and the water (the pit sets), in either order and at any
    # pace, then the gate. Lost: the gate first, or before the weight, walks the hero onto the
    # saw; the gate without the water walks him into the hot pit; the lava cup burns him where
    # he stands.
    G = -5.0
    WT, W, D, GT = (-2.3, 3.0), (0.5, 4.6), (-3.95, -1.6), (-3.3, G + 1.0)
    L.mission(81, L.frame(G) + [
        L.floor("Floor Left", -5, -2.8, G, 2.0),
        L.floor("Lip Left", -2.8, -2.6, G - 0.9, 1.1),
        L.floor("Slot Bottom", -2.6, -2.0, -6.8, 0.2),
        L.floor("Lip Right", -2.0, -1.8, G - 0.9, 1.1),
        L.floor("Floor Middle", -1.8, -0.6, G, 2.0),
        L.floor("Lava Pit Bottom", -0.6, 1.6, G - 0.8, 1.2),
        L.floor("Floor Right", 1.6, 5, G, 2.0),
        inst("Saw", "Saw", [-2.3, -6.45], scale=[0.6, 0.6]),
        L.pool("Lava", 0.5, G - 0.4, 30),
        # Walls close round the weight, so the pin cannot drag it off the slot; a little drag, so
        # it takes its time and a gate opened first is opened too early.
        L.pin("Weight Pin", WT[0], WT[1], 2.0, (-1, 0)),
        L.wall("Weight Wall Left", WT[0] - 0.62, WT[1] + 0.14, WT[1] + 1.3, 0.3),
        L.wall("Weight Wall Right", WT[0] + 0.62, WT[1] + 0.14, WT[1] + 1.3, 0.3),
        inst("Weight", "Weight", [WT[0], WT[1] + 0.64], [s("Rigidbody", "linearDrag", 0.5)]),
        *cup("Water", W[0], W[1], 2.0, 1.2, (1, 0), "Water", 24),
        *cup("Decoy", D[0], D[1], 2.0, 1.0, (-1, 0), "Lava", 10),
        gate("Gate Pin", GT[0], G),
        L.hero(-4.2, G),
        L.coin("Coin 1", 3.2, G + 0.3), L.coin("Coin 2", 3.8, G + 0.3, "Gem"), L.coin("Coin 3", 4.4, G + 0.3),
    ])
    L.replay(81, "win", [L.pull(1.0, WT, "left"), L.pull(2.0, W, "right"), L.pull(6.0, GT, "down")])
    L.replay(81, "lose", [L.pull(1.0, GT, "down")])
    types[81] = "COIN"

    # 82. The gate holds the water: a chest sits in a cup over a lava pit with more lava in a cup
    # over it, a tank of water stands on a ledge over the hero, and the tank's wall on the pit
    # side is an upright pin standing on the hero's tall gate, so it knocks until the gate has
    # gone. The gate looks like the last move, but the hero walks for nothing until his chest is
    # down, so opening it first is safe. Won: the gate, the tank's pin (the water floods the pit
    # and sets it), a moment, then the chest onto the stone. Lost: the chest before the water,
    # or close behind it, burns in the lava; the top cup pours its lava on the chest.
    TP, C, LV, GT = (-2.5, -1.4), (-0.65, 0.2), (-0.65, 2.7), (-2.5, F + 1.7)
    L.mission(82, L.ground(-2.1, 0.8, 0.8) + [
        L.pool("Lava", -0.65, F - 0.4, 30),
        L.pin("Gate Pin", GT[0], GT[1], 3.4, (0, -1)),
        L.pin("Tank Pin", TP[0], TP[1], 2.0, (0, -1)),
        # Tilted a little towards the pin, so the water runs out of the tank instead of lingering.
        dict(L.floor("Tank Floor", -4.8, TP[0] + 0.1, TP[1] - 1.0, 0.3), rotation=-6),
        L.pool("Water", -3.6, TP[1] - 0.2, 26),
        *cup("Chest Cup", C[0], C[1], 2.0, 1.2, (1, 0), pour=False),
        inst("Chest", "Chest", [C[0], C[1] + 0.67]),
        *cup("Lava", LV[0], LV[1], 2.0, 1.2, (1, 0), "Lava", 14, pour=False),
        L.hero(-4.1, F),
    ])
    L.replay(82, "win", [L.pull(1.0, GT, "down"), L.pull(2.0, TP, "down"), L.pull(6.0, C, "right")])
    L.replay(82, "lose", [L.pull(1.0, C, "right")])
    types[82] = "BIG_COIN"

    # 83. One sword, three goblins, two hazards: a knife goblin waits right behind the hero's
    # gate, a bare-handed one stands in a walled basin on a pin laid over a saw pit, and an
    # archer paces a high ledge that a rock on a rope hangs over; the sword lies in a cup over
    # the hero's head and lava in a cup over the sword. The sword can reach only the first
    # goblin; the other two need the saw and the rock, and the princess in her tower makes the
    # hunt last until all three are dead. Won: the sword (he takes it), the trap pin, the rope,
    # in any order, then the gate: the knife goblin runs at the armed hero and falls. Lost: the
    # gate before the sword lets the knife goblin at the bare-handed hero; the top cup's lava
    # lands in the sword's cup, or on the hero under it, and goes down onto him with the sword.
    SW, TP, R, D, GT = (-4.2, -0.6), (0.55, F - 0.2), (3.7, 5.6), (-4.2, 2.6), (-3.0, F + 1.0)
    archer = L.goblin("Goblin Ledge", 3.0, -2.0, "ARCHERY")
    archer["set"].append(s("Enemy", "grounded", True))
    L.mission(83, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -0.15, F, 1.4),
        L.floor("Saw Pit Bottom", -0.15, 1.25, F - 1.0, 0.4),
        L.floor("Floor Right", 1.25, 5, F, 1.4),
        inst("Saw", "Saw", [TP[0], F - 0.62], scale=[0.7, 0.7]),
        L.pin("Trap Pin", TP[0], TP[1], 2.0, (1, 0)),
        *cup("Sword Cup", SW[0], SW[1], 2.0, 0.8, (-1, 0), pour=False),
        inst("Sword", "Sword", [SW[0], SW[1] + 0.35]),
        gate("Gate Pin", GT[0]),
        L.goblin("Goblin Gate", -2.3, F, "BIG_KNIFE"),
        L.wall("Basin Left", -0.85, F, F + 1.0, 0.3),
        L.wall("Basin Right", 1.95, F, F + 1.0, 0.3),
        L.goblin("Goblin Basin", TP[0], F),
        # The archer paces his ledge between two marks and passes under the rock now and then.
        L.floor("Ledge", 2.3, 5, -2.0, 0.4),
        L.way_mark("Ledge Mark Left", 2.5, -2.0),
        L.way_mark("Ledge Mark Right", 4.7, -2.0),
        archer,
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        # The princess watches from her tower, out of everyone's reach: with her in the level a
        # sword fight only clears the way, and every goblin has to die.
        L.floor("Tower Floor", 1.2, 2.8, 4.4, 0.3),
        inst("Princess", "Princess", [2.0, 4.4 + 0.6]),
        L.hero(-3.6, F),
    ])
    L.replay(83, "win", [L.pull(1.0, SW, "left"), L.pull(3.0, TP, "right"), L.tap(3.5, R[0], R[1] - 1.5),
                         L.pull(5.5, GT, "down")])
    L.replay(83, "lose", [L.pull(1.0, GT, "down")])
    types[83] = "GOBLIN"

    # 84. Shelter and race together: one goblin comes at the hero from behind over a pin laid
    # across a saw pit, another walks at the princess from the right under a pin that carries
    # two rocks, one over her head and one over his road; a bar beside her slides over her head,
    # and lava hangs over the slow hero. Won: pull the bridge before the first is across, slide
    # the shelter over her, drop the rocks as the second comes under his (a window of about
    # 1 s), then the gate. Lost: the rocks before the shelter crush her; the rocks late let the
    # goblin under the bar and on to her; a bridge left too long lets its goblin at the hero;
    # waiting lets both through; the lava burns the hero.
    BL, B, RP, D, GT = (-3.5, F - 0.2), (1.3, F + 1.75), (1.3, 1.5), (-2.2, 3.4), (-1.4, F + 1.0)
    L.mission(84, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -4.2, F, 1.4),
        L.floor("Saw Pit Bottom", -4.2, -2.8, F - 1.0, 0.4),
        L.floor("Floor Main", -2.8, 5, F, 1.4),
        inst("Saw", "Saw", [-3.5, F - 0.62], scale=[0.7, 0.7]),
        L.pin("Bridge Pin", BL[0], BL[1], 2.0, (-1, 0)),
        inst("Bar", "Shelter", list(B)),
        # Walled at both ends, so the pin drops its two rocks straight down: one over her, one
        # over the goblin's road.
        *cup("Rock Cup", RP[0], RP[1], 3.4, 1.2, (-1, 0), pour=False),
        inst("Rock", "Rock 1", [RP[0] - 0.88, RP[1] + 0.6]),
        inst("Rock", "Rock 2", [RP[0] + 0.88, RP[1] + 0.6]),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        gate("Gate Pin", GT[0]),
        inst("Princess", "Princess", [0.4, F + 0.6]),
        L.goblin("Goblin Left", -4.6, F, "ARCHERY", face_right=True),
        inst("Goblin", "Goblin Right", [4.4, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 18)]),
        L.slow_hero(-2.2),
    ])
    L.replay(84, "win", [L.pull(1.0, BL, "left"), L.tap(1.5, B[0] + 0.9, B[1]), L.pull(2.0, RP, "left"),
                         L.pull(2.6, GT, "down")])
    L.replay(84, "lose", [L.pull(1.0, BL, "left"), L.pull(1.6, RP, "left")])
    types[84] = "PRINCESS"

    # 85. Rock stairs built from cooled lava: the hero's ledge and, a little lower, the coins'
    # platform stand over a valley with a saw slot at the platform's foot; a long pin under a
    # lava cup over the slot lies on the top of the hero's gate, so the gate knocks until the
    # lava is out; water hangs over the lava, a guard with a knife waits on the platform under
    # a rock on a rope, and lava hangs over the hero. Won: the lava (it heaps in the slot
    # against the platform), the water (the heap sets into a stone ramp over the saw), the rope
    # (the rock kills the guard) and the gate, the rope at any time: the hero drops into the
    # valley and climbs the stone up to the coins. Lost: the water first sets the lava in its
    # cup, and the hero walks into the bare slot onto the saw; the gate before the water walks
    # him into the hot lava; with the rope whole, the guard meets him at the top of the stairs;
    # the lava over him burns him.
    # The coins' platform stands at P, the hero's ledge higher at HL, the valley floor between
    # at F: the guard, at the platform's height, sees the hero neither on his ledge nor down in
    # the valley, only once he has climbed up.
    P, HL = -5.3, -4.6
    LP, W, R, D, GT = (0.1, -2.2), (0.6, 2.4), (2.7, 1.6), (-3.6, -0.2), (-2.2, HL + 1.0)
    L.mission(85, L.frame(F - 1.0) + [
        L.floor("Hero Ledge", -5, -1.4, HL, HL - F + 1.2),
        L.floor("Valley", -1.4, 0.4, F, 1.2),
        L.floor("Slot Bottom", 0.4, 1.4, F - 0.8, 0.4),
        L.floor("Coin Platform", 1.4, 5, P, P - F + 1.2),
        inst("Saw", "Saw", [0.9, F - 0.45], scale=[0.6, 0.6]),
        L.pour_pin("Lava Pin", LP[0], LP[1], 5.4, (-1, 0)),
        L.wall("Lava Wall Left", -0.55, LP[1] + 0.14, LP[1] + 1.9, 0.3),
        L.wall("Lava Wall Right", 1.25, LP[1] + 0.14, LP[1] + 1.9, 0.3),
        dict(L.pool("Lava", 0.35, LP[1] + 0.9, 36), name="Stair Lava"),
        *cup("Water", W[0], W[1], 2.0, 1.2, (1, 0), "Water", 24),
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        L.goblin("Guard", R[0], P, "BIG_KNIFE"),
        *cup("Decoy", D[0], D[1], 2.0, 1.0, (-1, 0), "Lava", 10),
        L.pin("Gate Pin", GT[0], GT[1], 2.0, (0, 1)),
        L.wall("Gate Column", GT[0], GT[1] + 8.7, 7.0, 0.5),
        L.hero(-3.0, HL),
        L.coin("Coin 1", 3.6, P + 0.3), L.coin("Coin 2", 4.1, P + 0.3, "Gem"), L.coin("Coin 3", 4.6, P + 0.3),
    ])
    L.replay(85, "win", [L.pull(1.0, LP, "left"), L.pull(3.0, W, "right"), L.tap(4.0, R[0], R[1] - 1.5),
                         L.pull(7.0, GT, "up")])
    L.replay(85, "lose", [L.pull(1.0, LP, "left"), L.pull(2.6, GT, "up")])
    types[85] = "COIN"

    return types
