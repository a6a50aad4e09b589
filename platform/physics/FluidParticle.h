#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"

namespace sluice {

class CircleCollider;
class Rigidbody;

/// Makes a drop's body part of a liquid: each physics step, before the bodies move, drops of the
/// same collision layer closer than `reach` share their motion (viscosity) and pull a little
/// together (cohesion). Contacts stay the colliders' own; this only changes velocities. Needs
/// a dynamic Rigidbody on the same object.
class FluidParticle final : public Component {
    SLUICE_COMPONENT(FluidParticle)
public:
    /// How far a drop feels its neighbours, centre to centre, in local units (scaled like the
    /// collider's radius).
    float reach = 0.6f;
    /// How fast two neighbours' velocities even out, per second, when they almost touch.
    float viscosity = 2;
    /// Pull towards a neighbour in the middle of the reach, in metres per second squared.
    float cohesion = 1;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// The Rigidbody it moves and the circle that gives its size, looked up when enabled.
    Rigidbody* body() const { return body_.get(); }
    CircleCollider* circle() const { return circle_.get(); }

private:
    friend class FluidSolver;
    Ref<Rigidbody> body_;
    Ref<CircleCollider> circle_;
    bool listed_ = false;
};

}  // namespace sluice
