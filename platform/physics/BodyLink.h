#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

class b2Body;

namespace sluice {

class SceneObject;
class Rigidbody;

/// A Box2D body kept in step with a scene object: the world moves the body when game code moved
/// the object and, for simulated bodies, writes the body's pose back after each step.
/// Held by a Rigidbody, or by a collider that has no Rigidbody above it (its own fixed body).
struct BodyLink {
    b2Body* body = nullptr;
    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< nullptr: a collider's own body, which only follows its object

    // The object as the world last saw it: a sum of transform versions up the parent chain (any
    // change anywhere above bumps it) and the world pose.
    unsigned key = 0;
    const SceneObject* parent = nullptr;
    Vec2 pos;
    float rot = 0;  ///< degrees
    // The pose one step earlier, for drawing between steps.
    Vec2 prevPos;
    float prevRot = 0;

    // A move by game code that a kinematic body makes through its velocity in this step.
    bool moving = false;
    Vec2 targetPos;
    float targetRot = 0;  ///< degrees
    Vec2 keptVelocity;
    float keptAngularVelocity = 0;

    int index = -1;  ///< place in the world's list; -1 when not listed
};

/// A number that changes whenever the transform of `o` or of anything above it changes (its
/// layer too): the sum of the transform versions up the parent chain.
inline unsigned transformKey(const SceneObject& o) {
    unsigned k = 0;
    for (const SceneObject* p = &o; p; p = p->parent()) k += p->transformVersion();
    return k;
}

}  // namespace sluice
