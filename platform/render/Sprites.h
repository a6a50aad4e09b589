#pragma once
#include <SDL.h>

#include <cstddef>
#include <deque>
#include <array>
#include <list>
#include <memory>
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
    /// Not missing, only not made yet (asynchronous cache): draw nothing this frame.
    bool pending = false;
    /// A copy already stretched to fittedW x fittedH, the box (cut to whole pixels) that the
    /// sprite keeps being drawn upright into: the software renderer would otherwise stretch the
    /// texture into it every frame. The same pixels as that stretch.
    SDL_Texture* fitted = nullptr;
    int fittedW = 0, fittedH = 0;
    /// On a software renderer: the textures' own pixels (ARGB8888), which the headless screen
    /// blends from directly.
    const Uint8* pixels = nullptr;
    int pitch = 0;
    const Uint8* fittedPixels = nullptr;
    int fittedPitch = 0;
    /// The stretched copy's parts, as `runs` are the texture's (large ones only).
    const std::vector<SpriteRun>* fittedRuns = nullptr;
    bool fittedOpaque = false;
    explicit operator bool() const { return texture != nullptr; }
};

/// The sprite cache. Sprites are resources/sprites/<name>.svg, rasterised to be drawn sharp, or
/// <name>.png (used as they are). An SVG has one texture per size step (sizeStep of the longer
/// side): made at the size it is first asked for, so a sprite that keeps its size draws without
/// scaling; a larger size in the same step remakes it once at the step's full size, which then
/// serves every size of the step, as an animated sprite needs. The least recently drawn textures
/// go when the cache is over its budget.
///
/// Made asynchronous (setAsync), SVGs are rasterised on a worker thread: until a sprite's texture
/// is ready, get() serves the nearest one the sprite has, or a `pending` image that draws nothing.
/// warm() asks for a texture ahead of its first drawing (a scene being loaded).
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
    /// The size step a sprite drawn `px` px along its longer side is rasterised in.
    static int sizeStep(float px);

    /// The sprite for drawing at w x h px; empty when the sprite is missing (logged once).
    /// `upright`: it is to be drawn unturned and unflipped in exactly that box, so a large one
    /// that keeps being asked for at one size its texture does not have gets a `fitted` copy
    /// (software renderers only, where stretching is paid every frame).
    SpriteImage get(const std::string& name, float w, float h, bool upright = false);
    /// Nine patches of a sprite in a box: `src` of the texture get(name, w, h) serves, each
    /// stretched to `dst` (from the box's top left; an empty one is left out).
    struct Patches {
        SDL_Rect src[9], dst[9];
        int w = 0, h = 0;  // the box
    };
    /// The patches put together in one copy of the box's size, drawn as one unscaled sprite: the
    /// same pixels as the nine stretched copies. Made once the box has been asked for a few times
    /// in a row at those sizes (software renderers only); until then, and for a small box, empty.
    SpriteImage framed(const std::string& name, float w, float h, const Patches& patches);
    /// Makes the texture get() would need for w x h, without drawing (asynchronous only): noted
    /// now, looked at by pump() a few milliseconds' worth a frame.
    void warm(const std::string& name, float w, float h);

    void setAsync(bool on);
    bool async() const { return worker_ != nullptr; }
    /// Takes in what the worker has rasterised; the renderer calls it every frame.
    void pump();
    /// Rasterisations asked for (or noted by warm()) and not yet taken in.
    std::size_t pendingCount() const { return inFlight_.size() + warmQueue_.size(); }
    /// Waits for the worker, then takes everything in.
    void finish();
    /// SVG rasterisations so far.
    long rasterisations() const { return rasterisations_; }

    /// Bytes of texture memory held, and the most it may hold before old textures go.
    std::size_t bytes() const { return bytes_; }
    std::size_t textureCount() const { return entries_.size(); }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void clear();

    /// A rasterised sprite before it becomes a texture (made on any thread).
    struct Prepared;

private:
    struct Entry {
        std::string key, name;
        int step = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
        std::vector<SpriteRun> runs;
        // The stretched copy, and the box last asked for with how many times in a row.
        SDL_Texture* fitted = nullptr;
        int fittedW = 0, fittedH = 0;
        int askedW = 0, askedH = 0, asked = 0;
        const Uint8* pixels = nullptr;
        int pitch = 0;
        const Uint8* fittedPixels = nullptr;
        int fittedPitch = 0;
        std::vector<SpriteRun> fittedRuns;
        bool fittedOpaque = false;
        // Nine patches put together, a few boxes of them (buttons of several sizes share a sprite).
        struct Framed {
            std::array<int, 74> key{};
            int asked = 0;
            long used = 0;
            SDL_Texture* texture = nullptr;
            const Uint8* pixels = nullptr;
            int pitch = 0;
            std::vector<SpriteRun> runs;
            bool opaque = false;
        };
        std::vector<Framed> framed;
    };
    using Lru = std::list<Entry>;
    class Worker;

    SpriteImage image(Lru::iterator it);
    void fit(Entry& e, int w, int h);
    /// A texture of the surface's pixels; on a software renderer one whose pixels stay at hand.
    SDL_Texture* texture(SDL_Surface* s, const Uint8** pixels, int* pitch);
    void release(Entry& e);
    /// The size to rasterise for w x h, the step, and whether an existing texture serves it.
    SpriteImage lookup(const std::string& name, float w, float h, bool warmOnly);
    SpriteImage install(Prepared&& p);
    const std::string& svgText(const std::string& name);
    void trim();

    SDL_Renderer* renderer_;
    bool software_ = false;
    Lru lru_;  // most recently used first
    std::unordered_map<std::string, Lru::iterator> entries_;
    std::unordered_map<std::string, std::string> svgText_;  // file contents, read once
    std::set<std::string> missingLogged_;
    std::set<std::string> inFlight_;  // keys the worker is making
    struct Warm {
        std::string name;
        float w, h;
    };
    std::deque<Warm> warmQueue_;
    std::unique_ptr<Worker> worker_;
    Lru::iterator served_;  // the entry image() last served
    long framedAsks_ = 0;
    long rasterisations_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 128u << 20;
};

}  // namespace sluice
