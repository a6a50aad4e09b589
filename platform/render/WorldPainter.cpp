/*
 * Turns the loaded scenes into one sorted list and paints it back to front. prepare() walks the
 * object trees, puts liquid drops into screen px, sorts, and looks for the topmost sprite that
 * hides what lies below; paint() starts there and lets paintBack() reuse a kept picture of the
 * backdrop. The list holds raw pointers into the scenes and the drops already use prepare()'s
 * view, so paint() must follow with the same view while those components still exist. Untiled
 * sprites, particles and skeleton parts without an image end in sprite(); tiles and other parts go
 * straight to Painter.
 */
#include "platform/render/WorldPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ParticleEffect.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawPose.h"
#include "platform/render/LiquidDrop.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteRenderer.h"

namespace sluice {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
const Color kMissing = Color::rgb(255, 0, 255);

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Whether a box of that size around a screen point can show at all.
bool onScreen(Vec2 c, float w, float h) {
    // Half the diagonal is at most 0.5 * (w + h), so this reach holds the box at any angle: 100 x
    // 100 reaches 71 px at 45 degrees, and 150 are allowed.
    float reach = 0.75f * (std::fabs(w) + std::fabs(h));
    return c.x + reach >= 0 && c.y + reach >= 0 && c.x - reach <= Input::kScreenWidth && c.y - reach <= Input::kScreenHeight;
}
}  // namespace

Vec2 WorldView::toScreen(Vec2 w) const {
    return {Input::kScreenWidth * 0.5f + (w.x - centre.x) * pixelsPerUnit, Input::kScreenHeight * 0.5f - (w.y - centre.y) * pixelsPerUnit};
}

void WorldPainter::draw(const SceneManager& scenes, const WorldView& view, float time) {
    prepare(scenes, view);
    paint(view, time);
}

bool WorldPainter::prepare(const SceneManager& scenes, const WorldView& view) {
    items_.clear();
    looseScreen_.clear();
    for (auto& l : liquids_) l.clear();
    // One counter runs through all the scenes, so at equal sortingOrder a later scene is drawn
    // over an earlier one.
    int tree = 0;
    for (Scene* s : scenes.loadedScenes())
        for (auto& root : s->roots()) collect(*root, view, tree);
    // All drops of a style are painted as one body, so each style in use adds a single item,
    // placed by its lowest sortingOrder and the tree number of its first drop.
    for (int s = 0; s < 3; ++s)
        if (!liquids_[s].empty()) items_.push_back({liquidOrder_[s], liquidTree_[s], Kind::Liquid, nullptr, s});

    // Stable, because components of one object share a tree number: with equal orders they keep
    // the order in which they were collected.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.tree < b.tree;
    });
    from_ = 0;
    covered_ = false;
    // Searched from the top down, so the first hit hides the most; the items before it are never
    // painted.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].kind == Kind::Sprite && covers(*static_cast<const SpriteRenderer*>(items_[i].what), view)) {
            from_ = i;
            covered_ = true;
            return true;
        }
    return false;
}

