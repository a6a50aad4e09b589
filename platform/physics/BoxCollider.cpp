/*
 * Describes a rectangle to the physics world as a polygon, and asks for a rebuild when its size or
 * offset is set.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/ShapeBuild.h"

namespace sluice {

SLUICE_DESCRIBE(BoxCollider) {
    describeCommon(d);
    d.field("size", &BoxCollider::size_);
    d.field("offset", &BoxCollider::offset_);
}

void BoxCollider::setSize(Vec2 s) {
    size_ = s;
    refresh();
}

void BoxCollider::setOffset(Vec2 o) {
    offset_ = o;
    refresh();
}

void BoxCollider::makeShapes(ShapeBuild& out) const {
    Vec2 h = size_ * 0.5f;
    // For a positive size the corners run counter-clockwise from the lower left.
    out.polygon({offset_ + Vec2{-h.x, -h.y}, offset_ + Vec2{h.x, -h.y}, offset_ + Vec2{h.x, h.y},
                 offset_ + Vec2{-h.x, h.y}});
}

}  // namespace sluice
