// Engine semantics the game leans on: frame order, start before the first update, routines and
// timed calls under the time scale, destruction at the end of the frame, instantiation order,
// scene loads and persistent objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

using namespace sluice;

namespace {

// One list shared by `Recorder` and `StepMarker`, in call order, so that component hooks and
// engine steps can be compared with each other. It outlives a test, which is why `SetUp` clears
// it.
std::vector<std::string> g_events;

// Records every hook it gets, tagged with its object's name.
class Recorder final : public Component {
    SLUICE_COMPONENT(Recorder)
public:
    int ticks = 0;
    void Tick() { ticks++; g_events.push_back(object().name() + ":Tick"); }
    void awake() override { g_events.push_back(object().name() + ":awake"); }
    void onEnable() override { g_events.push_back(object().name() + ":enable"); }
    void onDisable() override { g_events.push_back(object().name() + ":disable"); }
    void start() override { g_events.push_back(object().name() + ":start"); }
    void update() override { g_events.push_back(object().name() + ":update"); }
    void fixedUpdate() override { g_events.push_back(object().name() + ":fixed"); }
    void onDestroy() override { g_events.push_back(object().name() + ":destroy"); }
};
SLUICE_DESCRIBE(Recorder) { d.field("ticks", &Recorder::ticks).op("Tick", &Recorder::Tick); }

// A module that marks where the engine's own steps fall in the frame.
class StepMarker final : public EngineModule {
public:
    void beginFrame() override { g_events.push_back("input"); }
    // Comes once per fixed step, not once per frame: a frame may add several "physics" entries or
    // none.
    void fixedStep(float) override { g_events.push_back("physics"); }
    void lateUpdate() override { g_events.push_back("tweens"); }
    void render() override { g_events.push_back("render"); }
    void endFrame() override { g_events.push_back("end"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        Log::setEcho(false);
        scene = &app.scenes().createScene("Test");
    }
    // Adds an object with a `Recorder`, owned by its parent or by the scene; the returned pointer
    // owns nothing. The active flag and the component are set before the object is attached and
    // woken, so an object added inactive gets no hook, not even `awake`, until it is activated.
    SceneObject* add(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        auto o = std::make_unique<SceneObject>(name);
        o->setActive(active);
        o->addComponent<Recorder>();
        SceneObject* raw = parent ? parent->adoptChild(std::move(o)) : scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) app.frame(dt);
    }
    // Pass the colon with the name, as in "A:", to leave out objects whose names merely begin the
    // same way.
    std::vector<std::string> eventsOf(const std::string& prefix) const {
        std::vector<std::string> v;
        for (auto& e : g_events)
            if (e.rfind(prefix, 0) == 0) v.push_back(e);
        return v;
    }
    Application app;
    // Owned by `app`. A test that loads another scene has to read it again, or `add` would go on
    // using the old one.
    Scene* scene = nullptr;
};

TEST_F(EngineTest, FrameRunsItsStepsInOrderAndStartComesFirst) {
    app.addModule(std::make_unique<StepMarker>());
    add("A");
    // Drops the awake and enable entries, leaving just what the frame itself adds.
    g_events.clear();
    // 0.02 s is exactly one fixed step, so the fixed update and the physics step each appear once.
    app.frame(0.02f);
    std::vector<std::string> want{"input", "A:start", "A:fixed", "physics", "A:update", "tweens", "render", "end"};
    EXPECT_EQ(g_events, want);
}

TEST_F(EngineTest, CreationHooksRunAtOnceStartWaitsForTheFrame) {
    add("A");
    EXPECT_EQ(g_events, (std::vector<std::string>{"A:awake", "A:enable"}));
    frames(1);
    EXPECT_EQ(eventsOf("A:start").size(), 1u);
    frames(3);
    EXPECT_EQ(eventsOf("A:start").size(), 1u) << "start runs once";
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
    // Two frames pass with the object inactive, and the list must stay empty: `awake` is held back
    // as well as `start`.
    SceneObject* a = add("A", nullptr, false);
    frames(2);
    EXPECT_TRUE(g_events.empty());
    a->setActive(true);
    frames(1);
    EXPECT_EQ(eventsOf("A:").front(), "A:awake");
    EXPECT_EQ(eventsOf("A:start").size(), 1u);
    a->setActive(false);
    EXPECT_EQ(g_events.back(), "A:disable");
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    add("A");
    frames(1, 0.02f);  // start + one step
    g_events.clear();
    // 0.1667 / 0.02 = 8.33, so eight steps run and about 0.007 s is left over. The frame of 0.02 s
    // before this one leaves no remainder that could add a ninth.
    frames(10, 1.0f / 60);  // 1/6 s: 8 steps of 0.02
    EXPECT_EQ(eventsOf("A:fixed").size(), 8u);
    Time::setTimeScale(0);
    g_events.clear();
    frames(10);
    EXPECT_TRUE(eventsOf("A:fixed").empty()) << "time scale 0 stops physics";
    EXPECT_EQ(eventsOf("A:update").size(), 10u) << "frames still run";
}

TEST_F(EngineTest, LongFrameIsCappedNotOneHugeStep) {
    add("A");
    frames(1, 0.02f);
    g_events.clear();
    // Uncapped, 30 s would mean 1500 fixed steps in a single frame.
    app.frame(30.0f);  // the phone was locked
    // The extra step leaves room for time carried over from an earlier frame and for rounding in
    // the division.
    EXPECT_LE(eventsOf("A:fixed").size(), static_cast<std::size_t>(Time::maximumDeltaTime() / Time::kFixedStep + 1));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject* a = add("A");
    add("Child", a);
    frames(1);
    // The `Ref` turns false once its object is gone, whereas the raw pointer `a` would dangle
    // after the next frame and must not be used there.
    Ref<SceneObject> ref(a);
    a->destroy();
    EXPECT_TRUE(ref) << "still there during the frame";
    g_events.clear();
    frames(1);
    EXPECT_FALSE(ref);
    auto hooks = eventsOf("A:");
    ASSERT_GE(hooks.size(), 2u);
    EXPECT_EQ(hooks[hooks.size() - 3], "A:update") << "the object still got its update in that frame";
    EXPECT_EQ(hooks[hooks.size() - 2], "A:disable");
    EXPECT_EQ(hooks.back(), "A:destroy");
    // Destroying the parent takes its children along, each with its own destroy hook.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Child:destroy"), g_events.end());
    EXPECT_TRUE(scene->roots().empty());
}

// A component whose routine records what it sees at each wait.
class Waiter final : public Component {
    SLUICE_COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    Routine scaled() {
        log.push_back("begin");
        co_await WaitForSeconds{0.5f};
        // Scaled time in hundredths of a second, rounded: 0.5 s gives "scaled@50". Adding 0.5
        // before the cast keeps a time a hair under the mark from being cut to 49.
        log.push_back("scaled@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5f)));
    }
    Routine unscaled() {
        co_await WaitUnscaled{0.5f};
        log.push_back("unscaled");
    }
    Routine frameByFrame() {
        long f = Time::frameCount();
        co_await NextFrame{};
        log.push_back("next+" + std::to_string(Time::frameCount() - f));
    }
    Routine failing() {
        // The wait comes first so that the error is thrown inside a later frame and not within the
        // `startRoutine` call.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    void Ping() { log.push_back("ping@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5f))); }
};
// The name given here is the one `invoke` and `invokeRepeating` look up. A name that is not
// described makes `invoke` throw.
SLUICE_DESCRIBE(Waiter) { d.op("Ping", &Waiter::Ping); }

TEST_F(EngineTest, RoutinesWaitScaledUnscaledAndFrames) {
    auto* w = scene->addRoot(std::make_unique<SceneObject>("W"))->addComponent<Waiter>();
    w->object().wakeTree();
    w->startRoutine(w->scaled());
    w->startRoutine(w->unscaled());
    w->startRoutine(w->frameByFrame());
    EXPECT_EQ(w->log, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(w->log.back(), "next+1");
    // The pause begins at 1/60 s of scaled time. The 60 frames that follow last one real second,
    // enough for the unscaled 0.5 s, while the scaled wait gets no further.
    Time::setTimeScale(0);
    frames(60);
    EXPECT_EQ(w->log.back(), "unscaled") << "unscaled waits go on while paused";
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "scaled@50"), 0);
    Time::setTimeScale(1);
    // The wait began at time 0 and is due at 30/60 s. With one frame played before the pause,
    // these 30 reach 31/60 s, one more than needed.
    frames(30);
    EXPECT_EQ(w->log.back(), "scaled@50");
}

TEST_F(EngineTest, RoutineErrorIsKeptAndLogged) {
    auto* w = scene->addRoot(std::make_unique<SceneObject>("W"))->addComponent<Waiter>();
    w->object().wakeTree();
    // The exception must not escape from `frames` below. It ends the routine, and the log line
    // names the object and carries the error's text.
    RoutineHandle h = w->startRoutine(w->failing());
    frames(2);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(Log::contains("Routine of W failed: boom"));
}

TEST_F(EngineTest, RoutinesEndWithDeactivationAndDestruction) {
    auto* obj = scene->addRoot(std::make_unique<SceneObject>("W"));
    auto* w = obj->addComponent<Waiter>();
    obj->wakeTree();
    RoutineHandle h = w->startRoutine(w->scaled());
    // Deactivation ends the routine for good, and activating the object again does not resume it.
    // The 40 frames last 0.67 s, longer than its wait of 0.5 s, so a routine that had survived
    // would have added a second entry.
    obj->setActive(false);
    obj->setActive(true);
    frames(40);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(w->log, std::vector<std::string>{"begin"});
}

TEST_F(EngineTest, TimedCallsOnceRepeatingAndPausedByTimeScale) {
    auto* obj = scene->addRoot(std::make_unique<SceneObject>("W"));
    auto* w = obj->addComponent<Waiter>();
    obj->wakeTree();
    frames(1);  // t = 1/60
    // Due at 0.017 + 0.1 = 0.117 s, the seventh frame, which `Ping` rounds to 12.
    w->invoke("Ping", 0.1f);
    // First due at 0.017 + 0.5 = 0.517 s, logged as 52, then every 0.25 s: 0.767 s is logged as
    // 77, and the next, at 1.017 s, lies beyond the end of the test.
    w->invokeRepeating("Ping", 0.5f, 0.25f);
    frames(20);  // to t = 0.35
    EXPECT_EQ(w->log, std::vector<std::string>{"ping@12"});
    Time::setTimeScale(0);
    // Two real seconds, in which every one of these calls would have come due if they followed
    // unscaled time.
    frames(120);
    EXPECT_EQ(w->log.size(), 1u) << "timed calls wait in scaled time";
    Time::setTimeScale(1);
    frames(30);  // to t = 0.85: repeats at 0.52, 0.77
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping@12", "ping@52", "ping@77"}));
    // A repeating call stays pending after it has fired.
    EXPECT_TRUE(w->isInvoking("Ping"));
    // The name is checked when the call is made, not when it comes due.
    EXPECT_THROW(w->invoke("NoSuchOp", 1), std::logic_error) << "a misspelt call fails loudly";
}

TEST_F(EngineTest, TimedCallsDieWithTheirComponent) {
    auto* obj = scene->addRoot(std::make_unique<SceneObject>("W"));
    auto* w = obj->addComponent<Waiter>();
    obj->wakeTree();
    // The first ping is due at 0.1 s, but the object goes at the end of the second frame, at about
    // 0.033 s, so the call is still pending when its component dies.
    w->invokeRepeating("Ping", 0.1f, 0.1f);
    frames(1);
    obj->destroy();
    frames(60);  // would crash or ping on a dead component if the call outlived it
    SUCCEED();
}

TEST_F(EngineTest, LookupsByTagNameAndType) {
    // The tree is A > B > C, with D as a second root. The tag is on C, deep in the first tree, and
    // on D.
    SceneObject* a = add("A");
    SceneObject* b = add("B", a);
    SceneObject* c = add("C", b);
    c->setTag("Coin");
    SceneObject* d = add("D");
    d->setTag("Coin");
    // Of the two tagged objects C is returned, though it lies two levels down and D is a root.
    EXPECT_EQ(app.scenes().findWithTag("Coin"), c);
    EXPECT_EQ(app.scenes().findAllWithTag("Coin").size(), 2u);
    // A plain name is found at depth, here a grandchild, while a path with slashes has to follow
    // the real parents in order, so "C/B" finds nothing.
    EXPECT_EQ(a->find("C"), c);
    EXPECT_EQ(a->find("B/C"), c);
    EXPECT_EQ(a->find("C/B"), nullptr);
    EXPECT_EQ(a->child(0), b);
    // An index past the last child gives null instead of reading out of range.
    EXPECT_EQ(a->child(5), nullptr);
    EXPECT_EQ(b->childByName("C"), c);
    EXPECT_EQ(app.scenes().findComponents<Recorder>().size(), 4u);
    // C itself stays switched on, but with its parent off it is not active in the hierarchy, which
    // leaves only D.
    b->setActive(false);
    EXPECT_EQ(app.scenes().findAllWithTag("Coin").size(), 1u) << "inactive objects are not found";
}

TEST_F(EngineTest, WorldTransformComposesThroughParents) {
    SceneObject* p = add("P");
    SceneObject* c = add("C", p);
    p->setLocalPosition({2, 0});
    p->setLocalRotation(90);
    p->setLocalScale({2, 2});
    c->setLocalPosition({1, 0});
    // Scale comes first, then rotation, then position: (1, 0) doubled is (2, 0), turned by 90
    // degrees is (0, 2), and moved by the parent's (2, 0) is (2, 2).
    EXPECT_NEAR(c->position().x, 2, 1e-5);
    EXPECT_NEAR(c->position().y, 2, 1e-5);
    EXPECT_NEAR(c->rotation(), 90, 1e-5);
    // `setPosition` takes world coordinates, so the parent's transform has to be undone: (-2, 0)
    // turned back by 90 degrees is (0, 2), and halved gives a local position of (0, 1).
    c->setPosition({0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-5);
    EXPECT_NEAR(c->position().y, 0, 1e-5);
    // With true, the world transform is kept on leaving the parent: the position stays at the
    // origin and the parent's scale of 2 passes to the object itself.
    c->setParent(nullptr, true);
    EXPECT_NEAR(c->position().x, 0, 1e-5);
    EXPECT_NEAR(c->worldScale().x, 2, 1e-5);
}

TEST_F(EngineTest, SceneLoadHappensAtFrameEndAndKeepsPersistentObjects) {
    app.scenes().setBuildList({"First", "Second"});
    // The loader only builds the scene and wakes nothing. The "SecondObj:awake" checked below
    // therefore comes from the scene manager.
    app.scenes().setLoader([&](const std::string& name, int index) {
        auto s = std::make_unique<Scene>(name, index);
        auto o = std::make_unique<SceneObject>(name + "Obj");
        o->addComponent<Recorder>();
        s->addRoot(std::move(o));
        return s;
    });
    app.scenes().loadSceneNow("First");
    // The scene made in `SetUp` is no longer the active one, so the pointer is refreshed before
    // `add` uses it.
    scene = app.scenes().activeScene();
    SceneObject* service = add("Service");
    app.scenes().makePersistent(*service);
    auto* w = add("W");
    auto* waiter = w->addComponent<Waiter>();
    // Due at 0.05 s, and the routine below at 0.5 s. The load happens after two frames, at about
    // 0.033 s, so both are still waiting when their object is destroyed.
    waiter->invoke("Ping", 0.05f);
    waiter->startRoutine(waiter->scaled());
    frames(1);
    // The first root is the loader's "FirstObj", which was there before the objects added above.
    Ref<SceneObject> old(app.scenes().activeScene()->roots().front().get());

    // An index into the build list: 1 is "Second".
    app.scenes().loadScene(1);
    EXPECT_EQ(app.scenes().activeScene()->name(), "First") << "the load waits for the frame end";
    g_events.clear();
    frames(1);
    EXPECT_EQ(app.scenes().activeScene()->name(), "Second");
    EXPECT_EQ(app.scenes().activeScene()->buildIndex(), 1);
    EXPECT_FALSE(old);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "FirstObj:destroy"), g_events.end());
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "SecondObj:awake"), g_events.end());
    EXPECT_EQ(app.scenes().findObject("Service"), service) << "persistent objects survive";
    frames(60);  // the old scene's timed call and routine must not fire on dead objects
    EXPECT_EQ(eventsOf("SecondObj:start").size(), 1u);
}

