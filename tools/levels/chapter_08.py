"""Chapter 8, missions 71 to 80: the princess in danger.

Every mission is a PRINCESS level and timed: goblins walk towards the princess from the start,
so doing nothing fails. The player stops them in time, then opens the way for the hero, who
wins by reaching her. The hero here is slow (he walks at a third of his usual pace), so a gate
opened before the goblins are stopped lets them reach her first. Each mission's comment says its
idea, how it is won and how it is lost.
"""

F = -6.0  # the top of the main floor


def build(L):
    types = {}
    inst, s = L.inst, L.s


    def princess(x, floor_y=F):
        return inst("Princess", "Princess", [x, floor_y + 0.6])

    def cup(name, x, y, length, depth, pull, kind, count, walls=(True, True)):
        """Liquid on a pour pin at (x, y), between walls standing on its ends."""
        return L.cup(name, x, y, length, depth, pull, L.pour_pin, kind, count, walls)

    def gate(name, x, floor_y=F):
        return L.sunk_gate(name, x, floor_y)

    # 71. Breather, the goblin race (hint on the bridge pin): a goblin walks in from the right
    # towards the princess over a pin laid across a saw pit; the hero waits behind his gate on
    # her left. Won: pull the bridge pin before he is across (he drops onto the saw, or walks
    # into the open pit), then the gate. Lost: waiting lets him reach her; the lava cup over her
    # burns her; the gate first lets the goblin get there before the slow hero.
    B, D, G = (1.8, F - 0.2), (-1.2, 3.4), (-2.7, F + 1.0)
    L.mission(71, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, 0.9, F, 1.4),
        L.floor("Pit Bottom", 0.9, 2.7, F - 1.0, 0.4),
        L.floor("Floor Right", 2.7, 5, F, 1.4),
        inst("Saw", "Saw", [1.8, F - 0.62], scale=[0.7, 0.7]),
        L.pin("Bridge Pin", B[0], B[1], 2.0, (1, 0)),
        *cup("Decoy", D[0], D[1], 2.0, 1.2, (-1, 0), "Lava", 14),
        gate("Gate Pin", G[0]),
        princess(-1.2),
        L.goblin("Goblin", 3.9, F),
        L.slow_hero(-3.9),
        L.hints(1.5, inst("Tut_Swipe", "Bridge Hint", list(B)),
                inst("Tut_Swipe_Down", "Gate Hint", [G[0], G[1] + 0.3])),
    ])
    L.replay(71, "win", [L.pull(1.0, B, "right"), L.pull(5.0, G, "down")])
    L.replay(71, "lose", [L.pull(1.0, D, "left")])
    types[71] = "PRINCESS"

    # 72. A rock in the goblin's way: he walks in from the right under a rock hung high on a
    # rope; a second rock lies on a shelf pin over the princess. Won: cut the rope before he is
    # past it (the rock falls on him, or lands in his way and holds him up while he climbs it),
    # then the gate. Lost: the gate alone loses the race; the shelf pin drops its rock on her;
    # waiting, or the rope cut once he is past, lets him reach her.
    R, SH, G = (2.2, 5.6), (-1.2, 0.0), (-2.7, F + 1.0)
    L.mission(72, L.frame() + [
        L.floor("Floor", -5, 5, F),
        inst("Rope", "Rope", list(R)),
        inst("Rock", "Rock", [R[0], R[1] - 3.0 + 0.45]),
        L.pin("Shelf Pin", SH[0], SH[1], 2.0, (-1, 0)),
        L.wall("Shelf Stop", SH[0] + 1.15, SH[1] - 0.14, SH[1] + 1.0, 0.3),
        inst("Rock", "Shelf Rock", [SH[0], SH[1] + 0.6]),
        gate("Gate Pin", G[0]),
        princess(-1.2),
        inst("Goblin", "Goblin", [4.4, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 25)]),
        L.slow_hero(-3.9),
    ])
    L.replay(72, "win", [L.tap(1.5, R[0], R[1] - 1.5), L.pull(2.5, G, "down")])
    L.replay(72, "lose", [L.pull(1.0, SH, "left")])
    types[72] = "PRINCESS"

    # 73. A trapdoor on the goblin's road: the princess and the hero's gate stand on a balcony
    # high over a lava pit; the goblin walks in from the right over a bar that spans the gap in
    # it, and a weight hangs on a shelf pin over her. Won: tap the bar before he is across, it
    # slides away and he drops into the lava, then the gate. Lost: the shelf pin drops the
    # weight on her; the gate first loses the race; waiting lets him reach her.
    B, SH, GB = (1.2, -3.5 - 0.17), (-1.3, 4.5), -3.5
    G = (-2.7, GB + 1.0)
    L.mission(73, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, 0.6, F, 1.4),
        L.floor("Pit Bottom", 0.6, 3.6, F - 1.0, 0.4),
        L.floor("Floor Right", 3.6, 5, F, 1.4),
        L.pool("Lava", 2.1, F - 0.5, 34),
        L.floor("Balcony Left", -5, 1.2, GB, 0.4),
        L.floor("Balcony Right", 3.0, 5, GB, 0.4),
        inst("Bar", "Trapdoor", list(B)),
        L.pin("Shelf Pin", SH[0], SH[1], 2.0, (-1, 0)),
        L.wall("Shelf Stop", SH[0] + 1.15, SH[1] - 0.14, SH[1] + 1.0, 0.3),
        inst("Weight", "Weight", [SH[0], SH[1] + 0.64]),
        gate("Gate Pin", G[0], GB),
        princess(-1.3, GB),
        L.goblin("Goblin", 4.3, GB),
        L.slow_hero(-3.9, GB),
    ])
    L.replay(73, "win", [L.tap(1.5, B[0] + 0.9, B[1]), L.pull(3.0, G, "down")])
    L.replay(73, "lose", [L.pull(1.0, SH, "left")])
    types[73] = "PRINCESS"

    # 74. Cool the hero's side, keep the goblin's side hot: a lava pit lies between the hero's
    # gate and the princess, another under a pin bridge on the goblin's road, and a water cup
    # hangs over the hero's pit. Won: pull the bridge before the goblin is across (he drops
    # into the hot pit), pour the water over the hero's pit and open the gate once it has set.
    # Lost: the gate before the water walks the hero into the lava; waiting, or the water
    # first and the bridge late, lets the goblin reach her.
    B, WH, G = (1.3, F - 0.2), (-2.1, 4.6), (-3.05, F + 1.0)
    L.mission(74, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -2.7, F, 1.4),
        L.floor("Hero Pit Bottom", -2.7, -1.5, F - 0.6, 0.4),
        L.floor("Floor Middle", -1.5, 0.5, F, 1.4),
        L.floor("Goblin Pit Bottom", 0.5, 2.1, F - 1.0, 0.4),
        L.floor("Floor Right", 2.1, 5, F, 1.4),
        L.pool("Lava", -2.1, F - 0.3, 10),
        dict(L.pool("Lava", 1.3, F - 0.75, 10), name="Goblin Lava"),
        L.pin("Bridge Pin", B[0], B[1], 2.0, (1, 0)),
        *cup("Hero Water", WH[0], WH[1], 2.0, 1.2, (-1, 0), "Water", 12),
        gate("Gate Pin", G[0]),
        princess(-0.85),
        L.goblin("Goblin", 3.2, F),
        L.slow_hero(-3.6, F, 5),
    ])
    L.replay(74, "win", [L.pull(1.0, B, "right"), L.pull(2.0, WH, "left"), L.pull(6.0, G, "down")])
    L.replay(74, "lose", [L.pull(1.0, G, "down")])
    types[74] = "PRINCESS"

    # 75. The armed hero meets the goblin first: the hero stands between the princess's gate and
    # a goblin who runs at him, a sword lies on a pin over his head, and a weight hangs on a
    # rope over her. Won: drop the sword (he takes it and cuts the goblin down as he comes),
    # then open the gate. Lost: the gate first, and the goblin catches the slow, bare-handed
    # hero from behind; the rope drops the weight on her; waiting lets the goblin at him.
    SW, R, G = (-1.0, 0.5), (-3.7, 5.6), (-2.6, F + 1.0)
    L.mission(75, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Sword Pin", SW[0], SW[1], 2.0, (1, 0)),
        L.wall("Sword Stop", SW[0] - 1.15, SW[1] - 0.14, SW[1] + 0.8, 0.3),
        inst("Sword", "Sword", [SW[0], SW[1] + 0.35]),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        gate("Gate Pin", G[0]),
        princess(-3.7),
        L.goblin("Goblin", 3.8, F, "BIG_KNIFE"),
        inst("Hero", "Hero", [-1.2, F + L.CHAR_H / 2], [s("Player", "sensitivity", 4)]),
    ])
    L.replay(75, "win", [L.pull(1.0, SW, "right"), L.pull(6.0, G, "down")])
    L.replay(75, "lose", [L.pull(1.0, G, "down")])
    types[75] = "PRINCESS"

    # 76. Shelter her, then drop the rocks: three rocks lie on a long pin over the princess and
    # the last stretch of the goblin's road; a bar beside her can slide over her head. Won:
    # tap the bar over her, pull the rock pin as the goblin comes under it (the rocks fall on
    # him and on the bar), then the gate. Lost: the rocks before the bar, and one falls on her;
    # the rocks too early land in his way and he climbs over them; waiting lets him reach her.
    B, RP, G = (0.1, F + 1.75), (0.0, 1.5), (-2.6, F + 1.0)
    L.mission(76, L.frame() + [
        L.floor("Floor", -5, 5, F),
        inst("Bar", "Shelter", list(B)),
        L.pin("Rock Pin", RP[0], RP[1], 3.4, (-1, 0)),
        L.wall("Rock Cup Right", RP[0] + 1.55, RP[1] + 0.14, RP[1] + 1.4, 0.3),
        inst("Rock", "Rock 1", [RP[0] - 1.0, RP[1] + 0.6]),
        inst("Rock", "Rock 2", [RP[0], RP[1] + 0.6]),
        inst("Rock", "Rock 3", [RP[0] + 1.0, RP[1] + 0.6]),
        gate("Gate Pin", G[0]),
        princess(-0.8),
        inst("Goblin", "Goblin", [3.8, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 18)]),
        L.slow_hero(-3.6),
    ])
    L.replay(76, "win", [L.tap(1.0, B[0] + 0.9, B[1]), L.pull(2.4, RP, "left"), L.pull(2.9, G, "down")])
    L.replay(76, "lose", [L.pull(1.0, RP, "left")])
    types[76] = "PRINCESS"

    # 77. Two races at once: one goblin comes at the hero from behind, over a pin across a saw
    # pit, and another at the princess from the right, over a second one. Won: pull both
    # bridges before the goblins are across (they drop onto the saws), then the gate. Lost: a
    # bridge left too long lets its goblin over, and he reaches her, or the bare-handed hero;
    # the gate first lets the right one reach her before the slow hero does.
    BL, BR, G = (-3.5, F - 0.2), (2.3, F - 0.2), (-1.4, F + 1.0)
    L.mission(77, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -4.2, F, 1.4),
        L.floor("Left Pit Bottom", -4.2, -2.8, F - 1.0, 0.4),
        L.floor("Floor Middle", -2.8, 1.6, F, 1.4),
        L.floor("Right Pit Bottom", 1.6, 3.0, F - 1.0, 0.4),
        L.floor("Floor Right", 3.0, 5, F, 1.4),
        inst("Saw", "Left Saw", [-3.5, F - 0.62], scale=[0.7, 0.7]),
        inst("Saw", "Right Saw", [2.3, F - 0.62], scale=[0.7, 0.7]),
        L.pin("Left Bridge Pin", BL[0], BL[1], 2.0, (-1, 0)),
        L.pin("Right Bridge Pin", BR[0], BR[1], 2.0, (1, 0)),
        gate("Gate Pin", G[0]),
        princess(0.4),
        L.goblin("Goblin Left", -4.6, F, "ARCHERY", face_right=True),
        L.goblin("Goblin Right", 4.4, F, "BIG_KNIFE"),
        L.slow_hero(-2.2),
    ])
    L.replay(77, "win", [L.pull(1.0, BR, "right"), L.pull(2.0, BL, "left"), L.pull(4.0, G, "down")])
    L.replay(77, "lose", [L.pull(1.0, BR, "right"), L.pull(2.0, G, "down")])
    types[77] = "PRINCESS"

    # 78. The hero wants the chest first: while a chest is in the level he walks to nothing
    # else, and this one sits on a pin high over the goblin's road. Won: pull the chest pin as
    # the goblin comes under it (it falls on him), then the gate: the hero walks for the chest
    # and meets the princess on the way. Lost: the gate alone does not move him (his chest is
    # still up there) and the goblin reaches her; the chest too early lands in front of the
    # goblin, who shoves past it; the rope drops the weight on her; the lava burns the hero.
    C, R, LV, G = (2.0, 1.0), (-0.9, 5.6), (-3.7, 2.5), (-2.6, F + 1.0)
    L.mission(78, L.frame() + [
        L.floor("Floor", -5, 5, F),
        L.pin("Chest Pin", C[0], C[1], 2.0, (1, 0)),
        L.wall("Chest Stop", C[0] - 1.15, C[1] - 0.14, C[1] + 1.0, 0.3),
        inst("Chest", "Chest", [C[0], C[1] + 0.65]),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        *cup("Lava", LV[0], LV[1], 2.0, 1.2, (-1, 0), "Lava", 14),
        gate("Gate Pin", G[0]),
        princess(-0.9),
        inst("Goblin", "Goblin", [4.4, F + L.CHAR_H / 2], [s("Enemy", "sensitivity", 15)]),
        L.slow_hero(-3.7),
    ])
    L.replay(78, "win", [L.pull(2.6, C, "right"), L.pull(4.0, G, "down")])
    L.replay(78, "lose", [L.pull(1.0, G, "down")])
    types[78] = "PRINCESS"

    # 79. Steam the goblins as they pass: two goblins walk in single file towards the princess
    # over a narrow lava trough they step across; a cup of toxic water hangs over it, lava over
    # the hero, and a weight on a rope over her. Won: pour the water into the trough before the
    # goblins are past (the cloud rises round them as they cross), then the gate once it has
    # cleared. Lost: the lava pin burns the hero; the rope drops the weight on her; poured too
    # late, the goblins are past and reach her.
    W, WD, R, G = (2.0, 2.6), (-3.2, 2.6), (-0.4, 5.6), (-2.3, F + 1.0)
    toxic = lambda name, x, y, n: inst("Toxic_Water_Pool", name, [x, y], [s("Liquid_Instantiator", "sizeOfLiquid", n)])
    L.mission(79, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, 1.8, F, 1.4),
        L.floor("Goblin Trough Bottom", 1.8, 2.2, F - 1.0, 0.4),
        L.floor("Floor Right", 2.2, 5, F, 1.4),
        dict(L.pool("Lava", 2.0, F - 0.85, 2), name="Goblin Lava"),
        L.pour_pin("Water Pin", W[0], W[1], 2.0, (1, 0)),
        L.wall("Water Wall Left", W[0] - 0.85, W[1] + 0.14, W[1] + 1.3, 0.3),
        L.wall("Water Wall Right", W[0] + 0.85, W[1] + 0.14, W[1] + 1.3, 0.3),
        toxic("Water", W[0], W[1] + 0.8, 9),
        *cup("Hero Lava", WD[0], WD[1], 2.0, 1.2, (-1, 0), "Lava", 12),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        gate("Gate Pin", G[0]),
        princess(-0.4),
        L.goblin("Goblin 1", 3.4, F, "BIG_KNIFE"),
        L.goblin("Goblin 2", 4.5, F, "ARCHERY"),
        L.slow_hero(-3.2),
    ])
    L.replay(79, "win", [L.pull(1.0, W, "right"), L.pull(6.0, G, "down")])
    L.replay(79, "lose", [L.pull(1.0, WD, "left")])
    types[79] = "PRINCESS"

    # 80. Chapter test, three goblins: one comes at the hero from behind over a pin across a
    # saw pit, two walk in file at the princess over a bar that spans a lava pit; lava hangs
    # over the hero and a weight on a rope over her. Won: pull the saw bridge before the first
    # is across, tap the bar away before the pair is over (both drop into the lava), then the
    # gate. Lost: the lava pin burns the hero; the rope drops the weight on her; either crossing
    # left too long lets a goblin through; the gate first loses the race for the slow hero.
    BL, BR, LV, R, G = (-3.5, F - 0.2), (1.7, F - 0.25), (-2.2, 2.6), (0.0, 5.6), (-1.4, F + 1.0)
    L.mission(80, L.frame(F - 1.0) + [
        L.floor("Floor Left", -5, -4.2, F, 1.4),
        L.floor("Saw Pit Bottom", -4.2, -2.8, F - 1.0, 0.4),
        L.floor("Floor Middle", -2.8, 1.6, F, 1.4),
        L.floor("Lava Pit Bottom", 1.6, 3.4, F - 1.0, 0.4),
        L.floor("Floor Right", 3.4, 5, F, 1.4),
        inst("Saw", "Saw", [-3.5, F - 0.62], scale=[0.7, 0.7]),
        L.pool("Lava", 2.5, F - 0.75, 12),
        L.pin("Saw Bridge Pin", BL[0], BL[1], 2.0, (-1, 0)),
        inst("Bar", "Lava Bridge", list(BR)),
        *cup("Hero Lava", LV[0], LV[1], 2.0, 1.2, (1, 0), "Lava", 12),
        inst("Rope", "Rope", list(R)),
        inst("Weight", "Weight", [R[0], R[1] - 3.0 + 0.5]),
        gate("Gate Pin", G[0]),
        princess(0.0),
        L.goblin("Goblin Left", -4.6, F, "ARCHERY", face_right=True),
        L.goblin("Goblin Right 1", 3.7, F, "BIG_KNIFE"),
        L.goblin("Goblin Right 2", 4.5, F),
        L.slow_hero(-2.2),
    ])
    L.replay(80, "win", [L.pull(1.0, BL, "left"), L.tap(2.0, BR[0] + 0.9, BR[1]), L.pull(4.0, G, "down")])
    L.replay(80, "lose", [L.pull(1.0, BL, "left"), L.pull(2.0, G, "down")])
    types[80] = "PRINCESS"

    return types
