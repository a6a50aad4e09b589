#pragma once
// A test level for pours: a pool of the game's own water or lava pool template in a cup of walls
// over a flat floor. The cup's bottom is a pin-thick plate; release() pulls it out sideways at a
// pin's speed. With a gap, the cup's bottom is fixed but for a hole in its middle, and the plate
// only plugs the hole. Shared by the pour tests and the liquid benchmark.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptsContainer/Liquid_Instantiator.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class PourLevel {
public:
    struct Shape {
        float cupWidth = 3.0f;   // inside, like mission 2's water tank
        float cupHeight = 2.5f;  // the cup's bottom above the floor
        float gap = 0;           // a hole this wide in the cup's bottom; 0: the whole bottom goes
        int drops = 40;          // a mission's pool
    };
    static constexpr float kFloorTop = 0;
    static constexpr float kPinThickness = 0.28f;
    static constexpr float kPinSpeed = 10;  // units a second, as a pulled pin travels

    PourLevel(const std::string& pool, Shape shape) : shape_(shape) {
        using namespace sluice;
        Random::seed(7);
        Layers::ensureLoaded();
        DataLoader::install(app.scenes());
        world = &app.addModule(std::make_unique<PhysicsWorld>());
        app.scenes().createScene("Pour");
        float bottom = kFloorTop + shape.cupHeight, half = shape.cupWidth / 2;
        solid("Floor", {0, kFloorTop - 0.2f}, {30, 0.4f});
        solid("Cup Left", {-half - 0.15f, bottom + 1.2f}, {0.3f, 2.4f + kPinThickness});
        solid("Cup Right", {half + 0.15f, bottom + 1.2f}, {0.3f, 2.4f + kPinThickness});
        float y = bottom - kPinThickness / 2;
        if (shape.gap > 0) {
            float side = half - shape.gap / 2;
            solid("Cup Bottom Left", {-half + side / 2, y}, {side, kPinThickness});
            solid("Cup Bottom Right", {half - side / 2, y}, {side, kPinThickness});
            plate_ = solid("Plug", {0, y}, {shape.gap + 0.2f, kPinThickness});
        } else {
            plate_ = solid("Plate", {0, y}, {shape.cupWidth + 0.4f, kPinThickness});
        }
        plateGone_ = half + shape.cupWidth + 1;
        auto tpl = Resources::loadTemplate("Templates/" + pool);
        SceneObject* spawner = Resources::instantiate(tpl, {0, bottom + 1.0f}, 0);
        spawner->getComponent<Liquid_Instantiator>()->sizeOfLiquid = shape.drops;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (releasing_ && plate_->position().x < plateGone_)
                plate_->setPosition({std::min(plateGone_, plate_->position().x + kPinSpeed / 60.0f), plate_->position().y});
            app.frame(1 / 60.0f);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    void release() { releasing_ = true; }

    std::vector<sluice::SceneObject*> drops() {
        std::vector<sluice::SceneObject*> out;
        app.scenes().forEachObject([&](sluice::SceneObject& o) {
            if (o.tag() == "Water" || o.tag() == "Magma") out.push_back(&o);
            return true;
        });
        return out;
    }
    static float radiusOf(const sluice::SceneObject& d) {
        auto* c = d.getComponent<sluice::CircleCollider>();
        return c ? c->radius() * std::abs(d.worldScale().x) : 0;
    }
    /// How much of the floor lies under liquid: drops resting low on the floor, each covering its
    /// own width, and gaps narrower than half a drop bridged as the drawn liquid bridges them.
    float cover() {
        std::vector<std::pair<float, float>> spans;
        for (auto* d : drops()) {
            float r = radiusOf(*d);
            if (d->position().y < kFloorTop + 4 * r) spans.push_back({d->position().x - r, d->position().x + r});
        }
        if (spans.empty()) return 0;
        std::sort(spans.begin(), spans.end());
        float total = 0, from = spans[0].first, to = spans[0].second;
        for (auto& [a, b] : spans) {
            float bridge = (b - a) / 4;
            if (a > to + bridge) {
                total += to - from;
                from = a;
            }
            to = std::max(to, b);
        }
        return total + (to - from);
    }
    /// Vertical speeds of the drops that have left the cup and are falling (not splashing up
    /// from the floor).
    std::vector<float> fallingSpeeds() {
        std::vector<float> v;
        float bottom = kFloorTop + shape_.cupHeight - kPinThickness;
        for (auto* d : drops()) {
            float y = d->position().y, vy = d->getComponent<sluice::Rigidbody>()->velocity().y;
            if (y < bottom - 0.2f && y > kFloorTop + 0.5f && vy < -0.5f) v.push_back(vy);
        }
        return v;
    }
    /// Drops still above the cup's bottom.
    int inCup() {
        int n = 0;
        for (auto* d : drops())
            if (d->position().y > kFloorTop + shape_.cupHeight - kPinThickness) n++;
        return n;
    }

    // First made, last gone: each pour is a run of its own, also in the benchmark's one process.
    sluice::EngineContext context_;
    sluice::Application app;
    sluice::PhysicsWorld* world = nullptr;

private:
    sluice::SceneObject* solid(const std::string& name, sluice::Vec2 at, sluice::Vec2 size) {
        auto o = std::make_unique<sluice::SceneObject>(name);
        o->setLocalPosition(at);
        o->setTag("Ground");
        o->setLayer(sluice::Layers::index("Static"));
        o->addComponent<sluice::BoxCollider>()->setSize(size);
        sluice::SceneObject* raw = app.scenes().activeScene()->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }

    Shape shape_;
    sluice::SceneObject* plate_ = nullptr;
    float plateGone_ = 0;
    bool releasing_ = false;
};
