/*
 * Keeps a component's settings and motion in step with the Box2D body held in link_. The setters
 * for settings store the value first, so it survives without a body, and pass it on when one
 * exists. Velocities, forces and impulses given too early are parked in the pending fields with
 * hasPending_ raised. The world's enter and leave are called as the component is enabled, disabled
 * or destroyed.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sluice {
namespace {
constexpr float kDegPerRad = 57.29577951308232f;
}

SLUICE_DESCRIBE(Rigidbody) {
    d.enumField("bodyType", &Rigidbody::bodyType_,
                EnumNames<BodyType>{{"dynamic", BodyType::Dynamic},
                                    {"kinematic", BodyType::Kinematic},
                                    {"static", BodyType::Static}});
    d.field("mass", &Rigidbody::mass_);
    d.field("linearDrag", &Rigidbody::linearDrag_);
    d.field("angularDrag", &Rigidbody::angularDrag_);
    d.field("gravityScale", &Rigidbody::gravityScale_);
    d.field("fixedRotation", &Rigidbody::fixedRotation_);
    d.field("bullet", &Rigidbody::bullet_);
    d.op("WakeUp", &Rigidbody::wakeUp);
}

Rigidbody::~Rigidbody() {
    if (live_ || link_.body)
        if (auto* w = PhysicsWorld::find()) w->leave(*this, true);
}

void Rigidbody::onEnable() {
    if (auto* w = PhysicsWorld::find()) w->enter(*this);
}

void Rigidbody::onDisable() {
    if (auto* w = PhysicsWorld::find()) w->leave(*this, false);
}

void Rigidbody::onDestroy() {
    if (auto* w = PhysicsWorld::find()) w->leave(*this, true);
}

void Rigidbody::applySettings() {
    b2Body* b = link_.body;
    if (!b) return;
    b2BodyType t = bodyType_ == BodyType::Dynamic ? b2_dynamicBody
                   : bodyType_ == BodyType::Kinematic ? b2_kinematicBody
                                                      : b2_staticBody;
    if (b->GetType() != t) {
        // Runs before SetType, which destroys the body's contacts; afterwards there would be no
        // touching pairs left to remember.
        if (auto* w = PhysicsWorld::find()) w->keepTouching(b);
        b->SetType(t);
    }
    b->SetLinearDamping(linearDrag_);
    b->SetAngularDamping(angularDrag_);
    b->SetGravityScale(gravityScale_);
    b->SetBullet(bullet_);
    if (b->IsFixedRotation() != fixedRotation_) b->SetFixedRotation(fixedRotation_);
    // Last, because SetType and SetFixedRotation make Box2D recompute the mass from the fixtures,
    // undoing an earlier override.
    applyMass();
}

void Rigidbody::applyMass() {
    b2Body* b = link_.body;
    if (!b || b->GetType() != b2_dynamicBody || !(mass_ > 0)) return;
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass == mass_) return;
    if (md.mass > 0) {
        // For fixtures weighing 2 kg with md.I 0.5 and mass_ 6, k is 3 and md.I becomes 1.5; the
        // centre stays put.
        float k = mass_ / md.mass;
        md.I *= k;  // about the body origin, so it scales with the mass
    } else {
        // Massless fixtures give nothing to scale, so the mass sits at the body origin and zero
        // inertia keeps torque from turning it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass_;
    b->SetMassData(&md);
}

void Rigidbody::setBodyType(BodyType t) {
    bodyType_ = t;
    applySettings();
}

// A static or kinematic body weighs 0 in Box2D, so the stored value is returned for those.
float Rigidbody::mass() const {
    if (link_.body && link_.body->GetType() == b2_dynamicBody) return link_.body->GetMass();
    return mass_;
}

void Rigidbody::setMass(float kg) {
    mass_ = kg;
    if (link_.body) {
        // Back to the densities first: with kg at 0 or less applyMass returns early, and the old
        // override would otherwise remain.
        link_.body->ResetMassData();
        applyMass();
    }
}

void Rigidbody::setLinearDrag(float d) {
    linearDrag_ = d;
    if (link_.body) link_.body->SetLinearDamping(d);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d;
    if (link_.body) link_.body->SetAngularDamping(d);
}

void Rigidbody::setGravityScale(float s) {
    gravityScale_ = s;
    if (link_.body) {
        link_.body->SetGravityScale(s);
        // Gravity isn't applied to a sleeping body, so a new scale would go unnoticed without
        // waking it.
        link_.body->SetAwake(true);
    }
}

void Rigidbody::setFixedRotation(bool on) {
    fixedRotation_ = on;
    if (link_.body && link_.body->IsFixedRotation() != on) {
        link_.body->SetFixedRotation(on);
        // SetFixedRotation has just reset the mass to the densities.
        applyMass();
    }
}

void Rigidbody::setBullet(bool on) {
    bullet_ = on;
    if (link_.body) link_.body->SetBullet(on);
}

Vec2 Rigidbody::velocity() const {
    if (!link_.body) return pendingVelocity_;
    b2Vec2 v = link_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::setVelocity(Vec2 v) {
    if (!link_.body) {
        pendingVelocity_ = v;
        hasPending_ = true;
        return;
    }
    link_.body->SetLinearVelocity({v.x, v.y});
    if (link_.moving) link_.keptVelocity = v;
}

float Rigidbody::angularVelocity() const {
    if (!link_.body) return pendingAngularVelocity_;
    return link_.body->GetAngularVelocity() * kDegPerRad;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (!link_.body) {
        pendingAngularVelocity_ = degreesPerSecond;
        hasPending_ = true;
        return;
    }
    link_.body->SetAngularVelocity(degreesPerSecond / kDegPerRad);
    // Kept in degrees, while the body gets radians: 180 becomes about 3.14 above.
    if (link_.moving) link_.keptAngularVelocity = degreesPerSecond;
}

void Rigidbody::addForce(Vec2 f) {
    if (!link_.body) {
        // Adds up, unlike a pending velocity, which the latest call replaces: (1, 0) then (2, 0)
        // leaves (3, 0).
        pendingForce_ += f;
        hasPending_ = true;
        return;
    }
    link_.body->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody::addImpulse(Vec2 i) {
    if (!link_.body) {
        pendingImpulse_ += i;
        hasPending_ = true;
        return;
    }
    link_.body->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}

void Rigidbody::addTorque(float t) {
    // No pending counterpart exists, so torque without a body is dropped.
    if (link_.body) link_.body->ApplyTorque(t, true);
}

bool Rigidbody::isSleeping() const { return link_.body && !link_.body->IsAwake(); }

void Rigidbody::wakeUp() {
    if (link_.body) link_.body->SetAwake(true);
}

Vec2 Rigidbody::position() const {
    if (!link_.body) return object().position();
    b2Vec2 p = link_.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody::rotation() const {
    if (!link_.body) return object().rotation();
    return link_.body->GetAngle() * kDegPerRad;
}

Vec2 Rigidbody::interpolatedPosition() const {
    // Not in the world, or moved by game code since the last step: the object is where it is.
    if (!inWorld() || transformKey(object()) != link_.key) return object().position();
    // With x going from 1 to 2 and an alpha of 0.25, the drawn x is 1.25.
    return Vec2::lerp(link_.prevPos, link_.pos, Time::fixedAlpha());
}

float Rigidbody::interpolatedRotation() const {
    if (!inWorld() || transformKey(object()) != link_.key) return object().rotation();
    return lerp(link_.prevRot, link_.rot, Time::fixedAlpha());
}

}  // namespace sluice
