#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Assets.h"

namespace sluice {

class TemplateAsset;

/// The loaded templates of the resource folder, each parsed, compiled and checked once. Also
/// knows which sprites and sounds exist. Cleared when the resource root changes. One per engine
/// context: instance() is the current context's.
class TemplateLibrary final {
public:
    static TemplateLibrary& instance();
    /// For the engine context; the game uses instance().
    TemplateLibrary() = default;

    /// A template by resource path ("Templates/Coin"); throws DataError when it is missing or bad.
    TemplateRef load(const std::string& path);
    /// For a template field of a file being loaded: missing is the field's fault (FieldError);
    /// a template still being loaded is handed out as it is (a drop may spawn drops).
    TemplateRef forField(const std::string& path);
    /// For an instance in a file being compiled: missing or already being loaded further up
    /// (a cycle) is the object's fault (FieldError).
    std::shared_ptr<const TemplateAsset> forInstance(const std::string& path);

    /// Runs one whole load (a scene, a template); when it throws, the templates it cached go again.
    template <class F>
    auto transaction(F&& load) {
        begin();
        try {
            auto result = load();
            end(true);
            return result;
        } catch (...) {
            end(false);
            throw;
        }
    }

    /// Whether the sprite or sound file is there; throws FieldError for a name that leads out of
    /// its folder.
    bool hasSprite(const std::string& name);
    bool hasSound(const std::string& name);
    void clear();

private:
    void checkRoot();
    void begin();
    void end(bool ok);
    std::shared_ptr<TemplateAsset> loadNew(const std::string& key);
    static std::string key(const std::string& path);
    std::filesystem::path fileOf(const std::string& key) const;
    /// Throws FieldError when the template name leads out of the resource folder.
    void checkName(const std::string& key) const;

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const TemplateAsset>> cache_;
    std::unordered_map<std::string, std::shared_ptr<const TemplateAsset>> loading_;
    std::vector<std::string> stack_;  // templates being loaded, outermost first
    std::vector<std::string> added_;  // cached during the current outermost load
    int depth_ = 0;
    std::unordered_set<std::string> sprites_, sounds_;
};

}  // namespace sluice
