"""Chapter 5, missions 41 to 50: goblin hunts.

Every mission is a GOBLIN level: it is won when the last goblin dies, and lost when a goblin
reaches the unarmed hero or a hazard reaches him. Goblins pace between turning marks; a mark
that rides on a pin (a "post") goes with the pin, so pulling it sends the goblins on past it.
Where the sword is used, the princess watches from her tower: with her in the level a sword
fight only clears the way, so every goblin still has to die. Each mission's comment says its
idea, how it is won and how it is lost.
"""


F = -6.0  # the floor most missions stand on


def build(L):
    types = {}
    inst, s = L.inst, L.s

    mark, post = L.way_mark, L.post

    def pacing(name, x, floor_y, category="BAREHAND"):
        """A goblin that starts walking right and turns at every mark."""
        g = L.goblin(name, x, floor_y, category)
        g["set"].append(s("Enemy", "grounded", True))
        return g

    def tank(name, x, y, kind, count, left, right, length=3.4, pull=(1, 0), walls=(True, True), top=2.0):
        """A cup of liquid on a pin at (x, y) between walls at x = left and x = right."""
        out = []
        if walls[0]:
            out.append(L.wall(name + " Left", left, y + 0.14, y + top, 0.3))
        if walls[1]:
            out.append(L.wall(name + " Right", right, y + 0.14, y + top, 0.3))
        out.append(L.pin(name + " Pin", x, y, length, pull))
        out.append(L.pool(kind, (left + right) / 2, y + 1.0, count))
        out[-1]["name"] = name + " " + kind
        return out

    def tower(x, y):
        """The princess on a balcony high up: no goblin sees her, the hero never walks to her."""
        return [L.floor("Tower Floor", x - 0.8, x + 0.8, y, 0.3),
                inst("Princess", "Princess", [x, y + 0.6])]

    # 41. Breather, the patrol under the lava (hint on the lava pin): two goblins pace to and
    # fro under a long lava tank, between a mark on the right and a post on the hero's gate. The
    # tank's pin is held by a lock pin across its tip: pull the lock up, then the lava pin, and
    # the lava pours down onto the goblins, who pace into it: both burn, won. The lava pin before
    # the lock only knocks. Opening the gate takes the post away; the goblins see the hero and
    # run to him: lost.
    L.mission(41, L.frame() + [
        L.floor("Floor", -5, 5, F),
        *tank("Tank", 2.35, 2.4, "Lava", 46, -0.35, 5.0, 5.4, (-1, 0), (True, False)),
        L.pin("Lock Pin", -0.8, 2.4, 2.0, (0, 1)),
        post("Gate Pin", -2.2, F + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        mark("Mark", 4.5, F),
        pacing("Goblin 1", -1.4, F),
        pacing("Goblin 2", 1.2, F, "ARCHERY"),
        L.hero(-3.0, F),
        L.hints(1.5, inst("Tut_Swipe_Up", "Lock Hint", [-0.8, 2.4]), inst("Tut_Swipe_Left", "Lava Hint", [1.3, 2.4])),
    ])
    L.replay(41, "win", [L.pull(1.0, (-0.8, 2.4), "up"), L.pull(4.5, (2.35, 2.4), "left")])
    L.replay(41, "lose", [L.pull(1.0, (-2.2, F + 1.0), "down")])
    types[41] = "GOBLIN"

    # 42. The post and the saw: a goblin with a big knife paces on a balcony between two posts.
    # Past the right post the balcony ends over a saw; past the left one it ends over the hero.
    # The right post's tip is held by a lock pin across it: pull the lock up, then the right post,
    # and the goblin walks off the edge onto the saw: won. The post before the lock only knocks.
    # Pull the left one and he drops beside the hero and kills him: lost. The lava cup over the
    # hero burns him.
    G = -2.0
    L.mission(42, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Balcony", -2.0, 2.4, G, 0.4),
        L.wall("Saw Pit Left", 2.6, F, F + 0.8, 0.3),
        inst("Saw", "Saw", [3.7, F + 0.5]),
        post("Right Post", 3.0, G + 1.6, 2.0, (1, 0), [(-0.8, -0.6)]),
        L.pin("Lock Pin", 4.45, G + 1.6, 2.0, (0, 1)),
        post("Left Post", -1.3, G + 1.6, 2.0, (-1, 0), [(0.8, -0.6)]),
        pacing("Goblin", 0.2, G, "BIG_KNIFE"),
        *tank("Decoy", -3.4, 2.8, "Lava", 24, -1.75, -5.0, 3.4, (-1, 0), (True, False)),
        L.hero(-4.0, F),
    ])
    L.replay(42, "win", [L.pull(1.0, (4.45, G + 1.6), "up"), L.pull(2.0, (3.0, G + 1.6), "right")])
    L.replay(42, "lose", [L.pull(1.0, (-1.3, G + 1.6), "left")])
    types[42] = "GOBLIN"

    # 43. One sword, two goblins: a goblin with a big knife waits behind the hero's gate, an
    # archer stands on a ledge under a rock on a rope. Cut the rock onto the archer, drop the
    # sword and let the hero pick it up, then open the gate: the armed hero kills the last one.
    # The gate before the sword sends the goblin at a bare-handed hero: lost. With the princess
    # in her tower a sword kill does not end the hunt, so the archer must die by the rock.
    G = -2.0
    L.mission(43, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Sword Shelf", -2.85, 0.34, 1.2, 0.3),
        L.pin("Sword Pin", -4.0, 0.2, 2.0, (-1, 0)),
        inst("Sword", "Sword", [-4.2, 0.6]),
        L.pin("Gate Pin", -2.3, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 1", -1.5, F, "BIG_KNIFE"),
        L.floor("Ledge", 1.6, 4.8, G, 0.4),
        L.goblin("Goblin 2", 3.4, G, "ARCHERY"),
        inst("Rope", "Rope", [3.4, 2.6]),
        inst("Rock", "Rock", [3.4, 2.6 - 2.57]),
        *tower(-3.6, 3.6),
        L.hero(-3.3, F),
    ])
    L.replay(43, "win", [L.tap(1.0, 3.4, 1.1), L.pull(2.0, (-4.0, 0.2), "left"),
                         L.pull(5.0, (-2.3, F + 1.0), "down")])
    L.replay(43, "lose", [L.pull(1.0, (-2.3, F + 1.0), "down")])
    types[43] = "GOBLIN"

    # 44. The fog pit: the hero stands on a tower, and two goblins pace a walkway at his height
    # whose middle is a bar over a deep pit of toxic fog, with a trapdoor pin across the pit
    # below it. Tap the bar: it slides aside and both goblins, walking on, drop onto the trapdoor;
    # pull it and they drop into the fog: won. The gate takes their post and lets them run at the
    # hero: lost; the lava cup over him burns him.
    G = -1.0
    L.mission(44, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Tower", -5, -2.0, G, 3.0),
        L.floor("Walk Left", -2.0, 0.3, G, 0.4),
        inst("Bar", "Bridge", [0.4, G - 0.17]),
        L.floor("Walk Right", 2.2, 4.8, G, 0.4),
        L.wall("Pit Left", 0.15, F, G - 0.4, 0.3),
        L.wall("Pit Right", 2.35, F, G - 0.4, 0.3),
        inst("Fog", "Fog", [1.25, F + 0.8]),
        L.pin("Trapdoor", 1.25, G - 1.8, 2.0, (1, 0)),
        post("Gate Pin", -1.8, G + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        mark("Mark", 4.4, G),
        pacing("Goblin 1", -0.8, G),
        pacing("Goblin 2", 3.0, G, "BIG_KNIFE"),
        *tank("Decoy", -3.4, 3.0, "Lava", 22, -1.75, -5.0, 3.4, (-1, 0), (True, False)),
        L.hero(-3.6, G),
    ])
    L.replay(44, "win", [L.tap(1.0, 1.3, G - 0.17), L.pull(4.0, (1.25, G - 1.8), "right")])
    L.replay(44, "lose", [L.pull(1.0, (-1.8, G + 1.0), "down")])
    types[44] = "GOBLIN"

    # 45. The lure: two goblins wait in their room behind a gate with a post; between them and
    # the hero a pin bridges a lava pit. Pull the bridge pin, then open the gate: the goblins run
    # for the hero and fall into the lava. The gate first lets them cross the pin to him: lost.
    # The water pin is the decoy: it cools the pit to stone that they walk over.
    L.mission(45, L.frame() + [
        L.floor("Floor Left", -5, -1.2, F, 1.0),
        L.floor("Pit Bottom", -1.2, 1.2, F - 1.0, 0.4),
        L.pool("Lava", 0.0, F - 0.6, 28),
        L.floor("Floor Right", 1.2, 5, F, 1.0),
        L.pin("Bridge Pin", 0.5, F - 0.14, 3.4, (1, 0)),
        post("Gate Pin", 3.0, F + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        pacing("Goblin 1", 3.7, F),
        pacing("Goblin 2", 4.3, F, "ARCHERY"),
        mark("Mark", 4.75, F),
        *tank("Water", 0.0, 2.6, "Water", 30, -1.2, 1.2, 3.4, (1, 0)),
        L.hero(-3.8, F),
    ])
    L.replay(45, "win", [L.pull(1.0, (0.5, F - 0.14), "right"), L.pull(2.5, (3.0, F + 1.0), "down")])
    L.replay(45, "lose", [L.pull(1.0, (3.0, F + 1.0), "down")])
    types[45] = "GOBLIN"

    # 46. Patrol timing: a goblin with a big knife paces the floor between the hero's gate post
    # and a mark, under a broad weight on a rope; an archer stands on a high ledge under a chest
    # on a pin. Cut the weight while the goblin is under it (he is, more than half the time) and
    # drop the chest on the archer: won. The gate takes the post away and the goblin runs at
    # the hero: lost, and the lava cup over the hero burns him. A weight cut while the goblin
    # is away only blocks his walk.
    L.mission(46, L.frame() + [
        L.floor("Floor", -5, 5, F),
        post("Gate Pin", -2.6, F + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        mark("Mark", 4.6, F),
        pacing("Goblin 1", -0.8, F, "BIG_KNIFE"),
        inst("Rope", "Rope", [1.0, 1.4]),
        inst("Weight", "Weight", [1.0, 1.4 - 2.55], scale=[1.4, 1.0]),
        L.floor("Ledge", 2.6, 4.8, 1.0, 0.4),
        L.goblin("Goblin 2", 3.9, 1.0, "ARCHERY"),
        L.pin("Chest Pin", 3.8, 3.4, 2.0, (1, 0)),
        inst("Chest", "Chest", [3.6, 3.4 + 0.14 + 0.53]),
        *tank("Decoy", -3.95, -1.6, "Lava", 18, -2.95, -5.0, 2.0, (-1, 0), (True, False)),
        L.hero(-4.0, F),
    ])
    L.replay(46, "win", [L.pull(1.0, (3.8, 3.4), "right"), L.tap(4.6, 1.0, 0.0)])
    L.replay(46, "lose", [L.pull(1.0, (-2.6, F + 1.0), "down")])
    types[46] = "GOBLIN"

    # 47. Arm first, then choose the exit: the hero stands between two gates. Behind the left
    # one waits a pool of lava, behind the right one two goblins pace. Drop the sword, let him
    # pick it up, then open the right gate: he fights both, and the second death wins. The right
    # gate first sets the goblins on a bare-handed hero; the left gate lets the lava in: lost.
    L.mission(47, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Left Gate", -2.2, F + 1.0, 2.0, (0, -1)),
        L.pool("Lava", -3.7, F + 0.6, 26),
        L.wall("Sword Stop", 0.75, -3.26, -2.4, 0.3),
        L.pin("Sword Pin", 2.6, -3.4, 3.4, (1, 0)),
        inst("Sword", "Sword", [1.5, -3.05]),
        post("Right Gate", 2.6, F + 1.0, 2.0, (0, -1), [(0.35, 0.0)]),
        mark("Mark", 4.6, F),
        pacing("Goblin 1", 3.3, F),
        pacing("Goblin 2", 4.1, F, "ARCHERY"),
        *tower(0.0, 3.6),
        L.hero(-0.8, F),
    ])
    L.replay(47, "win", [L.pull(1.0, (2.6, -3.4), "right"), L.pull(4.0, (2.6, F + 1.0), "down")])
    L.replay(47, "lose", [L.pull(1.0, (2.6, F + 1.0), "down")])
    types[47] = "GOBLIN"

    # 48. Water for the hero's safety, lava for the goblins: a lava cup hangs over the hero,
    # and its pin's grab sits at the tip of the goblins' long lava pin, so that one knocks.
    # Pour the water into the hero's lava cup (it sets to stone), pull the emptied cup's pin,
    # then the goblins' lava pin: they burn as they pace. Pulling the hero's lava pin before
    # the water burns him; the goblins' pin only knocks until then.
    L.mission(48, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.wall("Divider", -1.2, F, -3.6, 0.3),
        *tank("Water", -3.45, 2.4, "Water", 26, -2.05, -5.0, 3.4, (-1, 0), (True, False)),
        L.wall("Hero Cup Lip", -2.05, -0.86, 0.8, 0.3),
        L.pin("Hero Cup Pin", -3.45, -1.0, 3.4, (-1, 0)),
        L.pool("Lava", -3.5, 0.0, 20),
        L.wall("Goblin Tank Left", -1.55, -0.86, 0.8, 0.3),
        L.wall("Goblin Tank Right", 3.75, -0.86, 0.8, 0.3),
        L.pin("Goblin Tank Pin", 0.9, -1.0, 5.4, (-1, 0)),
        L.pool("Lava", 1.1, 0.0, 40),
        mark("Mark Left", -0.8, F),
        mark("Mark Right", 4.6, F),
        pacing("Goblin 1", 0.4, F, "BIG_KNIFE"),
        pacing("Goblin 2", 2.6, F),
        L.hero(-4.3, F),
    ])
    L.replay(48, "win", [L.pull(1.0, (-3.45, 2.4), "left"), L.pull(4.5, (-3.45, -1.0), "left"),
                         L.pull(6.0, (0.9, -1.0), "left")])
    L.replay(48, "lose", [L.pull(1.0, (-3.45, -1.0), "left")])
    types[48] = "GOBLIN"

    # 49. The last goblin is behind the fog: a goblin stands under a weight on a rope; an
    # archer keeps to a high balcony, and a cloud of toxic fog rides on a bar beside him. Cut
    # the weight onto the first, slide the fog over the archer: won. The gate lets the first
    # goblin at the hero; the lava over the hero burns him: lost.
    G = 1.0
    fog_bar = L.bar_tree("Fog Bar", 2.0, 1.8)
    fog_bar["position"] = [2.9, G + 2.2]
    box = next(c for c in fog_bar["children"] if c["name"] == "Box")
    box["children"].append(
        L.obj("Cloud", [L.comp("SpriteRenderer", sprite="toxic_fog", color="#ffffffd0", size=[1.8, 1.4],
                                sortingOrder=11),
                         L.comp("BoxCollider", size=[1.4, 1.2], isTrigger=True)],
              tag="ToxicCloud", layer="Air", position=[0, -0.9]))
    L.mission(49, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Gate Pin", -2.2, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 1", 0.6, F),
        inst("Rope", "Rope", [0.6, -0.5]),
        inst("Weight", "Weight", [0.6, -0.5 - 2.55]),
        L.floor("Balcony", 1.4, 4.8, G, 0.4),
        L.goblin("Goblin 2", 2.4, G, "ARCHERY"),
        fog_bar,
        *tank("Decoy", -3.4, -2.0, "Lava", 22, -1.75, -5.0, 3.4, (-1, 0), (True, False)),
        L.hero(-3.4, F),
    ])
    L.replay(49, "win", [L.tap(1.0, 0.6, -2.0), L.tap(2.5, 3.8, G + 2.2)])
    L.replay(49, "lose", [L.pull(1.0, (-2.2, F + 1.0), "down")])
    types[49] = "GOBLIN"

    # 50. Chapter test, three skins three ways: a goblin paces a balcony between two posts, the
    # right one over a saw; a goblin with a big knife stands under a rock on a rope; an archer
    # waits under a lava cup. Right post, rope and lava, in any order, win. The gate lets the
    # goblins at the hero: lost. The left post only drops the pacing goblin to the floor, where
    # the rock can no longer reach both.
    G = -1.2
    L.mission(50, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.floor("Balcony", -0.6, 2.2, G, 0.4),
        L.wall("Saw Pit Left", 2.5, F, F + 0.7, 0.3),
        inst("Saw", "Saw", [3.1, F + 0.45], scale=[0.8, 0.8]),
        L.wall("Saw Pit Right", 3.7, F, F + 0.7, 0.3),
        post("Right Post", 2.8, G + 1.6, 2.0, (1, 0), [(-0.8, -0.6)]),
        post("Left Post", -1.2, G + 1.6, 2.0, (-1, 0), [(0.8, -0.6)]),
        pacing("Goblin 1", 0.6, G),
        L.pin("Gate Pin", -2.6, F + 1.0, 2.0, (0, -1)),
        L.goblin("Goblin 2", -1.5, F, "BIG_KNIFE"),
        inst("Rope", "Rope", [-1.5, 0.8]),
        inst("Rock", "Rock", [-1.5, 0.8 - 2.57]),
        L.goblin("Goblin 3", 4.3, F, "ARCHERY"),
        *tank("Lava", 4.1, 2.4, "Lava", 24, 3.15, 5.0, 2.0, (1, 0), (True, False)),
        L.hero(-4.0, F),
    ])
    L.replay(50, "win", [L.pull(1.0, (2.8, G + 1.6), "right"), L.tap(2.0, -1.5, -0.7),
                         L.pull(3.0, (4.1, 2.4), "right")])
    L.replay(50, "lose", [L.pull(1.0, (-2.6, F + 1.0), "down")])
    types[50] = "GOBLIN"

    return types
