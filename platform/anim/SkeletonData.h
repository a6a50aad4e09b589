#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"
#include "platform/tween/Ease.h"

namespace sluice {

/// A character made of part sprites and its named animations, read from
/// resources/skeletons/<name>.json (motion) and resources/sprites/rigs.json (the parts' art:
/// files, sizes, joints, drawing order). Character space is px of the art, x right, y up,
/// origin at the centre between the feet; the art faces left.
class SkeletonData final {
public:
    /// One part of a skin: a sprite hung on its joint.
    struct Part {
        SpriteRef sprite;
        SpriteRef winSprite, loseSprite;  // heads only
        Vec2 size;    // px
        Vec2 pivot;   // px in the sprite, from its top-left, y down
        Vec2 at;      // the joint in character space
        float angle = 0;
        bool back = false;  // the far limb, drawn darker
        bool present = false;
    };
    struct Skin {
        std::string name;
        std::vector<Part> parts;  // by slot index
        std::vector<int> order;   // slot indexes, first drawn first
    };
    struct Slot {
        std::string name;
        int parent = -1;  // slot index; -1: the character's root
        bool hidden = false;
    };
    /// Keys [time, value], eased between.
    struct Channel {
        std::vector<std::pair<float, float>> keys;
        float sample(float t, float length, bool loop, EaseFn ease, float rest) const;
    };
    struct SpriteKey {
        float time = 0;
        std::string variant;  // "normal", "win", "lose" or a sprite name
    };
    struct Motion {
        Channel rot, x, y, sx, sy;
        Channel r, g, b, alpha;  // tint, 1 when not keyed
        std::vector<SpriteKey> sprites;
    };
    struct Animation {
        std::string name;
        float length = 1;
        EaseFn ease = Ease::inOutSine;
        Vec2 rootPivot;              // what the whole body turns about
        Motion root;                 // the whole character
        std::vector<Motion> slots;   // by slot index
        std::vector<int> show, hide; // slot indexes
    };

    std::string name;
    float height = 100;  // px, the standing height
    std::vector<Slot> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    /// The skin to use when asked for "default" (a goblin of the second look starts as such).
    std::string defaultSkin = "default";

    int slotIndex(const std::string& slot) const;
    const Skin* skin(const std::string& name) const;
    const Animation* animation(const std::string& name) const;

    /// Builds a skeleton from its file's JSON and the rigs file's JSON; throws
    /// std::runtime_error with a message naming what is wrong.
    static std::shared_ptr<const SkeletonData> parse(const std::string& name, const nlohmann::json& skeleton,
                                                     const nlohmann::json& rigs);
    /// The skeleton of that name from the resource folder, read once and kept; nullptr (logged
    /// once) when it cannot be read.
    static std::shared_ptr<const SkeletonData> load(const std::string& name);
    /// Forgets what load() kept (tests, a changed resource folder).
    static void clearCache();
};

}  // namespace sluice
