/*
 * Turns JSON files into scenes and templates and plugs that ability into the engine. A scene is
 * read, compiled to a checked tree and built into root objects, all inside one transaction of the
 * template library; templates go through the library itself. install() hands these functions to
 * the SceneManager and Resources as callbacks, and the schema functions describe the same files
 * for editors.
 */
#include "platform/data/DataLoader.h"

#include <fstream>

#include "platform/data/DataSchema.h"
#include "platform/data/JsonFile.h"
#include "platform/data/ProjectFile.h"
#include "platform/data/TemplateAsset.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TreeBuilder.h"
#include "platform/data/TreeCompiler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace sluice {

std::unique_ptr<Scene> DataLoader::loadScene(const std::string& name, int buildIndex) {
    auto& lib = TemplateLibrary::instance();
    return lib.transaction([&] {
        std::string rel = "scenes/" + name + ".json";
        std::string display = JsonFile::displayName(rel);
        // Checked before the name is joined to the root path, so a name that fileIn refuses ends
        // as a DataError and nothing is read.
        if (!Resources::fileIn("scenes", name, ".json"))
            throw DataError({display, {}, {}, {}}, "the scene name \"" + name + "\" " + Resources::outsideText("scenes"));
        // The compiled tree points into the JSON, which lives until the scene is built.
        nlohmann::json source = JsonFile::read(Resources::root() / rel, display);
        data::CompiledFile file;
        file.file = display;
        TreeCompiler(lib, file).compileScene(source, name);
        auto roots = TreeBuilder(lib).buildRoots(file);
        // Made only after every root is built, so a fault in compiling or building never leaves a
        // half-filled scene.
        auto scene = std::make_unique<Scene>(name, buildIndex);
        for (auto& r : roots) scene->addRoot(std::move(r));
        return scene;
    });
}

TemplateRef DataLoader::loadTemplate(const std::string& path) { return TemplateLibrary::instance().load(path); }

std::unique_ptr<SceneObject> DataLoader::build(const TemplateAsset& asset) {
    return TreeBuilder(TemplateLibrary::instance()).buildTemplate(asset);
}

void DataLoader::clearCache() {
    TemplateLibrary::instance().clear();
    ProjectFile::forget();
}

std::vector<std::string> DataLoader::buildList() { return ProjectFile::current().scenes(); }

void DataLoader::install(SceneManager& scenes) {
    scenes.setLoader([](const std::string& name, int buildIndex) { return loadScene(name, buildIndex); });
    // Taken once, here: clearCache() forgets the project file but does not hand the manager a new
    // list.
    scenes.setBuildList(buildList());
    Resources::setTemplateLoader([](const std::string& path) -> TemplateRef {
        // A DataError stops here and becomes an empty reference, while the scene loader above lets
        // it through to its caller.
        try {
            return loadTemplate(path);
        } catch (const DataError& e) {
            Log::write(e.what());
            return {};
        }
    });
    Resources::setTemplateBuilder([](const TemplateAsset& asset) { return build(asset); });
}

std::map<std::string, nlohmann::json> DataLoader::schemaJson() { return schemaJson(ComponentRegistry::all()); }

std::map<std::string, nlohmann::json> DataLoader::schemaJson(const std::vector<const ComponentInfo*>& classes) {
    return DataSchema::files(classes);
}

std::string DataLoader::schemaText(const nlohmann::json& schema) { return schema.dump(2) + "\n"; }

void DataLoader::writeSchema(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (auto& [name, schema] : schemaJson()) {
        // Binary mode keeps each "\n" as one byte on Windows too, so the file matches
        // schemaText().
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << schemaText(schema);
        // A stream that could not be opened also fails this test.
        if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
    }
}

}  // namespace sluice
