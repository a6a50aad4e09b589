/*
 * Keeps a particle listed with the world's fluid solver while it is enabled, and looks up the body
 * and circle on its object again at each enable.
 */
#include "platform/physics/FluidParticle.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/FluidSolver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sluice {

SLUICE_DESCRIBE(FluidParticle) {
    d.field("reach", &FluidParticle::reach);
    d.field("viscosity", &FluidParticle::viscosity);
    d.field("cohesion", &FluidParticle::cohesion);
}

void FluidParticle::onEnable() {
    body_ = object().getComponent<Rigidbody>();
    circle_ = object().getComponent<CircleCollider>();
    if (PhysicsWorld* w = PhysicsWorld::find(); w && !listed_) {
        w->fluids().add(*this);
        listed_ = true;
    }
}

void FluidParticle::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(); w && listed_) w->fluids().remove(*this);
    listed_ = false;
}

// Harmless after an earlier onDisable, because listed_ is then false and the particle is not
// removed twice.
void FluidParticle::onDestroy() { onDisable(); }

}  // namespace sluice