TEST_F(EngineTest, InstantiatedTreeIsWholeBeforeAnyStart) {
    // Two objects attached together: both awake before either starts.
    auto root = std::make_unique<SceneObject>("R");
    root->addComponent<Recorder>();
    auto child = std::make_unique<SceneObject>("K");
    child->addComponent<Recorder>();
    root->adoptChild(std::move(child));
    // The child was attached while the root was still outside the scene, so this one call wakes
    // both objects.
    scene->addRoot(std::move(root))->wakeTree();
    frames(1);
    auto first = std::find(g_events.begin(), g_events.end(), "R:start");
    auto lastAwake = std::find(g_events.begin(), g_events.end(), "K:awake");
    ASSERT_NE(first, g_events.end());
    // Compares places in the event list. Had "K:awake" never come, its iterator would be the end
    // of the list and the check would fail too.
    EXPECT_LT(lastAwake, first);
}

class Pausable final : public Component {
    SLUICE_COMPONENT(Pausable)
public:
    std::vector<bool> seen;
    // Receives true when the app is paused and false when it comes back.
    void onAppPause(bool p) override { seen.push_back(p); }
};
SLUICE_DESCRIBE(Pausable) {}

TEST_F(EngineTest, PauseNotificationReachesActiveComponents) {
    auto* on = scene->addRoot(std::make_unique<SceneObject>("On"));
    auto* off = scene->addRoot(std::make_unique<SceneObject>("Off"));
    auto* a = on->addComponent<Pausable>();
    auto* b = off->addComponent<Pausable>();
    on->wakeTree();
    off->wakeTree();
    // Switched off only after it has been woken, so its silence comes from being inactive and not
    // from never having been started.
    off->setActive(false);
    app.notifyAppPause(true);
    app.notifyAppPause(false);
    EXPECT_EQ(a->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b->seen.empty());
}