std::size_t WorldPainter::paintBack(const WorldView& view) {
    // A backdrop under a full-screen layer of light and shade stays as it is frame after frame:
    // the screen the two make is kept, and put back while they stay the same.
    back_.clear();
    std::size_t end = from_;
    for (; end < items_.size() && items_[end].kind == Kind::Sprite; ++end) {
        const auto& sr = *static_cast<const SpriteRenderer*>(items_[end].what);
        const std::string& name = sr.sprite().name;
        // Ends the run at the first layer that cannot be compared as one full-screen image;
        // paint() draws that one and the rest as usual.
        if (sr.drawMode() == SpriteRenderer::DrawMode::Tiled || Sprites::flatColour(name)) break;
        Placed p = place(sr, view);
        if (p.degrees != 0 || p.centre.x - p.w * 0.5f > 0.5f || p.centre.y - p.h * 0.5f > 0.5f ||
            p.centre.x + p.w * 0.5f < Input::kScreenWidth - 0.5f || p.centre.y + p.h * 0.5f < Input::kScreenHeight - 0.5f)
            break;
        SpriteImage img = sprites_.get(name, p.w, p.h, !p.flipX && !sr.flipY());
        if (!img) break;
        back_.push_back({name, img.texture, img.fitted, img.w, img.h, p.centre, p.w, p.h, p.flipX, sr.flipY(), sr.color()});
    }
    // A single layer costs no more to draw than to put back, so the kept screen is dropped and
    // paint() starts at the covering sprite itself.
    if (end - from_ < 2 || !painter_.canKeepScreen()) {
        if (!kept_.empty()) painter_.dropKeptScreen();
        kept_.clear();
        return from_;
    }
    // The comparison includes the texture pointers, so a layer whose image was replaced counts as
    // changed even when it has not moved.
    if (back_ == kept_ && painter_.putScreenBack()) return end;
    for (std::size_t i = from_; i < end; ++i) drawSprite(*static_cast<const SpriteRenderer*>(items_[i].what), view);
    // Kept once the layers have stayed put for a frame (not while the camera moves).
    if (back_ == last_) {
        painter_.keepScreen();
        kept_ = back_;
    }
    last_.swap(back_);
    return end;
}

void WorldPainter::paint(const WorldView& view, float time) {
    // Without a covering sprite from_ is 0 and the whole list is painted.
    for (std::size_t i = covered_ ? paintBack(view) : from_; i < items_.size(); ++i) {
        const Item& it = items_[i];
        switch (it.kind) {
            case Kind::Sprite: drawSprite(*static_cast<const SpriteRenderer*>(it.what), view); break;
            case Kind::Skeleton: drawSkeleton(*static_cast<const SkeletonAnimation*>(it.what), view); break;
            case Kind::Particles: {
                auto& fx = *static_cast<const ParticleEffect*>(it.what);
                drawParticles(fx.particles(), &view);
                break;
            }
            case Kind::Liquid:
                liquidPainter_.draw(painter_.sdl(), static_cast<LiquidStyle>(it.style), liquids_[it.style], time,
                                    painter_.handScreen());
                break;
        }
    }
}

void WorldPainter::collect(const SceneObject& o, const WorldView& view, int& tree) {
    // Leaves out the children too, as does the Canvas test below; neither uses up a tree number.
    if (!o.activeSelf()) return;
    // UI trees are drawn by the UI pass.
    if (o.getComponent<Canvas>()) return;
    // Numbered before the children, so at equal sortingOrder a child is drawn over its parent.
    int here = tree++;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
            items_.push_back({sr->sortingOrder(), here, Kind::Sprite, sr, 0});
        } else if (auto* sa = dynamic_cast<SkeletonAnimation*>(comp)) {
            items_.push_back({sa->sortingOrder(), here, Kind::Skeleton, sa, 0});
        } else if (auto* fx = dynamic_cast<ParticleEffect*>(comp)) {
            if (fx->particles().empty()) continue;
            if (fx->space() == ParticleEffect::Space::World)
                items_.push_back({fx->sortingOrder(), here, Kind::Particles, fx, 0});
            else
                looseScreen_.push_back(fx);
        } else if (auto* drop = dynamic_cast<LiquidDrop*>(comp)) {
            // Indexes the three-entry arrays directly, so a style's value has to stay within 0 to
            // 2.
            int s = static_cast<int>(drop->style);
            // An empty list marks the first drop of the style, so order and tree must be settled
            // before the push_back below.
            if (liquids_[s].empty() || drop->sortingOrder < liquidOrder_[s]) liquidOrder_[s] = drop->sortingOrder;
            if (liquids_[s].empty()) liquidTree_[s] = here;
            DrawPose pose(o);
            // The rotation changes sign because world y points up and screen y down.
            liquids_[s].push_back({view.toScreen(pose.position()), drop->radius * view.pixelsPerUnit, -pose.rotation(), drop->seed()});
        }
    }
    for (auto& ch : o.children()) collect(*ch, view, tree);
}

