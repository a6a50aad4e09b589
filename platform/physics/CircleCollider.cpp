/*
 * Describes a circle to the physics world in local units; the setters go through refresh, which
 * rebuilds the shape only while the collider is attached.
 */
#include "platform/physics/CircleCollider.h"

#include "platform/physics/ShapeBuild.h"

namespace sluice {

SLUICE_DESCRIBE(CircleCollider) {
    describeCommon(d);
    d.field("radius", &CircleCollider::radius_);
    d.field("offset", &CircleCollider::offset_);
}

void CircleCollider::setRadius(float r) {
    radius_ = r;
    refresh();
}

void CircleCollider::setOffset(Vec2 o) {
    offset_ = o;
    refresh();
}

void CircleCollider::makeShapes(ShapeBuild& out) const { out.circle(offset_, radius_); }

}  // namespace sluice
