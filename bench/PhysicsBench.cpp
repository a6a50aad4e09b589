// Two pools of 300 drops fall into a walled chamber onto a pin across it; at step 150 the pin is
// pulled out sideways and the drops fall on to the floor. Once through the whole engine (objects,
// Rigidbody, CircleCollider, components counting contacts) and once on Box2D alone with the
// same bodies and settings. Both time steps 50..350 and report milliseconds per fixed step.
// The walls count every contact; the drops, as in the game, hear only contacts that begin.
// The drops are not bullets: with the flag set (argument 1), Box2D's time-of-impact pass over a
// pile of 600 took over a second a step on either side.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace sluice;

// The chamber, shared by both builds.
constexpr float kRadius = 0.1f;
constexpr float kSpacing = 0.22f;
constexpr int kColumns = 12, kRows = 25;  // 300 a pool
constexpr float kPinY = 0.0f;
constexpr int kWarmSteps = 50, kTimedSteps = 300, kPullStep = 150;
constexpr float kPullPerStep = 0.1f;
constexpr float kPinGoneX = 7.0f;

struct Box {
    b2Vec2 centre, size;
};
const Box kWalls[] = {
    {{0, -6}, {7, 0.5f}},      // floor
    {{-3.25f, 2}, {0.5f, 16}},  // left
    {{3.25f, 2}, {0.5f, 16}},   // right
};
const Box kPin{{0, kPinY}, {6, 0.2f}};

std::vector<b2Vec2> dropPositions() {
    std::vector<b2Vec2> v;
    for (int pool = 0; pool < 2; ++pool) {
        float x0 = pool == 0 ? -2.8f : 0.38f;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) v.push_back({x0 + c * kSpacing, kPinY + 0.3f + r * kSpacing});
    }
    return v;
}

// What a chamber holds: fixed boxes, perhaps the pin, and where the drops start.
struct Layout {
    std::vector<Box> walls;
    bool pin = false;
    std::vector<b2Vec2> drops;
    std::size_t lavaFrom = 0;  // drops from here on are lava (on the Lava layer), the others water
};

Layout twoPools() { return {{std::begin(kWalls), std::end(kWalls)}, true, dropPositions(), kColumns * kRows}; }

// A pool of `count` drops released 20 rows deep over the floor of a chamber 30 m wide.
Layout widePool(int count) {
    Layout l;
    l.walls = {{{0, -6}, {31, 0.5f}}, {{-15.25f, 2}, {0.5f, 16}}, {{15.25f, 2}, {0.5f, 16}}};
    const int rows = 20, columns = (count + rows - 1) / rows;
    const float x0 = -(columns - 1) * kSpacing * 0.5f;
    for (int i = 0; i < count; ++i) l.drops.push_back({x0 + (i % columns) * kSpacing, -5.4f + (i / columns) * kSpacing});
    l.lavaFrom = l.drops.size();
    return l;
}

float pinXAt(int step) {
    if (step < kPullStep) return 0;
    return std::min(kPinGoneX, (step - kPullStep + 1) * kPullPerStep);
}

// ---------------------------------------------------------------------------------------------
// Box2D alone

class RawChamber {
public:
    explicit RawChamber(bool bullet, const Layout& layout = twoPools()) : world_({0, -9.81f}) {
        for (const Box& w : layout.walls) addBox(b2_staticBody, w);
        if (layout.pin) pin_ = addBox(b2_kinematicBody, kPin);
        for (b2Vec2 p : layout.drops) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.angularDamping = 0.05f;
            def.bullet = bullet;
            b2Body* b = world_.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.friction = 0.4f;
            fd.restitution = 0;
            fd.density = 1;
            b->CreateFixture(&fd);
            // Mass 1 kg whatever the density, as a Rigidbody sets it.
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1 / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            drops_.push_back(b);
        }
    }
    void step(int index) {
        if (!pin_) {
            world_.Step(Time::kFixedStep, 8, 3);
            return;
        }
        float x = pinXAt(index);
        bool moving = x != pin_->GetPosition().x;
        if (moving) pin_->SetLinearVelocity({(x - pin_->GetPosition().x) / Time::kFixedStep, 0});
        world_.Step(Time::kFixedStep, 8, 3);
        if (moving) {
            pin_->SetTransform({x, kPinY}, 0);
            pin_->SetLinearVelocity({0, 0});
        }
    }
    double meanDropY() const {
        double s = 0;
        for (b2Body* b : drops_) s += b->GetPosition().y;
        return s / drops_.size();
    }

