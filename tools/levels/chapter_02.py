"""Chapter 2, missions 11 to 20: order matters.

Two or three pins whose order decides: water before lava, the gate only after the lava has
cooled, a pin blocked by another pin, coins that must not meet lava, a first chest. Each
mission's comment says its idea, how it is won and how it is lost.
"""
import math

F = -6.0  # the top of the main floor


def pin(L, name, x, y, length, pull):
    return L.far_pin(name, x, y, length, pull)

def cup(L, name, x, y, length, depth, pull, walls=(True, True)):
    return L.cup(name, x, y, length, depth, pull, L.far_pin, walls=walls)

def gate(L, name, x, floor_y=F, pull=(0, -1)):
    """A short upright pin standing on the floor; pulled down, it sinks out of sight."""
    return pin(L, name, x, floor_y + 1.0, 2.0, pull)



def build(L):
    types = {}

    # 11. A chest over lava (the chapter's hint). A chest hangs on a rope over a lava pit in
    # front of the hero; a cup of water hangs higher up, beside it. Won: water first, and the
    # pit sets to rock, then the rope: the chest lands on the rock. Lost: the rope first (or
    # too soon after the water, which has further to fall): the chest burns in the lava.
    W, R = (1.7, 2.6), (3.7, 3.6)
    L.mission(11, L.ground(0.9, 5) + [
        L.pool("Lava", 2.9, F - 0.3, 22),
        L.inst("Rope", "Rope", list(R)),
        L.inst("Chest", "Chest", [R[0], R[1] - 3.0 + 0.5]),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.8, 24),
        L.hero(-3.6, F),
        # The rope's hint waits until the water has set the lava.
        L.hints(2.0, L.inst("Tut_Swipe_Left", "Water Hint", list(W)),
                L.inst("Tut_Tap", "Rope Hint", [R[0], R[1] - 1.5])),
    ])
    L.replay(11, "win", [L.pull(1.0, W, "left"), L.tap(5.0, R[0], R[1] - 1.5)])
    L.replay(11, "lose", [L.tap(1.0, R[0], R[1] - 1.5)])
    types[11] = "BIG_COIN"

    # 12. The gate is the lava's wall (a first chest). A long pin stands in front of the hero
    # and is also the left wall of a lava cup on a ledge above him; water waits higher up.
    # Won: water first; the lava sets in its cup, then the gate sinks and the hero walks under
    # the ledge to the chest. Lost: the gate first (or too soon): the open cup pours its lava
    # onto the hero.
    G, W = (-2.9, F + 2.7), (-1.9, 2.2)
    ledge = -3.4
    L.mission(12, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.hero(-4.5, F),
        pin(L, "Gate Pin", G[0], G[1], 5.4, (0, -1)),
        L.floor("Ledge", G[0] + 0.14, -0.9, ledge, 0.4),
        L.wall("Ledge Wall", -1.05, ledge, ledge + 2.0, 0.3),
        L.pool("Lava", -1.9, ledge + 0.8, 30),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.4, (1, 0)),
        L.pool("Water", W[0], W[1] + 0.8, 24),
        L.inst("Chest", "Chest", [3.2, F + 0.53]),
    ])
    L.replay(12, "win", [L.pull(1.0, W, "right"), L.pull(3.5, G, "down")])
    L.replay(12, "lose", [L.pull(1.0, G, "down")])
    types[12] = "BIG_COIN"

    # 13. The lava has a job first. A saw waits in a deep pit between the hero's gate and the
    # coins; a cup of lava hangs over the pit and a cup of water over that. Won: the lava
    # fills the pit, the water falls through the empty cup and sets it into a bridge, then
    # the gate. Lost: the water first (it sets the lava in its cup, the pit stays empty and
    # the gate drops the hero onto the saw), the gate first (the saw), or the gate before the
    # water (the hero walks into the hot pit). The gate stands at the pit's brim: lava spilt over
    # it lies against the gate and sets with the rest, not hot and apart in the hero's way.
    Lv, W, G = (-1.0, -1.2), (-1.0, 1.2), (-2.75, F + 1.0)
    L.mission(13, L.ground(-2.6, 0.6, 1.0) + [
        L.hero(-3.9, F),
        gate(L, "Gate Pin", G[0]),
        L.inst("Saw", "Saw", [-1.0, F - 1.0 + 0.4], scale=[0.7, 0.7]),
        L.coin("Coin 1", 2.6, F + 0.3), L.coin("Coin 2", 3.3, F + 0.3, "Stack"),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 3.4, 1.6, (1, 0)),
        L.pool("Lava", Lv[0], Lv[1] + 0.9, 60),
        *cup(L, "Water Cup", W[0], W[1], 3.4, 1.6, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 50),
    ])
    L.replay(13, "win", [L.pull(1.0, Lv, "right"), L.pull(3.5, W, "left"), L.pull(6.5, G, "down")])
    L.replay(13, "lose", [L.pull(1.0, W, "left"), L.pull(3.5, Lv, "right"), L.pull(5.0, G, "down")])
    types[13] = "COIN"

    # 14. Blocked by the lava. The coin cup's pin knocks: the lava cup's pin lies at its tip.
    # The lava has to go first, into the pit between the coins and the hero, and the water
    # (its cup hangs over the pit) has to set it before the coins land. Won: lava, water, coins
    # (or water, lava, coins). Lost: the coins soon after the lava; the hero walks into it.
    C, Lv, W = (-3.2, -1.0), (-0.35, -1.0), (1.9, 2.8)
    L.mission(14, L.ground(-1.6, 2.6) + [
        L.hero(3.4, F, face_right=False),
        *cup(L, "Coin Cup", C[0], C[1], 3.4, 1.4, (1, 0), (False, True)),
        L.coin("Coin 1", -4.2, C[1] + 0.45), L.coin("Coin 2", -3.4, C[1] + 0.45, "Silver"),
        L.coin("Coin 3", -2.6, C[1] + 0.45, "Gem"),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 2.0, 1.6, (1, 0)),
        L.pool("Lava", Lv[0], Lv[1] + 0.9, 28),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 26),
    ])
    L.replay(14, "win", [L.pull(1.0, Lv, "right"), L.pull(3.0, W, "right"), L.pull(5.0, C, "right")])
    L.replay(14, "lose", [L.pull(1.0, Lv, "right"), L.pull(3.0, C, "right")])
    types[14] = "COIN"

    # 15. Drop the hero. He waits in a cell on a pin, high over a lava pit; the princess stands
    # beyond the pit, too far for him to see. Won: water first, and the pit sets, then the
    # cell's pin: he lands on rock, now near her, and walks over. Lost: the pin first (or the
    # water too late behind it): he drops into the lava.
    H, W = (-0.3, -1.6), (-2.3, 1.6)
    L.mission(15, L.ground(-3.2, 0.8) + [
        L.pool("Lava", -1.2, F - 0.3, 44),
        L.inst("Princess", "Princess", [2.4, F + 0.6]),
        pin(L, "Cell Pin", H[0], H[1], 2.0, (-1, 0)),
        L.wall("Cell Left", H[0] - 0.85, H[1] + 0.14, H[1] + 2.0, 0.3),
        L.wall("Cell Right", H[0] + 0.85, H[1] + 0.14, H[1] + 2.0, 0.3),
        L.hero(H[0], H[1] + 0.14),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 26),
    ])
    L.replay(15, "win", [L.pull(1.0, W, "left"), L.pull(3.5, H, "left")])
    L.replay(15, "lose", [L.pull(1.0, H, "left")])
    types[15] = "PRINCESS"

    # 16. One pin, two loads. A long pin holds two cups of lava: one over the hero, one over a
    # goblin in the next room; water hangs over the hero's cup. The pin slides out under the
    # hero's cup first. Won: water first, which sets the hero's lava, then the long pin: the
    # goblin's lava is still hot and takes him. Lost: the long pin first (or before the water
    # has landed): the hero's cup empties on him.
    P, W = (-2.15, -1.0), (-3.7, 2.0)
    L.mission(16, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.hero(-3.7, F),
        L.wall("Room Wall", -2.0, F, P[1] - 0.14, 0.4),
        L.goblin("Goblin", -0.5, F),
        pin(L, "Lava Pin", P[0], P[1], 5.4, (1, 0)),
        L.wall("Hero Cup Wall", -2.45, P[1] + 0.14, P[1] + 1.8, 0.3),
        L.pool("Lava", -3.7, P[1] + 0.9, 22),
        L.wall("Goblin Cup Left", -1.55, P[1] + 0.14, P[1] + 1.8, 0.3),
        L.wall("Goblin Cup Right", 0.55, P[1] + 0.14, P[1] + 1.8, 0.3),
        L.inst("Lava_Pool", "Goblin Lava Pool", [-0.5, P[1] + 0.9],
               [L.s("Liquid_Instantiator", "sizeOfLiquid", 22)]),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 26),
    ])
    L.replay(16, "win", [L.pull(1.0, W, "left"), L.pull(3.5, (P[0] + 1.0, P[1]), "right")])
    L.replay(16, "lose", [L.pull(1.0, (P[0] + 1.0, P[1]), "right")])
    types[16] = "GOBLIN"

    # 17. Three pins in a chain (a first chest). Three cups sit end to end, each pin's tip
    # against the next one's grab: water on the left pin, lava in the middle, the chest on the
    # right, all pulled left. Only the water's pin is free, so the chain gives the order, and
    # the timing is the player's: the lava must land on water that has spread over the pit
    # between the hero and the chest. Won: water, a moment, lava, the chest. Lost: the three
    # in a hurry: the lava lands on a dry pit and the hero walks into it.
    W, Lv, C = (-0.6, 1.8), (1.55, 1.8), (3.7, 1.8)
    L.mission(17, L.ground(-3.0, 2.6) + [
        L.hero(-3.9, F),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (-1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 30),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 2.0, 1.6, (-1, 0)),
        L.pool("Lava", Lv[0], Lv[1] + 0.9, 30),
        *cup(L, "Chest Cup", C[0], C[1], 2.0, 1.6, (-1, 0), (False, False)),
        L.inst("Chest", "Chest", [C[0] + 0.3, C[1] + 0.67]),
    ])
    L.replay(17, "win", [L.pull(1.0, W, "left"), L.pull(3.0, Lv, "left"), L.pull(5.0, C, "left")])
    L.replay(17, "lose", [L.pull(1.0, W, "left"), L.pull(2.0, Lv, "left"), L.pull(2.3, C, "left")])
    types[17] = "BIG_COIN"

    # 18. The princess on a bridge. She stands on a long pin laid over a pit, and a cup of
    # lava stands on the same pin beside her; the hero's gate hangs just above the pin's end,
    # so it knocks until the bridge is gone. Water hangs over the lava. Won: water first (the
    # lava sets in its cup), then the bridge (she drops into the pit, near the hero), then the
    # gate. Lost: the bridge while the lava is hot: it pours into the pit with her.
    B, W, G = (-0.95, F - 0.14), (0.0, 2.0), (-3.25, F + 0.4 + 1.7)
    L.mission(18, L.ground(-3.7, 2.4, 0.7) + [
        L.hero(-4.0, F),
        pin(L, "Gate Pin", G[0], G[1], 3.4, (0, -1)),
        pin(L, "Bridge Pin", B[0], B[1], 5.4, (1, 0)),
        L.inst("Princess", "Princess", [-2.0, F + 0.6]),
        L.wall("Lava Cup Left", -0.85, F, F + 1.6, 0.3),
        L.wall("Lava Cup Right", 0.85, F, F + 1.6, 0.3),
        L.pool("Lava", 0.0, F + 0.8, 26),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (1, 0)),
        L.pool("Water", W[0], W[1] + 0.9, 30),
    ])
    L.replay(18, "win", [L.pull(1.0, W, "right"), L.pull(3.5, (B[0] + 1.0, B[1]), "right"), L.pull(5.5, G, "down")])
    L.replay(18, "lose", [L.pull(1.0, (B[0] + 1.0, B[1]), "right")])
    types[18] = "PRINCESS"

    # 19. Close the drain first. Water pours onto a sloping shelf and runs down it into a tank;
    # a sliding bar in the shelf lies over the one hole above the lava pit in front of the
    # hero's gate. Won: tap the bar (it slides down the shelf and opens the hole), then the
    # water, which now drops through onto the lava, then the gate. Lost: the water first: it
    # runs past the hole into the tank, the lava stays hot and the gate walks him into it.
    tilt = 10.0
    k, c, sn = math.tan(math.radians(tilt)), math.cos(math.radians(tilt)), math.sin(math.radians(tilt))
    x0, y0 = -1.0, 0.2  # the low end of the shelf's top

    def shelf(name, xa, xb):
        xc = (xa + xb) / 2
        size = [(xb - xa) / c, 0.34]
        return L.inst("Floor", name, [xc + 0.17 * sn, y0 + k * (xc - x0) - 0.17 * c],
                      [L.s("SpriteRenderer", "size", size), L.s("BoxCollider", "size", size)], rotation=tilt)

    hole = 2.0
    box = (hole + 0.17 * sn, y0 + k * (hole - x0) - 0.17 * c)  # the bar's box over the hole
    bar = (box[0] - 0.9 * c, box[1] - 0.9 * sn)
    W, G = (4.0, 3.0), (3.3, F + 1.0)
    L.mission(19, L.ground(-0.3, 3.0, 0.6) + [
        L.hero(3.9, F, face_right=False),
        gate(L, "Gate Pin", G[0]),
        *[L.inst("Lava_Pool", "Lava Pool %d" % (i + 1), [x, F - 0.3], [L.s("Liquid_Instantiator", "sizeOfLiquid", 12)])
          for i, x in enumerate((0.2, 1.3, 2.4))],
        L.coin("Coin 1", -3.9, F + 0.3), L.coin("Coin 2", -3.3, F + 0.3, "Stack"),
        shelf("Shelf Low", x0, hole - 1.0),
        shelf("Shelf High", hole + 1.0, 4.8),
        L.inst("Bar", "Bar", list(bar), rotation=tilt),
        L.wall("Tank Left", -3.2, -2.6, 0.4, 0.3),
        L.wall("Tank Right", -0.6, -2.6, y0 - 0.4, 0.3),
        L.floor("Tank Bottom", -3.35, -0.45, -2.6, 0.3),
        *cup(L, "Water Cup", W[0], W[1], 2.0, 1.6, (-1, 0), (True, False)),
        L.pool("Water", W[0], W[1] + 0.9, 22),
    ])
    L.replay(19, "win", [L.tap(1.0, box[0], box[1]), L.pull(2.0, W, "left"), L.pull(5.0, G, "down")])
    L.replay(19, "lose", [L.pull(1.0, W, "left"), L.pull(4.0, G, "down")])
    types[19] = "COIN"

    # 20. Chapter test: four pins, one order. A pit of lava lies between the hero's gate and
    # the coins. Over it hangs a cup of lava, and beside that a tank of water on a ledge, held
    # in by an upright pin whose foot rests on the lava cup's pin, so it knocks until that pin
    # has gone. Over the hero hangs a second cup of lava (the decoy). Won: the lava cup (its
    # lava only joins the pit), the tank's pin (the water floods the pit and sets it all), a
    # moment, then the gate. Lost: the decoy (lava on the hero), or the gate before the pit
    # has set: the hero walks into it. The gate stands at the pit's brim, so lava spilt over it
    # sets with the pit, and the hero waits close to it, under the decoy.
    Lv, W, G, D = (-0.5, 0.0), (0.75, 1.5), (-2.6, F + 1.0), (-3.9, -2.4)
    L.mission(20, L.ground(-2.4, 1.4) + [
        L.hero(-3.4, F),
        gate(L, "Gate Pin", G[0]),
        L.pool("Lava", -0.5, F - 0.3, 36),
        L.coin("Coin 1", 3.5, F + 0.3), L.coin("Coin 2", 4.1, F + 0.3, "Gem"),
        *cup(L, "Lava Cup", Lv[0], Lv[1], 3.4, 1.6, (-1, 0), (False, False)),
        L.wall("Lava Cup Left", -1.65, Lv[1] + 0.14, Lv[1] + 1.74, 0.3),
        L.wall("Lava Cup Right", 0.05, Lv[1] + 0.14, Lv[1] + 1.74, 0.3),
        L.inst("Lava_Pool", "Cup Lava Pool", [-0.8, Lv[1] + 0.9], [L.s("Liquid_Instantiator", "sizeOfLiquid", 20)]),
        pin(L, "Tank Pin", W[0], W[1], 2.0, (0, -1)),
        L.floor("Tank Floor", 0.6, 2.9, W[1] - 1.0, 0.3),
        L.wall("Tank Right", 2.75, W[1] - 1.0, W[1] + 1.0, 0.3),
        L.pool("Water", 1.75, W[1], 34),
        *cup(L, "Decoy Cup", D[0], D[1], 2.0, 1.6, (-1, 0), (False, True)),
        L.inst("Lava_Pool", "Decoy Lava Pool", [D[0], D[1] + 0.9], [L.s("Liquid_Instantiator", "sizeOfLiquid", 16)]),
    ])
    L.replay(20, "win", [L.pull(1.0, Lv, "left"), L.pull(4.0, W, "down"), L.pull(6.0, G, "down")])
    L.replay(20, "lose", [L.pull(1.0, D, "left")])
    types[20] = "COIN"

    return types
