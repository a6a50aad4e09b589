#pragma once
#include "platform/engine/Math.h"

namespace sluice {

class SceneObject;

/// Where an object is drawn: its transform, except that an object moved by a Rigidbody (or
/// carried by one up its parent chain) is placed between the last two physics steps, so motion
/// is smooth at any frame rate over the 50 steps a second.
class DrawPose final {
public:
    /// Finds the body that carries `object`, if any.
    explicit DrawPose(const SceneObject& object);

    /// A point of the object's local space, in world units, as drawn.
    Vec2 localToWorld(Vec2 local) const;
    /// A world point worked out from the transform (a posed part, a particle) moved to where it is drawn.
    Vec2 fromWorld(Vec2 world) const {
        return moved_ ? bodyDrawn_ + (world - bodyAt_).rotated(turn_) : world;
    }
    /// A world angle worked out from the transform, as drawn.
    float rotation(float worldDegrees) const { return worldDegrees + turn_; }
    Vec2 position() const;
    float rotation() const;

private:
    const SceneObject* object_;
    bool moved_ = false;
    Vec2 bodyAt_, bodyDrawn_;
    float turn_ = 0;
};

}  // namespace sluice
