#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/physics/BodyLink.h"

namespace sluice {

class Collider;
class PhysicsWorld;

/// Puts its object under physics: the world moves the object after each step. Colliders on the
/// object and below it (down to the next Rigidbody) move with it. The body exists while the
/// component is enabled in an active hierarchy.
/// Kinematic bodies move only by their velocity or when game code moves the object; such a move
/// is made through the velocity in the next step, so that what lies in the way is pushed.
class Rigidbody final : public Component {
    SLUICE_COMPONENT(Rigidbody)
public:
    enum class BodyType { Dynamic, Kinematic, Static };
    ~Rigidbody() override;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType t);
    /// Kilograms. A dynamic body weighs this whatever its colliders' densities; 0 or less lets the
    /// densities decide.
    float mass() const;
    void setMass(float kg);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);
    /// Continuous collision against other moving bodies (small fast drops).
    bool bullet() const { return bullet_; }
    void setBullet(bool on);

    /// Metres per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// A force (newtons) for the next step; call it every step to keep pushing.
    void addForce(Vec2 force);
    /// A change of momentum (newton seconds), now.
    void addImpulse(Vec2 impulse);
    void addTorque(float newtonMetres);

    bool isSleeping() const;
    void wakeUp();

    /// The body's pose after the last step (the object's while it has no body).
    Vec2 position() const;
    float rotation() const;
    /// The pose to draw: between the last two steps by Time::fixedAlpha().
    Vec2 interpolatedPosition() const;
    float interpolatedRotation() const;

    bool inWorld() const { return link_.body != nullptr && link_.index >= 0; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void applySettings();
    void applyMass();

    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    bool bullet_ = false;

    bool live_ = false;  // between onEnable and onDisable, in a world
    BodyLink link_;
    std::vector<Collider*> colliders_;
    // Set before the body exists (another component's creation hook), applied when it does.
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;
    Vec2 pendingForce_;
    Vec2 pendingImpulse_;
    bool hasPending_ = false;
};

}  // namespace sluice
