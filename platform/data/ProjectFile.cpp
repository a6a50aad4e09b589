#include "platform/data/ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Prefs.h"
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
    if (auto it = j.find("firstRun"); it != j.end()) {
        const auto marker = it->is_object() ? it->find("marker") : it->end();
        const auto values = it->is_object() ? it->find("values") : it->end();
        if (marker == it->end() || !marker->is_string() || values == it->end() || !values->is_object())
            throw DataError({display, {}, {}, "firstRun"}, "expected {\"marker\": key, \"values\": {key: value}}");
        p->firstRunMarker_ = marker->get<std::string>();
        for (auto& [key, value] : values->items()) {
            if (value.is_number_integer() && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                p->firstRunInts_[key] = value.get<int>();
            else if (value.is_string())
                p->firstRunStrings_[key] = value.get<std::string>();
            else
                throw DataError({display, {}, {}, "firstRun"}, "value \"" + key + "\": expected a 32-bit integer or a string");
        }
        if (p->firstRunInts_.count(p->firstRunMarker_) == 0 || p->firstRunInts_[p->firstRunMarker_] == 0)
            throw DataError({display, {}, {}, "firstRun"}, "the marker \"" + p->firstRunMarker_ + "\" needs a non-zero int among the values");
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

void ProjectFile::writeFirstRunValues(Prefs& prefs) const {
    if (firstRunMarker_.empty() || prefs.getInt(firstRunMarker_, 0) != 0) return;
    for (const auto& [key, value] : firstRunInts_) prefs.setInt(key, value);
    for (const auto& [key, value] : firstRunStrings_) prefs.setString(key, value);
}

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
