/*
 * Passes its outline, shifted by the offset, to the shape builder; both setters call refresh()
 * once the new value is stored.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/physics/ShapeBuild.h"

namespace sluice {

SLUICE_DESCRIBE(PolygonCollider) {
    describeCommon(d);
    d.field("points", &PolygonCollider::points_);
    d.field("offset", &PolygonCollider::offset_);
}

void PolygonCollider::setPoints(std::vector<Vec2> p) {
    points_ = std::move(p);
    refresh();
}

void PolygonCollider::setOffset(Vec2 o) {
    offset_ = o;
    refresh();
}

void PolygonCollider::makeShapes(ShapeBuild& out) const {
    // Shifts a copy, so repeated builds never add the offset twice.
    std::vector<Vec2> p = points_;
    for (auto& v : p) v += offset_;
    out.polygon(p);
}

}  // namespace sluice