private:
    b2Body* addBox(b2BodyType type, const Box& box) {
        b2BodyDef def;
        def.type = type;
        def.position = box.centre;
        b2Body* b = world_.CreateBody(&def);
        // The corners in the order a BoxCollider gives them, so both worlds hold the same polygon.
        float hx = box.size.x / 2, hy = box.size.y / 2;
        b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        b2PolygonShape s;
        s.Set(corners, 4);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.friction = 0.4f;
        fd.density = 1;
        b->CreateFixture(&fd);
        return b;
    }
    b2World world_;
    b2Body* pin_ = nullptr;
    std::vector<b2Body*> drops_;
};

// ---------------------------------------------------------------------------------------------
// Through the engine

/// What a game component does with contacts, at its cheapest.
class ContactCounter final : public Component {
    SLUICE_COMPONENT(ContactCounter)
public:
    static inline long begins = 0, persists = 0;
    void onContactBegin(const Contact&) override { begins++; }
    void onContactPersist(const Contact&) override { persists++; }
};
SLUICE_DESCRIBE(ContactCounter) {}

/// What a drop hears in the game: only that it began to touch something (water meets lava).
class DropContactCounter final : public Component {
    SLUICE_COMPONENT(DropContactCounter)
public:
    void onContactBegin(const Contact&) override { ContactCounter::begins++; }
};
SLUICE_DESCRIBE(DropContactCounter) {}

