/*
 * Keeps a tree of owned nodes whose world transform, activity and component hooks depend on their
 * ancestors. World values are not cached: queries walk the parent chain, and the local setters
 * bump a version counter by which a change can be noticed. setActive, setParent and wakeTree end
 * in notifyActivation, which runs the awake, enable and disable hooks and works with the current
 * Application; attachComponent does the same for one component added late. adoptChild and
 * releaseChild move ownership only and run no hooks.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace sluice {
namespace {
// Lists parents before their children, and an inactive child cuts off its whole subtree. The
// starting object's own flag is not tested, because setActive(false) has already cleared it when
// the disable pass collects the tree.
void collectActive(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& ch : o.children())
        if (ch->activeSelf()) collectActive(*ch, out);
}
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go before children, so a component's destructor still sees its subtree.
    components_.clear();
    children_.clear();
}

void SceneObject::setLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    markTransformChanged();  // physics refilters on any change it sees
}

bool SceneObject::activeInHierarchy() const {
    for (auto* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
        // A root without a scene counts as inactive, so a detached tree can be built without its
        // hooks running.
        if (!o->parent_) return o->scene_ != nullptr;
    }
    return false;
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    // Read before and after the flag changes: under an inactive parent both reads give false, and
    // no hook runs.
    bool was = activeInHierarchy();
    active_ = on;
    bool now = activeInHierarchy();
    if (was != now) notifyActivation(now);
}

// May be called again on a tree that is already awake, since notifyActivation skips components
// that were woken or enabled before.
void SceneObject::wakeTree() {
    if (activeInHierarchy()) notifyActivation(true);
}

void SceneObject::notifyActivation(bool nowActive) {
    std::vector<SceneObject*> objs;
    collectActive(*this, objs);
    auto& app = Application::current();
    if (nowActive) {
        // Every component of the tree is created before any is enabled or started.
        for (auto* o : objs)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                // Reached by index with the size read anew each round, because a hook may attach
                // another component and make the vector reallocate.
                Component& c = *o->components_[i];
                if (c.state_ == Component::State::Detached) {
                    // Set before awake() runs, so a nested activation pass started by the hook
                    // does not wake this component twice.
                    c.state_ = Component::State::Awake;
                    app.registerComponent(c);
                    c.awake();
                    app.queueStart(c);
                }
            }
        for (auto* o : objs) {
            if (!o->activeInHierarchy()) continue;  // an awake hook switched it off
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                // enableNotified_ pairs each onEnable with one onDisable. A component that
                // attachComponent enabled during the awake loop above is skipped here.
                if (c.enabled_ && !c.enableNotified_ && c.state_ != Component::State::Destroyed) {
                    c.enableNotified_ = true;
                    c.onEnable();
                }
            }
        }
    } else {
        for (auto* o : objs)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                // Routines end even for a component that was never enabled, so this stays outside
                // the check below.
                app.stopRoutinesOf(c);
                if (c.enableNotified_) {
                    c.enableNotified_ = false;
                    c.onDisable();
                }
            }
    }
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only a root holds the scene pointer; adoptChild clears it on objects that gain a parent.
    return o->scene_;
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::childByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // In a path each part must name a direct child of the object found before it:
        // "Trail/Start" takes the first child "Trail", then its child "Start". A second "Trail" is
        // not tried when the first has no "Start".
        const SceneObject* o = this;
        std::size_t start = 0;
        while (o && start <= nameOrPath.size()) {
            std::size_t slash = nameOrPath.find('/', start);
            auto part = nameOrPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            o = o->childByName(part);
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return const_cast<SceneObject*>(o);
    }
    // A match deep inside an earlier child wins over a later direct child of the same name.
    for (auto& c : children_) {
        if (c->name_ == nameOrPath) return c.get();
        if (auto* f = c->find(nameOrPath)) return f;
    }
    return nullptr;
}

// Searches the owner's list linearly. A detached root gives 0 too, the same as a first sibling.
std::size_t SceneObject::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return i;
    } else if (scene_) {
        auto& roots = scene_->roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return i;
    }
    return 0;
}

std::string SceneObject::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // The world pose, activity and scene are read while the old parent is still linked; after the
    // release they would be those of a detached root.
    Vec2 pos = position();
    float rot = rotation();
    Vec2 scale = worldScale();
    bool was = activeInHierarchy();
    Scene* sc = scene();

    std::unique_ptr<SceneObject> self;
    if (parent_) self = parent_->releaseChild(this);
    else if (sc) self = sc->releaseRoot(this);
    else return;  // a detached root cannot be moved by itself

    if (newParent) {
        newParent->adoptChild(std::move(self));
    } else {
        scene_ = nullptr;
        sc->addRoot(std::move(self));
    }
    if (keepWorld) {
        Vec2 ps = parent_ ? parent_->worldScale() : Vec2{1, 1};
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. Where
        // the parent's factor is 0, the world factor is stored undivided.
        setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y});
        setRotation(rot);
        setPosition(pos);
    }
    // A move between two active places runs no hooks; components hear of it only when the activity
    // really changed.
    bool now = activeInHierarchy();
    if (was != now) notifyActivation(now);
}

SceneObject* SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->scene_ = nullptr;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// Gives nullptr when the object is not a direct child. The remaining siblings keep their order,
// and the released tree counts as inactive until it is placed again.
std::unique_ptr<SceneObject> SceneObject::releaseChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::setLocalPosition(Vec2 p) {
    localPos_ = p;
    markTransformChanged();
}
void SceneObject::setLocalRotation(float degrees) {
    localRot_ = degrees;
    markTransformChanged();
}
void SceneObject::setLocalScale(Vec2 s) {
    localScale_ = s;
    markTransformChanged();
}

// Scales, rotates, then translates, and repeats this in each ancestor. With scale 2, rotation 180
// and position (5, 0), the point (1, 0) becomes (2, 0), (-2, 0) and then (3, 0).
Vec2 SceneObject::localToWorld(Vec2 local) const {
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = p.rotated(localRot_) + localPos_;
    return parent_ ? parent_->localToWorld(p) : p;
}

// Undoes localToWorld in reverse order, outermost ancestor first. An axis scaled to 0 has no
// inverse and gives 0.
Vec2 SceneObject::worldToLocal(Vec2 world) const {
    Vec2 p = parent_ ? parent_->worldToLocal(world) : world;
    p = (p - localPos_).rotated(-localRot_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec2 SceneObject::position() const { return parent_ ? parent_->localToWorld(localPos_) : localPos_; }

void SceneObject::setPosition(Vec2 world) { setLocalPosition(parent_ ? parent_->worldToLocal(world) : world); }

// Angles add up the chain without wrapping: 350 under a parent at 20 reads as 370.
float SceneObject::rotation() const { return parent_ ? parent_->rotation() + localRot_ : localRot_; }

void SceneObject::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec2 SceneObject::worldScale() const {
    Vec2 s = localScale_;
    for (auto* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

Component* SceneObject::attachComponent(std::unique_ptr<Component> c) {
    // The owner and the hook bits must be in place before awake() below, which may already use
    // them.
    c->object_ = this;
    Component* raw = c.get();
    raw->hooks_ = raw->info().hooks;
    contactHooks_ |= raw->hooks_ & (kHearsBegin | kHearsPersist);
    components_.push_back(std::move(c));
    if (activeInHierarchy()) {
        auto& app = Application::current();
        raw->state_ = Component::State::Awake;
        app.registerComponent(*raw);
        raw->awake();
        app.queueStart(*raw);
        // Activity is tested again because awake() may have switched the object off, and the flag
        // because it may already have been enabled there.
        if (raw->enabled_ && !raw->enableNotified_ && activeInHierarchy()) {
            raw->enableNotified_ = true;
            raw->onEnable();
        }
    }
    return raw;
}

void SceneObject::destroy(float seconds) {
    if (seconds <= 0) return destroy();
    if (Application::exists()) Application::current().queueDestroyAfter(*this, seconds);
}

void SceneObject::destroy() {
    // Repeated calls queue the object once. Without an Application only the flag is set.
    if (destroyPending_) return;
    destroyPending_ = true;
    if (Application::exists()) Application::current().queueDestroy(*this);
}

}  // namespace sluice