void WorldPainter::sprite(const std::string& name, Vec2 centre, float w, float h, float degrees, bool flipX, bool flipY,
                          Color tint) {
    if (!onScreen(centre, w, h)) return;
    // A plain fill has no angle, so a turned flat colour goes on to the sprite cache instead.
    if (auto flat = Sprites::flatColour(name); flat && degrees == 0) {
        painter_.fillRect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h, times(tint, *flat));
        return;
    }
    SDL_FPoint pivot{w * 0.5f, h * 0.5f};
    SpriteImage img = sprites_.get(name, w, h, degrees == 0 && !flipX && !flipY);
    // An image still on its way is left out for this frame rather than shown as missing.
    if (img.pending) return;
    if (!img) {
        // Shows where art is missing; turned like the sprite would be.
        Vec2 ax = Vec2{w * 0.5f, 0}.rotated(-degrees), ay = Vec2{0, h * 0.5f}.rotated(-degrees);
        painter_.fillQuad(centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay, times(kMissing, {1, 1, 1, tint.a}));
        return;
    }
    painter_.image(img, centre.x - w * 0.5f, centre.y - h * 0.5f, w, h, -degrees, pivot, flipX, flipY, tint);
}

WorldPainter::Placed WorldPainter::place(const SpriteRenderer& sr, const WorldView& view) const {
    Vec2 nat = Sprites::naturalSize(sr.sprite().name);
    // A sprite of unknown natural size takes the renderer's own size, or half a unit when that is
    // zero: a 50 px box at 100 px per unit.
    Vec2 size = nat.x > 0 ? sr.drawSize(nat) : (sr.size().x != 0 || sr.size().y != 0 ? sr.size() : Vec2{0.5f, 0.5f});
    DrawPose pose(sr.object());
    Vec2 c = pose.position();
    Vec2 ex = pose.localToWorld({size.x * 0.5f, 0}) - c, ey = pose.localToWorld({0, size.y * 0.5f}) - c;
    // A negative cross product means the pose mirrors. The mirroring moves into flipX and ex is
    // turned back: scale (-1, 1) gives 0 degrees and a flip, scale (1, -1) a half turn and a flip,
    // which together are a vertical flip.
    bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    if (mirrored) ex = -ex;
    float w = 2 * ex.length() * view.pixelsPerUnit, h = 2 * ey.length() * view.pixelsPerUnit;
    return {view.toScreen(c), w, h, std::atan2(ex.y, ex.x) / kDeg, sr.flipX() != mirrored};
}

bool WorldPainter::covers(const SpriteRenderer& sr, const WorldView& view) {
    const std::string& name = sr.sprite().name;
    // Anything that may let the screen show through is refused, since what lies below a covering
    // sprite is not drawn.
    if (sr.drawMode() == SpriteRenderer::DrawMode::Tiled || Painter::toSdl(sr.color()).a != 255 || !Sprites::exists(name))
        return false;
    Placed p = place(sr, view);
    // Within half a pixel: a sprite at its own size goes on whole pixels.
    if (p.degrees != 0 || p.centre.x - p.w * 0.5f > 0.5f || p.centre.y - p.h * 0.5f > 0.5f ||
        p.centre.x + p.w * 0.5f < Input::kScreenWidth - 0.5f || p.centre.y + p.h * 0.5f < Input::kScreenHeight - 0.5f)
        return false;
    if (auto flat = Sprites::flatColour(name)) return Painter::toSdl(*flat).a == 255;
    return sprites_.get(name, p.w, p.h).opaque;
}

void WorldPainter::drawSprite(const SpriteRenderer& sr, const WorldView& view) {
    Vec2 nat = Sprites::naturalSize(sr.sprite().name);
    // A tiled sprite without a natural size has no tile to repeat and is drawn as one box through
    // place().
    if (sr.drawMode() == SpriteRenderer::DrawMode::Tiled && nat.x > 0) {
        drawTiled(sr, view, nat, sr.drawSize(nat));
        return;
    }
    Placed p = place(sr, view);
    sprite(sr.sprite().name, p.centre, p.w, p.h, p.degrees, p.flipX, sr.flipY(), sr.color());
}

