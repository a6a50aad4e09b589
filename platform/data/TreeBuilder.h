#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/CompiledTree.h"
#include "platform/engine/ComponentInfo.h"

namespace sluice {

class SceneObject;
class TemplateAsset;
class TemplateLibrary;

/// Builds detached, not yet woken object trees from compiled files and settles their object
/// references once the whole tree stands. A file not yet checked has every value checked on the
/// way (its field readers run, names resolve by name, sprites and sounds are looked up); a checked
/// one takes the recorded answers. Throws DataError; what was built so far is then dropped.
class TreeBuilder final : public FieldContext {
public:
    explicit TreeBuilder(TemplateLibrary& library) : library_(library) {}

    /// One copy of a template.
    std::unique_ptr<SceneObject> buildTemplate(const TemplateAsset& asset);
    /// The roots of a scene file.
    std::vector<std::unique_ptr<SceneObject>> buildRoots(const data::CompiledFile& file);

    void deferObject(const std::string& path, std::function<void(SceneObject&)> settle) override;
    TemplateRef loadTemplate(const std::string& path) override;
    void checkSprite(const std::string& name) override;
    void checkSound(const std::string& name) override;

private:
    /// The objects one file's references resolve against: a template copy's root, or a scene's roots.
    struct Scope {
        const data::CompiledFile* file = nullptr;
        SceneObject* root = nullptr;
        std::vector<SceneObject*> roots;
    };
    struct Pending {
        Scope* scope;
        const data::RefTarget* target;  // recorded answer, or null: resolve `path` by name
        std::string path;
        std::function<void(SceneObject&)> settle;
        SceneObject* object;
        const ComponentInfo* component;
        Component* instance;
        const FieldInfo* field;
    };
    /// Instance values applied over a template root, innermost first.
    struct Overrides {
        const data::CompiledNode* node;
        const Overrides* outer;
    };

    SceneObject* buildNode(const data::CompiledNode& n, Scope* scope, SceneObject* parent,
                           std::unique_ptr<SceneObject>* top, const Overrides* over);
    void readField(Component& c, const ComponentInfo& info, const FieldInfo& f, const nlohmann::json& value,
                   Scope* scope, SceneObject& object);
    void settleAll();
    SceneObject* resolveByName(const Scope& scope, const std::string& path, data::RefTarget& found) const;

    TemplateLibrary& library_;
    std::deque<Scope> scopes_;
    std::vector<Pending> pending_;
    // The field being read, for deferObject and the checks.
    Scope* scope_ = nullptr;
    SceneObject* object_ = nullptr;
    const ComponentInfo* component_ = nullptr;
    Component* instance_ = nullptr;
    const FieldInfo* field_ = nullptr;
};

}  // namespace sluice
