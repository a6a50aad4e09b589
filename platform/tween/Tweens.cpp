/*
 * Builds tweens by wrapping typed getters and setters around the four-float Value that Tween
 * blends, then hands them to the current manager through run. The manager keeps a copy of the
 * handle, and copies share their state, so an ease or delay set on the returned tween still
 * reaches the running one. The property is not read at creation: the getter is called when the
 * tween starts.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace sluice::Tweens {
namespace {
Tween::Value one(float a) {
    Tween::Value v;
    v.v[0] = a;
    // n tells the tween how many of the four floats to blend.
    v.n = 1;
    return v;
}
Tween::Value two(Vec2 a) {
    Tween::Value v;
    v.v[0] = a.x;
    v.v[1] = a.y;
    v.n = 2;
    return v;
}
// Alpha is blended like the three colour channels, each on its own.
Tween::Value four(Color c) {
    Tween::Value v;
    v.v[0] = c.r;
    v.v[1] = c.g;
    v.v[2] = c.b;
    v.v[3] = c.a;
    v.n = 4;
    return v;
}
}  // namespace

Tween run(Tween tween) {
    if (TweenManager* m = TweenManager::current()) {
        m->add(tween);
    } else {
        // Static, so the message is logged once per process, not once per tween.
        static bool told = false;
        if (!told) Log::write("Tweens: no TweenManager in the application, tweens do not run");
        told = true;
    }
    return tween;
}

// The tween owns both functions from here on, so whatever they capture must stay valid for as long
// as the target is alive.
Tween to(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float goal, float duration) {
    return run(Tween(
        std::move(target), [get = std::move(get)] { return one(get()); },
        [set = std::move(set)](const Tween::Value& v) { set(v.v[0]); }, one(goal), duration));
}

Tween to(TweenTarget target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 goal, float duration) {
    return run(Tween(
        std::move(target), [get = std::move(get)] { return two(get()); },
        [set = std::move(set)](const Tween::Value& v) { set({v.v[0], v.v[1]}); }, two(goal), duration));
}

Tween to(TweenTarget target, std::function<Color()> get, std::function<void(Color)> set, Color goal, float duration) {
    return run(Tween(
        std::move(target), [get = std::move(get)] { return four(get()); },
        [set = std::move(set)](const Tween::Value& v) { set({v.v[0], v.v[1], v.v[2], v.v[3]}); }, four(goal), duration));
}

Tween value(TweenTarget target, float from, float goal, float duration, std::function<void(float)> onUpdate) {
    // The getter returns the fixed start, so begin needs no setFrom. An empty onUpdate is allowed:
    // the tween still runs and completes.
    Tween t(
        std::move(target), [from] { return one(from); },
        [fn = std::move(onUpdate)](const Tween::Value& v) {
            if (fn) fn(v.v[0]);
        },
        one(goal), duration);
    return run(t);
}

// The transform factories hold the object by pointer: a tween touches it only while its
// target (the object itself) is alive.
Tween moveLocal(SceneObject& o, Vec2 goal, float duration) {
    SceneObject* p = &o;
    return to(o, std::function<Vec2()>([p] { return p->localPosition(); }),
              std::function<void(Vec2)>([p](Vec2 v) { p->setLocalPosition(v); }), goal, duration);
}

Tween moveLocalX(SceneObject& o, float goal, float duration) {
    SceneObject* p = &o;
    // The setter reads y afresh at each step, so an X tween and a Y tween can run on one object
    // together without undoing each other.
    return to(o, std::function<float()>([p] { return p->localPosition().x; }),
              std::function<void(float)>([p](float x) { p->setLocalPosition({x, p->localPosition().y}); }), goal, duration);
}

Tween moveLocalY(SceneObject& o, float goal, float duration) {
    SceneObject* p = &o;
    // Keeps the current x for the same reason.
    return to(o, std::function<float()>([p] { return p->localPosition().y; }),
              std::function<void(float)>([p](float y) { p->setLocalPosition({p->localPosition().x, y}); }), goal, duration);
}

// Both ends are world positions, so a parent that moves meanwhile does not shift the goal.
Tween move(SceneObject& o, Vec2 goal, float duration) {
    SceneObject* p = &o;
    return to(o, std::function<Vec2()>([p] { return p->position(); }),
              std::function<void(Vec2)>([p](Vec2 v) { p->setPosition(v); }), goal, duration);
}

Tween scale(SceneObject& o, Vec2 goal, float duration) {
    SceneObject* p = &o;
    return to(o, std::function<Vec2()>([p] { return p->localScale(); }),
              std::function<void(Vec2)>([p](Vec2 v) { p->setLocalScale(v); }), goal, duration);
}

// Each axis starts from its own scale, so proportions change on the way: from (1, 2) to 3, halfway
// along the curve is (2, 2.5).
Tween scale(SceneObject& o, float uniformGoal, float duration) { return scale(o, Vec2{uniformGoal, uniformGoal}, duration); }

Tween rotate(SceneObject& o, float goalDegrees, float duration, bool fullTurn) {
    SceneObject* p = &o;
    Tween t = to(o, std::function<float()>([p] { return p->localRotation(); }),
                 std::function<void(float)>([p](float d) { p->setLocalRotation(d); }), goalDegrees, duration);
    // The tween is already with the manager here, but the hook still takes effect because begin
    // runs only in a later advance.
    if (!fullTurn)
        t.adjustAtStart([](Tween::Value& from, Tween::Value& goal) {
            // From 10 to 350 the plain difference is 340, which becomes -20, so the goal turns
            // into -10 and the object turns back 20 degrees.
            float d = std::remainder(goal.v[0] - from.v[0], 360.0f);  // in [-180, 180]
            goal.v[0] = from.v[0] + d;
        });
    return t;
}

int kill(const SceneObject& object, bool complete) {
    TweenManager* m = TweenManager::current();
    // Without a manager nothing is stopped, and no completion is called even when asked for.
    return m ? m->kill(object, complete) : 0;
}

// Works on the whole object, so tweens of its other components stop as well.
int kill(const Component& component, bool complete) { return kill(component.object(), complete); }

bool isTweening(const SceneObject& object) {
    TweenManager* m = TweenManager::current();
    // A tween still waiting out its delay counts too.
    return m && m->isTweening(object);
}

}  // namespace sluice::Tweens
