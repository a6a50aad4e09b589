/*
 * Keeps one active scene and one persistent scene, and swaps the active one on request. loadScene
 * only records a name; performPendingLoad later builds that scene, unloads the old one and wakes
 * the new roots, while loadSceneNow does the same at once. Searches walk the active scene first
 * and then the persistent one, mostly through forEachObject, where a visitor returning false ends
 * the whole walk.
 */
#include "platform/engine/SceneManager.h"

#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {
bool visitTree(SceneObject& o, const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
    // Skipping an inactive object skips its whole subtree, even children that are active
    // themselves.
    if (!includeInactive && !o.activeSelf()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (!visitTree(*o.child(i), visit, includeInactive)) return false;
    return true;
}
}  // namespace

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

// A later request in the same frame replaces an earlier one.
void SceneManager::loadScene(const std::string& name) { pending_ = name; }

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::write("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    pending_ = build_[buildIndex];
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
    if (!loader_) throw std::logic_error("no scene loader set");
    // A scene outside the build list is still loaded, with index -1.
    int index = -1;
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) index = static_cast<int>(i);
    return loader_(name, index);
}

void SceneManager::replaceActive(std::unique_ptr<Scene> fresh) {
    // The move empties active_ first, so activeScene() is null while the old objects are
    // destroyed.
    if (active_) unload(std::move(active_));
    install(std::move(fresh));
}

void SceneManager::loadSceneNow(const std::string& name) {
    // Build the new scene whole before the old one goes, so a bad file leaves the old one standing.
    replaceActive(build(name));
}

bool SceneManager::performPendingLoad() {
    if (!pending_) return false;
    std::string name = *pending_;
    // Cleared before building, so a failed load is not retried every frame and a request made
    // while the new scene wakes is kept for later.
    pending_.reset();
    std::unique_ptr<Scene> fresh;
    try {
        fresh = build(name);
    } catch (const std::runtime_error& e) {
        // Met while playing, a bad scene file is the data's fault: the game goes on where it was.
        Log::write("Scene " + name + " not loaded, staying in " + (active_ ? active_->name() : std::string("no scene")) +
                   ": " + e.what());
        return false;
    }
    replaceActive(std::move(fresh));
    return true;
}

void SceneManager::install(std::unique_ptr<Scene> scene) {
    // Set before waking, so code run by wakeTree already sees the new scene and count.
    active_ = std::move(scene);
    loads_++;
    // Copy the list: waking may add roots.
    std::vector<SceneObject*> roots;
    for (auto& r : active_->roots()) roots.push_back(r.get());
    for (auto* r : roots) r->wakeTree();
}

void SceneManager::unload(std::unique_ptr<Scene> scene) {
    auto& app = Application::current();
    // The list is read afresh on each turn, so roots added during destruction are removed too.
    while (!scene->roots().empty()) {
        SceneObject* r = scene->roots().back().get();
        app.destroyNow(scene->releaseRoot(r));
    }
}

void SceneManager::unloadAll() {
    pending_.reset();
    if (active_) unload(std::move(active_));
    auto persistent = std::move(persistent_);
    // A fresh persistent scene stands in before the old one is torn down, because loadedScenes()
    // and persistentScene() rely on one being there.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    unload(std::move(persistent));
}

// Unloads the current scene first. It does not go through install, so loadCount() stays the same.
Scene& SceneManager::createScene(const std::string& name) {
    if (active_) unload(std::move(active_));
    active_ = std::make_unique<Scene>(name, -1);
    return *active_;
}

void SceneManager::makePersistent(SceneObject& object) {
    // releaseRoot finds only roots, so a child must be detached first; otherwise addRoot would be
    // given null.
    if (object.parent()) object.setParent(nullptr, true);
    Scene* sc = object.scene();
    if (!sc || sc == persistent_.get()) return;
    persistent_->addRoot(sc->releaseRoot(&object));
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> v;
    if (active_) v.push_back(active_.get());
    v.push_back(persistent_.get());
    return v;
}

bool SceneManager::holds(const SceneObject& object) const {
    const Scene* s = object.scene();
    return s && (s == active_.get() || s == persistent_.get());
}

void SceneManager::forEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    // Sizes are read again on each step, since a visit may add roots.
    for (Scene* s : loadedScenes())
        for (std::size_t i = 0; i < s->roots().size(); ++i)
            if (!visitTree(*s->roots()[i], visit, includeInactive)) return;
}

SceneObject* SceneManager::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneManager::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> v;
    forEachObject([&](SceneObject& o) {
        if (o.tag() == tag) v.push_back(&o);
        return true;
    });
    return v;
}

SceneObject* SceneManager::findObject(std::string_view nameOrPath) const {
    // A path is matched from the roots, whether or not the root is active. A plain name matches at
    // any depth but skips inactive objects.
    if (nameOrPath.find('/') != std::string_view::npos) {
        for (Scene* s : loadedScenes())
            if (auto* f = s->find(nameOrPath)) return f;
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (o.name() == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

}  // namespace sluice
