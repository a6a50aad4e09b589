/*
 * Reads project.json into a checked object, keeps one per engine context and passes its layer
 * table on to Layers. A request for the current file re-reads it when nothing is cached or the
 * resource root has changed, then offers the layers again. Reading stops with a DataError at the
 * first bad field, so callers never get a half-filled object. Layer look-ups by name or number ask
 * the shared Layers table, while scenes, tags and first-run values come from the object itself.
 */
#include "platform/data/ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"

#include "platform/physics/Layers.h"

namespace sluice {
namespace {
// The file together with the resource root it was read under; a different root makes it stale.
struct Cached {
    std::filesystem::path root;
    std::unique_ptr<ProjectFile> file;
};
Cached& cached() { return EngineContext::current().state<Cached>(); }

// An absent key gives an empty list, so "scenes" and "tags" are optional. Names are kept in file
// order, and neither duplicates nor empty strings are refused here.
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

// "layers": the collision layers by number; every name once, at most 32, "*" kept for "every layer".
std::vector<std::string> layerList(const nlohmann::json& j, const std::string& display) {
    auto it = j.find("layers");
    if (it == j.end()) throw DataError({display, {}, {}, "layers"}, "missing");
    if (!it->is_array()) throw DataError({display, {}, {}, "layers"}, std::string("expected an array of names, got ") + it->type_name());
    // Checked before the loop, so an oversized list is reported as a whole and not by one of its
    // entries.
    if (it->size() > static_cast<std::size_t>(Layers::kMaxLayers))
        throw DataError({display, {}, {}, "layers"}, std::to_string(it->size()) + " layers, at most 32");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& n = (*it)[i];
        std::string field = "layers[" + std::to_string(i) + "]";
        if (!n.is_string()) throw DataError({display, {}, {}, field}, std::string("expected a name, got ") + n.type_name());
        std::string name = n.get<std::string>();
        if (name == "*") throw DataError({display, {}, {}, field}, "\"*\" is reserved for every layer");
        // Empty names may repeat: they hold a number without naming it. ["Default", "", "",
        // "Coin"] passes with Coin at index 3, while a second "Coin" is refused.
        if (!name.empty() && std::find(out.begin(), out.end(), name) != out.end())
            throw DataError({display, {}, {}, field}, "\"" + name + "\" appears twice");
        out.push_back(std::move(name));
    }
    return out;
}

// "layerCollisions": {"a", "b", "collide"} entries naming declared layers or "*".
std::vector<Layers::Pair> pairList(const nlohmann::json& j, const std::vector<std::string>& layers,
                                   const std::string& display) {
    std::vector<Layers::Pair> out;
    auto it = j.find("layerCollisions");
    if (it == j.end()) return out;
    if (!it->is_array())
        throw DataError({display, {}, {}, "layerCollisions"}, std::string("expected an array, got ") + it->type_name());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        const std::string entry = "layerCollisions[" + std::to_string(i) + "]";
        // Builds the place for a message about one key, such as "layerCollisions[2].b" for the
        // third entry.
        auto at = [&](const char* key) { return DataError::Where{display, {}, {}, entry + "." + key}; };
        if (!e.is_object()) throw DataError({display, {}, {}, entry}, "expected {\"a\", \"b\", \"collide\"}");
        Layers::Pair p;
        for (const char* key : {"a", "b"}) {
            auto side = e.find(key);
            if (side == e.end()) throw DataError(at(key), "missing");
            if (!side->is_string()) throw DataError(at(key), std::string("expected a layer name, got ") + side->type_name());
            std::string name = side->get<std::string>();
            // The empty name is refused even when the table has unnamed layers, because it could
            // not tell which of them is meant.
            if (name != "*" && (name.empty() || std::find(layers.begin(), layers.end(), name) == layers.end()))
                throw DataError(at(key), "unknown layer \"" + name + "\"");
            (key[0] == 'a' ? p.a : p.b) = std::move(name);
        }
        auto collide = e.find("collide");
        if (collide == e.end()) throw DataError(at("collide"), "missing");
        if (!collide->is_boolean())
            throw DataError(at("collide"), std::string("expected true or false, got ") + collide->type_name());
        p.collide = collide->get<bool>();
        out.push_back(std::move(p));
    }
    return out;
}
}  // namespace