class EngineChamber {
public:
    explicit EngineChamber(bool bullet, const Layout& layout = twoPools()) {
        world_ = &app_.addModule(std::make_unique<PhysicsWorld>());
        scene_ = &app_.scenes().createScene("Chamber");
        // Objects are made whole, then woken, as the scene loader does.
        for (const Box& w : layout.walls) {
            auto o = make("Wall", Layers::index("Static"), w.centre);
            o->addComponent<BoxCollider>()->setSize({w.size.x, w.size.y});
            o->addComponent<ContactCounter>();
            wake(std::move(o));
        }
        if (layout.pin) {
            auto o = make("Pin", Layers::index("Static"), kPin.centre);
            o->addComponent<Rigidbody>()->setBodyType(Rigidbody::BodyType::Kinematic);
            o->addComponent<BoxCollider>()->setSize({kPin.size.x, kPin.size.y});
            pin_ = wake(std::move(o));
        }
        int water = Layers::index("Water"), lava = Layers::index("Lava");
        std::size_t n = 0;
        for (b2Vec2 p : layout.drops) {
            auto o = make("Drop", n++ < layout.lavaFrom ? water : lava, p);
            auto* rb = o->addComponent<Rigidbody>();
            rb->setBullet(bullet);
            o->addComponent<CircleCollider>()->setRadius(kRadius);
            o->addComponent<DropContactCounter>();
            drops_.push_back(rb);
            wake(std::move(o));
        }
    }
    void step(int index) {
        float x = pinXAt(index);
        if (pin_ && x != pin_->position().x) pin_->setPosition({x, kPinY});
        app_.frame(Time::kFixedStep);  // exactly one fixed step
    }
    double meanDropY() const {
        double s = 0;
        for (Rigidbody* r : drops_) s += r->position().y;
        return s / drops_.size();
    }

private:
    static std::unique_ptr<SceneObject> make(const char* name, int layer, b2Vec2 at) {
        auto o = std::make_unique<SceneObject>(name);
        o->setLocalPosition({at.x, at.y});
        o->setLayer(layer);
        return o;
    }
    SceneObject* wake(std::unique_ptr<SceneObject> o) {
        SceneObject* raw = scene_->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    Application app_;
    PhysicsWorld* world_ = nullptr;
    Scene* scene_ = nullptr;
    SceneObject* pin_ = nullptr;
    std::vector<Rigidbody*> drops_;
};

// The measured steps, on their own so that callgrind can count just them:
//   valgrind --tool=callgrind --toggle-collect='*timedSteps*' build/release/sluice_bench
//       --benchmark_filter='BM_PhysicsChamberOnce/side:1'   (one command line)
template <class Chamber>
__attribute__((noinline)) void timedSteps(Chamber& chamber) {
    for (int s = kWarmSteps; s < kWarmSteps + kTimedSteps; ++s) chamber.step(s);
}

// Steps 0..49 unmeasured, then 300 timed; returns seconds.
template <class Chamber>
double timeSteps(bool bullet, double& meanY) {
    auto chamber = std::make_unique<Chamber>(bullet);
    for (int s = 0; s < kWarmSteps; ++s) chamber->step(s);
    auto t0 = std::chrono::steady_clock::now();
    timedSteps(*chamber);
    auto t1 = std::chrono::steady_clock::now();
    meanY = chamber->meanDropY();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Each iteration runs Box2D alone, then the engine, so both see the same machine load. The
// reported time is the engine's.
void BM_PhysicsChamber(benchmark::State& state) {
    const bool bullet = state.range(0) != 0;
    double raw = 0, engine = 0, rawY = 0, engineY = 0;
    long begins = 0, persists = 0;
    for (auto _ : state) {
        raw += timeSteps<RawChamber>(bullet, rawY);
        long b0 = ContactCounter::begins, p0 = ContactCounter::persists;
        double e = timeSteps<EngineChamber>(bullet, engineY);
        engine += e;
        state.SetIterationTime(e);
        begins += ContactCounter::begins - b0;
        persists += ContactCounter::persists - p0;
    }
    const double steps = static_cast<double>(state.iterations()) * kTimedSteps;
    const double rawMs = raw * 1000 / steps, engineMs = engine * 1000 / steps;
    state.counters["engine_ms_per_step"] = engineMs;
    state.counters["raw_ms_per_step"] = rawMs;
    state.counters["ratio"] = engineMs / rawMs;
    state.counters["begins_per_step"] = begins / steps;
    state.counters["persists_per_step"] = persists / steps;
    // Equal when both worlds ran the very same simulation.
    state.counters["mean_drop_y_engine"] = engineY;
    state.counters["mean_drop_y_raw"] = rawY;
    std::printf("PhysicsBench (bullet %d): engine %.3f ms/step, raw Box2D %.3f ms/step, ratio %.3f\n", bullet ? 1 : 0,
                engineMs, rawMs, engineMs / rawMs);
}

// Pools of 300 to 2,400 drops (one liquid) falling into a wide chamber and settling: both
// worlds, steps 50..350 timed, as above.
void BM_PoolScale(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Layout layout = widePool(count);
    double raw = 0, engine = 0;
    auto timed = [&](auto& chamber) {
        for (int s = 0; s < kWarmSteps; ++s) chamber.step(s);
        auto t0 = std::chrono::steady_clock::now();
        timedSteps(chamber);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
        {
            RawChamber r(false, layout);
            raw += timed(r);
        }
        EngineChamber e(false, layout);
        double t = timed(e);
        engine += t;
        state.SetIterationTime(t);
    }
    const double steps = static_cast<double>(state.iterations()) * kTimedSteps;
    state.counters["drops"] = count;
    state.counters["engine_ms_per_step"] = engine * 1000 / steps;
    state.counters["raw_ms_per_step"] = raw * 1000 / steps;
    state.counters["ratio"] = engine / raw;
    std::printf("PoolScale %d drops: engine %.3f ms/step, raw Box2D %.3f ms/step, ratio %.3f\n", count, engine * 1000 / steps,
                raw * 1000 / steps, engine / raw);
}

BENCHMARK(BM_PoolScale)->ArgName("drops")->Arg(300)->Arg(600)->Arg(1200)->Arg(2400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One chamber once, Box2D alone (side 0) or the engine (side 1): for counting instructions.
void BM_PhysicsChamberOnce(benchmark::State& state) {
    double y = 0, seconds = 0;
    for (auto _ : state) {
        seconds = state.range(0) == 0 ? timeSteps<RawChamber>(false, y) : timeSteps<EngineChamber>(false, y);
        state.SetIterationTime(seconds);
    }
    state.counters["ms_per_step"] = seconds * 1000 / kTimedSteps;
    state.counters["mean_drop_y"] = y;
}

BENCHMARK(BM_PhysicsChamberOnce)->ArgName("side")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PhysicsChamber)->ArgName("bullet")->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The bench binary may have its main elsewhere; this one serves when it has none.
__attribute__((weak)) int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
