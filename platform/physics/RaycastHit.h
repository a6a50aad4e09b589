#pragma once
#include "platform/engine/Math.h"

namespace sluice {

class SceneObject;
class Collider;

/// What a ray cast or point query found. `distance` is in metres along the ray; a collider that
/// contains the ray's start is hit at distance 0 with the normal against the ray.
struct RaycastHit {
    bool hit = false;
    SceneObject* object = nullptr;  ///< the object carrying the collider
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0;
    Vec2 normal;
    explicit operator bool() const { return hit; }
};

}  // namespace sluice
