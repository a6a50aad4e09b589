"""Chapter 4, missions 31 to 40: bars and timing.

Bars open and close chutes, bridge pits, hold back what lies on them and block pins. Each
mission's comment says its idea, how it is won and how it is lost.
"""

F = -6.0


def moves(n, **named):
    """A mission's moves by name: each is a function of the time it is made at."""
    return dict(named)


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def bar(name, x, y, length=2.0):
        """A bar whose box starts at x + 0.9 and slides to x - 0.9 on a tap."""
        sets = [] if length == 2.0 else [s("SpriteRenderer", "size", [length, 0.34], "Box/Part"),
                                         s("BoxCollider", "size", [length, 0.34], "Box/Part")]
        return inst("Bar", name, [x, y], sets)

    def lava_cup(name, x, y, wall_x, pull, count=30):
        """Lava on a 3.4 pin at (x, y) with one cup wall at wall_x; the frame is the other."""
        return [L.wall(name + " Wall", wall_x, y + 0.14, y + 2.0, 0.3),
                L.pin(name + " Pin", x, y, 3.4, pull),
                inst("Lava_Pool", name + " Lava", [x, y + 1.0], [s("Liquid_Instantiator", "sizeOfLiquid", count)])]

    # 31. Breather, the bar as a trapdoor (hint on the bar): coins lie in a cup whose floor is a
    # bar. Tap it: the bar slides aside and the coins drop to the floor, then open the gate and
    # the hero walks to them. The lava pin over the hero is the honest decoy: it burns him.
    m = moves(31,
              bar=lambda at: L.tap(at, 2.7, 1.0),
              gate=lambda at: L.pull(at, (-3.1, F + 1.0), "down"),
              lava=lambda at: L.pull(at, (-3.3, -1.5), "left"))
    L.mission(31, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Coin Cup Left", 1.55, 1.17, 3.4, 0.3),
        bar("Trapdoor", 1.8, 1.0),
        L.coin("Coin 1", 2.2, 1.5), L.coin("Coin 2", 2.8, 1.5, "Silver"), L.coin("Coin 3", 3.4, 1.5, "Gem"),
        L.coin("Coin 4", 2.5, 2.1, "Stack"), L.coin("Coin 5", 3.1, 2.1),
        *lava_cup("Lava", -3.3, -1.5, -1.45, (-1, 0), 26),
        # The gate sinks into the floor: pulled up it would plough through the lava cup.
        L.pin("Gate Pin", -3.1, F + 1.0, 2.0, (0, -1)),
        L.hero(-3.8, F),
        L.hints(1.5, inst("Tut_Slide_Left", "Bar Hint", [2.7, 1.0])),
    ])
    L.replay(31, "win", [m["bar"](1.0), m["gate"](3.0)])
    L.replay(31, "lose", [m["lava"](1.0)])
    types[31] = "COIN"

    # 32. A bar as a bridge, high up: the hero and the coins stand on two balconies over a gap,
    # with a saw at the foot of the drop. Tap the bar across the gap, then open the gate. The
    # gate first walks him off the edge onto the saw; the lava pin over him burns him.
    G = -1.0
    m = moves(32,
              bar=lambda at: L.tap(at, 1.9, G - 0.17),
              gate=lambda at: L.pull(at, (-1.25, G + 1.0), "up"),
              lava=lambda at: L.pull(at, (-3.3, 2.6), "left"))
    L.mission(32, L.frame() + [
        L.floor("Floor", -5, 5, F),
        inst("Saw", "Saw", [0.0, F + 0.3], scale=[1.1, 1.1]),
        L.floor("Balcony Left", -4.8, -0.9, G, 0.6),
        L.floor("Balcony Right", 0.9, 4.8, G, 0.6),
        bar("Bridge", 1.0, G - 0.17),
        L.pin("Gate Pin", -1.25, G + 1.0, 2.0, (0, 1)),
        L.hero(-1.95, G),
        L.coin("Coin 1", 3.0, G + 0.3), L.coin("Coin 2", 3.6, G + 0.3, "Gem"),
        *lava_cup("Lava", -3.3, 2.6, -1.45, (-1, 0), 26),
    ])
    L.replay(32, "win", [m["bar"](1.0), m["gate"](2.5)])
    L.replay(32, "lose", [m["gate"](2.5)])
    types[32] = "COIN"

    # 33. A bar whose slide frees a pin: the lava pin over two goblins knocks while the bar sits
    # at its tip. Tap the bar away, then pull the lava onto the goblins. The lava pin first only
    # knocks; the gate lets the goblins at the unarmed hero.
    m = moves(33,
              bar=lambda at: L.tap(at, -1.7, -2.0),
              lava=lambda at: L.pull(at, (2.1, -2.0), "left"),
              gate=lambda at: L.pull(at, (-3.3, F + 1.0), "down"))
    L.mission(33, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Cup Left", -0.75, -1.86, 0.6, 0.3),
        L.pin("Lava Pin", 2.1, -2.0, 5.4, (-1, 0)),
        L.pool("Lava", 2.2, -1.0, 44),
        L.blocking_bar("Latch", -2.6, -2.0),
        L.hints(1.5, inst("Tut_Slide_Left", "Latch Hint", [-1.7, -2.0])),
        L.goblin("Goblin 1", 0.6, F),
        L.goblin("Goblin 2", 2.6, F, "BIG_KNIFE"),
        L.goblin("Goblin 3", 4.1, F, "ARCHERY"),
        L.pin("Gate Pin", -3.3, F + 1.0, 2.0, (0, -1)),
        L.hero(-4.0, F),
    ])
    L.replay(33, "win", [m["bar"](1.0), m["lava"](2.0)])
    L.replay(33, "lose", [m["gate"](1.0)])
    types[33] = "GOBLIN"

    # 34. A bar holds back the water: a chest rests on a pin over a lava pit, and a tank of
    # water above has a bar for its floor. Slide the bar: the water pours into the pit and sets
    # the lava; then pull the chest pin and the chest lands on stone for the hero to fetch. The
    # chest first burns in the lava; the lava pin over the hero burns him.
    G = -4.0
    m = moves(34,
              bar=lambda at: L.tap(at, 1.8, 2.6),
              chest=lambda at: L.pull(at, (1.0, -1.2), "right"),
              lava=lambda at: L.pull(at, (-3.3, 1.4), "left"))
    L.mission(34, L.frame(-6.0) + [
        L.floor("Floor Left", -5, -0.6, G, 2.4),
        L.floor("Pit Bottom", -0.6, 2.6, -5.0, 1.4),
        L.floor("Floor Right", 2.6, 5, G, 2.4),
        L.pool("Lava", 1.0, -4.7, 34),
        L.wall("Chest Stop", -0.2, -1.06, 0.4, 0.3),
        L.pin("Chest Pin", 1.0, -1.2, 2.0, (1, 0)),
        inst("Chest", "Chest", [0.6, -0.53]),
        L.wall("Tank Left", 0.75, 2.77, 5.0, 0.3),
        L.wall("Tank Right", 3.05, 2.77, 5.0, 0.3),
        bar("Sluice", 1.0, 2.6),
        L.pool("Water", 1.9, 3.8, 30),
        L.hero(-3.0, G),
        *lava_cup("Lava Cup", -3.3, 1.4, -1.45, (-1, 0), 22),
    ])
    L.replay(34, "win", [m["bar"](1.0), m["chest"](4.0)])
    L.replay(34, "lose", [m["chest"](1.0)])
    types[34] = "BIG_COIN"

    # 35. Timed: a slow goblin walks over a bar bridge towards the princess. Tap the bar away
    # before he is across and he drops onto the saw below it; cut the weight onto his friend on
    # the ledge, and the last goblin's death wins. Waiting lets him reach her; the lava pin over
    # her burns her.
    m = moves(35,
              bar=lambda at: L.tap(at, 0.9, F - 0.17),
              rope=lambda at: L.tap(at, 3.4, 4.2),
              lava=lambda at: L.pull(at, (-3.3, -1.0), "left"))
    L.mission(35, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, 0.0, F, 1.0),
        L.floor("Pit Bottom", 0.0, 1.8, F - 1.0, 0.4),
        L.floor("Floor Right", 1.8, 5, F, 1.0),
        inst("Saw", "Saw", [0.9, F - 0.62], scale=[0.7, 0.7]),
        bar("Bridge", 0.0, F - 0.17),
        inst("Princess", "Princess", [-3.6, F + 0.6]),
        inst("Goblin", "Goblin", [3.6, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 12)]),
        L.floor("Ledge", 2.2, 4.8, 0.5),
        L.goblin("Goblin Ledge", 3.4, 0.5, "ARCHERY"),
        inst("Rope", "Rope", [3.4, 5.6]),
        inst("Weight", "Weight", [3.4, 3.05]),
        L.floor("Hero Balcony", -4.8, -2.6, 2.5),
        L.hero(-3.9, 2.5),
        *lava_cup("Lava", -3.3, -1.0, -1.45, (-1, 0), 22),
    ])
    L.replay(35, "win", [m["bar"](2.5), m["rope"](3.5)])
    L.replay(35, "lose", [m["rope"](1.0)])
    types[35] = "GOBLIN"

    # 36. Timing, the bridge after the fall: a saw pit lies open between the hero's gate and a
    # goblin who guards the coins. Open the gate: the goblin charges, drops into the pit and dies
    # on the saw; then slide the bar over the pit before the slow hero reaches it. The bar first
    # (or too soon) lets the goblin across to the hero; too late and the hero walks into the pit
    # himself. The lava pin over him burns him.
    m = moves(36,
              gate=lambda at: L.pull(at, (-3.5, F + 1.0), "down"),
              bar=lambda at: L.tap(at, 1.9, F - 0.17),
              lava=lambda at: L.pull(at, (-3.3, -1.0), "left"))
    L.mission(36, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -0.8, F, 1.0),
        L.floor("Pit Bottom", -0.8, 1.0, F - 1.0, 0.4),
        L.floor("Floor Right", 1.0, 5, F, 1.0),
        inst("Saw", "Saw", [0.1, F - 0.62], scale=[0.7, 0.7]),
        bar("Bridge", 1.0, F - 0.17),
        L.goblin("Goblin", 1.9, F, "BIG_KNIFE"),
        L.coin("Coin 1", 3.8, F + 0.3), L.coin("Coin 2", 4.3, F + 0.3, "Stack"),
        L.pin("Gate Pin", -3.5, F + 1.0, 2.0, (0, -1)),
        inst("Hero", "Hero", [-4.2, F + L.CHAR_H / 2], [s("Player", "sensitivity", 7)], scale=[-1, 1]),
        *lava_cup("Lava", -3.3, -1.0, -1.45, (-1, 0), 22),
    ])
    L.replay(36, "win", [m["gate"](1.0), m["bar"](3.8)])
    L.replay(36, "lose", [m["bar"](1.0), m["gate"](2.0)])
    types[36] = "COIN"

    # 37. Divert: lava pours onto a shelf with two holes, one over the hero's room and one over
    # the goblins'; the bar starts under the goblins' hole. Slide the bar under the hero's hole,
    # then pour: the lava runs down to the goblins. Cut the weight onto the one on the shelf. The
    # lava first runs through the open hole onto the hero.
    m = moves(37,
              bar=lambda at: L.tap(at, 0.9, -1.17),
              lava=lambda at: L.pull(at, (0.0, 0.5), "right"),
              rope=lambda at: L.tap(at, 3.6, 4.4))
    L.mission(37, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Divider", 0.0, F, -1.4, 0.3),
        L.floor("Shelf Left", -4.8, -1.6, -1.0),
        L.floor("Shelf Middle", -0.2, 0.2, -1.0),
        L.floor("Shelf Right", 1.6, 4.8, -1.0),
        bar("Shutter", 0.0, -1.17),
        L.hero(-1.2, F),
        L.goblin("Goblin 1", 1.1, F),
        L.goblin("Goblin 2", 3.2, F, "BIG_KNIFE"),
        L.goblin("Goblin Shelf", 3.6, -1.0, "ARCHERY"),
        inst("Rope", "Rope", [3.6, 5.4]),
        inst("Weight", "Weight", [3.6, 2.85]),
        # Pulled right, the pin lets the lava go over the hero's hole first.
        L.wall("Cup Left", -1.05, 0.64, 3.0, 0.3),
        L.wall("Cup Right", 1.05, 0.64, 3.0, 0.3),
        L.pin("Lava Pin", 0.0, 0.5, 2.0, (1, 0)),
        L.pool("Lava", 0.0, 1.5, 34),
    ])
    L.replay(37, "win", [m["bar"](1.0), m["lava"](2.0), m["rope"](3.0)])
    L.replay(37, "lose", [m["lava"](1.0)])
    types[37] = "GOBLIN"

    # 38. Two tanks stacked over a saw pit, each with a bar for its floor: lava below, water
    # above. Slide the lava's bar first so the lava drops into the pit, then the water's to set
    # it; the gate then lets the hero cross the stone to the chest. The water first sets the lava
    # inside its own tank, and the pit keeps its saws; the gate first walks the hero onto them.
    G = -4.0
    m = moves(38,
              lava=lambda at: L.tap(at, 0.0, -2.0),
              water=lambda at: L.tap(at, 0.0, 3.5),
              gate=lambda at: L.pull(at, (-1.25, G + 1.0), "down"))
    L.mission(38, L.frame(-6.0) + [
        L.floor("Floor Left", -5, -1.0, G, 2.4),
        L.floor("Pit Bottom", -1.0, 1.0, -4.9, 1.5),
        L.floor("Floor Right", 1.0, 5, G, 2.4),
        inst("Saw", "Saw Left", [-0.5, -4.9], scale=[0.6, 0.6]),
        inst("Saw", "Saw Right", [0.5, -4.9], scale=[0.6, 0.6]),
        L.wall("Lava Tank Left", -1.05, -1.83, 0.0, 0.3),
        L.wall("Lava Tank Right", 1.05, -1.83, 0.0, 0.3),
        bar("Lava Bar", -0.9, -2.0),
        L.pool("Lava", 0.0, -1.0, 30),
        L.wall("Water Tank Left", -1.05, 3.67, 5.6, 0.3),
        L.wall("Water Tank Right", 1.05, 3.67, 5.6, 0.3),
        bar("Water Bar", -0.9, 3.5),
        L.pool("Water", 0.0, 4.6, 16),
        L.pin("Gate Pin", -1.25, G + 1.0, 2.0, (0, -1)),
        L.hero(-1.95, G),
        inst("Chest", "Chest", [3.4, G + 0.53]),
    ])
    L.replay(38, "win", [m["lava"](1.0), m["water"](2.5), m["gate"](5.0)])
    L.replay(38, "lose", [m["water"](1.0), m["lava"](3.0), m["gate"](5.0)])
    types[38] = "BIG_COIN"

    # 39. Two bars: a latch sits on top of the hero's gate, so the gate only knocks, and a bridge
    # bar waits beside a saw pit on the way to the coins. Lay the bridge, slide the latch off,
    # then pull the gate. Freeing the gate before the bridge is down walks the hero into the pit.
    m = moves(39,
              bridge=lambda at: L.tap(at, 1.9, F - 0.17),
              latch=lambda at: L.tap(at, -1.6, -3.8),
              gate=lambda at: L.pull(at, (-1.6, F + 1.0), "up"))
    L.mission(39, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -0.8, F, 1.0),
        L.floor("Pit Bottom", -0.8, 1.0, F - 1.0, 0.4),
        L.floor("Floor Right", 1.0, 5, F, 1.0),
        inst("Saw", "Saw", [0.1, F - 0.62], scale=[0.7, 0.7]),
        bar("Bridge", 1.0, F - 0.17),
        L.blocking_bar("Latch", -2.5, -3.8),
        L.pin("Gate Pin", -1.6, F + 1.0, 2.0, (0, 1)),
        # The gate parks in the ceiling of the hero's room.
        L.floor("Ceiling", -4.8, -0.9, 4.4, 0.8),
        L.hero(-2.3, F),
        L.coin("Coin 1", 3.4, F + 0.3), L.coin("Coin 2", 4.0, F + 0.3, "Gem"),
    ])
    L.replay(39, "win", [m["bridge"](1.0), m["latch"](2.0), m["gate"](3.0)])
    L.replay(39, "lose", [m["latch"](1.0), m["gate"](2.0)])
    types[39] = "COIN"

    # 40. Chapter test: three goblins, one hero behind his gate. A latch bar holds the lava pin
    # high over two of them; a weight hangs over the third on his ledge. Slide the latch, pour
    # the lava (it runs along the floor to the second goblin and stops at the shut gate), and cut
    # the weight. The lava pin only knocks while latched; the gate lets the goblins, and then the
    # lava, at the hero.
    m = moves(40,
              latch=lambda at: L.tap(at, -1.6, 1.4),
              lava=lambda at: L.pull(at, (2.1, 1.4), "left"),
              rope=lambda at: L.tap(at, -3.6, 4.2),
              gate=lambda at: L.pull(at, (-2.3, F + 1.0), "down"))
    L.mission(40, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Cup Left", 1.05, 1.54, 3.4, 0.3),
        L.pin("Lava Pin", 2.1, 1.4, 5.4, (-1, 0)),
        L.pool("Lava", 3.1, 2.4, 34),
        L.blocking_bar("Latch", -2.5, 1.4),
        L.goblin("Goblin 1", 3.2, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 0.4, F),
        L.floor("Ledge", -4.8, -2.4, -0.6),
        L.goblin("Goblin Ledge", -3.6, -0.6, "ARCHERY"),
        inst("Rope", "Rope", [-3.6, 5.6]),
        inst("Weight", "Weight", [-3.6, 3.05]),
        L.pin("Gate Pin", -2.3, F + 1.0, 2.0, (0, -1)),
        L.hero(-3.0, F),
    ])
    L.replay(40, "win", [m["rope"](1.0), m["latch"](2.0), m["lava"](3.0)])
    L.replay(40, "lose", [m["latch"](1.0), m["gate"](2.0)])
    types[40] = "GOBLIN"

    return types