void WorldPainter::warm(const SceneObject& o, const WorldView& view) {
    // collect() stops at a canvas, so nothing below one would be drawn here.
    if (o.getComponentInParent<Canvas>()) return;
    for (auto& c : o.components()) {
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            const std::string& name = sr->sprite().name;
            Vec2 nat = Sprites::naturalSize(name);
            if (nat.x <= 0) continue;
            if (sr->drawMode() == SpriteRenderer::DrawMode::Tiled) {
                DrawPose pose(o);
                Vec2 at = pose.position();
                float sx = (pose.localToWorld({1, 0}) - at).length() * view.pixelsPerUnit;
                float sy = (pose.localToWorld({0, 1}) - at).length() * view.pixelsPerUnit;
                // Has to match the size drawTiled() asks for, one tile and not the whole box: a 64
                // px sprite at scale 1 and 100 px per unit is warmed at 64 px.
                sprites_.warm(name, nat.x / 100.0f * sx, nat.y / 100.0f * sy);
            } else {
                Placed p = place(*sr, view);
                sprites_.warm(name, p.w, p.h);
            }
        } else if (auto* sa = dynamic_cast<const SkeletonAnimation*>(c.get())) {
            parts_.clear();
            sa->pose(parts_);
            for (const PosedPart& p : parts_)
                sprites_.warm(p.sprite.name, std::fabs(p.size.x) * view.pixelsPerUnit, std::fabs(p.size.y) * view.pixelsPerUnit);
        }
    }
}

// Whole tiles at the sprite's natural size from the top left of the box; the last row and column
// show the part of a tile that fits.
void WorldPainter::drawTiled(const SpriteRenderer& sr, const WorldView& view, Vec2 nat, Vec2 size) {
    const SceneObject& o = sr.object();
    DrawPose pose(o);
    Vec2 c = pose.position();
    Vec2 ex = pose.localToWorld({1, 0}) - c, ey = pose.localToWorld({0, 1}) - c;  // per local unit
    bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    bool flipX = sr.flipX() != mirrored, flipY = sr.flipY();
    float sx = ex.length() * view.pixelsPerUnit, sy = ey.length() * view.pixelsPerUnit;  // px per local unit
    float degrees = std::atan2(mirrored ? -ex.y : ex.y, mirrored ? -ex.x : ex.x) / kDeg;
    // 100 sprite pixels make one local unit, so a 64 px tile is 0.64 units wide.
    Vec2 tile = nat / 100.0f;
    float w = std::fabs(size.x), h = std::fabs(size.y);
    if (w <= 0 || h <= 0 || tile.x <= 0 || tile.y <= 0) return;
    // Bounded, so that a mistyped size cannot stall the frame.
    int cols = std::min(256, static_cast<int>(std::ceil(w / tile.x - 1e-4f)));
    // The small allowance keeps a quotient such as 3.00001, left by float rounding, from adding a
    // fourth row of almost no height.
    int rows = std::min(256, static_cast<int>(std::ceil(h / tile.y - 1e-4f)));
    SpriteImage img = sprites_.get(sr.sprite().name, tile.x * sx, tile.y * sy);
    if (img.pending) return;
    bool straight = std::fabs(degrees) < 1e-3f;
    Color tint = sr.color();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // In the sprite's own unflipped frame, from its top left, y down.
            float x0 = i * tile.x, x1 = std::min(w, x0 + tile.x);
            float y0 = j * tile.y, y1 = std::min(h, y0 + tile.y);
            // The share of the tile that fits: in a box 1.5 high with 0.64 tiles the third row
            // runs from 1.28 to 1.5, about 0.34 of a tile, so 22 of 64 image rows are shown.
            float fx = (x1 - x0) / tile.x, fy = (y1 - y0) / tile.y;
            // The tile's centre in the object's local space (x right, y up).
            Vec2 local{-w * 0.5f + (x0 + x1) * 0.5f, h * 0.5f - (y0 + y1) * 0.5f};
            // Flags turn the layout round within the box; a mirroring scale is in the pose already.
            if (sr.flipX()) local.x = -local.x;
            // Moves the tile to the opposite side of the box; the flags passed to part() then flip
            // the picture inside it, and both are needed to flip the whole.
            if (sr.flipY()) local.y = -local.y;
            Vec2 centre = view.toScreen(pose.localToWorld(local));
            float tw = (x1 - x0) * sx, th = (y1 - y0) * sy;
            if (!onScreen(centre, tw, th)) continue;
            if (!img) {
                painter_.fillRect(centre.x - tw * 0.5f, centre.y - th * 0.5f, tw, th, kMissing);
                continue;
            }
            // At least one source pixel, however thin the last strip is.
            SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(img.w * fx))), std::max(1, static_cast<int>(std::lround(img.h * fy)))};
            float left = centre.x - tw * 0.5f, top = centre.y - th * 0.5f;
            if (straight) {
                // Whole pixels, so neighbouring tiles meet without a seam.
                float l = std::round(left), t = std::round(top);
                // Rounds the far edge, not the width: a tile from 10.4 to 74.9 covers 10 to 75,
                // and its neighbour starts at 75 as well.
                tw = std::round(left + tw) - l;
                th = std::round(top + th) - t;
                left = l;
                top = t;
            }
            painter_.part(img, src, left, top, tw, th, -degrees, {tw * 0.5f, th * 0.5f}, flipX, flipY, tint);
        }
}

