/*
 * Builds small scenes in a Box2D-backed physics world, advances them step by step and checks where
 * the bodies end up and which contacts were reported. Fixture helpers place the objects, steps()
 * and seconds() move time on, and small listener components collect what the world tells them.
 * Logged contacts carry a step number on the same count as world->steps(), so tests can compare
 * exact lists of steps. Most expected heights follow from the geometry: the top of the support
 * plus half the height of what rests on it. The last test sets up its own Application, because it
 * needs objects that are awake before the world is added.
 */
#include <cmath>
#include <set>

#include "platform/engine/Log.h"
#include "tests/PhysicsFixture.h"

namespace physics_test {

SLUICE_DESCRIBE(PhysicsContactLog) {}

namespace {

/// Holds its body up against gravity, pushing every physics step.
class Hover final : public Component {
    SLUICE_COMPONENT(Hover)
public:
    void fixedUpdate() override {
        auto* r = getComponent<Rigidbody>();
        // The force equals the weight, so gravity of 9.81 cancels out whatever the mass. It has to
        // be added again in each fixed step, because a force acts for one step.
        r->addForce({0, r->mass() * 9.81f});
    }
};
SLUICE_DESCRIBE(Hover) {}

// Hear one kind of contact each, as most game components do.
class BeginsHeard final : public Component {
    SLUICE_COMPONENT(BeginsHeard)
public:
    // A vector rather than a set, so a second begin with the same object shows up as an extra
    // entry and fails the comparison.
    std::vector<SceneObject*> others;
    void onContactBegin(const Contact& c) override { others.push_back(c.other); }
};
SLUICE_DESCRIBE(BeginsHeard) {}

class PersistsHeard final : public Component {
    SLUICE_COMPONENT(PersistsHeard)
public:
    // Persist arrives again in each step of a contact; the set folds the repeats into one entry
    // per object.
    std::set<SceneObject*> others;
    void onContactPersist(const Contact& c) override { others.insert(c.other); }
};
SLUICE_DESCRIBE(PersistsHeard) {}

/// A loader stand-in: fields that need no other object.
class NoContext final : public FieldContext {
public:
    // The callback is dropped without being called, so this context suits plain values but not
    // fields that refer to another object.
    void deferObject(const std::string&, std::function<void(SceneObject&)>) override {}
    TemplateRef loadTemplate(const std::string&) override { return {}; }
    void checkSprite(const std::string&) override {}
    void checkSound(const std::string&) override {}
};

// Looks up each JSON key in the component's field table and lets the field parse its own value. A
// failed ASSERT leaves this helper, not the calling test: the remaining keys are skipped and the
// test carries on.
void configure(Component& c, const nlohmann::json& fields) {
    NoContext ctx;
    for (auto& [k, v] : fields.items()) {
        const FieldInfo* f = c.info().field(k);
        ASSERT_NE(f, nullptr) << c.info().name << " has no field " << k;
        f->read(c, v, ctx);
    }
}

// Both ends are included: range(3, 5) gives 3, 4, 5. When from is greater than to the result is
// empty, which stands for no steps at all.
std::vector<long> range(long from, long to) {
    std::vector<long> v;
    for (long s = from; s <= to; ++s) v.push_back(s);
    return v;
}

using Type = Rigidbody::BodyType;

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, BoxFallsOntoFloorAndComesToRest) {
    wall("Floor", {0, 0}, {10, 1});
    SceneObject* b = box("Box", {0, 3}, {1, 1});
    seconds(0.3f);
    // Free fall for 0.3 s covers about 0.44, which puts the box near 2.56.
    EXPECT_LT(b->position().y, 2.7f);  // the object follows the body
    seconds(3);
    // The floor is 1 high around y = 0, so its top is at 0.5; half the box's height on top of that
    // gives 1.0.
    EXPECT_NEAR(b->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(b->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b->rotation(), 0.0f, 0.1f);
    EXPECT_LT(rb(b).velocity().length(), 0.01f);
    EXPECT_TRUE(rb(b).isSleeping());
    EXPECT_EQ(b->position(), rb(b).position());
}

TEST_F(PhysicsWorldTest, ContactBeginsOnceOnBothSidesThenPersistsEveryLaterStep) {
    SceneObject* floor = wall("Floor", {0, 0}, {10, 1});
    auto* fl = floor->addComponent<PhysicsContactLog>();
    SceneObject* b = box("Box", {0, 2}, {1, 1});
    auto* bl = b->addComponent<PhysicsContactLog>();
    seconds(2);

    // These have to be ASSERTs: the pointers from first() are dereferenced just below, so the test
    // must stop here if nothing was logged.
    ASSERT_EQ(bl->count(true), 1);
    ASSERT_EQ(fl->count(true), 1);
    const auto& be = *bl->first(true);
    const auto& fe = *fl->first(true);
    EXPECT_EQ(be.step, fe.step);
    EXPECT_EQ(be.contact.other, floor);
    EXPECT_EQ(be.contact.ownCollider, b->getComponent<BoxCollider>());
    EXPECT_EQ(be.contact.otherCollider, floor->getComponent<BoxCollider>());
    EXPECT_EQ(fe.contact.other, b);
    EXPECT_FALSE(be.contact.trigger);
    EXPECT_NEAR(be.contact.normal.y, -1.0f, 1e-3f);  // from the box towards the floor
    EXPECT_NEAR(fe.contact.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(be.contact.point.y, 0.5f, 0.05f);
    // The point may lie at either end of the box's bottom edge, x = -0.5 or 0.5, or between them,
    // hence the wide tolerance.
    EXPECT_NEAR(be.contact.point.x, 0.0f, 0.6f);

    // Every step after the one it began in, once, including while the box sleeps.
    auto later = range(be.step + 1, world->steps());
    // Comparing whole lists catches a skipped step, a step reported twice and a persist in the
    // same step as the begin.
    EXPECT_EQ(bl->stepsOf(false), later);
    EXPECT_EQ(fl->stepsOf(false), later);
    EXPECT_TRUE(rb(b).isSleeping());

    // A disabled component hears nothing; the other side goes on.
    bl->setEnabled(false);
    std::size_t boxHeard = bl->entries.size(), floorHeard = fl->entries.size();
    steps(3);
    EXPECT_EQ(bl->entries.size(), boxHeard);
    EXPECT_EQ(fl->entries.size(), floorHeard + 3);
}

TEST_F(PhysicsWorldTest, ContactsGoOnlyWhereAComponentHearsThem) {
    // The mask leaves just the two contact bits, so other hooks a component may have do not
    // disturb the comparison.
    EXPECT_EQ(BeginsHeard::classInfo().hooks & (kHearsBegin | kHearsPersist), kHearsBegin);
    EXPECT_EQ(PersistsHeard::classInfo().hooks & (kHearsBegin | kHearsPersist), kHearsPersist);
    EXPECT_EQ(PhysicsContactLog::classInfo().hooks & (kHearsBegin | kHearsPersist), kHearsBegin | kHearsPersist);
    EXPECT_EQ(CircleCollider::classInfo().hooks, 0);
    EXPECT_EQ(Rigidbody::classInfo().hooks, 0);

    SceneObject* floor = wall("Floor", {0, 0}, {20, 1});
    auto* floorHears = floor->addComponent<PersistsHeard>();
    SceneObject* a = box("A", {-4, 2}, {1, 1});
    auto* aHears = a->addComponent<BeginsHeard>();
    // The collider on a child, the listener with the body it rides on.
    SceneObject* cart = object("Cart", {0, 2});
    cart->addComponent<Rigidbody>();
    auto* cartHears = cart->addComponent<BeginsHeard>();
    SceneObject* wheel = object("Wheel", {0, 0}, "Default", cart);
    // The floor's set further down names the wheel, not the cart: a contact's other object is the
    // one holding the collider, even when the body belongs to its parent.
    wheel->addComponent<CircleCollider>()->setRadius(0.4f);
    SceneObject* quiet = box("Quiet", {4, 2}, {1, 1});
    seconds(2);

    EXPECT_EQ(aHears->others, std::vector<SceneObject*>{floor});
    EXPECT_EQ(cartHears->others, std::vector<SceneObject*>{floor});
    // The floor hears everything resting on it, listener or not on the other side.
    EXPECT_EQ(floorHears->others, (std::set<SceneObject*>{a, wheel, quiet}));
}

TEST_F(PhysicsWorldTest, TriggerReportsWithoutPushing) {
    SceneObject* floor = wall("Floor", {0, -5}, {10, 1});
    SceneObject* zone = object("Zone", {0, 0}, "Water");
    auto* zc = zone->addComponent<BoxCollider>();
    zc->setSize({4, 1});
    zc->setTrigger(true);
    auto* zl = zone->addComponent<PhysicsContactLog>();
    SceneObject* b = ball("Ball", {0, 3}, 0.2f);
    auto* bl = b->addComponent<PhysicsContactLog>();
    seconds(3);

    // The floor's top is at -4.5 and the ball's radius is 0.2, which gives -4.3.
    EXPECT_NEAR(b->position().y, -4.3f, 0.03f);  // fell through the zone onto the floor
    ASSERT_EQ(zl->count(true), 1);
    ASSERT_EQ(bl->count(true, zone), 1);
    EXPECT_TRUE(zl->first(true)->contact.trigger);
    EXPECT_EQ(zl->first(true)->contact.other, b);
    EXPECT_GT(zl->count(false), 0);  // persisted while passing through
    // Covers begins and persists alike: contacts with the zone are flagged as trigger, those with
    // the floor are not.
    for (auto& e : bl->entries)
        EXPECT_EQ(e.contact.trigger, e.contact.other == zone);
    EXPECT_EQ(bl->count(true, floor), 1);
    // The zone stopped hearing once the ball left it.
    EXPECT_LT(zl->entries.back().step, bl->stepsOf(true, floor).front());
}

TEST_F(PhysicsWorldTest, SwitchingALayerPairOffEndsTheContactAndOnRestoresIt) {
    wall("Floor", {0, 0}, {10, 1}, "Static");
    SceneObject* b = box("Box", {0, 1.2f}, {1, 1}, "Drop");
    auto* bl = b->addComponent<PhysicsContactLog>();
    seconds(1.5f);
    ASSERT_TRUE(rb(b).isSleeping());
    // The measured height is kept instead of the ideal 1.0, because a resting box may settle
    // slightly off it and the checks below are tight.
    float rest = b->position().y;

    world->ignoreLayerCollision("Drop", "Static", true);
    EXPECT_FALSE(world->layersCollide(Layers::index("Drop"), Layers::index("Static")));
    // Read before any further step, so this is the number of the last step in which the pair still
    // collided.
    long off = world->steps();
    steps(5);
    EXPECT_EQ(bl->stepsOf(false).back(), off);  // no persist after the switch
    // The box was asleep, so the switch also has to wake it. Five steps of free fall cover 9.81 *
    // 0.02 * 0.02 * (1+2+3+4+5), about 0.059, well past the 0.03 asked for.
    EXPECT_LT(b->position().y, rest - 0.03f);   // and it sinks into the floor

    world->ignoreLayerCollision("Drop", "Static", false);
    long on = world->steps();
    seconds(1.5f);
    // One begin from the first landing and one from switching the pair back on.
    ASSERT_EQ(bl->count(true), 2);
    // Box2D finds a new overlap at the end of a step; it touches from the next one.
    EXPECT_LE(bl->stepsOf(true).back(), on + 2);
    EXPECT_EQ(bl->stepsOf(false).back(), world->steps());
    EXPECT_NEAR(b->position().y, rest, 0.01f);  // pushed back out
}

TEST_F(PhysicsWorldTest, LayerSwitchedByTheProjectTableOrByNumberFiltersNewContacts) {
    // "Drag" collides with nothing in the project file.
    wall("Floor", {0, 0}, {10, 1}, "Static");
    SceneObject* dragged = box("Dragged", {-2, 2}, {1, 1}, "Drag");
    SceneObject* dropped = box("Dropped", {2, 2}, {1, 1}, "Drop");
    // The flag here means "do collide", the opposite sense of ignoreLayerCollision, where true
    // turns the pair off.
    world->setLayerCollision(Layers::index("Drop"), Layers::index("Static"), false);
    seconds(1);
    // The floor's underside is at -0.5, so below -1 the box has passed right through; an
    // unhindered fall of one second from y = 2 ends near -2.9.
    EXPECT_LT(dragged->position().y, -1.0f);
    EXPECT_LT(dropped->position().y, -1.0f);
}

TEST_F(PhysicsWorldTest, KinematicPinMovedBySetPositionPushesADropInsteadOfPassingIt) {
    wall("Floor", {0, 0}, {20, 1});
    SceneObject* drop = ball("Drop", {0, 0.61f}, 0.1f, "Drop");
    // The pin is 0.2 wide, so it starts over x from -0.45 to -0.25 with its lower edge on the
    // floor's top at 0.5. The drop, with radius 0.1, rests at the origin in its path.
    SceneObject* pin = box("Pin", {-0.35f, 1.0f}, {0.2f, 1.0f}, "Default", Type::Kinematic);
    seconds(0.5f);
    ASSERT_NEAR(drop->position().x, 0.0f, 1e-3f);

    // 0.7 m a step: from one side of the drop to the other without ever overlapping it.
    for (float x : {0.35f, 1.05f, 1.75f}) {
        pin->setPosition({x, 1.0f});
        steps(1);
        // Exact equality on purpose: after the step the pin stands precisely where it was put,
        // however the push was worked out, and the motion must not linger as a velocity.
        EXPECT_EQ(pin->position(), (Vec2{x, 1.0f}));
        EXPECT_EQ(rb(pin).position(), (Vec2{x, 1.0f}));
        EXPECT_EQ(rb(pin).velocity(), Vec2{});
    }
    // The first move ends with the pin's centre at 0.35 and its right edge at 0.45. A drop that
    // had been passed over would still lie near 0.
    EXPECT_GT(drop->position().x, 0.45f);  // ahead of where the pin's first move ended

    pin->setRotation(90);
    steps(1);
    EXPECT_EQ(pin->rotation(), 90.0f);
    EXPECT_FLOAT_EQ(rb(pin).rotation(), 90.0f);
    EXPECT_EQ(rb(pin).angularVelocity(), 0.0f);

    // Its own velocity survives a move by game code.
    rb(pin).setVelocity({0, 1});
    pin->setPosition({5, 1});
    steps(1);
    // In the step that carries out the move, the body's own velocity adds nothing to the position:
    // y is exactly 1, not 1.02.
    EXPECT_EQ(rb(pin).position(), (Vec2{5, 1}));
    EXPECT_EQ(rb(pin).velocity(), (Vec2{0, 1}));
    steps(1);
    // From the next step the velocity counts again: 1 unit a second over 0.02 s adds 0.02.
    EXPECT_NEAR(pin->position().y, 1.02f, 1e-5f);
}

TEST_F(PhysicsWorldTest, FixedColliderMovedByGameCodePushesToo) {
    wall("Floor", {0, 0}, {20, 1});
    SceneObject* drop = ball("Drop", {0, 0.61f}, 0.1f, "Drop");
    SceneObject* pin = wall("Pin", {-0.35f, 1.0f}, {0.2f, 1.0f}, "Default");
    seconds(0.5f);
    for (float x : {0.35f, 1.05f}) {
        pin->setPosition({x, 1.0f});
        steps(1);
    }
    // The same bound as for the kinematic pin: its right edge after the first move, 0.35 + 0.1.
    EXPECT_GT(drop->position().x, 0.45f);
    EXPECT_EQ(pin->position(), (Vec2{1.05f, 1.0f}));
}

TEST_F(PhysicsWorldTest, PlatformMovedByGameCodeCarriesWhatRestsOnItWithoutANewBegin) {
    SceneObject* lift = wall("Lift", {0, 0}, {4, 0.5f});
    SceneObject* b = box("Box", {0, 0.8f}, {1, 1});
    auto* bl = b->addComponent<PhysicsContactLog>();
    seconds(1);
    ASSERT_EQ(bl->count(true, lift), 1);
    for (int i = 0; i < 50; ++i) {
        // Moves of 0.02 in steps of 0.02 s make a lift rising at one unit a second, ending at y =
        // 1.0.
        lift->setPosition({0, 0.02f * (i + 1)});
        steps(1);
    }
    // Lift at 1.0, plus half its height 0.25, plus half the box 0.5, gives 1.75; the tolerance
    // around 1.76 takes that in.
    EXPECT_NEAR(b->position().y, 1.0f + 0.76f, 0.03f);
    EXPECT_EQ(bl->count(true, lift), 1);  // its first move turned it kinematic: still one contact

    // The same for a Rigidbody whose type changes under a resting box.
    SceneObject* base = box("Base", {5, 0}, {4, 0.5f}, "Default", Type::Static);
    SceneObject* top = box("Top", {5, 0.8f}, {1, 1});
    auto* tl = top->addComponent<PhysicsContactLog>();
    seconds(1);
    rb(base).setBodyType(Type::Kinematic);
    seconds(0.5f);
    EXPECT_EQ(tl->count(true, base), 1);
    // A single begin would also be counted if the contact had ended and never come back. A persist
    // in one of the last two steps shows that it is still going.
    EXPECT_GT(tl->stepsOf(false, base).back(), world->steps() - 2);
}

TEST_F(PhysicsWorldTest, ChangingAnObjectsLayerRefiltersEvenUnderSleepingBodies) {
    SceneObject* floorA = wall("FloorA", {0, 0}, {4, 1}, "Static");
    SceneObject* a = box("A", {0, 1.1f}, {1, 1}, "Drop");
    wall("FloorB", {6, 0}, {4, 1}, "Static");
    SceneObject* b = box("B", {6, 1.1f}, {1, 1}, "Drop");
    seconds(1.5f);
    ASSERT_TRUE(rb(a).isSleeping());
    ASSERT_TRUE(rb(b).isSleeping());
    // The two pairs cover both sides: here the support changes layer under a sleeping box, in the
    // other pair the sleeping box changes its own.
    floorA->setLayer(Layers::index("Drag"));  // collides with nothing
    b->setLayer(Layers::index("Drag"));
    seconds(1);
    EXPECT_LT(a->position().y, -1.0f);
    EXPECT_LT(b->position().y, -1.0f);
}

TEST_F(PhysicsWorldTest, ColliderMovedBelowAnotherRigidbodyRidesWithIt) {
    SceneObject* a = object("A", {0, 5});
    Rigidbody* ra = a->addComponent<Rigidbody>();
    // Without gravity A stays where it is, so a falling part can only be riding on B.
    ra->setGravityScale(0);
    SceneObject* b = object("B", {5, 5});
    Rigidbody* rbB = b->addComponent<Rigidbody>();
    SceneObject* part = object("Part", {0, 1}, "Default", a);
    auto* pc = part->addComponent<CircleCollider>();
    ASSERT_EQ(pc->attachedRigidbody(), ra);
    part->setParent(b);
    steps(1);
    EXPECT_EQ(pc->attachedRigidbody(), rbB);
    // The old body must let go of the collider as well, or it would still list a part that now
    // belongs to B.
    EXPECT_EQ(ra->colliders().size(), 0u);
    EXPECT_TRUE(pc->overlapPoint(part->position()));
    seconds(0.5f);
    // The part sits one unit above B's height, so it starts from y = 6; half a second of falling
    // takes it to roughly 4.7.
    EXPECT_LT(part->position().y, 5.0f);  // falls with B
}

TEST_F(PhysicsWorldTest, DynamicBodyMovedByGameCodeTeleportsAndKeepsItsVelocity) {
    SceneObject* b = box("Box", {0, 10}, {1, 1});
    steps(5);
    Vec2 v = rb(b).velocity();
    b->setPosition({4, 20});
    steps(1);
    EXPECT_NEAR(b->position().x, 4.0f, 1e-4f);
    // Gravity is added to the velocity before the position moves on. Five steps give v.y = -0.981,
    // so this step moves by (-0.981 - 0.196) * 0.02, about -0.024, from the new place. Had the
    // jump been turned into velocity, the box would be far off.
    EXPECT_NEAR(b->position().y, 20 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST_F(PhysicsWorldTest, ColliderFollowsScaleChanges) {
    wall("Floor", {0, 0}, {10, 1});
    SceneObject* b = box("Box", {0, 1.1f}, {1, 1});
    seconds(1);
    ASSERT_NEAR(b->position().y, 1.0f, 0.03f);
    b->setLocalScale({2, 2});
    seconds(1.5f);
    // At scale 2 the half height is 1, so the centre belongs at 0.5 + 1. The box grows into the
    // floor at first, and the solver has to push it out.
    EXPECT_NEAR(b->position().y, 1.5f, 0.03f);

    // A parent's scale counts as well.
    SceneObject* holder = object("Holder", {3, 0});
    SceneObject* child = object("Child", {0, 1.1f}, "Default", holder);
    child->addComponent<Rigidbody>();
    child->addComponent<BoxCollider>();
    seconds(1);
    holder->setLocalScale({1, 3});
    seconds(1.5f);
    // The child's own scale stays 1; the holder's y scale of 3 makes the half height 1.5 above the
    // floor's top at 0.5.
    EXPECT_NEAR(child->position().y, 0.5f + 1.5f, 0.03f);
}

// One scale with two probe points in world space, one that must lie inside the scaled triangle and
// one that must lie outside it.
struct ScaleCase {
    Vec2 scale;
    Vec2 inside, outside;
};
class ColliderScaleTest : public PhysicsFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, TriangleTakesTheWorldScaleAfterCreation) {
    const ScaleCase& c = GetParam();
    SceneObject* o = object("Wedge", {0, 0});
    auto* poly = o->addComponent<PolygonCollider>();
    poly->setPoints({{0, 0}, {1, 0}, {0, 1}});
    // This step runs at scale 1 first, so the scale change afterwards has to replace a shape that
    // already exists.
    steps(1);
    o->setLocalScale(c.scale);
    steps(1);
    EXPECT_TRUE(poly->overlapPoint(c.inside));
    EXPECT_FALSE(poly->overlapPoint(c.outside));
    EXPECT_EQ(world->overlapPoint(c.inside), poly);
}

// The scaled triangle is where x/sx + y/sy stays below 1 with both terms positive. For scale (0.5,
// 3), the point (0.1, 2) gives 0.2 + 0.67 = 0.87, inside, and (0.45, 0.5) gives 0.9 + 0.17 = 1.07,
// outside. A single negative axis also reverses the winding of the points.
INSTANTIATE_TEST_SUITE_P(Scales, ColliderScaleTest,
                         ::testing::Values(ScaleCase{{1, 1}, {0.2f, 0.2f}, {-0.2f, 0.2f}},
                                           ScaleCase{{-1, 1}, {-0.2f, 0.2f}, {0.2f, 0.2f}},
                                           ScaleCase{{1, -1}, {0.2f, -0.2f}, {0.2f, 0.2f}},
                                           ScaleCase{{2, 2}, {0.9f, 0.9f}, {1.1f, 1.1f}},
                                           ScaleCase{{0.5f, 3}, {0.1f, 2.0f}, {0.45f, 0.5f}}));

TEST_F(PhysicsWorldTest, DestroyInsideAContactEventWaitsForTheFrameEnd) {
    SceneObject* floor = wall("Floor", {0, 0}, {10, 1});
    auto* fl = floor->addComponent<PhysicsContactLog>();
    std::vector<SceneObject*> balls;
    for (float x : {-1.0f, 0.0f, 1.0f}) balls.push_back(ball("Ball", {x, 1}, 0.2f));
    // Raw pointers cannot tell that their object is gone; these refs turn false, so the count
    // after the frame goes through them.
    std::vector<Ref<SceneObject>> refs(balls.begin(), balls.end());

    SceneObject* destroyed = nullptr;
    bool stillThere = false;
    fl->onEvent = [&](const Contact& c, bool begin) {
        // Persists are ignored, and so is any begin after the first, so the handler acts exactly
        // once.
        if (!begin || destroyed) return;
        destroyed = c.other;
        c.other->destroy();
        stillThere = Ref<SceneObject>(c.other) && c.other->getComponent<Rigidbody>()->inWorld();
        // Taking the other balls out of the world inside the event is safe as well.
        for (auto* b : balls)
            if (b != c.other) b->setActive(false);
    };
    while (!destroyed && world->steps() < 200) app.frame(1 / 60.0f);
    ASSERT_NE(destroyed, nullptr);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(fl->count(true), 1);  // the others left before their begins were told
    int alive = 0;
    for (auto& r : refs) alive += r ? 1 : 0;
    // Deactivated is not destroyed: the two balls taken out of the world still exist as objects.
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(world->bodyCount(), 1u);  // the floor's own body
    steps(5);
    // A frame of 1/60 s is shorter than the 0.02 s step and so runs at most one, which means the
    // struck ball is gone before a persist could be due.
    EXPECT_EQ(fl->count(false), 0);
}

TEST_F(PhysicsWorldTest, DestroyingObjectsAtRestEndsTheirContactsQuietly) {
    SceneObject* floor = wall("Floor", {0, 0}, {10, 1});
    auto* fl = floor->addComponent<PhysicsContactLog>();
    SceneObject* a = ball("A", {-1, 0.8f}, 0.2f);
    SceneObject* b = ball("B", {1, 0.8f}, 0.2f);
    seconds(1);
    a->destroy();
    b->getComponent<CircleCollider>()->setEnabled(false);
    // The frame's end carries out the destroy. The frame may also run a step, so the log's size is
    // read after it. From here on, a must not be used.
    app.frame(1 / 60.0f);
    std::size_t heard = fl->entries.size();
    steps(3);
    EXPECT_EQ(fl->entries.size(), heard);
    EXPECT_FALSE(b->getComponent<CircleCollider>()->inWorld());
}

TEST_F(PhysicsWorldTest, TimeScaleZeroStopsTheWorldAndNoStepIsLongerThanTheFixedStep) {
    SceneObject* b = box("Box", {0, 10}, {1, 1});
    steps(1);
    Vec2 p = b->position();
    long s = world->steps();
    Time::setTimeScale(0);
    for (int i = 0; i < 30; ++i) app.frame(1 / 60.0f);
    EXPECT_EQ(world->steps(), s);
    EXPECT_EQ(b->position(), p);
    Time::setTimeScale(1);

    float v0 = rb(b).velocity().y;
    // Asking for a whole second must still advance by one fixed step, so the speed changes by
    // about 0.196 and not by 9.81.
    world->fixedStep(1.0f);
    EXPECT_NEAR(rb(b).velocity().y, v0 - 9.81f * Time::kFixedStep, 1e-4f);

    // A frame after a long pause counts as a short one.
    s = world->steps();
    app.frame(30.0f);
    // The added 0.5 rounds to the nearest whole step, because the float quotient can fall just
    // short of it and the cast would then drop one.
    EXPECT_LE(world->steps() - s, static_cast<long>(Time::maximumDeltaTime() / Time::kFixedStep + 0.5f));
}

TEST_F(PhysicsWorldTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    SceneObject* b = box("Box", {0, 10}, {1, 1});
    b->setRotation(10);
    rb(b).setAngularVelocity(90);
    app.frame(0.02f);
    Vec2 p1 = rb(b).position();
    float r1 = rb(b).rotation();
    app.frame(0.02f);
    Vec2 p2 = rb(b).position();
    float r2 = rb(b).rotation();
    // Makes sure both frames really stepped; with equal poses the midpoint checks below would pass
    // without proving anything.
    ASSERT_LT(p2.y, p1.y);
    app.frame(0.01f);  // half way to the next step
    ASSERT_NEAR(Time::fixedAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(rb(b).interpolatedPosition().y, (p1.y + p2.y) / 2, 1e-5f);
    EXPECT_NEAR(rb(b).interpolatedRotation(), (r1 + r2) / 2, 1e-3f);
    // Moved by game code: drawn where it was put.
    b->setPosition({3, 3});
    EXPECT_EQ(rb(b).interpolatedPosition(), (Vec2{3, 3}));
}

TEST_F(PhysicsWorldTest, RigidbodySettings) {
    // Mass wins over density.
    SceneObject* light = box("Light", {-3, 10}, {1, 1});
    SceneObject* heavy = box("Heavy", {3, 10}, {1, 1});
    // By density alone this 1 by 1 box would weigh 50, yet the impulses below must move both boxes
    // equally: 2 / 2 = 1.
    heavy->getComponent<BoxCollider>()->setDensity(50);
    rb(light).setMass(2);
    rb(heavy).setMass(2);
    EXPECT_FLOAT_EQ(rb(light).mass(), 2);
    EXPECT_FLOAT_EQ(rb(heavy).mass(), 2);
    rb(light).addImpulse({2, 0});
    rb(heavy).addImpulse({2, 0});
    EXPECT_FLOAT_EQ(rb(light).velocity().x, 1);
    EXPECT_FLOAT_EQ(rb(heavy).velocity().x, 1);

    // A force added every step holds a body up.
    SceneObject* hover = box("Hover", {0, 5}, {1, 1});
    hover->addComponent<Hover>();
    // Kinematic: no gravity, moves by its velocity.
    SceneObject* kin = box("Kin", {6, 5}, {1, 1}, "Default", Type::Kinematic);
    rb(kin).setVelocity({1, 0});
    // Gravity scale 0 floats.
    SceneObject* floaty = box("Floaty", {9, 5}, {1, 1});
    rb(floaty).setGravityScale(0);
    seconds(1);
    EXPECT_NEAR(hover->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(kin->position().x, 7.0f, 1e-3f);
    EXPECT_EQ(kin->position().y, 5.0f);
    EXPECT_EQ(floaty->position().y, 5.0f);

    // Body type at run time.
    rb(floaty).setGravityScale(1);
    rb(floaty).setBodyType(Type::Static);
    seconds(0.2f);
    EXPECT_EQ(floaty->position().y, 5.0f);
    rb(floaty).setBodyType(Type::Dynamic);
    seconds(0.2f);
    // Ten steps of falling from rest cover about 0.22, so the box reaches roughly 4.78; this also
    // shows that gravity scale 1 took hold.
    EXPECT_LT(floaty->position().y, 4.9f);
}

TEST_F(PhysicsWorldTest, FieldsFromASceneFileConfigureTheBody) {
    auto tree = std::make_unique<SceneObject>("Rock");
    tree->setLocalPosition({1, 2});
    auto* r = static_cast<Rigidbody*>(tree->attachComponent(ComponentRegistry::find("Rigidbody")->create()));
    auto* c = static_cast<CircleCollider*>(tree->attachComponent(ComponentRegistry::find("CircleCollider")->create()));
    // The fields are set while the tree is still outside the scene and not yet awake, so the body
    // must start out with these values.
    configure(*r, {{"bodyType", "kinematic"}, {"mass", 3.0}, {"linearDrag", 0.5}, {"bullet", true}});
    configure(*c, {{"radius", 0.3}, {"offset", {0.5, 0}}, {"isTrigger", true}, {"friction", 0.1}, {"bounciness", 0.2}});
    SceneObject* o = scene->addRoot(std::move(tree));
    o->wakeTree();
    EXPECT_EQ(r->bodyType(), Type::Kinematic);
    EXPECT_TRUE(r->bullet());
    EXPECT_TRUE(c->isTrigger());
    EXPECT_EQ(c->attachedRigidbody(), r);
    // The offset puts the circle's centre at (1.5, 2) with radius 0.3, covering x from 1.2 to 1.8.
    // The object's own position at x = 1 therefore lies outside.
    EXPECT_TRUE(c->overlapPoint({1.75f, 2}));
    EXPECT_FALSE(c->overlapPoint({1.0f, 2}));
    steps(10);
    EXPECT_EQ(o->position(), (Vec2{1, 2}));  // kinematic: gravity does not move it

    NoContext ctx;
    EXPECT_THROW(r->info().field("bodyType")->read(*r, "floaty", ctx), FieldError);
}

TEST_F(PhysicsWorldTest, CollidersFindTheirRigidbody) {
    // Collider added first: it moves over to the Rigidbody that comes after it.
    SceneObject* a = object("A", {0, 5});
    auto* ac = a->addComponent<CircleCollider>();
    EXPECT_EQ(world->bodyCount(), 1u);
    a->addComponent<Rigidbody>();
    EXPECT_EQ(ac->attachedRigidbody(), &rb(a));
    // Still one body: the fixed one the collider had on its own must go when the Rigidbody takes
    // the collider over.
    EXPECT_EQ(world->bodyCount(), 1u);

    // A child's collider rides on the parent's Rigidbody, where the child sits.
    SceneObject* floor = wall("Floor", {10, 0}, {10, 1});
    SceneObject* cart = object("Cart", {10, 3});
    cart->setRotation(90);
    auto* cartLog = cart->addComponent<PhysicsContactLog>();
    Rigidbody* cartBody = cart->addComponent<Rigidbody>();
    // Keeps the wheel exactly one unit above the cart's origin; if the body could turn, the
    // heights checked below would not be settled.
    cartBody->setFixedRotation(true);
    SceneObject* wheel = object("Wheel", {1, 0}, "Default", cart);  // world (10, 4)
    auto* wc = wheel->addComponent<CircleCollider>();
    wc->setRadius(0.25f);
    auto* wheelLog = wheel->addComponent<PhysicsContactLog>();
    EXPECT_EQ(wc->attachedRigidbody(), cartBody);
    EXPECT_TRUE(wc->overlapPoint({10, 4}));
    seconds(2);
    // It came to rest on the wheel: the wheel's centre 0.25 over the floor's top.
    EXPECT_NEAR(wheel->position().y, 0.75f, 0.02f);
    // One unit below the wheel, inside the floor. That is possible because the cart itself has no
    // collider.
    EXPECT_NEAR(cart->position().y, -0.25f, 0.02f);
    ASSERT_EQ(wheelLog->count(true, floor), 1);
    ASSERT_EQ(cartLog->count(true, floor), 1);  // the object carrying the Rigidbody hears too
    EXPECT_EQ(cartLog->first(true)->contact.ownCollider, wc);

    // Without its Rigidbody the collider gets a fixed body of its own.
    cartBody->setEnabled(false);
    EXPECT_EQ(wc->attachedRigidbody(), nullptr);
    EXPECT_TRUE(wc->inWorld());
    cartBody->setEnabled(true);
    EXPECT_EQ(wc->attachedRigidbody(), cartBody);
}

TEST_F(PhysicsWorldTest, InactiveObjectsHaveNoBody) {
    SceneObject* b = box("Box", {0, 10}, {1, 1});
    steps(5);
    Vec2 v = rb(b).velocity();
    b->setActive(false);
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->overlapPoint(b->position()), nullptr);
    b->setPosition({5, 5});
    b->setActive(true);
    EXPECT_EQ(world->bodyCount(), 1u);
    EXPECT_EQ(rb(b).position(), (Vec2{5, 5}));
    // The velocity has to outlive the removed body and come back unchanged, even though the object
    // was moved in between.
    EXPECT_EQ(rb(b).velocity(), v);
    EXPECT_EQ(world->overlapPoint({5, 5}), b->getComponent<BoxCollider>());
}

TEST_F(PhysicsWorldTest, ShapesBox2DCannotTakeAreRefusedWithAReason) {
    SceneObject* o = object("Ramp", {0, 0});
    auto* p = o->addComponent<PolygonCollider>();
    p->setPoints({{0, 0}, {2, 0}, {1, 0.2f}, {2, 1}, {0, 1}});  // a notch: not convex
    EXPECT_FALSE(p->inWorld());
    EXPECT_TRUE(Log::contains("PolygonCollider on Ramp: the points do not make a convex shape; split it into convex "
                              "pieces; it has no shape until that changes"));
    std::vector<Vec2> nine;
    // Nine points 40 degrees apart on a circle are convex, so it is the number of points alone
    // that gets them refused.
    for (int i = 0; i < 9; ++i) nine.push_back(Vec2{1, 0}.rotated(i * 40.0f));
    p->setPoints(nine);
    EXPECT_FALSE(p->inWorld());
    EXPECT_TRUE(Log::contains("PolygonCollider on Ramp: 9 points, at most 8; it has no shape until that changes"));
    p->setPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(p->inWorld());

    // Too small at its scale, then fine once scaled up.
    SceneObject* dot = object("Dot", {5, 5});
    dot->setLocalScale({0.001f, 0.001f});
    auto* c = dot->addComponent<CircleCollider>();
    EXPECT_FALSE(c->inWorld());
    dot->setLocalScale({1, 1});
    // The new scale is picked up by the step, which is when the circle finally gets its shape.
    steps(1);
    EXPECT_TRUE(c->inWorld());
}

TEST_F(PhysicsWorldTest, EdgeColliderIsSolidAndMergesItsSegmentsPerContact) {
    SceneObject* ground = object("Ground", {0, 0}, "Static");
    // Five points make four segments with joints at -0.5, 0 and 0.5; the ball will cross all
    // three.
    ground->addComponent<EdgeCollider>()->setPoints({{-5, 0}, {-0.5f, 0}, {0, 0}, {0.5f, 0}, {5, 0}});
    auto* gl = ground->addComponent<PhysicsContactLog>();
    SceneObject* b = ball("Ball", {-2, 1}, 0.2f);
    auto* bl = b->addComponent<PhysicsContactLog>();
    seconds(1);
    EXPECT_NEAR(b->position().y, 0.2f, 0.02f);
    // Roll it across the joints: one contact with the ground all along.
    rb(b).setVelocity({3, 0});
    seconds(1.5f);
    EXPECT_GT(b->position().x, 1.0f);
    EXPECT_EQ(bl->count(true, ground), 1);
    EXPECT_EQ(gl->count(true), 1);
    long began = bl->first(true)->step;
    // An unbroken list also shows that touching two segments at a joint yields one persist in that
    // step, not two.
    EXPECT_EQ(bl->stepsOf(false, ground), range(began + 1, world->steps()));

    // Solid from below too, and round at its ends.
    SceneObject* up = ball("Up", {-3, -1}, 0.2f);
    rb(up).setGravityScale(-1);
    SceneObject* side = ball("Side", {7, 0.05f}, 0.2f);
    rb(side).setGravityScale(0);
    rb(side).setVelocity({-3, 0});
    seconds(1.5f);
    EXPECT_NEAR(up->position().y, -0.2f, 0.02f);
    // The edge ends at x = 5. Unhindered, the ball would travel 4.5 units and reach 2.5, so
    // staying beyond 4.9 means the end stopped it.
    EXPECT_GT(side->position().x, 4.9f);
}

TEST(PhysicsWorldStart, ComponentsAwakeBeforeTheWorldExistsJoinIt) {
    Application app;
    Scene& scene = app.scenes().createScene("Early");
    SceneObject* o = scene.addRoot(std::make_unique<SceneObject>("Early"));
    o->wakeTree();
    o->addComponent<BoxCollider>();
    o->addComponent<Rigidbody>();
    auto& world = app.addModule(std::make_unique<PhysicsWorld>());
    // The world has to collect both components when it is added and give them a single body, not
    // one each.
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(o->getComponent<BoxCollider>()->attachedRigidbody(), o->getComponent<Rigidbody>());
    app.frame(0.1f);
    EXPECT_LT(o->position().y, 0.0f);
}

}  // namespace
}  // namespace physics_test
