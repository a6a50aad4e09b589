#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace sluice {

class Component;
class Scene;

/// An object of a scene: name, tag, layer, active flag, parent and ordered children, a 2D
/// transform (position, rotation in degrees about z, scale) and attached components.
/// Objects are owned by their parent, roots by their scene.
class SceneObject final : public Lifetime {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    /// The collision layer's number (see Layers).
    int layer() const { return layer_; }
    void setLayer(int layer);

    // Activity.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Activating wakes (first time) and enables components below; deactivating disables them
    /// and ends their routines.
    void setActive(bool on);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    /// The scene this object's root belongs to (nullptr while detached).
    Scene* scene() const;
    std::size_t childCount() const { return children_.size(); }
    /// nullptr when out of range.
    SceneObject* child(std::size_t index) const;
    /// The first direct child of that name, or nullptr.
    SceneObject* childByName(std::string_view name) const;
    /// A descendant by name, or by a path of names joined by '/' ("Trail/Start"); depth first.
    SceneObject* find(std::string_view nameOrPath) const;
    /// Moves this object under `newParent` (nullptr: to the root of its scene), keeping its world
    /// position when `keepWorld`.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    std::size_t siblingIndex() const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    /// Path of names from the root, for messages.
    std::string path() const;

    // Transform. Local values are relative to the parent.
    Vec2 localPosition() const { return localPos_; }
    void setLocalPosition(Vec2 p);
    float localRotation() const { return localRot_; }
    void setLocalRotation(float degrees);
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s);
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }
    Vec2 position() const;
    void setPosition(Vec2 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    /// Product of the scales up the parent chain.
    Vec2 worldScale() const;
    Vec2 localToWorld(Vec2 local) const;
    Vec2 worldToLocal(Vec2 world) const;
    /// Bumped by every change of this object's own local transform.
    unsigned transformVersion() const { return transformVersion_; }

    // Components.
    /// Adds a component. In an active hierarchy it is woken and enabled at once.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attachComponent(std::move(c));
        return raw;
    }
    Component* attachComponent(std::unique_ptr<Component> c);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> v;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) v.push_back(t);
        return v;
    }
    /// This object's first, then its descendants' (depth first). Inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (auto* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The contact hooks (ContactHook bits) some component here overrides, enabled or not.
    unsigned char contactHooks() const { return contactHooks_; }

    /// Destroys this object and its children at the end of the frame.
    void destroy();
    /// Destroys it at the end of the frame in which `seconds` of scaled time have passed.
    void destroy(float seconds);
    bool destroyPending() const { return destroyPending_; }

    // Engine side.
    /// Adds a detached tree as the last child (used by loading and instantiation).
    SceneObject* adoptChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> releaseChild(SceneObject* child);
    void setSceneOfRoot(Scene* s) { scene_ = s; }
    /// Wakes and enables everything below when it now sits in an active hierarchy.
    void wakeTree();

private:
    friend class Application;
    void markTransformChanged() { transformVersion_++; }
    void notifyActivation(bool nowActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec2 localPos_;
    float localRot_ = 0;
    Vec2 localScale_{1, 1};
    float z_ = 0;
    unsigned transformVersion_ = 0;
    unsigned char contactHooks_ = 0;
};

}  // namespace sluice
