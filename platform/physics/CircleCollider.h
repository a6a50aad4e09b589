#pragma once
#include "platform/physics/Collider.h"

namespace sluice {

/// A circle of `radius` about `offset` in its object's local space; the larger world scale
/// factor scales the radius.
class CircleCollider final : public Collider {
    SLUICE_COMPONENT(CircleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

protected:
    void makeShapes(ShapeBuild& out) const override;

private:
    float radius_ = 0.5f;
    Vec2 offset_;
};

}  // namespace sluice
