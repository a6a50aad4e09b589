#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace sluice {

/// A line through `points` (moved by `offset`) in its object's local space, solid from both sides.
/// It has no inside: point queries never find it.
class EdgeCollider final : public Collider {
    SLUICE_COMPONENT(EdgeCollider)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

protected:
    void makeShapes(ShapeBuild& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    Vec2 offset_;
};

}  // namespace sluice