// The reference lasts until the file is read again or forget() is called, so callers should not
// keep it across either.
const ProjectFile& ProjectFile::current() {
    auto& c = cached();
    // The new file replaces the old one only after read() returns. When read() throws, the
    // remembered root is still the old one, so the next call tries again instead of serving the
    // old root's file.
    if (!c.file || c.root != Resources::root()) c.file = read(Resources::root() / "project.json");
    c.root = Resources::root();
    // Done on each call, not just after a read, because the layer table lives outside this object
    // and may have been replaced since.
    c.file->shareLayers();
    return *c.file;
}

std::unique_ptr<ProjectFile> ProjectFile::read(const std::filesystem::path& file) {
    // Messages name the resource path whatever location was passed in.
    std::string display = JsonFile::displayName("project.json");
    auto j = JsonFile::read(file, display);
    if (!j.is_object()) throw DataError({display, {}, {}, {}}, "expected an object at the top");
    auto p = std::make_unique<ProjectFile>();
    p->source_ = file;
    p->scenes_ = names(j, "scenes", display);
    p->layers_ = layerList(j, display);
    // Needs layers_ filled first, as each side of a pair must be "*" or one of those names.
    p->layerPairs_ = pairList(j, p->layers_, display);
    p->tags_ = names(j, "tags", display);
    if (auto it = j.find("startScene"); it != j.end()) {
        if (!it->is_string()) throw DataError({display, {}, {}, "startScene"}, "expected a scene name");
        p->startScene_ = it->get<std::string>();
    } else if (!p->scenes_.empty()) {
        // Without "startScene" the first build scene is used; with no scenes either, the name
        // stays empty.
        p->startScene_ = p->scenes_.front();
    }
    if (auto it = j.find("firstRun"); it != j.end()) {
        // For anything but an object both iterators become it->end(), so a wrong type, a missing
        // key and a wrongly typed member all end in the one message below.
        const auto marker = it->is_object() ? it->find("marker") : it->end();
        const auto values = it->is_object() ? it->find("values") : it->end();
        if (marker == it->end() || !marker->is_string() || values == it->end() || !values->is_object())
            throw DataError({display, {}, {}, "firstRun"}, "expected {\"marker\": key, \"values\": {key: value}}");
        p->firstRunMarker_ = marker->get<std::string>();
        // A key lands in exactly one of the two maps, depending on its value's type. 2147483647 is
        // kept as an int, 2147483648 is refused, and so are 1.0 and true.
        for (auto& [key, value] : values->items()) {
            if (value.is_number_integer() && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                p->firstRunInts_[key] = value.get<int>();
            else if (value.is_string())
                p->firstRunStrings_[key] = value.get<std::string>();
            else
                throw DataError({display, {}, {}, "firstRun"}, "value \"" + key + "\": expected a 32-bit integer or a string");
        }
        // The marker is what writeFirstRunValues() tests against 0. Were it missing, a string or
        // 0, the store would still look new after the values were written, and they would
        // overwrite the player's own on the next call. The count() test comes first so that
        // operator[] cannot add the key.
        if (p->firstRunInts_.count(p->firstRunMarker_) == 0 || p->firstRunInts_[p->firstRunMarker_] == 0)
            throw DataError({display, {}, {}, "firstRun"}, "the marker \"" + p->firstRunMarker_ + "\" needs a non-zero int among the values");
    }
    return p;
}

void ProjectFile::shareLayers() const {
    // The layer table is the physics engine's; keep it on this file, but leave a table set by
    // code alone. The names and pairs were checked above, so this cannot throw.
    if (Layers::loaded() && (Layers::source().empty() || Layers::source() == source_)) return;
    // Reached when no table is loaded or the loaded one came from a different file. Passing
    // source_ along lets the test above recognise this table next time.
    Layers::set(layers_, layerPairs_, source_);
}

// Destroys the cached object, so references from current() end here. The root can stay, since an
// empty file pointer is enough to force a read.
void ProjectFile::forget() { cached().file.reset(); }

// An empty marker means there is nothing to write. Otherwise the marker is itself among the int
// values, so the first loop sets it and a second call returns at once.
void ProjectFile::writeFirstRunValues(Prefs& prefs) const {
    if (firstRunMarker_.empty() || prefs.getInt(firstRunMarker_, 0) != 0) return;
    for (const auto& [key, value] : firstRunInts_) prefs.setInt(key, value);
    for (const auto& [key, value] : firstRunStrings_) prefs.setString(key, value);
}

// Asks Layers and not layers_, so the names match the numbers in use even when code has set its
// own table.
std::vector<std::string> ProjectFile::layerNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < Layers::count(); ++i) names.push_back(Layers::name(i));
    return names;
}

bool ProjectFile::hasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectFile::layerIndex(const std::string& name) const { return Layers::index(name); }

}  // namespace sluice
