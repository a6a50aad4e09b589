/*
 * Connects a collider's lifecycle and material settings to the physics world. Enabling enters the
 * world; disabling, destroying and destruction leave it. Shape changes go through a rebuild, while
 * trigger, friction, bounciness and density are written straight to the existing fixtures.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sluice {

Collider::~Collider() {
    if (live_ || attached_)
        if (auto* w = PhysicsWorld::find()) w->leave(*this);
}

void Collider::onEnable() {
    if (auto* w = PhysicsWorld::find()) w->enter(*this);
}

void Collider::onDisable() {
    if (auto* w = PhysicsWorld::find()) w->leave(*this);
}

void Collider::onDestroy() {
    if (auto* w = PhysicsWorld::find()) w->leave(*this);
}

SceneObject& Collider::bodyObject() const { return rigidbody_ ? rigidbody_->object() : object(); }

void Collider::refresh() {
    // Nothing to rebuild before it has a body.
    if (!attached_) return;
    if (auto* w = PhysicsWorld::find()) w->build(*this);
}

bool Collider::overlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    for (b2Fixture* f : fixtures_) f->SetSensor(on);
    if (body_) body_->SetAwake(true);
}

void Collider::setFriction(float f) {
    friction_ = f;
    applyMaterial();
}

void Collider::setBounciness(float b) {
    bounciness_ = b;
    applyMaterial();
}

void Collider::setDensity(float d) {
    density_ = d;
    for (b2Fixture* f : fixtures_) f->SetDensity(d);
    if (body_ && !fixtures_.empty()) {
        // Box2D does not update a body's mass when a fixture's density changes. The Rigidbody then
        // applies its own mass after the reset.
        body_->ResetMassData();
        if (rigidbody_) rigidbody_->applyMass();
    }
}

void Collider::applyMaterial() {
    if (!body_) return;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction_);
        f->SetRestitution(bounciness_);
    }
    // Contacts mix the two materials when they begin; mix them again.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The body may carry other colliders' fixtures, so only contacts that involve this one are
        // mixed again.
        for (b2Fixture* f : fixtures_)
            if (c->GetFixtureA() == f || c->GetFixtureB() == f) {
                c->ResetFriction();
                c->ResetRestitution();
            }
    }
}

}  // namespace sluice
