#pragma once
#include <memory>
#include <string>

namespace sluice {

/// A sprite by name (a file in resources/sprites/ without ".svg"). Drawing resolves it.
struct SpriteRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

/// A sound clip by name (a file in resources/sounds/ without ".wav"). The audio module resolves it.
struct SoundRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SoundRef&) const = default;
};

/// A loaded, checked template tree; opaque to game code, instantiated through Instantiate.
class TemplateAsset;

/// A template by resource path ("Templates/Hero", "Missions/Mission 7").
struct TemplateRef {
    std::string path;
    std::shared_ptr<const TemplateAsset> asset;
    bool empty() const { return !asset; }
};

}  // namespace sluice
