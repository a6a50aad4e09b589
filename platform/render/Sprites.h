#pragma once
#include <SDL.h>

#include <cstddef>
#include <list>
#include <set>
#include <string>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace sluice {

/// A part of a large texture, all see-through pixels or none: a full-screen layer drawn upright
/// at its own size skips its empty parts and copies its solid parts without blending.
struct SpriteRun {
    SDL_Rect rect;
    bool opaque;
};

/// A sprite made ready for drawing: the texture and its size in texels.
struct SpriteImage {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    /// No see-through pixel: drawn without blending when not faded (much quicker in software).
    bool opaque = false;
    /// Large textures only: the parts with something to draw, in rows from the top.
    const std::vector<SpriteRun>* runs = nullptr;
    explicit operator bool() const { return texture != nullptr; }
};

/// The sprite cache. Sprites are resources/sprites/<name>.svg (rasterised at the size they are
/// drawn, rounded up to a size step, one texture per step, so shapes stay sharp; a sprite asked
/// for again at the very same size, as most are frame after frame, gets a texture of exactly that
/// size, which draws without scaling) or <name>.png (used as they are). The least recently drawn
/// textures go when the cache is over its budget.
class Sprites final {
public:
    explicit Sprites(SDL_Renderer* renderer);
    ~Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    /// The sprite's own size in px (an SVG's width and height); {0, 0} when there is no such sprite.
    /// Needs no renderer.
    static Vec2 naturalSize(const std::string& name);
    static bool exists(const std::string& name);
    /// The one colour of a small sprite whose every pixel is the same ("white"): such sprites
    /// are drawn as plain fills, never rasterised at their drawn size. Needs no renderer.
    static std::optional<Color> flatColour(const std::string& name);
    /// The size step a sprite drawn `px` px along its longer side is rasterised at.
    static int sizeStep(float px);

    /// The sprite for drawing at w x h px; empty when the sprite is missing (logged once).
    SpriteImage get(const std::string& name, float w, float h);

    /// Bytes of texture memory held, and the most it may hold before old textures go.
    std::size_t bytes() const { return bytes_; }
    std::size_t textureCount() const { return entries_.size(); }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void clear();

private:
    struct Entry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
        std::vector<SpriteRun> runs;
    };
    using Lru = std::list<Entry>;

    /// Rasterises an SVG to fit w x h (keeping its shape), or loads the PNG when w is 0.
    SpriteImage load(const std::string& name, const std::string& key, int w, int h);
    void trim();

    SDL_Renderer* renderer_;
    Lru lru_;  // most recently used first
    std::unordered_map<std::string, Lru::iterator> entries_;
    std::unordered_map<std::string, std::string> svgText_;  // file contents, read once
    std::set<std::string> missingLogged_;
    std::unordered_map<std::string, int> sightings_;  // exact sizes asked for, not yet made
    std::size_t bytes_ = 0;
    std::size_t budget_ = 128u << 20;
};

}  // namespace sluice
