/*
 * Owns the root trees and tells a root its scene whenever it is added or released, so the list and
 * that link stay in step.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace sluice {

Scene::~Scene() = default;

SceneObject* Scene::addRoot(std::unique_ptr<SceneObject> root) {
    root->setSceneOfRoot(this);
    roots_.push_back(std::move(root));
    return roots_.back().get();
}

// Passes ownership to the caller, or returns null and changes nothing when `root` is not a root
// here.
std::unique_ptr<SceneObject> Scene::releaseRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->setSceneOfRoot(nullptr);
    return owned;
}

SceneObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a path that fails under one is tried under the next.
        if (auto* f = r->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

}  // namespace sluice
