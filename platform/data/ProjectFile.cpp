#include "platform/data/ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Resources.h"

#include "platform/physics/Layers.h"

namespace sluice {
namespace {
struct Cached {
    std::filesystem::path root;
    std::unique_ptr<ProjectFile> file;
};
Cached& cached() {
    static Cached c;
    return c;
}

std::vector<std::string> names(const nlohmann::json& j, const char* key, const std::string& display) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) throw DataError({display, {}, {}, key}, "expected an array of names");
    for (auto& n : *it) {
        if (!n.is_string()) throw DataError({display, {}, {}, key}, std::string("expected names, got ") + n.type_name());
        out.push_back(n.get<std::string>());
    }
    return out;
}
}  // namespace

const ProjectFile& ProjectFile::current() {
    auto& c = cached();
    if (c.file && c.root == Resources::root()) return *c.file;
    std::string display = JsonFile::displayName("project.json");
    auto j = JsonFile::read(Resources::root() / "project.json", display);
    auto p = std::make_unique<ProjectFile>();
    p->scenes_ = names(j, "scenes", display);
    p->layers_ = names(j, "layers", display);
    p->tags_ = names(j, "tags", display);
    if (auto it = j.find("startScene"); it != j.end()) {
        if (!it->is_string()) throw DataError({display, {}, {}, "startScene"}, "expected a scene name");
        p->startScene_ = it->get<std::string>();
    } else if (!p->scenes_.empty()) {
        p->startScene_ = p->scenes_.front();
    }
    // The layer table is the physics engine's; keep it on the same project file as ours, but
    // leave a table set by code alone.
    try {
        Layers::ensureLoaded();
        auto file = Resources::root() / "project.json";
        if (!Layers::source().empty() && Layers::source() != file) Layers::load(file);
    } catch (const std::runtime_error& e) {
        throw DataError({display, {}, {}, "layers"}, e.what());
    }
    c.root = Resources::root();
    c.file = std::move(p);
    return *c.file;
}

void ProjectFile::forget() { cached().file.reset(); }

std::vector<std::string> ProjectFile::layerNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Layers::count(); ++i) names.push_back(Layers::name(i));
    return names;
}

bool ProjectFile::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectFile::layerIndex(const std::string& name) const {
#ifdef SLUICE_DATA_HAS_LAYERS
    return Layers::index(name);
#else
    // The physics layer table reads the same list; until it is in, look it up here.
    auto it = std::find(layers_.begin(), layers_.end(), name);
    return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
#endif
}

}  // namespace sluice
