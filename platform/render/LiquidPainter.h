#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/LiquidDrop.h"

namespace sluice {

/// One drop as drawn: centre and radius in virtual screen px, turn in screen degrees.
struct LiquidSample {
    Vec2 position;
    float radius = 10;
    float rotation = 0;
    std::uint32_t seed = 0;
};

/// Draws every drop of one style as one continuous body: a coarse density field over the drops'
/// bounding box (a smooth bump per drop), cut at a few thresholds and traced with marching
/// squares into filled triangles (SDL_RenderGeometry), plus each style's own edge and texture:
/// water a wavy light top rim and bubbles, lava a glow and a bright core with dark crust spots,
/// rock an angular dark outline with facets and cracks. Buffers are kept between frames.
class LiquidPainter final {
public:
    /// Draws the body; `time` (seconds) moves ripples, glow and crust. With `screen` (the
    /// headless screen, when it may be written by hand) the see-through layers blend into it
    /// directly, the same pixels SDL's renderer would leave.
    void draw(SDL_Renderer* renderer, LiquidStyle style, const std::vector<LiquidSample>& drops, float time,
              SDL_Surface* screen = nullptr);

    /// The density at a point in px of the last field built (0 outside it); tests and tuning.
    float density(Vec2 p) const;
    /// Triangles sent by the last draw.
    int lastTriangles() const { return triangles_; }

    /// The density cut that makes the body's edge.
    static constexpr float kSurface = 0.55f;

private:
    struct Crossing {
        Vec2 point;
        Vec2 inward;  // unit, towards denser
    };

    void buildField(const std::vector<LiquidSample>& drops, float cell, int screenW, int screenH);
    /// How far inside the body each grid point is, in px (0 outside): inner shades follow the
    /// edge at a steady depth however tightly the drops pack. `wobble(x, y)` px is added to it.
    template <class WobbleFn>
    void buildDepth(WobbleFn wobble);
    /// Appends the region of `grid` above `threshold`; `smooth` places edge points by
    /// interpolation (rounded outlines) instead of at edge middles (angular ones). With
    /// `keepEdges` its edge segments go to `edges_`.
    void fillLevel(const std::vector<float>& grid, float threshold, SDL_Color colour, bool smooth, bool keepEdges);
    /// A band along the last traced edges, `width(point, inward)` px inwards (negative:
    /// outwards), coloured `near(point, inward)` on the edge and `far(...)` at its other side.
    template <class WidthFn, class NearFn, class FarFn>
    void edgeBand(WidthFn width, NearFn near, FarFn far);
    Crossing crossing(const std::vector<float>& grid, int ax, int ay, int bx, int by, float threshold, bool smooth) const;
    Vec2 gradientAt(int x, int y) const;
    float at(int x, int y) const { return field_[static_cast<std::size_t>(y) * nx_ + x]; }
    /// Draws what the last layer appended: its opaque inner runs as plain rectangles (much the
    /// quickest fill on the software renderer), then its triangles.
    void flush();

    void appendConvex(const Vec2* p, int n, SDL_Color c);
    void appendCircle(Vec2 centre, float radius, SDL_Color c, int segments);
    void appendLine(Vec2 a, Vec2 b, float width, SDL_Color c);

    void drawWater(const std::vector<LiquidSample>& drops, float time);
    void drawLava(const std::vector<LiquidSample>& drops, float time);
    void drawRock(const std::vector<LiquidSample>& drops, float time);

    std::vector<float> field_;
    std::vector<float> depth_;
    int nx_ = 0, ny_ = 0;
    float cell_ = 5;
    Vec2 origin_;
    std::vector<std::pair<Crossing, Crossing>> edges_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<SDL_FRect> runs_;
    SDL_Color runColour_{};
    bool seeThrough_ = false;  // some vertex of the batch is not opaque
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* screen_ = nullptr;
    int triangles_ = 0;
};

}  // namespace sluice
