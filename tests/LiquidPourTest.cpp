// How liquids move: the neighbour step on a few drops, then pools of the game's own water and
// lava templates released on the pour test level (tests/PourLevel.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/physics/FluidParticle.h"
#include "tests/PhysicsFixture.h"
#include "tests/PourLevel.h"

namespace {

using namespace sluice;

// ---------------------------------------------------------------------------------------------
// The neighbour step alone, without gravity, on drops that never touch.

class FluidStepTest : public physics_test::PhysicsFixture {
protected:
    FluidStepTest() { world->setGravity({0, 0}); }
    SceneObject* drop(Vec2 at, Vec2 velocity, const char* layer = "Water", float viscosity = 5, float cohesion = 0) {
        SceneObject* o = ball("Drop", at, 0.1f, layer);
        auto* f = o->addComponent<FluidParticle>();
        f->reach = 0.6f;
        f->viscosity = viscosity;
        f->cohesion = cohesion;
        rb(o).setVelocity(velocity);
        return o;
    }
};

TEST_F(FluidStepTest, NeighboursOfOneLayerShareMotionAndPullTogether) {
    struct Case {
        const char* what;
        float apart;
        const char* otherLayer;
        float viscosity, cohesion;
        bool evensOut;  // the pair's velocities come closer
        bool pulls;     // two drops drifting side by side close in
    };
    const Case cases[] = {
        {"close drops share their motion", 0.3f, "Water", 5, 0, true, false},
        {"cohesion pulls drops together", 0.4f, "Water", 0, 3, false, true},
        {"out of reach nothing happens", 0.7f, "Water", 5, 3, false, false},
        {"another layer is another liquid", 0.3f, "Lava", 5, 3, false, false},
    };
    // Every case at once, far apart: a pair moving towards each other and a pair drifting alike.
    struct Pairs {
        SceneObject *a, *b, *p, *q;
    };
    std::vector<Pairs> made;
    float x = 0;
    for (const Case& c : cases) {
        made.push_back({drop({x, 0}, {0, 2}, "Water", c.viscosity, c.cohesion),
                        drop({x + c.apart, 0}, {0, -2}, c.otherLayer, c.viscosity, c.cohesion),
                        drop({x + 10, 0}, {0, 0.5f}, "Water", c.viscosity, c.cohesion),
                        drop({x + 10 + c.apart, 0}, {0, 0.5f}, c.otherLayer, c.viscosity, c.cohesion)});
        x += 30;
    }
    steps(5);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Case& c = cases[i];
        auto [a, b, p, q] = made[i];
        SCOPED_TRACE(c.what);
        float gap = rb(a).velocity().y - rb(b).velocity().y;
        if (c.evensOut) {
            EXPECT_LT(gap, 3.6f);
            EXPECT_GT(gap, 0) << "viscosity evens motion out, it does not turn it round";
            EXPECT_NEAR(rb(a).velocity().y + rb(b).velocity().y, 0, 1e-4f) << "momentum is kept";
        } else if (!c.pulls) {
            EXPECT_NEAR(gap, 4, 1e-4f);
        }
        float closing = rb(p).velocity().x - rb(q).velocity().x;
        if (c.pulls) {
            EXPECT_GT(closing, 0.05f);
        } else {
            EXPECT_NEAR(closing, 0, 1e-5f);
        }
    }
}

TEST_F(FluidStepTest, NeighboursMeetAcrossCellBordersWhicheverWayTheyLie) {
    // Each pair straddles a corner of the neighbour grid (one reach wide), on either side of zero.
    const Vec2 ways[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const Vec2 corners[] = {{-6, -6}, {6, 6}, {-6, 6}, {0, 0}};
    std::vector<std::pair<SceneObject*, SceneObject*>> made;
    float shift = 0;
    for (Vec2 corner : corners)
        for (Vec2 way : ways) {
            Vec2 at = corner + Vec2{shift, 0} * 0.6f;  // a whole number of cells along
            Vec2 half = way.normalized() * 0.15f;
            made.push_back({drop(at - half, {0, 2}), drop(at + half, {0, -2})});
            shift += 10;
        }
    steps(3);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        float gap = rb(made[i].first).velocity().y - rb(made[i].second).velocity().y;
        EXPECT_LT(gap, 3.6f);
    }
}

// ---------------------------------------------------------------------------------------------
// Pours.

float cupWidth() { return PourLevel::Shape{}.cupWidth; }

/// The floor covered 2 s after a mission-sized pool is let out of its cup, 2.5 above the floor.
float coverAfterPour(const char* pool) {
    PourLevel level(pool, {});
    level.seconds(1.5f);  // the pool settles in its cup
    level.release();
    level.seconds(2);
    return level.cover();
}

TEST(LiquidPour, WaterSpreadsOverTheFloorAndLavaLess) {
    Log::setEcho(false);
    float water = coverAfterPour("Water_Pool"), lava = coverAfterPour("Lava_Pool");
    std::printf("cup %.2f wide: after 2 s water covers %.2f (%.2fx), lava %.2f (%.2fx)\n", cupWidth(), water,
                water / cupWidth(), lava, lava / cupWidth());
    EXPECT_GE(water, 2.5f * cupWidth());
    EXPECT_LT(lava, 0.8f * water) << "lava is thick: it spreads visibly less";
    EXPECT_GT(lava, cupWidth()) << "but it still flows out over the floor";
}

TEST(LiquidPour, PoolDrainsThroughAGapAsAStream) {
    Log::setEcho(false);
    for (const char* pool : {"Water_Pool", "Lava_Pool"}) {
        SCOPED_TRACE(pool);
        PourLevel::Shape shape;
        shape.gap = 1;
        PourLevel level(pool, shape);
        level.seconds(1.5f);
        level.release();
        // While it drains, the drops in the air fall at many speeds: the first out are the
        // fastest. A piece falling whole would have them all alike. Sampled every 7 frames.
        std::vector<float> spreads;
        std::size_t most = 0;
        for (int k = 0; k < 16; ++k) {
            level.frames(7);
            auto v = level.fallingSpeeds();
            most = std::max(most, v.size());
            if (v.size() < 5) continue;
            std::sort(v.begin(), v.end());
            spreads.push_back(v[v.size() * 9 / 10] - v[v.size() / 10]);
        }
        ASSERT_GE(spreads.size(), 3u) << "it pours as a stream, not a drop at a time";
        std::sort(spreads.begin(), spreads.end());
        float typical = spreads[spreads.size() / 2];
        level.seconds(2);
        int left = level.inCup();  // about 4 s after the release
        std::printf("%s through a 1-unit gap: up to %zu drops in the air, their vertical speeds typically %.2f m/s "
                    "apart (10th to 90th percentile), %d of 40 left in the cup after about 4 s\n",
                    pool, most, typical, left);
        EXPECT_GE(most, 8u);
        EXPECT_GT(typical, 1.0f);
        EXPECT_LE(left, 12) << "it drains rather than clogging the gap";
    }
}

TEST(LiquidPour, SettledPoolsSleep) {
    // Neighbours nudge one another a little even at rest; a pool in its cup must still come to
    // rest, or every idle pool costs a full physics step of its drops, every step.
    Log::setEcho(false);
    for (const char* pool : {"Water_Pool", "Lava_Pool"}) {
        SCOPED_TRACE(pool);
        PourLevel level(pool, {});
        level.seconds(4);
        int awake = 0;
        for (auto* d : level.drops()) awake += !d->getComponent<Rigidbody>()->isSleeping();
        EXPECT_EQ(awake, 0);
    }
}

}  // namespace
