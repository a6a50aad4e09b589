/*
 * Builds small physics scenes and steps them in a controlled way, so that tests can compare
 * positions and contact times. Objects are named, placed and layered before they are woken; the
 * shape helpers then add components to the awake object. Time moves on by whole frames until the
 * world's own step counter has advanced far enough. The contact log stamps its entries from that
 * same counter, so its step numbers can be compared with the world's.
 */
#pragma once
// Shared by the physics tests: a fresh application with a physics world and an empty scene, and
// a component that writes down the contacts it hears about.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"

namespace physics_test {

using namespace sluice;

/// Writes down every contact event with the physics step it came in.
class PhysicsContactLog final : public Component {
    SLUICE_COMPONENT(PhysicsContactLog)
public:
    // `begin` is true for an entry from onContactBegin and false for one from onContactPersist.
    // The contact is a copy, kept after the callback returns.
    struct Entry {
        long step;
        bool begin;
        Contact contact;
    };
    std::vector<Entry> entries;
    // Called after the entry is stored, so a callback already finds the event as the last of
    // `entries`.
    std::function<void(const Contact&, bool begin)> onEvent;

    void onContactBegin(const Contact& c) override { note(c, true); }
    void onContactPersist(const Contact& c) override { note(c, false); }

    // Counts either begins or persists, not both together; a null `other` matches contacts with
    // any object.
    int count(bool begin, const SceneObject* other = nullptr) const {
        int n = 0;
        for (auto& e : entries)
            if (e.begin == begin && (!other || e.contact.other == other)) n++;
        return n;
    }
    std::vector<long> stepsOf(bool begin, const SceneObject* other = nullptr) const {
        std::vector<long> v;
        for (auto& e : entries)
            if (e.begin == begin && (!other || e.contact.other == other)) v.push_back(e.step);
        return v;
    }
    // The result points into `entries`, so a later contact can invalidate it when the vector
    // grows; null when there is no such event.
    const Entry* first(bool begin) const {
        for (auto& e : entries)
            if (e.begin == begin) return &e;
        return nullptr;
    }

private:
    void note(const Contact& c, bool begin) {
        entries.push_back({PhysicsWorld::current().steps(), begin, c});
        if (onEvent) onEvent(c, begin);
    }
};

/// A fresh application with a physics world and an empty scene per test.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        world = &app.addModule(std::make_unique<PhysicsWorld>());
        scene = &app.scenes().createScene("PhysicsTest");
    }

    // `pos` is relative to `parent` when one is given. `layer` must be a declared name, since
    // Layers::index gives -1 for others. The parent or the scene takes ownership; the returned
    // pointer only refers to the object.
    SceneObject* object(const std::string& name, Vec2 pos, const char* layer = "Default", SceneObject* parent = nullptr) {
        auto o = std::make_unique<SceneObject>(name);
        o->setLocalPosition(pos);
        o->setLayer(Layers::index(layer));
        SceneObject* raw = parent ? parent->adoptChild(std::move(o)) : scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    /// A fixed box (a collider without a Rigidbody).
    SceneObject* wall(const std::string& name, Vec2 pos, Vec2 size, const char* layer = "Static") {
        SceneObject* o = object(name, pos, layer);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    SceneObject* box(const std::string& name, Vec2 pos, Vec2 size, const char* layer = "Default",
                     Rigidbody::BodyType type = Rigidbody::BodyType::Dynamic) {
        SceneObject* o = object(name, pos, layer);
        o->addComponent<Rigidbody>()->setBodyType(type);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    SceneObject* ball(const std::string& name, Vec2 pos, float radius, const char* layer = "Default") {
        SceneObject* o = object(name, pos, layer);
        o->addComponent<Rigidbody>();
        o->addComponent<CircleCollider>()->setRadius(radius);
        return o;
    }
    // Only for objects that have a Rigidbody: a wall() has none, and the missing pointer would be
    // dereferenced.
    static Rigidbody& rb(SceneObject* o) { return *o->getComponent<Rigidbody>(); }

    /// Runs 60 fps frames until `n` more physics steps ran.
    void steps(int n) {
        // The target is absolute, so a frame that runs several steps can overshoot `n`, while
        // frames that run none just repeat the loop.
        long until = world->steps() + n;
        while (world->steps() < until) app.frame(1 / 60.0f);
    }
    // Adding 0.5 rounds to the nearest step: a quotient of 14.9999 gives 15 steps, not 14.
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }

    Application app;
    // Both pointers refer to things `app` holds, so they are good only as long as it is.
    PhysicsWorld* world = nullptr;
    Scene* scene = nullptr;
};

}  // namespace physics_test
