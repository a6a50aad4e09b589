"""Chapter 6, missions 51 to 60: fog and steam.

Water poured from a Toxic_Water_Pool onto lava boils off as toxic steam: a puff of deadly
cloud for each drop, which rises slowly, gathers under roofs and bars and is gone after 3 s.
It kills goblins and the hero alike, so the steam has to be made where the goblins are and
kept from the hero; the lava it cools is stone the hero can cross. Each mission's comment says
its idea, how it is won and how it is lost.
"""


F = -6.0  # the floor most missions stand on


def build(L):
    types = {}
    inst, s = L.inst, L.s

    mark = L.way_mark

    def post(name, x, y, length, pull, marks):
        return L.post(name, x, y, length, pull, marks, rods=False)

    def tower(x, y):
        """The princess on a balcony high up, as in chapter 5: with her in the level a sword
        fight only clears the way."""
        return [L.floor("Tower Floor", x - 0.8, x + 0.8, y, 0.3),
                inst("Princess", "Princess", [x, y + 0.6])]

    def pacing(name, x, floor_y, category="BAREHAND"):
        g = L.goblin(name, x, floor_y, category)
        g["set"].append(s("Enemy", "grounded", True))
        return g

    def water(x, y, count, name="Water"):
        """Water whose steam on lava is toxic."""
        p = L.inst("Toxic_Water_Pool", name, [x, y], [s("Liquid_Instantiator", "sizeOfLiquid", count)])
        return p

    def lava(x, y, count, name="Lava"):
        p = L.pool("Lava", x, y, count)
        p["name"] = name
        return p

    def cup(name, x, y, left, right, length=3.4, pull=(1, 0), walls=(True, True), top=1.8):
        """Cup walls at x = left and right over a pin at (x, y)."""
        out = []
        if walls[0]:
            out.append(L.wall(name + " Left", left, y + 0.14, y + top, 0.3))
        if walls[1]:
            out.append(L.wall(name + " Right", right, y + 0.14, y + top, 0.3))
        out.append(L.pin(name + " Pin", x, y, length, pull))
        return out

    # 51. New: toxic steam (hint on the water pin). Two goblins wait in a low cave round a lava
    # pit, behind the hero's gate. The water pin's tip sits at a latch bar. Slide the latch away,
    # then pull the water pin: the water drops through the hole in the cave's roof onto the
    # lava, the steam gathers under the roof and kills both: won. The pin before the latch only
    # knocks. The gate
    # lets them out at the hero; the lava cup over him burns him: lost.
    R = F + 2.1
    L.mission(51, L.frame() + [
        L.floor("Floor Left", -5, 2.1, F, 1.0),
        L.floor("Pit Bottom", 2.1, 3.1, F - 0.8, 0.4),
        L.floor("Floor Right", 3.1, 5, F, 1.0),
        lava(2.6, F - 0.5, 10),
        L.floor("Roof Left", -0.35, 2.2, R + 0.3, 0.3),
        L.floor("Roof Right", 3.0, 4.8, R + 0.3, 0.3),
        L.pin("Gate Pin", -0.2, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 1", 1.8, F, face_right=True),
        L.goblin("Goblin 2", 3.4, F, "BIG_KNIFE"),
        *cup("Water", 2.6, 2.6, 2.05, 3.15, 2.0, (-1, 0)),
        water(2.6, 3.4, 20),
        L.blocking_bar("Latch", -0.4, 2.6),
        *cup("Lava Cup", -3.4, -1.6, -1.75, -5.0, 3.4, (-1, 0), (True, False)),
        lava(-3.4, -0.7, 20, "Decoy Lava"),
        L.hero(-3.4, F),
        L.hints(1.5, inst("Tut_Slide_Left", "Latch Hint", [0.5, 2.6]), inst("Tut_Swipe_Left", "Water Hint", [2.2, 2.6])),
    ])
    L.replay(51, "win", [L.tap(1.0, 0.5, 2.6), L.pull(3.5, (2.6, 2.6), "left")])
    L.replay(51, "lose", [L.pull(1.0, (-0.2, F + 1.0), "down")])
    types[51] = "GOBLIN"

    def pit(x0, x1, count, depth=0.8, name="Lava"):
        """A lava pit in the floor at F from x0 to x1, with the floor either side."""
        return [L.floor(name + " Pit Bottom", x0, x1, F - depth, 0.4),
                lava((x0 + x1) / 2, F - depth + 0.3, count, name)]

    # 52. Wait for the steam: a lava moat lies between the hero's gate and a chest that hangs
    # on a rope high up. Pour the water: the moat sets to stone and a cloud rises over it. Cut
    # the chest down, and open the gate once the cloud has gone: the hero crosses and takes it.
    # The gate while the cloud hangs over the moat walks him into it: lost.
    L.mission(52, L.frame() + [
        L.floor("Floor Left", -5, 0.2, F, 1.0),
        *pit(0.2, 2.2, 24, depth=0.5),
        L.floor("Floor Right", 2.2, 5, F, 1.0),
        L.pin("Gate Pin", -1.3, F + 1.0, 2.0, (0, -1)),
        *cup("Water", 1.2, -1.6, 0.15, 2.25, 2.0, (-1, 0)),
        water(1.2, -0.8, 16),
        inst("Rope", "Rope", [3.6, 3.6]),
        inst("Chest", "Chest", [3.6, 3.6 - 3.0 + 0.5]),
        L.hero(-2.2, F),
    ])
    L.replay(52, "win", [L.pull(1.0, (1.2, -1.6), "left"), L.tap(2.0, 3.6, 2.4),
                         L.pull(5.0, (-1.3, F + 1.0), "down")])
    L.replay(52, "lose", [L.pull(1.0, (1.2, -1.6), "left"), L.tap(1.5, 3.6, 2.4),
                          L.pull(2.0, (-1.3, F + 1.0), "down")])
    types[52] = "BIG_COIN"

    # 53. Two pits, one steam: each of two lava pits has a water cup over it. The goblins wait
    # by the right pit (one pacing beside it), the hero by the left one, a gate between them. The
    # right cup's pin is held by a lock pin across its tip: pull the lock, pour the right cup, and
    # the steam takes the goblins, won. Pour the left: the steam rises round the hero, lost; the
    # gate lets the goblins at him.
    L.mission(53, L.frame() + [
        L.floor("Floor Left", -5, -3.4, F, 1.0),
        *pit(-3.4, -2.0, 12, name="Hero Lava"),
        L.floor("Floor Middle", -2.0, 1.8, F, 1.0),
        *pit(1.8, 2.8, 9, name="Goblin Lava"),
        L.floor("Floor Right", 2.8, 5, F, 1.0),
        L.pin("Gate Pin", -0.2, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 1", 1.5, F, "ARCHERY", face_right=True),
        pacing("Goblin 2", 3.55, F),
        mark("Mark Left", 3.05, F),
        mark("Mark Right", 4.1, F),
        L.hero(-1.55, F, face_right=False),
        *cup("Left Cup", -2.7, 0.6, -3.4, -2.0, 2.0, (-1, 0)),
        water(-2.7, 1.4, 14, "Left Water"),
        *cup("Right Cup", 2.3, 2.8, 1.8, 2.8, 2.0, (1, 0)),
        water(2.3, 3.6, 14, "Right Water"),
        L.pin("Lock Pin", 3.75, 2.8, 2.0, (0, 1)),
    ])
    L.replay(53, "win", [L.pull(1.0, (3.75, 2.8), "up"), L.pull(2.0, (2.3, 2.8), "right")])
    L.replay(53, "lose", [L.pull(1.0, (-2.7, 0.6), "left")])
    types[53] = "GOBLIN"

    # 54. Cool it where the cloud can't reach him: a long lava moat between the hero and the
    # coins, with a water cup over each end. Pour the far cup: the moat sets from the far end,
    # the cloud stays there, and the hero crosses once the gate opens. The near cup boils next
    # to him, and the gate then walks him into its cloud: lost.
    L.mission(54, L.frame() + [
        L.floor("Floor Left", -5, -2.2, F, 1.0),
        *pit(-2.2, 2.6, 46, depth=0.5),
        L.floor("Floor Right", 2.6, 5, F, 1.0),
        L.pin("Gate Pin", -2.45, F + 1.0, 2.0, (0, -1)),
        L.hero(-3.0, F),
        L.coin("Coin 1", 3.6, F + 0.3), L.coin("Coin 2", 4.2, F + 0.3, "Stack"),
        *cup("Near Cup", -1.6, 1.0, -2.2, -1.0, 3.4, (-1, 0)),
        water(-1.6, 1.8, 12, "Near Water"),
        *cup("Far Cup", 1.9, 2.6, 1.3, 2.5, 3.4, (1, 0)),
        water(1.9, 3.4, 12, "Far Water"),
    ])
    L.replay(54, "win", [L.pull(1.0, (1.9, 2.6), "right"), L.pull(6.0, (-2.45, F + 1.0), "down")])
    L.replay(54, "lose", [L.pull(1.0, (-1.6, 1.0), "left"), L.pull(2.5, (-2.45, F + 1.0), "down")])
    types[54] = "COIN"

    # 55. The chest's guard: a goblin stands by a lava pit in front of a chest; the hero waits
    # behind his gate. Slide the bar under the water tank: the water falls on the pit and the
    # steam kills the guard. Open the gate and the hero walks over the stone to the chest. The
    # gate first sends him to the goblin bare-handed; the lava pin over the chest burns it.
    L.mission(55, L.frame() + [
        L.floor("Floor Left", -5, -0.6, F, 1.0),
        *pit(-0.6, 1.0, 12, depth=0.5),
        L.floor("Floor Right", 1.0, 5, F, 1.0),
        L.pin("Gate Pin", -2.0, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin", -0.9, F, "BIG_KNIFE"),
        inst("Chest", "Chest", [3.4, F + 0.53]),
        L.wall("Tank Left", -1.05, 0.97, 2.6, 0.3),
        L.wall("Tank Right", 0.35, 0.97, 2.6, 0.3),
        inst("Bar", "Tank Bar", [-0.9, 0.8]),
        water(-0.35, 1.7, 16),
        *cup("Lava Cup", 3.7, -1.0, 2.2, 5.0, 3.4, (1, 0), (True, False)),
        lava(3.6, -0.2, 14, "Chest Lava"),
        L.hero(-3.6, F),
    ])
    L.replay(55, "win", [L.tap(1.0, 0.0, 0.8), L.pull(4.5, (-2.0, F + 1.0), "down")])
    L.replay(55, "lose", [L.pull(1.0, (-2.0, F + 1.0), "down")])
    types[55] = "BIG_COIN"

    # 56. The heap and its guard: a coin heap waits on a pin over a lava pit, a goblin stands on
    # the pit's far side, the hero behind his gate on a low ledge (he only goes for a coin that
    # lies no higher than he stands, and a fallen heap can pile three coins high). Pour the
    # water: the pit sets and its steam kills the goblin; then drop the heap onto the stone and
    # open the gate. The heap first burns in the lava: lost. The gate may open early: the hero
    # waits behind it until a coin lies within his reach.
    L.mission(56, L.frame() + [
        L.floor("Floor Left", -5, -1.0, F + 0.45, 1.45),
        *pit(-1.0, 1.2, 16, depth=0.5),
        L.floor("Floor Right", 1.2, 5, F, 1.0),
        L.pin("Gate Pin", -2.0, F + 1.45, 2.0, (0, -1)),
        L.goblin("Goblin", 1.55, F, "ARCHERY"),
        *cup("Water", -0.3, 3.0, -1.0, 0.4, 3.4, (-1, 0)),
        water(-0.3, 3.8, 14),
        L.wall("Heap Cup Left", 0.75, -1.86, 0.4, 0.3),
        L.wall("Heap Cup Right", 3.05, -1.86, 0.4, 0.3),
        L.pin("Heap Pin", 1.9, -2.0, 3.4, (1, 0)),
        inst("Coin_Spawner", "Coin Spawner", [1.9, -0.6], [s("Mission_Instantiation", "totalCoin", 16)]),
        L.hero(-3.6, F + 0.45),
    ])
    L.replay(56, "win", [L.pull(1.0, (-0.3, 3.0), "left"), L.pull(5.0, (1.9, -2.0), "right"),
                         L.pull(6.5, (-2.0, F + 1.45), "down")])
    L.replay(56, "lose", [L.pull(1.0, (1.9, -2.0), "right")])
    types[56] = "BIG_COIN"

    # 57. Two outlets, one tank: a long water tank spans the hero's room and the goblins'. Its
    # left outlet is a pin over the hero's lava pit, its right outlet a pin over the goblins'
    # whose tip a lock pin holds. Pull the lock, then the right outlet: the water falls on the
    # goblins' lava and the steam kills both. The left outlet pours it beside the hero; the gate
    # lets the goblins at him: lost.
    L.mission(57, L.frame() + [
        L.floor("Floor Left", -5, -2.4, F, 1.0),
        *pit(-2.4, -1.0, 9, depth=0.5, name="Hero Lava"),
        L.floor("Floor Middle", -1.0, 1.0, F, 1.0),
        *pit(1.0, 2.3, 10, depth=0.5, name="Goblin Lava"),
        L.floor("Floor Right", 2.3, 5, F, 1.0),
        L.pin("Gate Pin", 0.05, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 1", 0.75, F, "BIG_KNIFE", face_right=True),
        L.goblin("Goblin 2", 2.6, F, "ARCHERY"),
        L.hero(-0.75, F, face_right=False),
        L.wall("Tank Left", -2.75, 1.14, 3.2, 0.3),
        L.wall("Tank Right", 2.95, 1.14, 3.2, 0.3),
        L.floor("Tank Floor", -0.2, 0.9, 1.3, 0.3),
        L.pin("Left Outlet", -1.8, 1.0, 3.4, (-1, 0)),
        L.pin("Right Outlet", 1.9, 1.0, 2.0, (1, 0)),
        L.pin("Lock Pin", 3.4, 1.0, 2.0, (0, 1)),
        water(0.3, 2.2, 30),
    ])
    L.replay(57, "win", [L.pull(1.0, (3.4, 1.0), "up"), L.pull(2.0, (1.9, 1.0), "right")])
    L.replay(57, "lose", [L.pull(1.0, (-1.8, 1.0), "left")])
    types[57] = "GOBLIN"

    # 58. A bridge in two pours: two lava pits lie between the hero and the coins, a water cup
    # over each, and a goblin guards the coins by the far pit. Set both pits (the far one's
    # steam kills the guard), then open the gate: he walks over the stone. The gate with either
    # pit still hot, or the guard alive, loses him.
    L.mission(58, L.frame() + [
        L.floor("Floor Left", -5, -2.4, F, 1.0),
        *pit(-2.4, -0.8, 14, depth=0.5, name="Near Lava"),
        L.floor("Floor Middle", -0.8, 1.0, F, 1.0),
        *pit(1.0, 2.6, 15, depth=0.5, name="Far Lava"),
        L.floor("Floor Right", 2.6, 5, F, 1.0),
        L.pin("Gate Pin", -3.0, F + 1.0, 2.0, (0, -1)),
        L.hero(-4.0, F),
        L.goblin("Goblin", 3.15, F, "BIG_KNIFE"),
        L.coin("Coin 1", 3.9, F + 0.3), L.coin("Coin 2", 4.4, F + 0.3, "Gem"),
        *cup("Near Cup", -1.15, 2.4, -1.55, -0.75, 3.4, (-1, 0)),
        water(-1.15, 3.2, 4, "Near Water"),
        *cup("Far Cup", 2.35, -1.4, 2.0, 2.7, 2.0, (-1, 0)),
        water(2.35, -0.6, 8, "Far Water"),
    ])
    L.replay(58, "win", [L.pull(1.0, (-1.15, 2.4), "left"), L.pull(2.0, (2.35, -1.4), "left"),
                         L.pull(7.0, (-3.0, F + 1.0), "down")])
    L.replay(58, "lose", [L.pull(1.0, (2.35, -1.4), "left"), L.pull(2.0, (-3.0, F + 1.0), "down")])
    types[58] = "COIN"

    # 59. Steam one, crush the other: a goblin paces between the hero's gate post and the rim
    # of a lava pit, another stands beyond the pit under a rock on a rope. Pour the water on the
    # pit (the steam takes the pacing goblin as he comes to the rim) and cut the rock onto the
    # other: won. The gate takes the post away and the pacing goblin runs at the hero: lost.
    L.mission(59, L.frame() + [
        L.floor("Floor Left", -5, 0.6, F, 1.0),
        *pit(0.6, 2.0, 10, depth=0.5),
        L.floor("Floor Right", 2.0, 5, F, 1.0),
        post("Gate Pin", -2.6, F + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        mark("Rim Mark", 0.2, F),
        pacing("Goblin 1", -1.2, F, "BIG_KNIFE"),
        *cup("Water", 1.3, 2.6, 0.6, 2.0, 3.4, (1, 0)),
        water(1.3, 3.4, 10),
        L.goblin("Goblin 2", 3.8, F, "ARCHERY"),
        inst("Rope", "Rope", [3.8, -0.2]),
        inst("Rock", "Rock", [3.8, -0.2 - 2.57]),
        L.hero(-4.0, F),
    ])
    L.replay(59, "win", [L.pull(1.0, (1.3, 2.6), "right"), L.tap(2.0, 3.8, -1.7)])
    L.replay(59, "lose", [L.pull(1.0, (-2.6, F + 1.0), "down")])
    types[59] = "GOBLIN"

    # 60. Chapter test, steam as the weapon and stone as the road: the hero stands between a
    # goblin pacing behind his gate post and a lava moat with the sword beyond it; another
    # goblin waits in a cave by a lava trough; the princess watches from her tower. Pour the
    # cave's water (the steam kills the cave goblin) and the moat's (it sets), drop the sword
    # (the hero walks over the stone to it), then open the gate: the pacing goblin comes over
    # the stone to the armed hero and dies last. The sword first walks him into the hot moat;
    # the gate first sets the goblin on him bare-handed: lost.
    R = F + 2.1
    L.mission(60, L.frame() + [
        L.floor("Floor Left", -5, -0.6, F, 1.0),
        *pit(-0.6, 1.0, 12, depth=0.5, name="Moat"),
        L.floor("Floor Middle", 1.0, 3.2, F, 1.0),
        *pit(3.2, 4.4, 10, name="Trough"),
        L.floor("Floor Right", 4.4, 5, F, 1.0),
        *cup("Moat Cup", 0.5, 2.4, 0.1, 0.9, 3.4, (-1, 0)),
        water(0.5, 3.2, 10, "Moat Water"),
        L.wall("Sword Stop", 1.25, -3.26, -2.4, 0.3),
        L.pin("Sword Pin", 0.5, -3.4, 5.4, (-1, 0)),
        inst("Sword", "Sword", [2.0, -3.05]),
        post("Gate Pin", -3.3, F + 1.0, 2.0, (0, -1), [(-0.35, 0.0)]),
        pacing("Goblin 1", -4.0, F, "ARCHERY"),
        mark("Mark Left", -4.7, F),
        L.wall("Cave Wall", 2.5, F, R + 0.3, 0.3),
        L.floor("Cave Roof Left", 2.35, 3.45, R + 0.3, 0.3),
        L.floor("Cave Roof Right", 4.15, 4.8, R + 0.3, 0.3),
        L.goblin("Goblin 2", 2.95, F, "BIG_KNIFE", face_right=True),
        *cup("Cave Cup", 3.8, 2.4, 3.45, 4.15, 2.0, (1, 0)),
        water(3.8, 3.2, 12, "Cave Water"),
        *tower(-3.6, 3.6),
        L.hero(-2.9, F),
    ])
    L.replay(60, "win", [L.pull(1.0, (3.8, 2.4), "right"), L.pull(1.5, (0.5, 2.4), "left"),
                         L.pull(5.5, (0.5, -3.4), "left"), L.pull(10.0, (-3.3, F + 1.0), "down")])
    L.replay(60, "lose", [L.pull(1.0, (0.5, -3.4), "left")])
    types[60] = "GOBLIN"

    return types
