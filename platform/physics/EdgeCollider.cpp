/*
 * Describes a line of points to the physics world as edges.
 */
#include "platform/physics/EdgeCollider.h"

#include "platform/physics/ShapeBuild.h"

namespace sluice {

SLUICE_DESCRIBE(EdgeCollider) {
    describeCommon(d);
    d.field("points", &EdgeCollider::points_);
    d.field("offset", &EdgeCollider::offset_);
}

void EdgeCollider::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    refresh();
}

void EdgeCollider::setOffset(Vec2 o) {
    offset_ = o;
    refresh();
}

void EdgeCollider::makeShapes(ShapeBuild& out) const {
    std::vector<Vec2> p = points_;
    // The offset goes into a copy, so points_ stays as set and repeated builds do not add it
    // twice.
    for (auto& v : p) v += offset_;
    out.edges(p);
}

}  // namespace sluice
