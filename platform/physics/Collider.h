#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/physics/BodyLink.h"

class b2Body;
class b2Fixture;

namespace sluice {

class Rigidbody;
class PhysicsWorld;
struct ShapeBuild;

/// Base of the collider shapes. A collider is sized by its object's world scale (a negative scale
/// mirrors it) and follows scale changes. It moves with the nearest Rigidbody up the parent chain;
/// without one it gets a fixed body of its own that follows the object (moved objects push what
/// they meet on the way). Its collision layer is its object's layer.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    /// A trigger reports contacts but does not push.
    void setTrigger(bool on);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    float density() const { return density_; }
    void setDensity(float d);

    /// The Rigidbody it moves with; nullptr when it has its own body or is not in the world.
    Rigidbody* attachedRigidbody() const { return rigidbody_; }
    /// True while it has a shape in the physics world.
    bool inWorld() const { return !fixtures_.empty(); }
    /// Whether a world point lies inside it (edges never contain points).
    bool overlapPoint(Vec2 world) const;
    /// Builds the shape again from the fields (after changing them directly).
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// Adds this collider's shapes, in its object's local space, to `out`.
    virtual void makeShapes(ShapeBuild& out) const = 0;
    /// Declares the fields every collider shares.
    template <class T>
    static void describeCommon(Describe<T>& d) {
        d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_));
        d.field("friction", static_cast<float T::*>(&Collider::friction_));
        d.field("bounciness", static_cast<float T::*>(&Collider::bounciness_));
        d.field("density", static_cast<float T::*>(&Collider::density_));
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    SceneObject& bodyObject() const;
    void applyMaterial();

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    // World side.
    bool live_ = false;                 // between onEnable and onDisable, in a world
    bool attached_ = false;             // has a body (its Rigidbody's or its own)
    Rigidbody* rigidbody_ = nullptr;
    std::unique_ptr<BodyLink> own_;     // its own body, when no Rigidbody carries it
    b2Body* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool multiPart_ = false;            // several fixtures: contacts are merged per collider pair
    long begunStep_ = -1;               // step in which a single-part contact of it last began
    int layer_ = 0;                     // the layer its filter was made for
    unsigned key_ = 0;                  // transform versions up the chain when last checked
    const SceneObject* keyParent_ = nullptr;
    Vec2 builtScale_;
    Vec2 builtRelPos_;
    float builtRelRot_ = 0;
    std::string lastError_;
    int index_ = -1;                    // place in the world's list
};

}  // namespace sluice
