#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/DataError.h"
#include "platform/engine/Assets.h"
#include "platform/engine/ComponentInfo.h"

namespace sluice {

class Scene;
class SceneManager;
class SceneObject;
class TemplateAsset;

/// Scenes and templates from the JSON files under the resource root. Everything is built
/// detached and not woken; a file with any fault fails whole with one DataError and leaves
/// nothing behind (not even the templates it loaded on the way).
class DataLoader final {
public:
    /// Scene `name` from scenes/<name>.json, roots not yet woken (SceneManager wakes them).
    static std::unique_ptr<Scene> loadScene(const std::string& name, int buildIndex = -1);
    /// A template by resource path ("Templates/Coin", no ".json"): parsed and checked on first
    /// use, then cached.
    static TemplateRef loadTemplate(const std::string& path);
    /// A detached, not yet woken copy of a loaded template, references settled.
    static std::unique_ptr<SceneObject> build(const TemplateAsset& asset);
    /// Forgets the cached templates (and what is known of sprites and sounds); live references
    /// keep theirs. The cache also starts over whenever Resources::root() changes.
    static void clearCache();

    /// Plugs the loader into the engine: the scene loader and build list of `scenes`, and the
    /// template hooks of Resources (whose loadTemplate logs a bad template and hands out none).
    static void install(SceneManager& scenes);
    /// The build scenes of project.json.
    static std::vector<std::string> buildList();

    /// JSON Schemas (draft 2020-12) of the scene and template files for designers' editors, by
    /// file name ("scene.schema.json", "template.schema.json"), describing every registered
    /// component class (or the ones given) with its fields, and the project's tags and layers.
    static std::map<std::string, nlohmann::json> schemaJson();
    static std::map<std::string, nlohmann::json> schemaJson(const std::vector<const ComponentInfo*>& classes);
    /// Writes schemaJson() into `dir` (resources/schema), two-space indented.
    static void writeSchema(const std::filesystem::path& dir);
    /// The text writeSchema puts in a file.
    static std::string schemaText(const nlohmann::json& schema);
};

}  // namespace sluice
