"""Chapter 3, missions 21 to 30: falling things.

Rocks, weights and chests hang on ropes or rest on pins, and fall where the player lets them:
on goblins, into pits, onto a sheltering bar. Each mission's comment says its idea, how it is
won and how it is lost.
"""

F = -6.0  # the floor most missions stand on


def moves(n, **named):
    """A mission's moves by name: each is a function of the time it is made at."""
    return dict(named)


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def mark(name, x, y):
        """A goblin's turning mark: a trigger on a fixed body of its own."""
        return L.obj(name, [L.comp("Rigidbody", bodyType="static"),
                            L.comp("BoxCollider", size=[0.2, 1.4], isTrigger=True)], tag="WayPoint", position=[x, y])

    def rock(name, x, y):
        return inst("Rock", name, [x, y])

    # 21. A rock on a pin at the top of a chute, high over a goblin, and a second pin across the
    # chute halfway down; the goblin waits behind the hero's gate. Pull both pins, in either
    # order, and the rock falls down its chute onto the goblin, the last goblin dies, won.
    # Opening the gate first lets the goblin walk out from under the chute to the unarmed hero:
    # lost.
    m = moves(21,
              rock=lambda at: L.pull(at, (1.5, 3.0), "right"),
              chute=lambda at: L.pull(at, (1.0, 0.5), "right"),
              gate=lambda at: L.pull(at, (-3.1, F + 1.0), "down"))
    L.mission(21, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Chute Left", 0.15, -1.0, 4.6, 0.3),
        L.wall("Chute Right", 1.85, -1.0, 2.86, 0.3),
        L.wall("Chute Right Top", 1.85, 3.14, 4.6, 0.3),
        L.pin("Rock Pin", 1.5, 3.0, 2.0, (1, 0)),
        L.pin("Chute Pin", 1.0, 0.5, 2.0, (1, 0)),
        rock("Rock", 1.0, 3.6),
        L.pin("Gate Pin", -3.1, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin", 1.0, F),
        L.hero(-3.8, F),
        L.hints(1.5, inst("Tut_Swipe", "Rock Hint", [1.5, 3.0]), inst("Tut_Swipe", "Chute Hint", [1.0, 0.5])),
    ])
    L.replay(21, "win", [m["rock"](1.0), m["chute"](4.5)])
    L.replay(21, "lose", [m["gate"](1.0)])
    types[21] = "GOBLIN"

    # 26. A weight floor: a pit with a saw in its slot lies between the hero and the coin, and a
    # weight hangs high above it over a shelf pin. Cut the rope and pull the shelf, the weight
    # drops into the pit and sits on its lips level with the floor; then open the gate and the
    # hero walks over it. Opening the gate first walks the hero into the pit and onto the saw.
    G = -5.0
    m = moves(26,
              rope=lambda at: L.tap(at, -0.25, 4.3),
              shelf=lambda at: L.pull(at, (-0.25, 2.2), "right"),
              gate=lambda at: L.pull(at, (-0.9, G + 1.0), "down"))
    L.mission(26, L.frame(G) + [
        L.floor("Floor Left", -5, -0.75, G, 2.0),
        L.floor("Lip Left", -0.75, -0.55, G - 0.9, 1.1),
        L.floor("Pit Bottom", -0.55, 0.05, -6.8, 0.2),
        L.floor("Lip Right", 0.05, 0.25, G - 0.9, 1.1),
        L.floor("Floor Right", 0.25, 5, G, 2.0),
        inst("Saw", "Saw", [-0.25, -6.45], scale=[0.6, 0.6]),
        inst("Rope", "Rope", [-0.25, 5.6]),
        # A little drag: the weight takes its time, so a gate opened first is opened too early.
        inst("Weight", "Weight", [-0.25, 3.05], [s("Rigidbody", "linearDrag", 0.5)]),
        # A slippery shelf just under the hook: it slides away without turning the weight.
        dict(L.pin("Shelf Pin", -0.25, 2.2, 2.0, (1, 0)), set=[s("BoxCollider", "friction", 0, "Shaft")]),
        L.pin("Gate Pin", -0.9, G + 1.0, 2.0, (0, -1)),
        L.hero(-1.33, G),
        L.coin("Coin", 3.2, G + 0.3), L.coin("Coin 2", 3.8, G + 0.3, "Gem"),
    ])
    L.replay(26, "win", [m["rope"](1.0), m["shelf"](2.0), m["gate"](4.0)])
    L.replay(26, "lose", [m["gate"](1.0)])
    types[26] = "COIN"

    # 24. Shelter first: rocks lie on a long pin over a goblin trapped in a pit and over the
    # princess beside it; the sliding roof starts over the pit, and a lock pin holds the rock
    # pin's tip. Tap the roof across to the princess, pull the lock, then the pin: the rocks crush
    # the goblin and bounce off her roof. Pulling the pin first drops a rock on her head, and the
    # roof saves the goblin instead.
    G = -5.0
    m = moves(24,
              bar=lambda at: L.tap(at, 1.2, -3.2),
              rocks=lambda at: L.pull(at, (0.9, -2.2), "right"),
              lock=lambda at: L.pull(at, (4.05, -1.5), "up"))
    L.mission(24, L.frame(G) + [
        L.floor("Floor Left", -5, 0.6, G, 2.0),
        L.floor("Pit Bottom", 0.6, 2.2, -6.2, 0.8),
        L.floor("Floor Right", 2.2, 5, G, 2.0),
        L.goblin("Goblin", 1.4, -6.2),
        inst("Princess", "Princess", [-1.3, G + 0.6]),
        inst("Bar", "Roof", [0.3, -3.2]),
        L.hints(1.5, inst("Tut_Slide_Left", "Roof Hint", [1.2, -3.2]), inst("Tut_Swipe_Up", "Lock Hint", [4.05, -1.0])),
        L.pin("Rock Pin", 0.9, -2.2, 5.4, (1, 0)),
        L.pin("Lock Pin", 4.05, -1.5, 3.4, (0, 1)),
        L.wall("Shelf Left", -1.95, -2.7, 0.0, 0.3),
        L.wall("Shelf Right", 2.35, -2.04, 0.0, 0.3),
        rock("Rock 1", -1.3, -1.6), rock("Rock 2", 0.95, -1.6), rock("Rock 3", 1.9, -1.6),
        L.hero(3.9, G, face_right=False),
    ])
    L.replay(24, "win", [m["bar"](1.0), m["lock"](3.5), m["rocks"](4.5)])
    L.replay(24, "lose", [m["lock"](1.0), m["rocks"](2.0)])
    types[24] = "GOBLIN"

    # 22. The weight (hint on its rope): a quick goblin stands on a low pin step on the right,
    # a head above the hero's floor and so out of his sight, with a weight hanging high over him
    # and a shelf pin under the weight. Cut the rope, pull the shelf: the weight crushes him on his
    # step, won. Pulling the step pin first drops him to the hero's floor; he runs over and kills
    # the unarmed hero while the weight thuds down behind him.
    m = moves(22,
              rope=lambda at: L.tap(at, 3.6, 4.5),
              shelf=lambda at: L.pull(at, (3.6, 1.0), "right"),
              step=lambda at: L.pull(at, (3.8, F + 0.56), "right"))
    L.mission(22, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Step Pin", 3.8, F + 0.56, 2.0, (1, 0)),
        inst("Goblin", "Goblin", [3.6, F + 0.7 + L.CHAR_H / 2],
             [s("Enemy", "selectedCategory", "BIG_KNIFE"), s("Enemy", "sensitivity", 40)]),
        inst("Rope", "Rope", [3.6, 5.8]),
        inst("Weight", "Weight", [3.6, 3.25]),
        L.pin("Shelf Pin", 3.6, 1.0, 2.0, (1, 0)),
        L.hero(-3.8, F),
        L.hints(1.5, inst("Tut_Tap", "Rope Hint", [3.6, 4.5]), inst("Tut_Swipe", "Shelf Hint", [3.6, 1.0])),
    ])
    L.replay(22, "win", [m["rope"](1.0), m["shelf"](3.5)])
    L.replay(22, "lose", [m["step"](1.0)])
    types[22] = "GOBLIN"

    # 23. The chest as the load: it hangs high over a quick goblin, above a floor with a slot
    # for it to fall through, shut by a pin. Cut the rope and pull the slot pin, let the chest
    # land on the goblin, then open the gate: the hero walks to the chest. The gate first lets
    # the goblin out from under the slot and at the unarmed hero; so does opening it before the
    # chest has come down.
    m = moves(23,
              rope=lambda at: L.tap(at, 0.0, 3.8),
              slot=lambda at: L.pull(at, (0.0, 0.0), "right"),
              gate=lambda at: L.pull(at, (-1.5, F + 1.0), "down"))
    L.mission(23, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Upper Floor Left", -4.8, -0.8, 0.0),
        L.floor("Upper Floor Right", 0.8, 4.8, 0.0),
        L.pin("Slot Pin", 0.0, 0.0, 2.0, (1, 0)),
        inst("Rope", "Rope", [0.0, 5.0]),
        inst("Chest", "Chest", [0.0, 2.5]),
        inst("Goblin", "Goblin", [0.0, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 60)]),
        L.pin("Gate Pin", -1.5, F + 1.0, 2.0, (0, -1)),
        L.hero(-2.2, F),
    ])
    L.replay(23, "win", [m["rope"](1.0), m["slot"](2.5), m["gate"](5.0)])
    L.replay(23, "lose", [m["gate"](1.0)])
    types[23] = "BIG_COIN"

    # 25. A rock to cool the lava: a lava pit lies between the hero and the coins, and a rock
    # rests on a pin high above it, whose tip a lock pin holds. Pull the lock, then the rock pin:
    # the rock drops into the pit, the lava sets round it into stone, and the gate then lets the
    # hero climb across. The rock pin before the lock only knocks. The gate first walks him into
    # the hot lava.
    G = -5.0
    m = moves(25,
              lock=lambda at: L.pull(at, (-2.85, 3.0), "up"),
              rock=lambda at: L.pull(at, (-0.7, 3.0), "left"),
              gate=lambda at: L.pull(at, (-1.45, G + 1.0), "down"))
    L.mission(25, L.frame(G) + [
        L.floor("Floor Left", -5, -1.2, G, 2.0),
        L.floor("Pit Bottom", -1.2, 1.2, -5.8, 1.2),
        L.floor("Floor Right", 1.2, 5, G, 2.0),
        L.pool("Lava", 0.0, -5.4, 40),
        L.wall("Rock Stop", 0.65, 2.86, 4.6, 0.3),
        L.pin("Rock Pin", -0.7, 3.0, 3.4, (-1, 0)),
        L.pin("Lock Pin", -2.85, 3.0, 2.0, (0, 1)),
        rock("Rock", 0.0, 3.6),
        L.pin("Gate Pin", -1.45, G + 1.0, 2.0, (0, -1)),
        L.hero(-2.1, G),
        L.coin("Coin 1", 3.0, G + 0.3), L.coin("Coin 2", 3.6, G + 0.3, "Silver"), L.coin("Coin 3", 4.2, G + 0.3, "Stack"),
    ])
    L.replay(25, "win", [m["lock"](1.0), m["rock"](2.0), m["gate"](4.5)])
    L.replay(25, "lose", [m["gate"](1.0)])
    types[25] = "COIN"

    # 27. Two goblins, two loads. The one on the upper floor stands under a weight: cut it any
    # time. The slow one on the hero's floor stands nowhere near the rock in its chute: open the
    # gate to lure him, and pull the rock pin as he walks under the chute. Opening the gate while
    # the upper one still lives is harmless, but a rock pulled too early or too late misses, and
    # the slow goblin climbs over it to the unarmed hero.
    m = moves(27,
              rope=lambda at: L.tap(at, 3.2, 3.6),
              rock=lambda at: L.pull(at, (0.3, 2.5), "right"),
              gate=lambda at: L.pull(at, (-3.5, F + 1.0), "down"))
    L.mission(27, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Upper Floor", 1.6, 4.8, 0.0),
        L.goblin("Goblin Up", 3.2, 0.0, "ARCHERY"),
        inst("Rope", "Rope", [3.2, 5.0]),
        inst("Weight", "Weight", [3.2, 2.45]),
        L.wall("Chute Left", -0.85, -0.5, 4.4, 0.3),
        L.wall("Chute Right", 0.85, -0.5, 2.36, 0.3),
        L.wall("Chute Right Top", 0.85, 2.64, 4.4, 0.3),
        L.pin("Rock Pin", 0.3, 2.5, 2.0, (1, 0)),
        rock("Rock", -0.15, 3.1),
        inst("Goblin", "Goblin Down", [3.8, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 12)]),
        L.pin("Gate Pin", -3.5, F + 1.0, 2.0, (0, -1)),
        L.hero(-4.2, F),
    ])
    L.replay(27, "win", [m["rope"](1.0), m["gate"](2.0), m["rock"](5.0)])
    L.replay(27, "lose", [m["rope"](1.0), m["gate"](2.0), m["rock"](2.5)])
    types[27] = "GOBLIN"

    # 28. A rock pile: a wide pit lined with saws lies between the hero and the chest, and two
    # chutes above it hold a rock each, on their own pins. Drop both rocks (either order): they
    # fill the pit side by side, and the gate then lets the hero climb across them. One rock
    # leaves half the pit open and he drops from it onto the saws; the gate first walks him in.
    G = -4.0
    m = moves(28,
              left=lambda at: L.pull(at, (-0.95, 0.0), "left"),
              right=lambda at: L.pull(at, (0.95, 4.3), "right"),
              gate=lambda at: L.pull(at, (-1.6, G + 1.0), "down"))
    L.mission(28, L.frame(-6.0) + [
        L.floor("Floor Left", -5, -1.2, G, 2.4),
        L.floor("Pit Bottom", -1.2, 1.2, -5.2, 1.2),
        L.floor("Floor Right", 1.2, 5, G, 2.4),
        inst("Saw", "Saw Left", [-0.6, -5.2], scale=[0.6, 0.6]),
        inst("Saw", "Saw Right", [0.6, -5.2], scale=[0.6, 0.6]),
        L.wall("Chute Left Low", -1.3, -1.4, -0.16, 0.2),
        L.wall("Chute Left High", -1.3, 0.16, 5.6, 0.2),
        L.wall("Chute Middle", 0.0, -1.4, 5.6, 0.2),
        L.wall("Chute Right Low", 1.3, -1.4, 4.14, 0.2),
        L.wall("Chute Right High", 1.3, 4.46, 5.6, 0.2),
        L.pin("Left Pin", -0.95, 0.0, 2.0, (-1, 0)),
        rock("Rock Left", -0.6, 0.6),
        L.pin("Right Pin", 0.95, 4.3, 2.0, (1, 0)),
        rock("Rock Right", 0.6, 4.9),
        L.pin("Gate Pin", -1.6, G + 1.0, 2.0, (0, -1)),
        L.hero(-2.3, G),
        inst("Chest", "Chest", [3.4, G + 0.53]),
    ])
    L.replay(28, "win", [m["left"](1.0), m["right"](2.0), m["gate"](4.5)])
    L.replay(28, "lose", [m["left"](1.0), m["gate"](3.5)])
    types[28] = "BIG_COIN"

    # 29. A goblin locked between two gates, one before the hero and one before the princess,
    # under a rock on a rope. Cut the rope: the rock crushes him and the hero climbs over it
    # once both gates are open. Either gate first lets the quick goblin out at whoever is behind
    # it.
    m = moves(29,
              rope=lambda at: L.tap(at, 0.0, 3.6),
              hero_gate=lambda at: L.pull(at, (-0.9, F + 1.0), "down"),
              princess_gate=lambda at: L.pull(at, (0.92, F + 1.0), "down"))
    L.mission(29, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.hero(-1.55, F),
        L.pin("Hero Gate", -0.9, F + 1.0, 2.0, (0, -1)),
        inst("Goblin", "Goblin", [0.0, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 60)]),
        inst("Rope", "Rope", [0.0, 5.0]),
        rock("Rock", 0.0, 2.44),
        L.pin("Princess Gate", 0.92, F + 1.0, 2.0, (0, -1)),
        inst("Princess", "Princess", [1.36, F + 0.6]),
    ])
    L.replay(29, "win", [m["rope"](1.0), m["princess_gate"](3.0), m["hero_gate"](4.0)])
    L.replay(29, "lose", [m["princess_gate"](1.0)])
    types[29] = "PRINCESS"

    # 30. Chapter test, each goblin its own load: one waits in a pit under a lava cup, the other
    # stands on the hero's floor under a rock on a rope, behind the hero's gate. Pour the lava
    # and cut the rope, in either order, and leave the gate shut. The gate opened while the
    # floor goblin lives lets him at the unarmed hero; the lava cup's second pin, the one over
    # the hero's side, pours it on the hero instead.
    m = moves(30,
              rope=lambda at: L.tap(at, 0.2, 2.0),
              lava=lambda at: L.pull(at, (3.45, -0.64), "right"),
              spill=lambda at: L.pull(at, (-3.1, 1.86), "left"),
              gate=lambda at: L.pull(at, (-2.6, F + 1.0), "down"))
    L.mission(30, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, 2.0, F),
        L.floor("Pit Bottom", 2.0, 4.8, F - 1.0, 0.4),
        L.floor("Pit Step", 2.0, 2.3, F, 1.0),
        L.goblin("Goblin Pit", 3.5, F - 1.0, "ARCHERY"),
        L.wall("Cup Left", 2.45, -0.5, 1.5, 0.3),
        L.pin("Lava Pin", 3.45, -0.64, 3.4, (1, 0)),
        L.pool("Lava", 3.65, 0.4, 16),
        L.wall("Pit Lip", 2.15, F, F + 0.5, 0.3),
        L.goblin("Goblin Floor", 0.2, F, "BIG_KNIFE"),
        inst("Rope", "Rope", [0.2, 3.5]),
        rock("Rock", 0.2, 0.94),
        # The gate sinks into the floor: pulled up it would plough through the spill cup.
        L.pin("Gate Pin", -2.6, F + 1.0, 2.0, (0, -1)),
        L.hero(-3.3, F),
        L.wall("Spill Cup Right", -1.45, 2.0, 3.6, 0.3),
        L.pin("Spill Pin", -3.1, 1.86, 3.4, (-1, 0)),
        inst("Lava_Pool", "Spill Pool", [-3.1, 2.9], [s("Liquid_Instantiator", "sizeOfLiquid", 24)]),
    ])
    L.replay(30, "win", [m["lava"](1.0), m["rope"](2.5)])
    L.replay(30, "lose", [m["rope"](1.0), m["spill"](2.5)])
    types[30] = "GOBLIN"

    return types
