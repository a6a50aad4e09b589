#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace sluice {

/// A convex polygon of 3 to 8 `points` (either winding), moved by `offset`, in its object's local
/// space. A concave outline is refused with a logged reason: split it into several colliders.
class PolygonCollider final : public Collider {
    SLUICE_COMPONENT(PolygonCollider)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

protected:
    void makeShapes(ShapeBuild& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vec2 offset_;
};

}  // namespace sluice