void WorldPainter::drawSkeleton(const SkeletonAnimation& sa, const WorldView& view) {
    parts_.clear();
    sa.pose(parts_);
    DrawPose pose(sa.object());
    for (const PosedPart& p : parts_) {
        // A negative width means a mirrored part; the size itself is used without its sign.
        bool mirrored = p.size.x < 0;
        float w = std::fabs(p.size.x) * view.pixelsPerUnit, h = std::fabs(p.size.y) * view.pixelsPerUnit;
        if (w <= 0 || h <= 0) continue;
        Vec2 at = view.toScreen(pose.fromWorld(p.position));
        float degrees = pose.rotation(p.rotation);
        // The pivot in the drawn (possibly mirrored) box.
        SDL_FPoint pivot{(mirrored ? 1 - p.pivot.x : p.pivot.x) * w, p.pivot.y * h};
        // Doubled because the box hangs from its pivot, which may sit at a corner, and not from
        // its centre.
        if (!onScreen(at, 2 * w, 2 * h)) continue;
        SpriteImage img = sprites_.get(p.sprite.name, w, h);
        if (img.pending) continue;
        if (!img) {
            // sprite() wants a centre, so the way from pivot to centre is turned along: a 40 x 100
            // part with its pivot at (0.5, 1) is centred 50 px above it when upright.
            Vec2 centre = at + Vec2{w * 0.5f - pivot.x, h * 0.5f - pivot.y}.rotated(-degrees);
            sprite(p.sprite.name, centre, w, h, degrees, false, false, p.tint);
            continue;
        }
        painter_.image(img, at.x - pivot.x, at.y - pivot.y, w, h, -degrees, pivot, mirrored, false, p.tint);
    }
}

void WorldPainter::drawParticles(const std::vector<Particle>& particles, const WorldView* view) {
    for (const Particle& p : particles) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        Vec2 at = view ? view->toScreen(p.position) : p.position;
        float s = view ? p.size * view->pixelsPerUnit : p.size;
        // The longer side gets the size; the sprite keeps its shape.
        Vec2 nat = Sprites::naturalSize(p.sprite.name);
        float w = s, h = s;
        // Shrinks the shorter side: size 80 with a 200 x 100 sprite gives 80 x 40. An unknown
        // natural size stays square.
        if (nat.x > 0 && nat.y > 0) (nat.x >= nat.y ? h : w) *= std::min(nat.x, nat.y) / std::max(nat.x, nat.y);
        sprite(p.sprite.name, at, w, h, p.rotation, false, false, p.color);
    }
}

}  // namespace sluice
