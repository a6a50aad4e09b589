#pragma once
#include "platform/engine/Math.h"

namespace sluice {

class SceneObject;
class Collider;

/// What a component learns about a contact with another object. Filled by the physics world.
struct Contact {
    SceneObject* other = nullptr;      ///< the other object (the one carrying the other collider)
    Collider* otherCollider = nullptr;
    Collider* ownCollider = nullptr;
    Vec2 point;                        ///< a world point of the contact (trigger contacts: the midpoint)
    Vec2 normal;                       ///< from this object towards the other one
    bool trigger = false;              ///< one of the two colliders is a trigger
};

}  // namespace sluice
