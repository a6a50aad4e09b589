#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace sluice {

/// A loaded scene: a name, its place in the build list and its root objects.
class Scene final {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    /// -1 for scenes outside the build list (the persistent one, test scenes).
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    /// Adds a detached tree as a root; the caller wakes it (SceneObject::wakeTree).
    SceneObject* addRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> releaseRoot(SceneObject* root);
    /// A root by name, or a path from a root ("Canvas/Panel").
    SceneObject* find(std::string_view path) const;

private:
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace sluice
