"""Chapter 7, missions 61 to 70: cascades.

Tall levels over the whole screen: liquids fall through two or three stages of cups, pins and
bars on their way down, and each pin passes the load on. Each mission's comment says its idea,
how it is won and how it is lost.
"""

F = -6.0  # the top of the main floor


def pin(L, name, x, y, length, pull, slow=False):
    return L.far_pin(name, x, y, length, pull, slow)

def cup(L, name, x, y, length, depth, pull, walls=(True, True), slow=True):
    return L.cup(name, x, y, length, depth, pull, lambda *a: L.far_pin(*a, slow), walls=walls)

def gate(L, name, x, floor_y=F):
    return L.sunk_gate(name, x, floor_y, L.far_pin)



def build(L):
    types = {}
    inst, s = L.inst, L.s

    def bar(name, x, y):
        """A bar whose box starts at x + 0.9 and slides to x - 0.9 on a tap."""
        return inst("Bar", name, [x, y])

    def mbar(name, x, y):
        """A bar whose box starts at x - 0.9 and slides to x + 0.9 on a tap."""
        return inst("Bar", name, [x, y], scale=[-1, 1])

    # 61. Breather, the cascade (hints in order): water waits at the top of the screen, an
    # empty cup hangs under it, and a lava pit lies between the hero's gate and a coin heap.
    # Won: the top pin drops the water into the middle cup, the middle pin passes it on into
    # the pit, which sets, then the gate. Lost: the gate before the pit has set walks the hero
    # into the lava.
    T, M, G = (0.8, 3.4), (0.8, -0.8), (-0.9, F + 1.0)
    # The heap lies in a dip wide and deep enough that no coin bounces out of it and rolls into
    # the pit before the hero comes.
    L.mission(61, L.ground(-0.4, 2.0)[:-1] + [
        L.floor("Floor Right", 2.0, 2.8, F, 1.0),
        L.floor("Heap Dip", 2.8, 5, F - 0.9, 0.4),
        # Lava enough that the stone reaches the pit's rims and the hero walks out onto the floor.
        L.pool("Lava", 0.8, F - 0.3, 26),
        *cup(L, "Top Cup", T[0], T[1], 2.0, 1.6, (-1, 0)),
        L.pool("Water", T[0], T[1] + 0.9, 22),
        *cup(L, "Middle Cup", M[0], M[1], 2.0, 2.0, (1, 0)),
        gate(L, "Gate Pin", G[0]),
        L.hero(-1.7, F),
        inst("Coin_Spawner", "Coin Spawner", [3.9, F - 0.4], [s("Mission_Instantiation", "totalCoin", 8)]),
        L.hints(2.0, inst("Tut_Swipe_Left", "Top Hint", list(T)),
                inst("Tut_Swipe", "Middle Hint", list(M)),
                inst("Tut_Swipe_Down", "Gate Hint", [G[0], G[1] + 0.3])),
    ])
    L.replay(61, "win", [L.pull(1.0, T, "left"), L.pull(6.0, M, "right"), L.pull(11.5, G, "down")])
    L.replay(61, "lose", [L.pull(1.0, G, "down")])
    types[61] = "BIG_COIN"

    # 62. Keep the heap out of the lava: a coin heap sits high on a bar, a shelf pin catches it
    # halfway down, and under the shelf lies a lava pit the hero must enter to fetch it; water
    # hangs over the pit's near end. Won: water first (the pit sets), the bar drops the heap on
    # the shelf, the shelf pin drops it onto stone, then the gate. Lost: the heap down before
    # the water burns its coins; the gate first walks the hero into the hot pit.
    W, SH, BR, G = (0.4, 0.6), (3.1, -1.6), (1.7, 2.83), (-1.6, F + 1.0)
    L.mission(62, L.ground(-0.6, 5) + [
        # A step at the pit's far end, where the heap comes down: no lava lies in the corner
        # there, out of the water's reach.
        L.floor("Pit Step", 3.6, 5, F - 0.3, 0.3),
        L.pool("Lava", 2.1, F - 0.3, 30),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.8, 24),
        L.wall("Shelf Wall", 1.55, SH[1] + 0.14, SH[1] + 1.6, 0.3),
        pin(L, "Shelf Pin", SH[0], SH[1], 3.4, (1, 0)),
        L.wall("Heap Cup Wall", 1.65, BR[1] + 0.17, 5.5, 0.3),
        # No wider than the bar's slide, so every coin drops when it goes.
        L.wall("Heap Cup Right", 3.75, BR[1] - 0.17, 5.5, 0.3),
        bar("Heap Bar", BR[0], BR[1]),
        # The coin the hero is after lies at the bottom of the heap, so it comes down first and
        # lands under the others, where he can reach it, not on top of the pile.
        L.coin("Coin", 2.7, BR[1] + 0.42),
        inst("Coin_Spawner", "Coin Spawner", [2.7, 4.6], [s("Mission_Instantiation", "totalCoin", 13)]),
        gate(L, "Gate Pin", G[0]),
        L.hero(-3.4, F),
    ])
    L.replay(62, "win", [L.pull(1.0, W, "left"), L.tap(4.0, BR[0] + 1.0, BR[1]), L.pull(7.0, SH, "right"),
                         L.pull(10.0, G, "down")])
    L.replay(62, "lose", [L.tap(1.0, BR[0] + 1.0, BR[1]), L.pull(3.0, SH, "right")])
    types[62] = "BIG_COIN"

    # 63. A three-stage cascade over a saw pit: water at the top, lava under it, an empty
    # funnel cup under that, and the pit between the hero's gate and the coins. Won: the lava
    # first, into the funnel, the funnel on into the pit, then the water through both empty
    # cups sets it into a bridge, then the gate. Lost: the water pulled early sets the lava in
    # its own cup and the pit keeps its saw; the gate first drops the hero onto it.
    W, Lv, FN, G = (0.4, 4.0), (0.4, 1.0), (0.4, -2.2), (-1.6, F + 1.0)
    # The funnel is no wider than the lava cup over it, so the lava falls into the middle of the
    # pit instead of splashing over its rim onto the coins; the saw sits low, under the stone.
    L.mission(63, L.ground(-0.8, 1.6, 1.0) + [
        inst("Saw", "Saw", [0.4, F - 0.8], scale=[0.7, 0.7]),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.8, 24),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 2.0, 1.6, (1, 0)),
        L.pool("Lava", Lv[0], Lv[1] + 0.9, 30),
        *cup(L, "Funnel", FN[0], FN[1], 2.0, 2.4, (-1, 0)),
        gate(L, "Gate Pin", G[0]),
        L.hero(-3.2, F),
        L.coin("Coin 1", 2.8, F + 0.3), L.coin("Coin 2", 3.5, F + 0.3, "Gem"), L.coin("Coin 3", 4.2, F + 0.3),
    ])
    L.replay(63, "win", [L.pull(1.0, Lv, "right"), L.pull(3.0, FN, "left"), L.pull(5.5, W, "left"),
                         L.pull(9.0, G, "down")])
    L.replay(63, "lose", [L.pull(1.0, W, "left"), L.pull(3.0, Lv, "right"), L.pull(5.0, FN, "left"),
                          L.pull(7.0, G, "down")])
    types[63] = "COIN"

    # 64. Lava cascades onto the goblins: it waits at the top, falls into a middle cup and from
    # there onto a tray with two holes, the near one over the hero, the far one over the two
    # goblins beyond the divider; the bar starts under the far hole. Won: slide the bar under
    # the hero's hole, then lava and the middle pin pour it down on the goblins. Lost: pouring
    # with the bar unmoved drops the lava on the hero; the gate in the divider lets the armed
    # goblins at him.
    A, M, BR, G = (0.3, 4.2), (0.3, 1.3), (0.4, -1.17), (0.4, F + 1.0)
    L.mission(64, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Divider", 0.4, F + 2.0, -1.4, 0.3),
        gate(L, "Gate Pin", G[0]),
        L.floor("Tray Left", -4.8, -1.1, -1.0),
        L.floor("Tray Middle", 0.1, 0.7, -1.0),
        L.floor("Tray Right", 1.9, 4.8, -1.0),
        bar("Shutter", BR[0], BR[1]),
        *cup(L, "Lava Cup", A[0], A[1], 2.0, 1.4, (1, 0)),
        L.pool("Lava", A[0], A[1] + 0.8, 30),
        *cup(L, "Middle Cup", M[0], M[1], 2.0, 1.8, (-1, 0)),
        L.hero(-3.0, F),
        L.goblin("Goblin 1", 1.6, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 3.6, F, "ARCHERY"),
    ])
    L.replay(64, "win", [L.tap(1.0, BR[0] + 0.9, BR[1]), L.pull(2.0, A, "right"), L.pull(4.0, M, "left")])
    L.replay(64, "lose", [L.pull(1.0, A, "right"), L.pull(3.0, M, "left")])
    types[64] = "GOBLIN"

    # 65. Timed, a cascade beside the princess: a goblin at the foot of two stages of lava
    # walks towards her at once, and the slow hero waits behind his gate. Won: cut the weight
    # first, it lands between them and closes her side; then the gate, and the hero walks to
    # her. The lava may then burn the goblin: the weight holds it back from her. Lost: waiting,
    # or the gate first, lets the goblin reach her before the hero does; the lava poured
    # before the weight is down runs along the floor to her.
    A, M, R, G = (3.7, 2.2), (3.7, -2.2), (1.9, 3.4), (-1.2, F + 1.0)
    L.mission(65, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.goblin("Goblin", 4.5, F, "BIG_KNIFE"),
        *cup(L, "Lava Cup", A[0], A[1], 2.0, 1.2, (1, 0)),
        L.pool("Lava", A[0], A[1] + 0.7, 16),
        *cup(L, "Middle Cup", M[0], M[1], 2.0, 1.6, (1, 0)),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        gate(L, "Gate Pin", G[0]),
        inst("Princess", "Princess", [0.5, F + 0.6]),
        inst("Hero", "Hero", [-2.0, F + L.CHAR_H / 2], [s("Player", "sensitivity", 4)], scale=[-1, 1]),
    ])
    L.replay(65, "win", [L.tap(1.0, R[0], R[1] - 1.5), L.pull(2.5, A, "right"), L.pull(4.5, M, "right"),
                         L.pull(9.0, G, "down")])
    L.replay(65, "lose", [L.pull(1.0, G, "down")])
    types[65] = "PRINCESS"

    # 66. Race the lava down the shaft: a lava tank and a water tank, each with a bar for its
    # floor, hang one over the other above a saw pit; a chest waits on a pin beside the shaft.
    # Won: the lava's bar first (the lava drops into the pit), then the water's bar (it falls
    # through the empty tank and sets the pit), then the chest down onto the stone, then the
    # gate. Lost: the chest before the water burns in the hot pit; the water first sets the
    # lava inside its own tank, and the saw stays bare under the hero's feet.
    # The bars open on the chest's side first, so both pours lean that way; the pit is no wider
    # than the lava fills and the saw sits low in it, so the lava sets level over it every time.
    BL, BW, C, G = (0.3, -0.6), (0.3, 3.2), (-2.6, -3.2), (2.8, F + 1.0)
    L.mission(66, L.ground(-2.9, 0.6) + [
        inst("Saw", "Saw", [-0.9, F - 0.5], scale=[0.5, 0.5]),
        L.wall("Lava Tank Left", -1.65, BL[1] + 0.17, BL[1] + 2.0, 0.3),
        L.wall("Lava Tank Right", 0.45, BL[1] + 0.17, BL[1] + 2.0, 0.3),
        mbar("Lava Bar", BL[0], BL[1]),
        L.pool("Lava", -0.6, BL[1] + 1.0, 30),
        L.wall("Water Tank Left", -1.65, BW[1] + 0.17, BW[1] + 2.0, 0.3),
        L.wall("Water Tank Right", 0.45, BW[1] + 0.17, BW[1] + 2.0, 0.3),
        mbar("Water Bar", BW[0], BW[1]),
        L.pool("Water", -0.6, BW[1] + 1.0, 24),
        pin(L, "Chest Pin", C[0], C[1], 2.0, (-1, 0)),
        inst("Chest", "Chest", [C[0] + 0.3, C[1] + 0.67]),
        gate(L, "Gate Pin", G[0]),
        L.hero(4.0, F, face_right=False),
    ])
    L.replay(66, "win", [L.tap(1.0, BL[0] - 0.9, BL[1]), L.tap(3.0, BW[0] - 0.9, BW[1]),
                         L.pull(5.5, C, "left"), L.pull(6.5, G, "down")])
    L.replay(66, "lose", [L.tap(1.0, BL[0] - 0.9, BL[1]), L.pull(3.0, C, "left")])
    types[66] = "BIG_COIN"

    # 67. Drop the hero through two stages: he waits in a cell at the top of a shaft, a goblin
    # stands on the pin floor of the stage under him, and a lava pit lies at its foot beside
    # the coins. Won: the goblin's floor pin first drops him into the hot pit, then the water
    # beside the shaft sets it, and only then the hero's floor pin: he falls through both
    # stages onto the stone and walks to the coins. Lost: the hero's pin first drops him onto
    # the goblin; the water first lets the goblin land safe on stone, where he waits for the
    # hero; the lava over the hero's cell burns him.
    H1, H2, LC, W = (-3.3, 2.4), (-3.3, -1.6), (-3.5, 4.6), (-1.1, -3.2)
    L.mission(67, L.ground(-5, -0.4, depth=0.4) + [
        L.pool("Lava", -2.6, F - 0.3, 24),
        L.wall("Shaft Wall", -2.0, H2[1] + 0.14, 5.0, 0.3),
        pin(L, "Hero Pin", H1[0], H1[1], 3.4, (-1, 0)),
        # Close to the shaft wall, so he waits instead of pacing his cell.
        L.hero(-2.6, H1[1] + 0.14, face_right=True),
        pin(L, "Goblin Pin", H2[0], H2[1], 3.4, (-1, 0)),
        L.goblin("Goblin", -4.2, H2[1] + 0.14, "ARCHERY", face_right=True),
        *cup(L, "Lava Cup", LC[0], LC[1], 2.0, 1.0, (-1, 0)),
        L.pool("Lava", LC[0], LC[1] + 0.6, 12),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (1, 0)),
        L.pool("Water", W[0], W[1] + 0.8, 22),
        L.coin("Coin 1", 0.8, F + 0.3), L.coin("Coin 2", 1.5, F + 0.3, "Gem"), L.coin("Coin 3", 2.2, F + 0.3),
    ])
    L.replay(67, "win", [L.pull(1.0, H2, "left"), L.pull(3.0, W, "right"), L.pull(6.0, H1, "left")])
    L.replay(67, "lose", [L.pull(1.0, H1, "left")])
    types[67] = "COIN"

    # 68. Rocks and lava share one shaft: a rock hangs at its top, lava waits in the middle on a
    # pin, and the shaft's floor pin at the bottom opens over two goblins; the hero waits
    # behind his gate. Won: the lava pin, then the shaft pin: the lava pours onto the goblins
    # (the rock after them, if the player likes). Lost: the rope first drops the rock into the
    # lava, which sets to stone in the shaft and never reaches the goblins; the gate lets the
    # goblins at the hero.
    R, Lv, SP, G = (0.0, 5.6), (0.0, 0.6), (0.0, -2.6), (-2.2, F + 1.0)
    L.mission(68, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Shaft Left", -0.85, SP[1] + 0.14, 4.6, 0.3),
        L.wall("Shaft Right", 0.85, SP[1] + 0.14, 4.6, 0.3),
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        pin(L, "Lava Pin", Lv[0], Lv[1], 2.0, (-1, 0), True),
        L.pool("Lava", Lv[0], Lv[1] + 0.9, 20),
        pin(L, "Shaft Pin", SP[0], SP[1], 2.0, (1, 0), True),
        L.goblin("Goblin 1", 0.6, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 2.4, F, "ARCHERY"),
        gate(L, "Gate Pin", G[0]),
        L.hero(-3.4, F),
    ])
    L.replay(68, "win", [L.pull(1.0, Lv, "left"), L.pull(3.0, SP, "right")])
    L.replay(68, "lose", [L.tap(1.0, R[0], R[1] - 1.5), L.pull(3.0, Lv, "left"), L.pull(5.0, SP, "right"),
                          L.pull(8.0, G, "down")])
    types[68] = "GOBLIN"

    # 69. The chest rides the cascade down: it sits on a pin at the top of a shaft, a water
    # tank with a bar for its floor hangs under it, and a lava pit lies at the shaft's foot
    # beyond the hero's gate. Won: the bar first drops the water into the pit, which sets,
    # then the chest falls through the empty tank onto the stone, then the gate. (The chest
    # may also ride down in the tank with the water, which shields it.) Lost: the lava over
    # the hero burns him.
    C, BR, Lv, G = (2.9, 3.4), (2.0, 0.2), (-3.3, 1.2), (-1.4, F + 1.0)
    L.mission(69, L.ground(0.9, 5) + [
        L.pool("Lava", 2.9, F - 0.3, 26),
        L.wall("Tank Left", 1.85, BR[1] + 0.17, BR[1] + 2.2, 0.3),
        L.wall("Tank Right", 3.95, BR[1] + 0.17, BR[1] + 2.2, 0.3),
        bar("Tank Bar", BR[0], BR[1]),
        L.pool("Water", 2.9, BR[1] + 1.0, 24),
        pin(L, "Chest Pin", C[0], C[1], 2.0, (1, 0)),
        inst("Chest", "Chest", [C[0], C[1] + 0.67]),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 2.0, 1.2, (-1, 0)),
        L.pool("Lava", Lv[0], Lv[1] + 0.7, 14),
        gate(L, "Gate Pin", G[0]),
        L.hero(-3.4, F),
    ])
    L.replay(69, "win", [L.tap(1.0, BR[0] + 0.9, BR[1]), L.pull(4.0, C, "right"), L.pull(7.0, G, "down")])
    L.replay(69, "lose", [L.pull(1.0, Lv, "left")])
    types[69] = "BIG_COIN"

    # 70. Chapter test, a cascade over the whole height: water at the top on a pin, lava in a
    # tank whose floor is a bar, an empty funnel cup, and a saw pit between the hero's gate
    # and the coins; more lava hangs over the hero. Won: open the funnel first, slide the bar
    # (the lava falls straight into the pit), then the water through both empty stages sets
    # the pit into a bridge, then the gate. Lost: the lava caught in the funnel is dragged out
    # over the hero's floor when its pin goes; the water too early sets the lava high up and
    # the saw stays bare; the gate first drops the hero onto the saw; the lava over him burns
    # him.
    # The lava's tank is no wider than the bar's slide, so the slide opens all of it at once.
    W, BR, FN, D, G = (2.0, 4.4), (1.1, 1.4), (2.0, -1.8), (-3.4, 0.8), (0.0, F + 1.0)
    # The pit is deep and the saw sunk low in it, so the lava sets well over the saw and its
    # splash stays under the rim instead of reaching the first coin.
    L.mission(70, L.ground(0.8, 3.2, 1.4) + [
        inst("Saw", "Saw", [2.0, F - 1.3], scale=[0.7, 0.7]),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.2, (1, 0)),
        L.pool("Water", W[0], W[1] + 0.7, 22),
        L.wall("Lava Tank Left", BR[0] + 0.05, BR[1] + 0.17, BR[1] + 2.0, 0.3),
        L.wall("Lava Tank Right", BR[0] + 1.75, BR[1] + 0.17, BR[1] + 2.0, 0.3),
        bar("Lava Bar", BR[0], BR[1]),
        L.pool("Lava", BR[0] + 0.9, BR[1] + 1.0, 30),
        *cup(L, "Funnel", FN[0], FN[1], 3.4, 1.8, (-1, 0)),
        *cup(L, "Hero Lava", D[0], D[1], 2.0, 1.2, (-1, 0)),
        L.pool("Lava", D[0], D[1] + 0.7, 14),
        gate(L, "Gate Pin", G[0]),
        L.hero(-1.4, F),
        L.coin("Coin 1", 3.7, F + 0.3), L.coin("Coin 2", 4.2, F + 0.3, "Stack"), L.coin("Coin 3", 4.6, F + 0.3),
    ])
    L.replay(70, "win", [L.pull(1.0, FN, "left"), L.tap(2.0, BR[0] + 0.9, BR[1]), L.pull(3.0, W, "right"),
                         L.pull(6.0, G, "down")])
    L.replay(70, "lose", [L.pull(1.0, W, "right"), L.tap(3.0, BR[0] + 0.9, BR[1]), L.pull(5.0, FN, "left"),
                          L.pull(7.0, G, "down")])
    types[70] = "COIN"

    return types
