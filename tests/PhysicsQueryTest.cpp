/*
 * Checks ray and point queries against a fixed set of shapes whose faces lie at easily computed
 * distances. The fixture places the shapes and runs one step; a table of rays then tests the
 * nearest hit, and further tests cover the ordered list of all hits and a body that moves and is
 * switched off. Layer masks pick which shapes a query can see, and triggers are found like solid
 * shapes.
 */
#include <optional>

#include "tests/PhysicsFixture.h"

namespace physics_test {
namespace {

// Along the x axis: A (Static), B (Hero), a trigger C (Water); a line E (Static) below the
// origin, a diamond R (Goblin) above it.
class RaycastTest : public PhysicsFixture {
protected:
    RaycastTest() {
        // With unit boxes and a radius of 0.5, a ray from the origin along x meets A at 2.5, B at
        // 5.5 and C at 8.5.
        wall("A", {3, 0}, {1, 1}, "Static");
        wall("B", {6, 0}, {1, 1}, "Hero");
        SceneObject* c = object("C", {9, 0}, "Water");
        auto* cc = c->addComponent<CircleCollider>();
        cc->setRadius(0.5f);
        cc->setTrigger(true);
        object("E", {0, -3}, "Static")->addComponent<EdgeCollider>()->setPoints({{-1, 0}, {1, 0}});
        // Turned by 45 degrees, the unit box points a corner down, half a diagonal (about 0.707)
        // below its centre, at y = 4.293.
        wall("R", {0, 5}, {1, 1}, "Goblin")->setRotation(45);
        steps(1);
    }
};

struct RayCase {
    const char* what;
    Vec2 origin, direction;
    float length;
    std::uint32_t mask;
    const char* expect;  // nullptr: no hit
    float distance;
    // Left empty where the normal is not checked.
    std::optional<Vec2> normal;
};

const std::uint32_t kAll = Layers::kAll;
std::uint32_t maskOf(std::initializer_list<std::string_view> names) { return Layers::mask(names); }

TEST_F(RaycastTest, CasesByMaskAndOrigin) {
    // The ray starts at y = 3, 2 below the diamond's centre, and meets the lower corner half a
    // diagonal earlier: 2 - 0.707 = 1.293.
    const float diamond = 2 - 0.70710678f;
    // Distances are in world units whatever the direction's length, so {2, 0} still gives 2.5. A
    // ray that starts inside a shape hits it at distance 0 with a normal opposite to the ray; a
    // point query, with no direction, gets a zero normal. The point at x = 4.5 lies in the gap
    // between A, ending at 3.5, and B, starting at 5.5.
    const RayCase cases[] = {
        {"nearest of several", {0, 0}, {1, 0}, 20, kAll, "A", 2.5f, Vec2{-1, 0}},
        {"direction need not be unit", {0, 0}, {2, 0}, 20, kAll, "A", 2.5f, Vec2{-1, 0}},
        {"mask passes the nearer one by", {0, 0}, {1, 0}, 20, maskOf({"Hero"}), "B", 5.5f, Vec2{-1, 0}},
        {"triggers count", {0, 0}, {1, 0}, 20, maskOf({"Water"}), "C", 8.5f, Vec2{-1, 0}},
        {"empty mask", {0, 0}, {1, 0}, 20, 0, nullptr, 0, {}},
        {"too short", {0, 0}, {1, 0}, 2, kAll, nullptr, 0, {}},
        {"pointing away", {-10, 0}, {-1, 0}, 100, kAll, nullptr, 0, {}},
        {"origin inside", {3, 0.2f}, {1, 0}, 20, kAll, "A", 0, Vec2{-1, 0}},
        {"origin inside a masked-out one", {3, 0}, {1, 0}, 20, maskOf({"Hero", "Water"}), "B", 2.5f, {}},
        {"origin inside a trigger", {9, 0}, {0, 1}, 5, maskOf({"Water"}), "C", 0, Vec2{0, -1}},
        {"point query inside", {3, 0.2f}, {0, 0}, 0, kAll, "A", 0, Vec2{0, 0}},
        {"point query outside", {4.5f, 0}, {0, 0}, 0, kAll, nullptr, 0, {}},
        {"point query masked out", {3, 0}, {0, 0}, 0, maskOf({"Hero"}), nullptr, 0, {}},
        {"a line never contains", {0, -3}, {0, 0}, 0, kAll, nullptr, 0, {}},
        {"a line from above", {0, 0}, {0, -1}, 10, kAll, "E", 3, Vec2{0, 1}},
        {"a line from below", {0, -4}, {0, 1}, 10, kAll, "E", 1, Vec2{0, -1}},
        {"a rotated box", {0, 3}, {0, 1}, 5, maskOf({"Goblin"}), "R", diamond, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit h = world->raycast(c.origin, c.direction, c.length, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(h);
            continue;
        }
        // A miss ends the whole test here, before `h.object` is dereferenced.
        ASSERT_TRUE(h);
        EXPECT_EQ(h.object->name(), c.expect);
        // Each shape has a single collider, so the first one found on the object must be the one
        // hit.
        EXPECT_EQ(h.collider, h.object->getComponent<Collider>());
        EXPECT_NEAR(h.distance, c.distance, 1e-4f);
        Vec2 expectPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(h.point.x, expectPoint.x, 1e-4f);
        EXPECT_NEAR(h.point.y, expectPoint.y, 1e-4f);
        if (c.normal) {
            EXPECT_NEAR(h.normal.x, c.normal->x, 1e-4f);
            EXPECT_NEAR(h.normal.y, c.normal->y, 1e-4f);
        }
    }
}

TEST_F(RaycastTest, AllHitsNearestFirstEachOnce) {
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> v;
        for (auto& h : hits) v.push_back(h.object->name());
        return v;
    };
    // Without a mask the query covers every layer, so the trigger C is listed too.
    auto hits = world->raycastAll({0, 0}, {1, 0}, 20);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    // The ray starts inside A, which still counts and comes first; B lies between but is masked
    // out.
    EXPECT_EQ(names(world->raycastAll({3, 0}, {1, 0}, 20, maskOf({"Static", "Water"}))),
              (std::vector<std::string>{"A", "C"}));
    // Going up from y = -10, the line E is met after 7 and the diamond after about 14.3; A, B and
    // C are off to the side.
    EXPECT_EQ(names(world->raycastAll({0, -10}, {0, 1}, 20)), (std::vector<std::string>{"E", "R"}));
}

TEST_F(RaycastTest, FindsMovingBodiesWhereTheyAreAndLeftOnesNoMore) {
    SceneObject* drop = ball("Drop", {-5, 10}, 0.25f, "Drop");
    steps(10);
    RaycastHit h = world->raycast({-5, -10}, {0, 1}, 40, maskOf({"Drop"}));
    ASSERT_TRUE(h);
    EXPECT_EQ(h.object, drop);
    // The ray comes from y = -10 and meets the ball's underside, so the distance is the centre's
    // height less the radius, plus 10. A ball still at its starting height would give 19.75.
    EXPECT_NEAR(h.distance, drop->position().y - 0.25f + 10, 1e-3f);
    EXPECT_EQ(world->overlapPoint(drop->position()), drop->getComponent<CircleCollider>());
    // No step runs between this and the query, so switching an object off must take effect at
    // once.
    drop->setActive(false);
    EXPECT_FALSE(world->raycast({-5, -10}, {0, 1}, 40, maskOf({"Drop"})));
}

}  // namespace
}  // namespace physics_test