TEST(RandomTest, SeededSourceRepeatsAndStaysInRange) {
    Random::seed(7);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::range(-0.25f, 0.25f));
    // Seeding again has to bring back the same hundred values, so nothing else may draw from the
    // source between the two loops.
    Random::seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a[i], Random::range(-0.25f, 0.25f));
    for (float v : a) {
        EXPECT_GE(v, -0.25f);
        EXPECT_LE(v, 0.25f);
    }
    for (int i = 0; i < 1000; ++i) {
        // The upper bound of the whole-number form is excluded: `range(0, 10)` gives 0 to 9,
        // unlike the float form above, where the bound itself is allowed.
        int r = Random::range(0, 10);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 10);
    }
}

// A long run keeps only the newest lines in memory; the sinks (the log file) see every one.
TEST(LogTest, MemoryKeepsTheNewestLinesAndSinksGetAll) {
    Log::setEcho(false);
    std::size_t sunk = 0;
    std::string lastSunk;
    // The sink writes to locals of this test, so it has to be removed before they go out of scope.
    // The text is copied into a string because a view does not own what it points at.
    int sink = Log::addSink([&](std::string_view line) { ++sunk; lastSunk = line; });
    // More than twice the tail, so that lines logged earlier have been pushed out too, and not a
    // multiple of it, so the end need not fall on a trim.
    const std::size_t written = 5 * Log::kTail + 3;
    for (std::size_t i = 0; i < written; ++i) Log::write("line " + std::to_string(i));
    Log::removeSink(sink);
    const auto& kept = Log::lines();
    EXPECT_EQ(sunk, written);
    EXPECT_EQ(lastSunk, "line " + std::to_string(written - 1));
    EXPECT_GE(kept.size(), Log::kTail);
    // The count may lie anywhere between one and two tails, which lets the log drop old lines in
    // batches instead of one at each write.
    EXPECT_LE(kept.size(), 2 * Log::kTail);
    // The newest lines, in order, with none missing.
    const std::size_t first = written - kept.size();
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], "line " + std::to_string(first + i));
    EXPECT_TRUE(Log::contains("line " + std::to_string(written - 1)));
}

}  // namespace
