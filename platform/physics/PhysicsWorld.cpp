/*
 * Keeps a Box2D world and the scene's objects in step. Rigidbodies and colliders enter and leave
 * it; a collider gets its fixtures on the body of the nearest Rigidbody at or above its object, or
 * on a fixed body of its own. A fixed step first carries scene changes into Box2D, lets the
 * liquids flow, steps the world and writes the new poses back. Contacts noted during the Box2D
 * step are told to components after that, when handlers may change the scene. Bodies and fixtures
 * point back to their links and colliders through Box2D's user data, so those must stay at one
 * address while in use.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <typeinfo>

#include <box2d/box2d.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeBuild.h"

namespace sluice {
namespace {
// Set at the end of the constructor, so a second world that throws there leaves the first one in
// place.
PhysicsWorld* g_world = nullptr;
constexpr float kRadPerDeg = 0.017453292519943295f;
constexpr float kDegPerRad = 57.29577951308232f;
constexpr float kPi = 3.14159265358979f;
// Longest ray a query follows; Box2D's tree wants finite ends.
constexpr float kMaxRay = 1.0e5f;

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
BodyLink* linkOf(b2Body* b) { return reinterpret_cast<BodyLink*>(b->GetUserData().pointer); }
std::uint32_t bit(int layer) { return 1u << Layers::clampLayer(layer); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool contains(const b2Fixture* f, b2Vec2 p) {
    auto t = f->GetType();
    return (t == b2Shape::e_polygon || t == b2Shape::e_circle) && f->TestPoint(p);
}

// Every collider of the mask that contains a point (edges never do).
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 p, std::uint32_t mask, bool all) : p_(p), mask_(mask), all_(all) {}
    // Box2D calls this for fixtures whose bounding box meets the query box, so the exact point
    // test is still needed. A collider with several fixtures around the point is kept once.
    // Returning false ends the query, which is how a search for a single collider stops at its
    // first find.
    bool ReportFixture(b2Fixture* f) override {
        Collider* c = colliderOf(f);
        if (!c || !(bit(c->object().layer()) & mask_) || !contains(f, p_)) return true;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return all_;
    }
    std::vector<Collider*> found;

private:
    b2Vec2 p_;
    std::uint32_t mask_;
    bool all_;
};

// The nearest fixture of the mask along a ray, or all of them.
class RayQuery final : public b2RayCastCallback {
public:
    struct Hit {
        Collider* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    RayQuery(std::uint32_t mask, bool all) : mask_(mask), all_(all) {}
    // The return value steers Box2D: -1 ignores the fixture, 1 goes on with the ray at full
    // length, and a fraction cuts the ray there. Fixtures arrive in no order of distance, but
    // after each cut only nearer ones can follow, so the last one written to `hits` is the
    // nearest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = colliderOf(f);
        if (!c || !(bit(c->object().layer()) & mask_)) return -1;  // look through it
        if (all_) {
            hits.push_back({c, point, normal, fraction});
            return 1;
        }
        hits.assign(1, {c, point, normal, fraction});
        return fraction;  // only nearer ones from now on
    }
    std::vector<Hit> hits;

private:
    std::uint32_t mask_;
    bool all_;
};
}  // namespace

// Box2D calls these inside its step, where nothing may be made or removed: they only take notes.
struct PhysicsWorld::Callbacks final : b2ContactListener, b2ContactFilter {
    explicit Callbacks(PhysicsWorld& w) : world(w) {}
    void BeginContact(b2Contact* c) override { world.beginContact(c); }
    void EndContact(b2Contact* c) override { world.endContact(c); }
    // Goes by the layer the collider had when it was last built or filtered, not by its object's
    // present one; syncColliders() brings the two together before a step. For two colliders this
    // answer replaces Box2D's test of category and mask bits.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = colliderOf(a);
        const Collider* cb = colliderOf(b);
        if (!ca || !cb) return b2ContactFilter::ShouldCollide(a, b);
        return Layers::collides(ca->layer_, cb->layer_);
    }
    PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2{0, -9.81f})) {
    if (g_world) throw std::logic_error("only one PhysicsWorld at a time");
    Layers::ensureLoaded();
    callbacks_ = std::make_unique<Callbacks>(*this);
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    // Taken after ensureLoaded(), because loading raises the version; an earlier number would make
    // the first step refilter everything.
    matrixVersion_ = Layers::matrixVersion();
    begins_.reserve(256);
    persists_.reserve(1024);
    begun_.reserve(256);
    g_world = this;
    adoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: leave them holding nothing of it.
    for (Collider* c : colliders_) {
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->attached_ = false;
        c->index_ = -1;
        if (c->own_) c->own_.reset();
    }
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (BodyLink* l = linkOf(b)) {
            l->body = nullptr;
            l->index = -1;
            if (l->rigidbody) {
                l->rigidbody->live_ = false;
                l->rigidbody->colliders_.clear();
            }
        }
    // Colliders waiting for a Rigidbody hold nothing yet but still think they are live.
    if (Application::exists())
        Application::current().scenes().forEachObject([](SceneObject& o) {
            for (auto& comp : o.components())
                if (auto* c = dynamic_cast<Collider*>(comp.get())) c->live_ = false;
            return true;
        }, true);
    world_->SetContactListener(nullptr);
    world_.reset();
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    if (!g_world) throw std::logic_error("no PhysicsWorld");
    return *g_world;
}

PhysicsWorld* PhysicsWorld::find() { return g_world; }

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

// Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore the
// new gravity.
void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::adoptExisting() {
    if (!Application::exists()) return;
    auto& scenes = Application::current().scenes();
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    scenes.forEachObject([&](SceneObject& o) {
        for (auto& comp : o.components()) {
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->isActiveAndEnabled()) bodies.push_back(r);
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->isActiveAndEnabled()) colliders.push_back(c);
        }
        return true;
    });
    // Bodies go first, so that a collider entering afterwards finds its Rigidbody live and is
    // attached at once instead of waiting to be claimed.
    for (Rigidbody* r : bodies) enter(*r);
    for (Collider* c : colliders)
        if (!c->live_) enter(*c);
}

// ---------------------------------------------------------------------------------------------
// Bodies and shapes

void PhysicsWorld::listLink(BodyLink& l) {
    if (l.index >= 0) return;
    l.index = static_cast<int>(links_.size());
    links_.push_back(&l);
}

// Fills the gap with the last link, so removal takes constant time but the order of links_ is not
// kept. `last` may be `l` itself, which is why l.index is set to -1 only after last->index has
// been written.
void PhysicsWorld::unlistLink(BodyLink& l) {
    if (l.index < 0) return;
    BodyLink* last = links_.back();
    links_[l.index] = last;
    last->index = l.index;
    links_.pop_back();
    l.index = -1;
    l.moving = false;
}

// A fixed body that moves or changes leaves what sleeps on it asleep unless woken.
static void wakeTouching(b2Body* b) {
    b->SetAwake(true);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Previous and current pose start out equal, so a body that enters shows no movement from an older
// place. With key and parent noted, the next syncLinks() passes the link by unless the object
// changes first.
static void takePose(BodyLink& l) {
    l.key = transformKey(*l.object);
    l.parent = l.object->parent();
    l.pos = l.prevPos = l.object->position();
    l.rot = l.prevRot = l.object->rotation();
}

// The scene counts in degrees, Box2D in radians. A position or angle that is not finite becomes
// zero, since Box2D asserts on such values in a body definition.
static b2Body* makeBody(b2World& w, BodyLink& l, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    Vec2 p = finite(l.pos) ? l.pos : Vec2{};
    def.position.Set(p.x, p.y);
    def.angle = std::isfinite(l.rot) ? l.rot * kRadPerDeg : 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&l);
    return w.CreateBody(&def);
}

void PhysicsWorld::enter(Rigidbody& rb) {
    if (rb.live_) return;
    // Must be set before claimColliders(): attach() turns away from a Rigidbody that is not live
    // yet.
    rb.live_ = true;
    BodyLink& l = rb.link_;
    l.object = &rb.object();
    l.rigidbody = &rb;
    takePose(l);
    // A Rigidbody that was only disabled still has its body; it is switched on again at the
    // object's present pose rather than made anew.
    if (!l.body) {
        l.body = makeBody(*world_, l, b2_dynamicBody);
    } else {
        l.body->SetEnabled(true);
        l.body->SetTransform({l.pos.x, l.pos.y}, l.rot * kRadPerDeg);
        l.body->SetAwake(true);
    }
    rb.applySettings();
    listLink(l);
    claimColliders(rb);
    rb.applyMass();
    // What was asked of the Rigidbody before it had a place in the world. It comes after
    // applyMass() because an impulse is divided by the mass: 6 on a mass of 2 adds 3 m/s. The
    // velocity is set before the impulse, which adds to it; the other way round it would wipe the
    // impulse out.
    if (rb.hasPending_) {
        rb.hasPending_ = false;
        l.body->SetLinearVelocity({rb.pendingVelocity_.x, rb.pendingVelocity_.y});
        l.body->SetAngularVelocity(rb.pendingAngularVelocity_ * kRadPerDeg);
        if (rb.pendingForce_.lengthSquared() > 0) l.body->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
        if (rb.pendingImpulse_.lengthSquared() > 0)
            l.body->ApplyLinearImpulseToCenter({rb.pendingImpulse_.x, rb.pendingImpulse_.y}, true);
        rb.pendingVelocity_ = rb.pendingForce_ = rb.pendingImpulse_ = {};
        rb.pendingAngularVelocity_ = 0;
    }
}

void PhysicsWorld::leave(Rigidbody& rb, bool destroyed) {
    if (rb.live_) {
        rb.live_ = false;
        // Moved to a local list because detach() erases from rb.colliders_, which would upset a
        // loop over it.
        std::vector<Collider*> cols = std::move(rb.colliders_);
        rb.colliders_.clear();
        for (Collider* c : cols) detach(*c);
        unlistLink(rb.link_);
        if (rb.link_.body) rb.link_.body->SetEnabled(false);
        // Colliders that stay in the world move to the next Rigidbody up, or to bodies of their own.
        for (Collider* c : cols)
            if (c->live_ && c->isActiveAndEnabled()) attach(*c, &rb);
    }
    // Stands outside the test for live_, so a Rigidbody disabled earlier and destroyed later still
    // gives up the body it had kept.
    if (destroyed && rb.link_.body) {
        world_->DestroyBody(rb.link_.body);
        rb.link_.body = nullptr;
    }
}

// Looks on the collider's own object first, then upwards, and the first active Rigidbody wins.
// With Rigidbodies on both a parent and a grandparent, the collider belongs to the parent's; if
// that is `skip`, it goes to the grandparent's.
Rigidbody* PhysicsWorld::carrierOf(const Collider& c, const Rigidbody* skip) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r != skip && r->isActiveAndEnabled()) return r;
    return nullptr;
}

// Takes over live colliders at or below the object that hung on a Rigidbody further up, had a
// fixed body of their own, or were waiting unattached for this one. Those under a nearer Rigidbody
// are walked too, but carrierOf() leaves them where they are.
void PhysicsWorld::claimColliders(Rigidbody& rb) {
    std::vector<Collider*> mine;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->live_ && c->rigidbody_ != &rb)
                if (carrierOf(*c, nullptr) == &rb) mine.push_back(c);
        for (auto& ch : o.children())
            if (ch->activeSelf()) walk(*ch);
    };
    walk(rb.object());
    for (Collider* c : mine) {
        detach(*c);
        attach(*c, nullptr);
    }
}

// live_ says that the collider takes part in the world, attached_ that it has a body. One that
// waits for its Rigidbody is live but not attached.
void PhysicsWorld::enter(Collider& c) {
    if (c.live_) return;
    c.live_ = true;
    attach(c, nullptr);
}

void PhysicsWorld::leave(Collider& c) {
    detach(c);
    c.live_ = false;
}

void PhysicsWorld::attach(Collider& c, const Rigidbody* skip) {
    if (c.attached_) return;
    Rigidbody* rb = carrierOf(c, skip);
    if (rb && !rb->live_) return;  // its Rigidbody is being enabled in this same pass and will claim it
    if (rb) {
        c.rigidbody_ = rb;
        c.body_ = rb->link_.body;
        rb->colliders_.push_back(&c);
    } else {
        // On the heap, since links_ and the body's user data both keep the link's address.
        c.own_ = std::make_unique<BodyLink>();
        BodyLink& l = *c.own_;
        l.object = &c.object();
        takePose(l);
        l.body = makeBody(*world_, l, b2_staticBody);
        c.body_ = l.body;
        listLink(l);
    }
    // build() does nothing for a collider that is not attached or has no body, so it has to come
    // last.
    c.attached_ = true;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    build(c);
}

void PhysicsWorld::detach(Collider& c) {
    if (!c.attached_) return;
    // The fixtures go before applyMass(), which then works on a body without them, and before the
    // body itself is destroyed.
    clearFixtures(c);
    if (Rigidbody* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        rb->applyMass();
        c.rigidbody_ = nullptr;
    } else if (c.own_) {
        unlistLink(*c.own_);
        if (c.own_->body) world_->DestroyBody(c.own_->body);
        c.own_.reset();
    }
    c.body_ = nullptr;
    c.attached_ = false;
    // The last collider takes the freed place, as in unlistLink(); loops over colliders_ that
    // detach must look at the same index again.
    Collider* last = colliders_.back();
    colliders_[c.index_] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
}

void PhysicsWorld::clearFixtures(Collider& c) {
    // Destroying a fixture makes Box2D call endContact() at once for what it touched. That reads
    // multiPart_ to count the pair down, so the flag may be cleared only afterwards.
    if (c.body_)
        for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
    c.multiPart_ = false;
}

// Makes the collider's shapes relative to its body and puts them on it. It also notes the key,
// parent, scale and relative pose they were made from, which syncColliders() compares to decide
// whether they still fit.
void PhysicsWorld::build(Collider& c) {
    if (!c.attached_ || !c.body_) return;
    SceneObject& o = c.object();
    SceneObject& bo = c.bodyObject();
    ShapeBuild sb;
    sb.object = &o;
    sb.what = c.info().name + " on " + o.path();
    sb.bodyPos = bo.position();
    sb.bodyRot = bo.rotation();
    c.makeShapes(sb);

    c.key_ = transformKey(o);
    c.keyParent_ = o.parent();
    c.builtScale_ = o.worldScale();
    // The object's place seen from the body, with the body's turn taken out: for a body at (1, 0)
    // turned by 90 degrees and an object at (1, 2), the offset (0, 2) becomes (2, 0). It stays the
    // same while both move as one.
    c.builtRelPos_ = (o.position() - sb.bodyPos).rotated(-sb.bodyRot);
    c.builtRelRot_ = o.rotation() - sb.bodyRot;
    c.layer_ = Layers::clampLayer(o.layer());

    // Logged when the message differs from that of the last build, so a collider rebuilt step
    // after step reports a lasting error once. A build without error clears it, and the same error
    // is then logged again.
    if (!sb.error.empty() && sb.error != c.lastError_) Log::write(sb.error + "; it has no shape until that changes");
    c.lastError_ = sb.error;

    // In-place change needs the same number of fixtures with the same types in the same order.
    // Chains must also keep their vertex count, because Box2D gives a fixture one broad-phase
    // proxy per edge when it is created.
    bool same = sb.items.size() == c.fixtures_.size() && !c.fixtures_.empty();
    for (std::size_t i = 0; same && i < sb.items.size(); ++i) {
        same = c.fixtures_[i]->GetType() == sb.items[i].type;
        if (same && sb.items[i].type == b2Shape::e_chain)
            same = static_cast<b2ChainShape*>(c.fixtures_[i]->GetShape())->m_count == sb.items[i].chainCount();
    }
    if (same) {
        // The same kinds of shape: change them in place, so contacts go on rather than start over.
        for (std::size_t i = 0; i < sb.items.size(); ++i) {
            b2Shape* s = c.fixtures_[i]->GetShape();
            const auto& it = sb.items[i];
            switch (it.type) {
                case b2Shape::e_circle: *static_cast<b2CircleShape*>(s) = it.circle; break;
                case b2Shape::e_polygon: *static_cast<b2PolygonShape*>(s) = it.polygon; break;
                case b2Shape::e_chain: it.makeChain(*static_cast<b2ChainShape*>(s)); break;
                default: break;
            }
        }
        // Moving the body onto its own pose refreshes the fixtures' boxes in the broad phase.
        c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());
        // Box2D derives mass from density and area, and does not notice that a shape was
        // overwritten.
        c.body_->ResetMassData();
        wakeTouching(c.body_);
    } else {
        // Has to run while the contacts still exist; clearFixtures() ends them. The pairs noted
        // here are not reported as new when the new fixtures touch again.
        if (!c.fixtures_.empty()) keepTouching(c.body_);
        clearFixtures(c);
        b2FixtureDef def;
        def.friction = c.friction_;
        def.restitution = c.bounciness_;
        def.density = c.density_;
        def.isSensor = c.isTrigger_;
        def.filter.categoryBits = bit(c.layer_);
        def.filter.maskBits = Layers::collisionMask(c.layer_);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        for (const auto& it : sb.items) {
            // CreateFixture clones the shape it is given, so this chain may go at the end of the
            // round.
            b2ChainShape chain;
            if (it.type == b2Shape::e_circle) def.shape = &it.circle;
            else if (it.type == b2Shape::e_polygon) def.shape = &it.polygon;
            else {
                it.makeChain(chain);
                def.shape = &chain;
            }
            c.fixtures_.push_back(c.body_->CreateFixture(&def));
        }
        // True when the collider can have several Box2D contacts with one other collider, by more
        // than one fixture or by the edges of a chain. Such pairs are counted in pairs_. Box2D
        // looks for contacts of new fixtures in its next step, so the flag is set before
        // beginContact() reads it.
        c.multiPart_ = c.fixtures_.size() > 1 || (c.fixtures_.size() == 1 && c.fixtures_[0]->GetShape()->GetChildCount() > 1);
    }
    if (c.rigidbody_) c.rigidbody_->applyMass();
}

void PhysicsWorld::applyFilter(Collider& c) {
    c.layer_ = Layers::clampLayer(c.object().layer());
    b2Filter f;
    f.categoryBits = bit(c.layer_);
    f.maskBits = Layers::collisionMask(c.layer_);
    for (b2Fixture* fx : c.fixtures_) fx->SetFilterData(f);  // refilters its contacts
    if (c.body_) wakeTouching(c.body_);
}

// `layers` has a bit for each layer whose row in the matrix changed; colliders on other layers
// keep their filter. Afterwards the present matrix counts as taken over.
void PhysicsWorld::refilterLayers(std::uint32_t layers) {
    for (Collider* c : colliders_)
        if (bit(c->layer_) & layers) applyFilter(*c);
    matrixVersion_ = Layers::matrixVersion();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::kMaxLayers || b < 0 || b >= Layers::kMaxLayers) {
        Log::write("setLayerCollision: no layer " + std::to_string(a < 0 || a >= Layers::kMaxLayers ? a : b));
        return;
    }
    // The matrix may have been switched through Layers directly since the last refilter.
    // refilterLayers() marks the version as seen, so changes to other layers would be lost unless
    // all are refiltered now. Otherwise two layers are enough: for 2 and 5 the bits are 0x24.
    bool stale = Layers::matrixVersion() != matrixVersion_;
    Layers::setCollision(a, b, collide);
    refilterLayers(stale ? Layers::kAll : bit(a) | bit(b));
}

void PhysicsWorld::ignoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
    int ia = Layers::index(a), ib = Layers::index(b);
    if (ia < 0 || ib < 0) {
        Log::write("ignoreLayerCollision: no layer named " + std::string(ia < 0 ? a : b));
        return;
    }
    setLayerCollision(ia, ib, !ignore);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::fixedStep(float dt) {
    dt = std::min(dt, Time::kFixedStep);
    // Written this way round so that NaN leaves here too, along with zero and negative steps.
    if (!(dt > 0)) return;
    // Raised before the rest, since the contact code stamps its notes with this number to tell
    // what happened in the present step.
    steps_++;
    // Ended pairs wait until the following step to be erased, so beginContact() can still see that
    // a pair ended and began again within one step. Those touching once more by now are kept.
    for (const PairKey& k : endedPairs_)
        if (auto it = pairs_.find(k); it != pairs_.end() && it->second.touching <= 0) pairs_.erase(it);
    endedPairs_.clear();
    if (!resumed_.empty()) std::erase_if(resumed_, [&](const Resumed& r) { return r.until < steps_; });
    if (Layers::matrixVersion() != matrixVersion_) refilterLayers(Layers::kAll);

    syncLinks(dt);
    syncColliders();

    flowLiquids(dt);

    // Cleared right before the step that fills them, after the syncs, which may destroy contacts.
    begins_.clear();
    begun_.clear();
    world_->Step(dt, kVelocityIterations, kPositionIterations);

    // Comes before the first handler is told, so handlers find the objects at their new poses.
    writeBack();
    for (std::size_t i = 0; i < begins_.size(); ++i) deliver(begins_[i], true);
    // Gathered after the begin handlers have run, so contacts they removed are no longer in the
    // world's list.
    collectPersists();
    for (std::size_t i = 0; i < persists_.size(); ++i) deliver(persists_[i], false);
}

// Liquid drops share their motion with their neighbours before the bodies move.
void PhysicsWorld::flowLiquids(float dt) { fluids_.step(dt); }

void PhysicsWorld::syncLinks(float dt) {
    for (BodyLink* l : links_) {
        const SceneObject& o = *l->object;
        unsigned k = transformKey(o);
        if (k == l->key && o.parent() == l->parent) continue;
        l->key = k;
        l->parent = o.parent();
        Vec2 p = o.position();
        float r = o.rotation();
        // The key can change with the pose staying the same, for instance by a new scale. A pose
        // that is not finite is passed over, and the body stays where it was.
        if ((p == l->pos && r == l->rot) || !finite(p) || !std::isfinite(r)) continue;
        b2Body* b = l->body;
        // A fixed collider that game code moves becomes kinematic, so it pushes what it meets.
        if (!l->rigidbody && b->GetType() == b2_staticBody) {
            keepTouching(b);
            b->SetType(b2_kinematicBody);
        }
        if (b->GetType() == b2_kinematicBody) {
            b2Vec2 v = b->GetLinearVelocity();
            // The velocity the game gave the body, put aside because the one set below serves this
            // step alone; writeBack() restores it.
            l->keptVelocity = {v.x, v.y};
            l->keptAngularVelocity = b->GetAngularVelocity() * kDegPerRad;
            l->moving = true;
            l->targetPos = p;
            l->targetRot = r;
            b2Vec2 from = b->GetPosition();
            // Takes the shorter way round: from 350 to 10 degrees it gives a turn of +20, not
            // -340.
            float turn = std::remainder(r * kRadPerDeg - b->GetAngle(), 2 * kPi);
            // The speed that covers the whole distance in one step: from x = 1 to 1.5 in 0.02 s it
            // is 25 m/s. Moving by velocity, rather than by SetTransform, lets the solver push
            // what stands in the way.
            b->SetLinearVelocity({(p.x - from.x) / dt, (p.y - from.y) / dt});
            b->SetAngularVelocity(turn / dt);
            b->SetAwake(true);
        } else {
            // Other bodies jump to the new pose and keep their velocity. Setting the previous pose
            // as well keeps the jump from looking like movement.
            b->SetTransform({p.x, p.y}, r * kRadPerDeg);
            wakeTouching(b);
            l->pos = l->prevPos = p;
            l->rot = l->prevRot = r;
        }
    }
}

void PhysicsWorld::syncColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        const SceneObject& o = c->object();
        unsigned k = transformKey(o);
        if (k == c->key_ && o.parent() == c->keyParent_) continue;
        // Moved to another parent: it may belong to another Rigidbody now.
        bool regroup = o.parent() != c->keyParent_;
        // The direct parent is the same, but an object further up may have been moved elsewhere.
        // The walk checks that the carrying body's object is still among the ancestors.
        if (!regroup && c->rigidbody_ && &c->rigidbody_->object() != &o) {
            regroup = true;
            for (const SceneObject* p = o.parent(); p; p = p->parent())
                if (p == &c->rigidbody_->object()) regroup = false;
        }
        c->key_ = k;
        c->keyParent_ = o.parent();
        if (regroup && carrierOf(*c, nullptr) != c->rigidbody_) {
            // Goes to the end of the list; the one moved into its place is looked at next.
            detach(*c);
            attach(*c, nullptr);
            // At index 0 this wraps around and the loop's ++i brings it back to 0, which is well
            // defined for an unsigned type. build() has given the re-attached collider fresh keys,
            // so it is passed by when its turn comes at the end.
            --i;
            continue;
        }
        if (Layers::clampLayer(o.layer()) != c->layer_) applyFilter(*c);
        bool reshape = o.worldScale() != c->builtScale_;
        if (!reshape && c->rigidbody_ && &c->rigidbody_->object() != &o) {
            // Below its Rigidbody's object: rebuild when its place relative to the body changed.
            const SceneObject& bo = c->rigidbody_->object();
            float br = bo.rotation();
            Vec2 rel = (o.position() - bo.position()).rotated(-br);
            // The same offset as in build(), worked out from world poses, differs by rounding
            // whenever the body moves. The margin grows with the distance: at length 9 it is
            // 0.001. Without it, child colliders could be rebuilt in steps where nothing but the
            // body moved.
            float tol = 1e-4f * (1 + rel.length());
            reshape = std::fabs(rel.x - c->builtRelPos_.x) > tol || std::fabs(rel.y - c->builtRelPos_.y) > tol ||
                      std::fabs(std::remainder(o.rotation() - br - c->builtRelRot_, 360.0f)) > 1e-3f;
        }
        if (reshape) build(*c);
    }
}

void PhysicsWorld::writeBack() {
    bool nested = false;
    for (BodyLink* l : links_) {
        b2Body* b = l->body;
        if (l->moving) {
            // A kinematic move: land exactly where the game put it and take back its own velocity.
            l->moving = false;
            b->SetTransform({l->targetPos.x, l->targetPos.y}, l->targetRot * kRadPerDeg);
            b->SetLinearVelocity({l->keptVelocity.x, l->keptVelocity.y});
            b->SetAngularVelocity(l->keptAngularVelocity * kRadPerDeg);
            l->prevPos = l->pos;
            l->prevRot = l->rot;
            l->pos = l->targetPos;
            l->rot = l->targetRot;
            continue;
        }
        if (!l->rigidbody || b->GetType() == b2_staticBody) continue;
        l->prevPos = l->pos;
        l->prevRot = l->rot;
        // Read even when asleep: a body is put to sleep at the end of the step that last moved it.
        const b2Vec2& bp = b->GetPosition();
        Vec2 p{bp.x, bp.y};
        float r = b->GetAngle() * kDegPerRad;
        SceneObject& o = *l->object;
        const unsigned before = l->key;  // syncLinks left it at the object's key, and nothing moved since
        // Compared exactly, so a body at rest causes no write to its object.
        if (p != l->pos) o.setPosition(p);
        if (r != l->rot) o.setRotation(r);
        l->pos = p;
        l->rot = r;
        l->key = transformKey(o);
        if (o.parent()) nested = true;
        // Colliders on the body's own object that were up to date still are: only the pose moved,
        // and that needs no new shape. The next syncColliders then passes them by.
        if (l->key != before)
            for (Collider* c : l->rigidbody->colliders_)
                if (c->key_ == before && &c->object() == &o && c->keyParent_ == o.parent()) c->key_ = l->key;
    }
    if (!nested) return;
    // A body below another moving body: the parent's write moved it again; put it back (parents
    // may come after children in the list), a few rounds for deeper nesting.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (BodyLink* l : links_) {
            SceneObject& o = *l->object;
            if (!l->rigidbody || !o.parent() || l->body->GetType() == b2_staticBody) continue;
            Vec2 p = o.position();
            // World poses read back through a parent carry rounding errors; an exact comparison
            // could find a difference in every round.
            if (Vec2::distance(p, l->pos) > 1e-5f || std::fabs(o.rotation() - l->rot) > 1e-4f) {
                o.setPosition(l->pos);
                o.setRotation(l->rot);
                moved = true;
            }
        }
        // Runs in the last round too: the writes above, and those to parents, may have changed
        // these keys, and syncLinks() would take that for a move by the game.
        for (BodyLink* l : links_)
            if (l->rigidbody && l->object->parent() && l->body->GetType() != b2_staticBody) l->key = transformKey(*l->object);
        if (!moved) break;
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::geometry(b2Contact* c, Pending& p) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    p.trigger = fa->IsSensor() || fb->IsSensor();
    int n = c->GetManifold()->pointCount;
    if (!p.trigger && n > 0) {
        const b2Manifold& m = *c->GetManifold();
        if (m.type == b2Manifold::e_circles) {
            // Two circles, most of what touches in a pile of drops: Box2D's own sums, without the call.
            const b2Transform& xa = fa->GetBody()->GetTransform();
            const b2Transform& xb = fb->GetBody()->GetTransform();
            b2Vec2 normal(1.0f, 0.0f);
            b2Vec2 pointA = b2Mul(xa, m.localPoint);
            b2Vec2 pointB = b2Mul(xb, m.points[0].localPoint);
            if (b2DistanceSquared(pointA, pointB) > b2_epsilon * b2_epsilon) {
                normal = pointB - pointA;
                normal.Normalize();
            }
            // The surface point of each circle along the normal, then the middle of the two. For
            // radius 1 at x = 0 and radius 1 at x = 1.5 these are 1 and 0.5, so the point lies at
            // 0.75. With centres that coincide, the normal stays (1, 0).
            b2Vec2 cA = pointA + fa->GetShape()->m_radius * normal;
            b2Vec2 cB = pointB - fb->GetShape()->m_radius * normal;
            b2Vec2 s = 0.5f * (cA + cB);
            p.point = {s.x, s.y};
            p.normal = {normal.x, normal.y};
            return;
        }
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        b2Vec2 s = wm.points[0];
        if (n > 1) s = 0.5f * (wm.points[0] + wm.points[1]);
        p.point = {s.x, s.y};
        p.normal = {wm.normal.x, wm.normal.y};
        return;
    }
    // A trigger has no contact points: the midpoint of the two shapes, normal from one to the other.
    b2Vec2 ca = fa->GetAABB(c->GetChildIndexA()).GetCenter();
    b2Vec2 cb = fb->GetAABB(c->GetChildIndexB()).GetCenter();
    b2Vec2 m = 0.5f * (ca + cb);
    p.point = {m.x, m.y};
    p.normal = Vec2{cb.x - ca.x, cb.y - ca.y}.normalized();
}

// Notes the touching pairs of a body whose contacts are about to be made anew. A key has the lower
// address first, so a pair gives the same key from either side. A note made at step count 10 holds
// through step 12 and is dropped at the start of step 13.
void PhysicsWorld::keepTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        if (c->IsTouching() && a && b) resumed_.push_back({a < b ? PairKey{a, b} : PairKey{b, a}, steps_ + 2});
    }
}

// Uses the note up: it silences one begin, and a later real one is reported.
bool PhysicsWorld::resumes(const Collider* a, const Collider* b) {
    if (resumed_.empty()) return false;
    PairKey k = a < b ? PairKey{a, b} : PairKey{b, a};
    for (std::size_t i = 0; i < resumed_.size(); ++i)
        if (resumed_[i].key == k) {
            resumed_[i] = resumed_.back();
            resumed_.pop_back();
            return true;
        }
    return false;
}

namespace {
// Whether a component of the collider's object, or of the object of the body carrying it, has
// that contact hook: most contacts (drop on drop) have none on either side and are not told.
bool hears(const Collider& c, unsigned char hook) {
    const SceneObject& o = c.object();
    if (o.contactHooks() & hook) return true;
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && &rb->object() != &o && (rb->object().contactHooks() & hook);
}
}  // namespace

void PhysicsWorld::beginContact(b2Contact* c) {
    Collider* a = colliderOf(c->GetFixtureA());
    Collider* b = colliderOf(c->GetFixtureB());
    if (!a || !b) return;
    // Counts the parts that touch. Sliding along a chain, a drop may begin on the next edge first
    // (1, 2, then 1 again) or leave the old one first (1, 0, 1 in one step); neither gives a
    // second begin. `going` is tested before resumes(), so a pair that goes on does not use up its
    // note.
    if (a->multiPart_ || b->multiPart_) {
        PairState& st = pairs_[a < b ? PairKey{a, b} : PairKey{b, a}];
        // Still touching through another part, or it left one part for the next within this step.
        bool going = st.touching > 0 || st.endedStep == steps_;
        st.touching++;
        if (going || resumes(a, b)) return;
        st.beganStep = steps_;
    } else {
        // A resumed contact stays out of begun_, so it is reported as persisting in this very
        // step.
        if (resumes(a, b)) return;
        begun_.push_back(c);
        // Marks both, so the persist walk looks up begun_ only for contacts that may be in it.
        a->begunStep_ = b->begunStep_ = steps_;
    }
    // Comes after the counting, which must stay right even while nobody listens, as endContact()
    // counts down without asking.
    if (!hears(*a, kHearsBegin) && !hears(*b, kHearsBegin)) return;
    Pending p{a, b, {}, {}, false};
    geometry(c, p);
    begins_.push_back(p);
}

void PhysicsWorld::endContact(b2Contact* c) {
    // Also called at once when a body or fixture goes: nothing here may refer to the contact later.
    Collider* a = colliderOf(c->GetFixtureA());
    Collider* b = colliderOf(c->GetFixtureB());
    if (!a || !b || !(a->multiPart_ || b->multiPart_)) return;
    PairKey k = a < b ? PairKey{a, b} : PairKey{b, a};
    auto it = pairs_.find(k);
    if (it == pairs_.end()) return;
    // The entry stays in pairs_ with its step number, for a part that may begin later in this
    // step; fixedStep() clears it away.
    if (--it->second.touching <= 0) {
        it->second.touching = 0;
        it->second.endedStep = steps_;
        endedPairs_.push_back(k);
    }
}

void PhysicsWorld::collectPersists() {
    // The list is completed before any handler hears of it: a handler may remove bodies, and with
    // them contacts this walk would still have to pass.
    persists_.clear();
    // Sorted for the binary search below; std::less gives pointers a total order, which a plain <
    // does not promise.
    std::sort(begun_.begin(), begun_.end(), std::less<const b2Contact*>());
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        if (!a || !b || (!hears(*a, kHearsPersist) && !hears(*b, kHearsPersist))) continue;
        if (a->multiPart_ || b->multiPart_) {
            auto it = pairs_.find(a < b ? PairKey{a, b} : PairKey{b, a});
            if (it == pairs_.end()) continue;
            PairState& st = it->second;
            if (st.beganStep == steps_ || st.persistStep == steps_) continue;  // once per pair and step
            // Marks the pair, so its other touching parts in the same walk are skipped.
            st.persistStep = steps_;
        } else if (a->begunStep_ == steps_ && b->begunStep_ == steps_ && std::binary_search(begun_.begin(), begun_.end(), c, std::less<const b2Contact*>())) {
            continue;
        }
        Pending p{a, b, {}, {}, false};
        geometry(c, p);
        persists_.push_back(p);
    }
}

namespace {
void tell(SceneObject& o, const Contact& ct, bool begin) {
    const unsigned char hook = begin ? kHearsBegin : kHearsPersist;
    if (!(o.contactHooks() & hook)) return;
    // By index: a handler may add components (they hear from the next contact on).
    const std::size_t n = o.components().size();
    // Both bounds matter: `n` leaves out components added by a handler, and the current size keeps
    // the index valid when some were removed.
    for (std::size_t i = 0; i < n && i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        if (!(comp->hooks() & hook) || !comp->isActiveAndEnabled()) continue;
        if (begin) comp->onContactBegin(ct);
        else comp->onContactPersist(ct);
    }
}

void tellSide(Collider* own, Collider* other, Vec2 point, Vec2 normal, bool trigger, bool begin) {
    if (!own->inWorld() || !other->inWorld()) return;  // a handler before this one took it out
    Contact ct{&other->object(), other, own, point, normal, trigger};
    SceneObject& o = own->object();
    tell(o, ct, begin);
    // Read again: a handler may have moved the collider to another body.
    if (Rigidbody* r = own->attachedRigidbody(); r && &r->object() != &o && own->inWorld()) tell(r->object(), ct, begin);
}
}  // namespace

// The second side gets the normal reversed, so for each receiver it points from its own collider
// towards the other.
void PhysicsWorld::deliver(const Pending& p, bool begin) {
    tellSide(p.a, p.b, p.point, p.normal, p.trigger, begin);
    tellSide(p.b, p.a, p.point, -p.normal, p.trigger, begin);
}

// ---------------------------------------------------------------------------------------------
// Queries

Collider* PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t mask) const {
    if (!finite(point)) return nullptr;
    b2Vec2 p{point.x, point.y};
    PointQuery q(p, mask, false);
    b2AABB box;
    box.lowerBound = p - b2Vec2{1e-4f, 1e-4f};
    box.upperBound = p + b2Vec2{1e-4f, 1e-4f};
    world_->QueryAABB(&q, box);
    return q.found.empty() ? nullptr : q.found.front();
}

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float length, std::uint32_t mask) const {
    RaycastHit hit;
    if (!finite(origin) || !finite(direction)) return hit;
    Vec2 dir = direction.normalized();
    // Box2D's ray cast does not report circles or polygons that contain its start, so these are
    // looked for first. They count as hit at distance 0 with the normal against the ray, even when
    // the ray has no length.
    if (Collider* c = overlapPoint(origin, mask)) {
        hit = {true, &c->object(), c, origin, 0, -dir};
        return hit;
    }
    // Box2D asserts on a ray without length. The form of the second test also stops NaN.
    if (dir.lengthSquared() == 0 || !(length > 0)) return hit;
    float len = std::min(length, kMaxRay);
    RayQuery q(mask, false);
    b2Vec2 p1{origin.x, origin.y}, p2{origin.x + dir.x * len, origin.y + dir.y * len};
    world_->RayCast(&q, p1, p2);
    if (q.hits.empty()) return hit;
    const auto& h = q.hits.front();
    // The fraction refers to the shortened ray, so it is multiplied by `len`: 0.25 of a ray of 10
    // is a distance of 2.5.
    hit = {true, &h.collider->object(), h.collider, {h.point.x, h.point.y}, h.fraction * len, {h.normal.x, h.normal.y}};
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float length, std::uint32_t mask) const {
    std::vector<RaycastHit> out;
    if (!finite(origin) || !finite(direction)) return out;
    Vec2 dir = direction.normalized();
    b2Vec2 p1{origin.x, origin.y};
    PointQuery inside(p1, mask, true);
    b2AABB box;
    box.lowerBound = p1 - b2Vec2{1e-4f, 1e-4f};
    box.upperBound = p1 + b2Vec2{1e-4f, 1e-4f};
    world_->QueryAABB(&inside, box);
    for (Collider* c : inside.found) out.push_back({true, &c->object(), c, origin, 0, -dir});
    if (dir.lengthSquared() > 0 && length > 0) {
        float len = std::min(length, kMaxRay);
        RayQuery q(mask, true);
        world_->RayCast(&q, p1, {origin.x + dir.x * len, origin.y + dir.y * len});
        // Sorted before repeats are dropped, so a collider met in several parts is listed with its
        // nearest hit. One that already contains the origin keeps its entry at distance 0.
        std::sort(q.hits.begin(), q.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
        for (auto& h : q.hits) {
            bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit& r) { return r.collider == h.collider; });
            if (!seen) out.push_back({true, &h.collider->object(), h.collider, {h.point.x, h.point.y}, h.fraction * len, {h.normal.x, h.normal.y}});
        }
    }
    return out;
}

}  // namespace sluice
