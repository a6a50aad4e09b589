/*
 * Finds the nearest active body up the parent chain and stores how far interpolation shifts and
 * turns it; points and angles then get that same shift.
 */
#include "platform/render/DrawPose.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace sluice {

DrawPose::DrawPose(const SceneObject& object) : object_(&object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        auto* body = o->getComponent<Rigidbody>();
        if (!body || !body->isActiveAndEnabled()) continue;
        // A static body, or one outside the world, ends the search with moved_ false, so the plain
        // transform is used.
        if (!body->inWorld() || body->bodyType() == Rigidbody::BodyType::Static) return;
        moved_ = true;
        bodyAt_ = o->position();
        bodyDrawn_ = body->interpolatedPosition();
        turn_ = body->interpolatedRotation() - o->rotation();
        return;
    }
}

Vec2 DrawPose::localToWorld(Vec2 local) const { return fromWorld(object_->localToWorld(local)); }

Vec2 DrawPose::position() const { return localToWorld({}); }

float DrawPose::rotation() const { return rotation(object_->rotation()); }

}  // namespace sluice
