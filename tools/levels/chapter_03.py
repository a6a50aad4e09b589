"""Chapter 3, missions 21 to 30: falling things.

Rocks, weights and chests hang on ropes or rest on pins, and fall where the player lets them:
on goblins, into pits, onto a sheltering bar. Each mission's comment says its idea, how it is
won and how it is lost. ACTIONS lists each mission's moves by name, for the solver.
"""

F = -6.0  # the floor most missions stand on
ACTIONS = {}


def moves(n, **named):
    """Keeps a mission's moves by name: each is a function of the time it is made at."""
    ACTIONS[n] = list(named.items())
    return {k: v for k, v in named.items()}


def build(L):
    types = {}
    inst, s = L.inst, L.s

    def mark(name, x, y):
        """A goblin's turning mark: a trigger on a fixed body of its own."""
        return L.obj(name, [L.comp("Rigidbody", bodyType="static"),
                            L.comp("BoxCollider", size=[0.2, 1.4], isTrigger=True)], tag="WayPoint", position=[x, y])

    def rock(name, x, y):
        return inst("Rock", name, [x, y])

    # 21. A rock on a pin, high over a goblin; the goblin waits behind the hero's gate. Pull the
    # rock pin: the rock falls down its chute onto the goblin, the last goblin dies, won. Opening
    # the gate first lets the goblin walk out from under the chute to the unarmed hero: lost.
    m = moves(21,
              rock=lambda at: L.pull(at, (1.5, 3.0), "right"),
              gate=lambda at: L.pull(at, (-3.1, F + 1.0), "up"))
    L.mission(21, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Chute Left", 0.15, -1.0, 4.6, 0.3),
        L.wall("Chute Right", 1.85, -1.0, 2.86, 0.3),
        L.wall("Chute Right Top", 1.85, 3.14, 4.6, 0.3),
        L.pin("Rock Pin", 1.5, 3.0, 2.0, (1, 0)),
        rock("Rock", 1.0, 3.6),
        L.pin("Gate Pin", -3.1, F + 1.0, 2.0, (0, 1)),
        L.goblin("Goblin", 1.0, F),
        L.hero(-3.8, F),
        inst("Tut_Swipe", "Swipe Hint", [1.5, 2.0]),
    ])
    L.replay(21, "win", [m["rock"](1.0)])
    L.replay(21, "lose", [m["gate"](1.0)])
    types[21] = "GOBLIN"

    # 26. A weight floor: a pit with a saw in its slot lies between the hero and the coin, and a
    # weight hangs high above it. Cut the rope, the weight drops into the pit and sits on its lips
    # level with the floor; then open the gate and the hero walks over it. Opening the gate first
    # walks the hero into the pit and onto the saw.
    G = -5.0
    m = moves(26,
              rope=lambda at: L.tap(at, -0.25, 5.3),
              gate=lambda at: L.pull(at, (-1.0, G + 1.0), "up"))
    L.mission(26, L.frame(G) + [
        L.floor("Floor Left", -5, -0.75, G, 2.0),
        L.floor("Lip Left", -0.75, -0.55, G - 0.9, 1.1),
        L.floor("Pit Bottom", -0.55, 0.05, -6.8, 0.2),
        L.floor("Lip Right", 0.05, 0.25, G - 0.9, 1.1),
        L.floor("Floor Right", 0.25, 5, G, 2.0),
        inst("Saw", "Saw", [-0.25, -6.45], scale=[0.6, 0.6]),
        inst("Rope", "Rope", [-0.25, 6.8]),
        inst("Weight", "Weight", [-0.25, 4.25]),
        L.pin("Gate Pin", -1.0, G + 1.0, 2.0, (0, 1)),
        L.hero(-1.5, G),
        L.coin("Coin", 3.2, G + 0.3), L.coin("Coin 2", 3.8, G + 0.3, "Gem"),
    ])
    L.replay(26, "win", [m["rope"](1.0), m["gate"](3.0)])
    L.replay(26, "lose", [m["gate"](1.0)])
    types[26] = "COIN"

    # 24. Shelter first: rocks lie on a long pin over a goblin trapped in a pit and over the
    # princess beside it; the sliding roof starts over the pit. Tap the roof across to the
    # princess, then pull the pin: the rocks crush the goblin and bounce off her roof. Pulling
    # the pin first drops a rock on her head, and the roof saves the goblin instead.
    G = -5.0
    m = moves(24,
              bar=lambda at: L.tap(at, 1.2, -1.83),
              rocks=lambda at: L.pull(at, (0.9, 0.2), "right"))
    L.mission(24, L.frame(G) + [
        L.floor("Floor Left", -5, 0.6, G, 2.0),
        L.floor("Pit Bottom", 0.6, 2.2, -6.2, 0.8),
        L.floor("Floor Right", 2.2, 5, G, 2.0),
        L.goblin("Goblin", 1.4, -6.2),
        inst("Princess", "Princess", [-1.3, G + 0.6]),
        inst("Bar", "Roof", [0.3, -1.83]),
        L.pin("Rock Pin", 0.9, 0.2, 5.4, (1, 0)),
        L.wall("Shelf Left", -1.95, -0.3, 2.4, 0.3),
        L.wall("Shelf Right", 2.35, 0.36, 2.4, 0.3),
        rock("Rock 1", -1.3, 0.8), rock("Rock 2", 0.95, 0.8), rock("Rock 3", 1.9, 0.8),
        L.hero(3.9, G, face_right=False),
    ])
    L.replay(24, "win", [m["bar"](1.0), m["rocks"](2.5)])
    L.replay(24, "lose", [m["rocks"](1.0)])
    types[24] = "GOBLIN"

    # 22. The weight (hint on its rope): a quick goblin stands on a low pin step on the right,
    # a head above the hero's floor and so out of his sight, with a weight hanging high over him.
    # Cut the rope: the weight crushes him on his step, won. Pulling the step pin first drops
    # him to the hero's floor; he runs over and kills the unarmed hero while the weight thuds
    # down behind him.
    m = moves(22,
              rope=lambda at: L.tap(at, 3.6, 5.0),
              step=lambda at: L.pull(at, (3.8, F + 0.56), "right"))
    L.mission(22, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Step Pin", 3.8, F + 0.56, 2.0, (1, 0)),
        inst("Goblin", "Goblin", [3.6, F + 0.7 + L.CHAR_H / 2],
             [s("Enemy", "selectedCategory", "BIG_KNIFE"), s("Enemy", "sensitivity", 40)]),
        inst("Rope", "Rope", [3.6, 6.6]),
        inst("Weight", "Weight", [3.6, 4.05]),
        L.hero(-3.8, F),
        inst("Tut_Tap", "Tap Hint", [4.1, 4.6]),
    ])
    L.replay(22, "win", [m["rope"](1.0)])
    L.replay(22, "lose", [m["step"](1.0)])
    types[22] = "GOBLIN"

    return types
