#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace sluice {

class SceneObject;

/// The resource folder (scenes, templates, sprites, sounds) and template instantiation.
/// The data loader plugs in how templates are read and built. The folder and the hooks belong to
/// the engine context; a fresh one has the game's own resource folder and no hooks.
class Resources final {
public:
    using TemplateLoader = std::function<TemplateRef(const std::string& path)>;
    using TemplateBuilder = std::function<std::unique_ptr<SceneObject>(const TemplateAsset&)>;

    static const std::filesystem::path& root();
    static void setRoot(std::filesystem::path dir);
    static void setTemplateLoader(TemplateLoader loader);
    static void setTemplateBuilder(TemplateBuilder builder);

    /// The file a name from data stands for: `name` + `ext` in the resource folder's `folder`
    /// ("sprites", "sounds", "scenes"; "" for the resource folder itself). Nothing when the name
    /// is empty, absolute or climbs out of that folder ("../../x"), so data never reaches a file
    /// outside it.
    static std::optional<std::filesystem::path> fileIn(const std::string& folder, const std::string& name,
                                                       const std::string& ext);
    /// The problem with such a name, for messages: "leads outside resources/sprites".
    static std::string outsideText(const std::string& folder);

    /// A template by resource path ("Missions/Mission 3"); empty when there is none (logged).
    static TemplateRef loadTemplate(const std::string& path);

    /// Builds a copy of the template under `parent` (nullptr: a root of the active scene) with
    /// the template's own transform. Every component of the copy is created before any starts.
    /// Returns nullptr for an empty reference.
    static SceneObject* instantiate(const TemplateRef& tpl, SceneObject* parent = nullptr);
    /// The same, placed at a world position and rotation.
    static SceneObject* instantiate(const TemplateRef& tpl, Vec2 worldPosition, float worldRotation,
                                    SceneObject* parent = nullptr);
    /// Builds a detached copy (not in any scene, not woken). Used by loaders.
    static std::unique_ptr<SceneObject> build(const TemplateRef& tpl);
};

}  // namespace sluice
