/*
 * Maps names from data to files under the resource root and turns templates into live objects.
 * Reading and building are done by two hooks kept in the current engine context, which must be set
 * before loadTemplate and before build gets a non-empty reference. Both instantiate overloads go
 * through one helper that builds a detached tree, hands it to a parent or scene, places it if
 * asked and wakes it last.
 */
#include "platform/engine/Resources.h"

#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {
struct ResourceHooks {
    std::filesystem::path root =
#ifdef SLUICE_RESOURCE_DIR
        SLUICE_RESOURCE_DIR;
#else
        "resources";
#endif
    Resources::TemplateLoader loader;
    Resources::TemplateBuilder builder;
};
ResourceHooks& hooks() { return EngineContext::current().state<ResourceHooks>(); }
}  // namespace

const std::filesystem::path& Resources::root() { return hooks().root; }
void Resources::setRoot(std::filesystem::path dir) { hooks().root = std::move(dir); }
void Resources::setTemplateLoader(TemplateLoader loader) { hooks().loader = std::move(loader); }
void Resources::setTemplateBuilder(TemplateBuilder builder) { hooks().builder = std::move(builder); }

std::optional<std::filesystem::path> Resources::fileIn(const std::string& folder, const std::string& name,
                                                      const std::string& ext) {
    // An embedded NUL would end the path early in system calls, cutting off the extension.
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    // Normalising moves any ".." that climbs out to the front, so checking the first part is
    // enough: "a/../b" becomes "b" and passes, "a/../../x" becomes "../x" and is refused.
    std::filesystem::path rel = std::filesystem::path(name + ext).lexically_normal();
    if (rel.empty() || rel.has_root_path()) return std::nullopt;
    const auto& first = *rel.begin();
    if (first == ".." || first == ".") return std::nullopt;
    return folder.empty() ? root() / rel : root() / folder / rel;
}

std::string Resources::outsideText(const std::string& folder) {
    auto r = root().lexically_normal();
    // A root with a trailing slash has an empty filename, so its last folder name comes from the
    // parent path.
    auto name = r.filename().empty() ? r.parent_path().filename() : r.filename();
    return "leads outside " + (folder.empty() ? name : name / folder).generic_string();
}

TemplateRef Resources::loadTemplate(const std::string& path) {
    if (!hooks().loader) throw std::logic_error("no template loader set");
    return hooks().loader(path);
}

std::unique_ptr<SceneObject> Resources::build(const TemplateRef& tpl) {
    if (tpl.empty()) return nullptr;
    if (!hooks().builder) throw std::logic_error("no template builder set");
    return hooks().builder(*tpl.asset);
}

// Attaches a built copy where it belongs, placed before waking so creation hooks see the final place.
static SceneObject* attachCopy(const TemplateRef& tpl, SceneObject* parent, const Vec2* pos, float rot) {
    auto tree = Resources::build(tpl);
    if (!tree) {
        Log::write("Cannot instantiate an empty template reference " + tpl.path);
        return nullptr;
    }
    SceneObject* obj;
    if (parent) {
        obj = parent->adoptChild(std::move(tree));
    } else {
        auto& scenes = Application::current().scenes();
        // With no active scene an empty one is created, so the copy has an owner.
        Scene* s = scenes.activeScene() ? scenes.activeScene() : &scenes.createScene("Untitled");
        obj = s->addRoot(std::move(tree));
    }
    // A null `pos` keeps the template's own transform, and `rot` is then ignored.
    if (pos) {
        obj->setPosition(*pos);
        obj->setRotation(rot);
    }
    obj->wakeTree();
    return obj;
}

SceneObject* Resources::instantiate(const TemplateRef& tpl, SceneObject* parent) {
    return attachCopy(tpl, parent, nullptr, 0);
}

SceneObject* Resources::instantiate(const TemplateRef& tpl, Vec2 worldPosition, float worldRotation,
                                    SceneObject* parent) {
    return attachCopy(tpl, parent, &worldPosition, worldRotation);
}

}  // namespace sluice
