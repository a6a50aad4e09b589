/*
 * Loads templates by name and caches those that compile and pass a trial build. Compiling and
 * building get the library itself, so a template that needs another one comes back in here and
 * loads nest. One set of state tracks the templates in progress, to spot cycles and allow
 * references to unfinished ones; another tracks what the outermost load has cached, so that a
 * failure can undo it. Changing the resource root empties the caches.
 */
#include "platform/data/TemplateLibrary.h"

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateAsset.h"
#include "platform/data/TreeBuilder.h"
#include "platform/data/TreeCompiler.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

TemplateLibrary& TemplateLibrary::instance() { return EngineContext::current().state<TemplateLibrary>(); }

// "Templates/Coin.json" and "Templates/Coin" share one key and so one cache entry. A bare ".json"
// has just five characters and is left alone.
std::string TemplateLibrary::key(const std::string& path) {
    std::string k = path;
    if (k.size() > 5 && k.compare(k.size() - 5, 5, ".json") == 0) k.resize(k.size() - 5);
    return k;
}

std::filesystem::path TemplateLibrary::fileOf(const std::string& key) const { return root_ / (key + ".json"); }

void TemplateLibrary::checkRoot() {
    if (root_ == Resources::root()) return;
    clear();
    root_ = Resources::root();
}

void TemplateLibrary::clear() {
    cache_.clear();
    sprites_.clear();
    sounds_.clear();
    root_.clear();
}

void TemplateLibrary::begin() {
    checkRoot();
    ++depth_;
}

// Nested loads only count down; the outermost one decides. If it fails, templates that loaded well
// on the way are dropped too.
void TemplateLibrary::end(bool ok) {
    if (--depth_ > 0) return;
    if (!ok)
        for (auto& k : added_) cache_.erase(k);
    added_.clear();
}

TemplateRef TemplateLibrary::load(const std::string& path) {
    return transaction([&] {
        std::string k = key(path);
        // Checked before the cache and the disk are touched. No field asked for this template, so
        // the error names the template's own file.
        if (!Resources::fileIn("", k, ".json"))
            throw DataError({JsonFile::displayName(k + ".json"), {}, {}, {}}, "the template name " + Resources::outsideText(""));
        if (auto it = cache_.find(k); it != cache_.end()) return TemplateRef{k, it->second};
        return TemplateRef{k, loadNew(k)};
    });
}

void TemplateLibrary::checkName(const std::string& k) const {
    if (!Resources::fileIn("", k, ".json")) throw FieldError("template name \"" + k + "\" " + Resources::outsideText(""));
}

TemplateRef TemplateLibrary::forField(const std::string& path) {
    checkRoot();
    std::string k = key(path);
    checkName(k);
    if (auto it = cache_.find(k); it != cache_.end()) return {k, it->second};
    // Hands out an asset whose tree may not be compiled yet. This is what lets a template refer to
    // itself or to one that refers back, so callers may keep it but not build from it yet.
    if (auto it = loading_.find(k); it != loading_.end()) return {k, it->second};
    // Looked up here so that a missing file is blamed on the field that names it, not on the
    // missing file.
    if (!std::filesystem::exists(fileOf(k)))
        throw FieldError("no template \"" + k + "\" (no file " + JsonFile::displayName(k + ".json") + ")");
    // Usually inside a scene's or template's load already; a copy made while playing may get here too.
    return {k, transaction([&] { return loadNew(k); })};
}

std::shared_ptr<const TemplateAsset> TemplateLibrary::forInstance(const std::string& path) {
    checkRoot();
    std::string k = key(path);
    checkName(k);
    // An instance needs the finished tree, so one still loading would contain itself. With A, B
    // and C on the stack and B asked for, A is skipped and the message reads "B -> C -> B".
    if (loading_.count(k)) {
        std::string chain;
        bool in = false;
        for (auto& s : stack_) {
            in = in || s == k;
            if (in) chain += s + " -> ";
        }
        throw FieldError("template cycle: " + chain + k);
    }
    if (auto it = cache_.find(k); it != cache_.end()) return it->second;
    if (!std::filesystem::exists(fileOf(k)))
        throw FieldError("no template \"" + k + "\" (no file " + JsonFile::displayName(k + ".json") + ")");
    // Opens no transaction of its own: what it caches is settled by the load around it.
    return loadNew(k);
}

std::shared_ptr<TemplateAsset> TemplateLibrary::loadNew(const std::string& k) {
    // Each template here waits on the one it needs; a chain longer than objects may nest is a mistake.
    if (stack_.size() >= static_cast<std::size_t>(TreeCompiler::kMaxDepth))
        throw FieldError("templates need each other more than " + std::to_string(TreeCompiler::kMaxDepth) + " deep (from " +
                         stack_.front() + ")");
    std::string display = JsonFile::displayName(k + ".json");
    auto asset = std::make_shared<TemplateAsset>(k, display, JsonFile::read(fileOf(k), display));
    // Registered before compiling, so that references back to this template are found while it is
    // being worked on.
    loading_[k] = asset;
    stack_.push_back(k);
    try {
        TreeCompiler(*this, asset->compiled()).compileTemplate(asset->source());
        // One checking build: every field value, reference and file name is tried once here, so
        // copies made while playing skip all of it.
        TreeBuilder(*this).buildTemplate(*asset);
        // Set only after the trial build, because the builder skips its name checks and uses
        // stored look-ups once this is true.
        asset->compiled().checked = true;
    } catch (...) {
        // Without this a later attempt would take the failed template for one still loading and
        // report a cycle.
        loading_.erase(k);
        stack_.pop_back();
        throw;
    }
    loading_.erase(k);
    stack_.pop_back();
    cache_[k] = asset;
    added_.push_back(k);
    return asset;
}

// Either an .svg or a .png is enough. Only names that were found are remembered, so a missing
// sprite is looked for again on the next call.
bool TemplateLibrary::hasSprite(const std::string& name) {
    checkRoot();
    if (sprites_.count(name)) return true;
    auto svg = Resources::fileIn("sprites", name, ".svg");
    auto png = Resources::fileIn("sprites", name, ".png");
    if (!svg || !png) throw FieldError("sprite name \"" + name + "\" " + Resources::outsideText("sprites"));
    if (!std::filesystem::exists(*svg) && !std::filesystem::exists(*png)) return false;
    sprites_.insert(name);
    return true;
}

bool TemplateLibrary::hasSound(const std::string& name) {
    checkRoot();
    if (sounds_.count(name)) return true;
    auto wav = Resources::fileIn("sounds", name, ".wav");
    if (!wav) throw FieldError("sound name \"" + name + "\" " + Resources::outsideText("sounds"));
    // As with sprites, a miss is not remembered.
    if (!std::filesystem::exists(*wav)) return false;
    sounds_.insert(name);
    return true;
}

}  // namespace sluice
