#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace sluice {

/// The loaded scenes: the active one and the persistent scene that holds the service objects
/// surviving scene loads. Loads are single-scene and happen at the end of the frame.
class SceneManager final {
public:
    /// Builds a scene by name with detached, not yet woken roots; throws on a bad file.
    using Loader = std::function<std::unique_ptr<Scene>(const std::string& name, int buildIndex)>;

    SceneManager();
    ~SceneManager();

    void setLoader(Loader loader) { loader_ = std::move(loader); }
    /// The scenes of the build, by index.
    void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return build_; }

    /// Asks for `name` to replace the active scene at the end of this frame. The old scene's
    /// objects, routines and timed calls end; persistent objects stay.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    /// Loads at once (start-up and tests; never from inside a frame); throws on a bad file, leaving
    /// the old scene standing. A load asked for while playing logs a bad file instead.
    void loadSceneNow(const std::string& name);
    bool loadPending() const { return pending_.has_value(); }

    Scene* activeScene() const { return active_.get(); }
    /// Scenes loaded so far: it changes with every load.
    unsigned loadCount() const { return loads_; }
    Scene& persistentScene() { return *persistent_; }
    /// Makes a scene object (moved to the root) survive scene loads.
    void makePersistent(SceneObject& object);
    /// Adds an empty scene as the active one (tests, tools).
    Scene& createScene(const std::string& name);

    /// Every loaded scene: the active one first, then the persistent one.
    std::vector<Scene*> loadedScenes() const;

    /// Whether the object's root is in one of the loaded scenes.
    bool holds(const SceneObject& object) const;

    /// Active objects only, in scene order, depth first.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// The first object of that name (or root-based path) in the loaded scenes.
    SceneObject* findObject(std::string_view nameOrPath) const;
    /// Visits every object of the loaded scenes, depth first; stop by returning false.
    void forEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive = false) const;

    template <class T>
    T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        }, includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> v;
        forEachObject([&](SceneObject& o) {
            for (auto* c : o.getComponents<T>()) v.push_back(c);
            return true;
        }, includeInactive);
        return v;
    }

    // Engine side: performs a requested load; true when one happened.
    bool performPendingLoad();
    void unloadAll();

private:
    std::unique_ptr<Scene> build(const std::string& name);
    void replaceActive(std::unique_ptr<Scene> fresh);
    void unload(std::unique_ptr<Scene> scene);
    void install(std::unique_ptr<Scene> scene);

    Loader loader_;
    std::vector<std::string> build_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
    unsigned loads_ = 0;
};

}  // namespace sluice
