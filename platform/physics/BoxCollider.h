#pragma once
#include "platform/physics/Collider.h"

namespace sluice {

/// A rectangle of `size` centred on `offset` in its object's local space.
class BoxCollider final : public Collider {
    SLUICE_COMPONENT(BoxCollider)
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);

protected:
    void makeShapes(ShapeBuild& out) const override;

private:
    Vec2 size_{1, 1};
    Vec2 offset_;
};

}  // namespace sluice
