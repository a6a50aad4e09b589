#pragma once
#include <SDL.h>

#include <vector>

#include "platform/engine/Math.h"

namespace sluice {

struct SpriteImage;

/// Plain drawing on an SDL renderer in pixels of the virtual screen (origin top left, y down):
/// filled shapes go through SDL_RenderGeometry so they look the same on every SDL renderer.
/// Angles here are screen degrees, clockwise, as SDL takes them.
class Painter final {
public:
    explicit Painter(SDL_Renderer* renderer) : sdl_(renderer) {}
    ~Painter() { dropKeptScreen(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    /// The surface the renderer draws on when it is a software one on a surface (headless): a
    /// see-through black fill then darkens its pixels directly, a few times quicker than SDL's.
    void setScreen(SDL_Surface* screen) { screen_ = screen; }

    static SDL_Color toSdl(Color c);

    /// On whole pixels it is a plain fill (much quicker in software than triangles); a see-through
    /// black one darkens what is under it without blending.
    void fillRect(float x, float y, float w, float h, Color c);
    /// A convex polygon, fanned from its first point.
    void fillConvex(const Vec2* points, int count, Color c);
    void fillQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
        Vec2 q[4] = {a, b, c, d};
        fillConvex(q, 4, color);
    }
    void fillCircle(Vec2 centre, float radius, Color c);
    /// A ring from `inner` to `outer` radius.
    void fillRing(Vec2 centre, float inner, float outer, Color c);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    /// A straight stroke `width` px wide.
    void line(Vec2 a, Vec2 b, float width, Color c);
    /// Outline of a closed polygon.
    void polyline(const Vec2* points, int count, bool closed, float width, Color c);

    /// A texture region (`src` in texels, nullptr: all of it) into the rectangle at x, y (top
    /// left) of size w x h, turned by `degrees` about `pivot` (px from the rect's top left).
    /// An `opaque` texture drawn unfaded and unturned is copied without blending.
    void texture(SDL_Texture* tex, const SDL_Rect* src, float x, float y, float w, float h, float degrees,
                 SDL_FPoint pivot, bool flipX, bool flipY, Color tint, bool opaque = false);
    /// A whole sprite as texture() draws it; upright and unflipped at its own size (within a
    /// pixel) it goes on whole pixels without scaling, and a large one skips its empty parts and
    /// copies its solid parts without blending.
    void image(const SpriteImage& img, float x, float y, float w, float h, float degrees, SDL_FPoint pivot, bool flipX,
               bool flipY, Color tint);
    /// The part `src` of a sprite as texture() draws it; upright at its own size on whole pixels
    /// (tiles, the corners of nine patches) it is copied as image() copies.
    void part(const SpriteImage& img, const SDL_Rect& src, float x, float y, float w, float h, float degrees, SDL_FPoint pivot,
              bool flipX, bool flipY, Color tint);
    /// The headless screen when this painter may write its pixels itself right now (ARGB, the
    /// whole screen in view, nothing clipped); otherwise nullptr.
    SDL_Surface* handScreen() const;
    /// Headless only: a copy of the screen as it is now, put back in a later frame instead of
    /// drawing again what made it (the layers at the back that do not change).
    bool canKeepScreen() const;
    void keepScreen();
    /// False when nothing is kept.
    bool putScreenBack();
    void dropKeptScreen();
    std::size_t keptBytes() const { return kept_ ? static_cast<std::size_t>(kept_->pitch) * kept_->h : 0; }
    /// Textured triangles with per-vertex colour (fills, slices, anything not a plain rect).
    void triangles(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);

private:
    void draw(SDL_Texture* tex, bool opaque);

    /// Whether the screen is a surface of ARGB pixels this painter may write itself.
    bool byHand() const;
    void darken(const SDL_Rect& r, Uint8 keep);
    /// `src` of a texture unscaled at x, y, tinted, blended or not. Headless, a blended one with
    /// the texture's `pixels` at hand is done here, as SDL would do it but a few times quicker.
    void copy(SDL_Texture* tex, const Uint8* pixels, int pitch, const SDL_Rect& src, int x, int y, SDL_Color col, bool blend);
    static void blendPixels(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h);
    static void blendTinted(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h, SDL_Color tint);
    /// Each colour byte of w x h pixels times keep / 255, cut down; the byte at `alphaByte` of
    /// each pixel stays.
    static void darkenPixels(Uint8* first, int pitch, int w, int h, int alphaByte, Uint8 keep);

    SDL_Renderer* sdl_;
    SDL_Surface* screen_ = nullptr;
    SDL_Surface* kept_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
};

}  // namespace sluice
