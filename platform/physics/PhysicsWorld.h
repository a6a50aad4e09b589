#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Math.h"
#include "platform/physics/FluidSolver.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

class b2World;
class b2Body;
class b2Contact;

namespace sluice {

class Collider;
class Rigidbody;
class SceneObject;
struct BodyLink;

/// The physics of the running game on Box2D: one per Application, added as a module. Each fixed
/// step it moves bodies whose objects game code moved, steps Box2D, writes the bodies' poses back
/// to their objects, then tells the components of both objects about contacts that began in the
/// step and, every step after, about those that persist.
class PhysicsWorld final : public EngineModule {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// Gravity (0, -9.81). Takes in physics components already awake in the application's scenes.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running application; throws when there is none.
    static PhysicsWorld& current();
    /// The same, or nullptr.
    static PhysicsWorld* find();

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    /// One physics step of `dt` seconds (never more than Time::kFixedStep).
    void fixedStep(float dt) override;

    /// Switches collision between two layers on or off, both ways, for the whole process (it
    /// outlives scene loads). Contacts that exist between them end in the next step.
    void setLayerCollision(int a, int b, bool collide);
    /// By names; true switches the pair off. Unknown names are logged and ignored.
    void ignoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);
    bool layersCollide(int a, int b) const { return Layers::collides(a, b); }

    /// The nearest collider of the mask along the ray (triggers too). A collider containing
    /// `origin` is hit at distance 0. Direction (0, 0) asks which collider lies under `origin`.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float length, std::uint32_t layerMask = Layers::kAll) const;
    /// Every collider of the mask along the ray, nearest first, each once.
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float length,
                                       std::uint32_t layerMask = Layers::kAll) const;
    /// A collider of the mask containing `point` (edges never do), or nullptr.
    Collider* overlapPoint(Vec2 point, std::uint32_t layerMask = Layers::kAll) const;

    /// Steps run so far.
    long steps() const { return steps_; }
    /// Bodies kept in step with objects (Rigidbodies and colliders' own bodies).
    std::size_t bodyCount() const { return links_.size(); }
    /// The liquids' neighbour step (FluidParticles register themselves).
    FluidSolver& fluids() { return fluids_; }
    /// The Box2D world, for tools and measurements. Do not add or remove bodies through it.
    b2World& box2d() { return *world_; }

private:
    friend class Rigidbody;
    friend class Collider;
    struct Callbacks;
    struct Pending {
        Collider* a;
        Collider* b;
        Vec2 point;
        Vec2 normal;  // from a towards b
        bool trigger;
    };
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
            return std::hash<std::uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ y);
        }
    };
    // Collider pairs made of several fixtures: contacts are merged so each pair begins once.
    struct PairState {
        int touching = 0;
        long endedStep = -1;
        long beganStep = -1;
        long persistStep = -1;
    };

    // Bodies and shapes (called by the components).
    void enter(Rigidbody& rb);
    void leave(Rigidbody& rb, bool destroyed);
    void enter(Collider& c);
    void leave(Collider& c);
    void attach(Collider& c, const Rigidbody* skip);
    void detach(Collider& c);
    void build(Collider& c);
    void clearFixtures(Collider& c);
    void applyFilter(Collider& c);
    Rigidbody* carrierOf(const Collider& c, const Rigidbody* skip) const;
    void claimColliders(Rigidbody& rb);
    void listLink(BodyLink& link);
    void unlistLink(BodyLink& link);
    void adoptExisting();

    // The step.
    void syncLinks(float dt);
    void flowLiquids(float dt);
    void syncColliders();
    void finishMoves();
    void writeBack();
    void collectPersists();
    void deliver(const Pending& p, bool begin);
    void refilterLayers(std::uint32_t layers);

    // Box2D drops a body's contacts when its type changes or its fixtures are made anew; those
    // touching then come back within two steps as persisting, not as new begins.
    void keepTouching(b2Body* body);
    bool resumes(const Collider* a, const Collider* b);

    // Contact bookkeeping (from the Box2D callbacks).
    void beginContact(b2Contact* c);
    void endContact(b2Contact* c);
    static void geometry(b2Contact* c, Pending& p);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Callbacks> callbacks_;
    std::vector<BodyLink*> links_;
    std::vector<Collider*> colliders_;
    std::vector<Pending> begins_;
    std::vector<Pending> persists_;
    std::vector<const b2Contact*> begun_;  // contacts that began in this step, sorted for look-up
    std::unordered_map<PairKey, PairState, PairHash> pairs_;
    std::vector<PairKey> endedPairs_;
    struct Resumed {
        PairKey key;
        long until;
    };
    std::vector<Resumed> resumed_;
    FluidSolver fluids_;
    unsigned matrixVersion_ = 0;
    long steps_ = 0;
};

}  // namespace sluice
