#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/anim/Particle.h"
#include "platform/anim/PosedPart.h"
#include "platform/engine/Math.h"
#include "platform/render/LiquidPainter.h"

namespace sluice {

class Painter;
class ParticleEffect;
class SceneManager;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
class Sprites;

/// The world as the camera sees it: world units (y up) to virtual screen px (y down).
struct WorldView {
    Vec2 centre;
    float pixelsPerUnit = 100;
    Vec2 toScreen(Vec2 w) const;
};

/// Draws the world of the loaded scenes: SpriteRenderers, posed characters, world-space
/// particles and liquid bodies, sorted by sortingOrder and then by tree order, bodies at their
/// positions between physics steps. Screen-space effects outside any canvas are kept for the
/// caller to draw above the world.
class WorldPainter final {
public:
    WorldPainter(Painter& painter, Sprites& sprites) : painter_(painter), sprites_(sprites) {}

    void draw(const SceneManager& scenes, const WorldView& view, float time);
    /// Gathers and sorts what is to be drawn; true when an opaque upright sprite fills the screen
    /// (the backdrop): paint() then starts there, and the screen needs no clearing.
    bool prepare(const SceneManager& scenes, const WorldView& view);
    void paint(const WorldView& view, float time);
    /// Asks the sprite cache for what the sprites and characters of `o` (active or not) will
    /// need at their present places.
    void warm(const SceneObject& o, const WorldView& view);

    /// Particles of an effect, in world units (with `view`) or screen px (without).
    void drawParticles(const std::vector<Particle>& particles, const WorldView* view);
    /// A sprite into the w x h box at screen `centre`, turned `degrees` counter-clockwise;
    /// a missing sprite shows as a magenta box.
    void sprite(const std::string& name, Vec2 centre, float w, float h, float degrees, bool flipX, bool flipY,
                Color tint);

    /// Screen-space effects seen by the last draw() that sit under no canvas.
    const std::vector<const ParticleEffect*>& looseScreenEffects() const { return looseScreen_; }
    /// Liquid drops drawn by the last draw(), per style.
    std::size_t dropsDrawn(LiquidStyle s) const { return liquids_[static_cast<int>(s)].size(); }

private:
    enum class Kind { Sprite, Skeleton, Particles, Liquid };
    struct Item {
        int order;
        int tree;
        Kind kind;
        const void* what;
        int style;
    };

    void collect(const SceneObject& o, const WorldView& view, int& tree);
    void drawSprite(const SpriteRenderer& sr, const WorldView& view);
    /// Where a sprite (not tiled) goes on the screen.
    struct Placed {
        Vec2 centre;
        float w, h, degrees;
        bool flipX;
    };
    Placed place(const SpriteRenderer& sr, const WorldView& view) const;
    bool covers(const SpriteRenderer& sr, const WorldView& view);
    void drawTiled(const SpriteRenderer& sr, const WorldView& view, Vec2 nat, Vec2 localSize);
    void drawSkeleton(const SkeletonAnimation& sa, const WorldView& view);
    /// Draws the covering sprite and the full-screen ones right above it, or puts back the screen
    /// they made when nothing of them changed; the index of the first item left to draw.
    std::size_t paintBack(const WorldView& view);
    /// What a sprite at the back is drawn with and where.
    struct BackLayer {
        std::string name;
        const void* texture;
        const void* fitted;
        int texW, texH;
        Vec2 centre;
        float w, h;
        bool flipX, flipY;
        Color tint;
        bool operator==(const BackLayer&) const = default;
    };

    Painter& painter_;
    Sprites& sprites_;
    std::vector<Item> items_;
    std::size_t from_ = 0;
    bool covered_ = false;  // items_[from_] covers the screen
    std::vector<BackLayer> back_, last_, kept_;
    std::array<std::vector<LiquidSample>, 3> liquids_;
    std::array<int, 3> liquidOrder_{}, liquidTree_{};
    LiquidPainter liquidPainter_;
    std::vector<PosedPart> parts_;
    std::vector<const ParticleEffect*> looseScreen_;
};

}  // namespace sluice
