/*
 * Draws a crowd of drops as one merged body. buildField() sums a bump per drop on a grid,
 * fillLevel() fills where a grid exceeds a level and can keep the outline in edges_, edgeBand()
 * strokes that outline, and buildDepth() turns the field into distance from the surface for the
 * inner layers. Shapes collect in runs_, verts_ and idx_ until flush() sends them, rectangles
 * before triangles, so layers that must stack need a flush between them. Each style's method
 * starts with buildField(), as the later steps read its grid.
 */
#include "platform/render/LiquidPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/render/TriangleFill.h"

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;
// A drop's bump reaches this many radii: far enough that touching drops always merge, near
// enough that drops two diameters apart stay apart.
constexpr float kReach = 2.5f;

SDL_Color rgba(int r, int g, int b, int a = 255) {
    return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}
// Scales the alpha the colour already has instead of replacing it: 0.5 on an alpha of 200 gives
// 100.
SDL_Color withAlpha(SDL_Color c, float a) {
    c.a = static_cast<Uint8>(std::lround(clamp01(a) * c.a));
    return c;
}
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// A per-drop number in [0, 1), different for each `salt`.
float hash01(std::uint32_t seed, std::uint32_t salt) {
    std::uint32_t h = seed ^ (salt * 0x27d4eb2du);
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    // Keeps 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return (h & 0xffffff) / 16777216.0f;
}
}  // namespace

void LiquidPainter::buildField(const std::vector<LiquidSample>& drops, float cell, int screenW, int screenH) {
    cell_ = cell;
    // Cleared before the early returns, so with no drops, or none near the screen, density() gives
    // 0 and fillLevel() draws nothing.
    nx_ = ny_ = 0;
    if (drops.empty()) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto& d : drops) {
        float reach = d.radius * kReach;
        minX = std::min(minX, d.position.x - reach);
        minY = std::min(minY, d.position.y - reach);
        maxX = std::max(maxX, d.position.x + reach);
        maxY = std::max(maxY, d.position.y + reach);
    }
    // Only what can show; the grid is aligned to whole cells so shapes do not shimmer as the
    // box moves.
    float margin = 2 * cell;
    // Where the box is cut, the body ends at the grid's border without an outline. The margin of
    // two cells keeps that cut out of sight.
    minX = std::max(minX, -margin);
    minY = std::max(minY, -margin);
    maxX = std::min(maxX, screenW + margin);
    maxY = std::min(maxY, screenH + margin);
    if (minX >= maxX || minY >= maxY) return;
    // One spare cell on each side leaves a ring of zeros around a body that was not cut, so its
    // outline closes. With cell 5, a box from 12 to 31 gives indices 1 to 8: the origin lies at 5
    // and there are 8 points across.
    int gx0 = static_cast<int>(std::floor(minX / cell)) - 1, gy0 = static_cast<int>(std::floor(minY / cell)) - 1;
    int gx1 = static_cast<int>(std::ceil(maxX / cell)) + 1, gy1 = static_cast<int>(std::ceil(maxY / cell)) + 1;
    origin_ = {gx0 * cell, gy0 * cell};
    nx_ = gx1 - gx0 + 1;
    ny_ = gy1 - gy0 + 1;
    field_.assign(static_cast<std::size_t>(nx_) * ny_, 0.0f);

    for (auto& d : drops) {
        float reach = d.radius * kReach;
        // A drop without a positive radius adds nothing, and the division below never sees zero.
        if (reach <= 0) continue;
        float inv = 1.0f / (reach * reach);
        float lx = (d.position.x - origin_.x) / cell, ly = (d.position.y - origin_.y) / cell, lr = reach / cell;
        // First and last grid columns within reach, both included. For a drop wholly off the grid
        // the range comes out empty and the loops do not run.
        int x0 = std::max(0, static_cast<int>(std::ceil(lx - lr))), x1 = std::min(nx_ - 1, static_cast<int>(std::floor(lx + lr)));
        int y0 = std::max(0, static_cast<int>(std::ceil(ly - lr))), y1 = std::min(ny_ - 1, static_cast<int>(std::floor(ly + lr)));
        for (int y = y0; y <= y1; ++y) {
            float dy = origin_.y + y * cell - d.position.y;
            float rest = 1.0f - dy * dy * inv;
            if (rest <= 0) continue;
            float* row = &field_[static_cast<std::size_t>(y) * nx_];
            for (int x = x0; x <= x1; ++x) {
                float dx = origin_.x + x * cell - d.position.x;
                // One minus the squared distance over the squared reach; its square is the bump. A
                // drop adds 1 at its centre, 0.75 x 0.75 = 0.5625 at half its reach and 0 at the
                // rim, where the slope is also 0, so bumps join smoothly.
                float w = rest - dx * dx * inv;
                if (w > 0) row[x] += w * w;
            }
        }
    }
}

float LiquidPainter::density(Vec2 p) const {
    if (nx_ < 2 || ny_ < 2) return 0;
    float gx = (p.x - origin_.x) / cell_, gy = (p.y - origin_.y) / cell_;
    // The last row and column are shut out because the blend reads the points at x + 1 and y + 1.
    if (gx < 0 || gy < 0 || gx >= nx_ - 1 || gy >= ny_ - 1) return 0;
    int x = static_cast<int>(gx), y = static_cast<int>(gy);
    float fx = gx - x, fy = gy - y;
    float top = lerp(at(x, y), at(x + 1, y), fx), bottom = lerp(at(x, y + 1), at(x + 1, y + 1), fx);
    return lerp(top, bottom, fy);
}

// Slope from the neighbours on both sides, or from one side at the border, where the span is one
// cell instead of two. It points to rising values, that is, into the body. At least two points are
// needed each way or the span is zero; fillLevel() returns early on smaller grids.
Vec2 LiquidPainter::gradientAt(int x, int y) const {
    int xl = std::max(0, x - 1), xr = std::min(nx_ - 1, x + 1);
    int yu = std::max(0, y - 1), yd = std::min(ny_ - 1, y + 1);
    return {(at(xr, y) - at(xl, y)) / ((xr - xl) * cell_), (at(x, yd) - at(x, yu)) / ((yd - yu) * cell_)};
}

// Always called with the edge's ends in one order (left to right, top to bottom), so the two
// cells sharing an edge get the very same point and the fill has no cracks.
LiquidPainter::Crossing LiquidPainter::crossing(const std::vector<float>& grid, int ax, int ay, int bx, int by, float t,
                                                bool smooth) const {
    float va = grid[static_cast<std::size_t>(ay) * nx_ + ax], vb = grid[static_cast<std::size_t>(by) * nx_ + bx];
    // Share of the way from a to b at which the value reaches t: with 0.2 and 1.0 at the ends and
    // t 0.5 it is 0.3 / 0.8 = 0.375. Without smooth, or with equal ends, the cut falls in the
    // middle.
    float s = smooth && vb != va ? clamp01((t - va) / (vb - va)) : 0.5f;
    Vec2 pa{origin_.x + ax * cell_, origin_.y + ay * cell_}, pb{origin_.x + bx * cell_, origin_.y + by * cell_};
    Vec2 g = Vec2::lerp(gradientAt(ax, ay), gradientAt(bx, by), s);
    return {Vec2::lerp(pa, pb, s), g.normalized()};
}

// Fills depth_ with the rough distance in pixels from the surface for points inside the body and
// leaves 0 outside. The levels given to fillLevel() for this grid are therefore pixel depths.
// Needs the field from buildField().
template <class WobbleFn>
void LiquidPainter::buildDepth(WobbleFn wobble) {
    const float t = kSurface, big = 1e9f, diag = cell_ * 1.41421356f;
    depth_.assign(field_.size(), 0.0f);
    auto d = [&](int x, int y) -> float& { return depth_[static_cast<std::size_t>(y) * nx_ + x]; };
    // Points next to the edge start from their distance to it along the grid; the rest are
    // reached by two sweeps of the grid.
    for (int y = 0; y < ny_; ++y)
        for (int x = 0; x < nx_; ++x) {
            float v = at(x, y);
            if (v <= t) continue;
            float best = big;
            auto toward = [&](int ox, int oy) {
                if (ox < 0 || oy < 0 || ox >= nx_ || oy >= ny_) return;
                float o = at(ox, oy);
                // Here v is above t and o is not, so the divisor is positive and the result at
                // most one cell. With v 1.0, o 0.2, t 0.5 and cell 5 it is 5 x 0.5 / 0.8 = 3.125
                // px.
                if (o <= t) best = std::min(best, cell_ * (v - t) / (v - o));
            };
            toward(x - 1, y);
            toward(x + 1, y);
            toward(x, y - 1);
            toward(x, y + 1);
            d(x, y) = best;
        }
    // This sweep carries distances right and down, and the next one left and up. Each looks at
    // neighbours it has already settled, so the scan directions must not change. If the whole grid
    // lies inside the body the huge start value stays and counts as deep.
    for (int y = 0; y < ny_; ++y)
        for (int x = 0; x < nx_; ++x) {
            float& c = d(x, y);
            if (c <= 0) continue;
            if (x > 0) c = std::min(c, d(x - 1, y) + cell_);
            if (y > 0) c = std::min(c, d(x, y - 1) + cell_);
            if (x > 0 && y > 0) c = std::min(c, d(x - 1, y - 1) + diag);
            if (x + 1 < nx_ && y > 0) c = std::min(c, d(x + 1, y - 1) + diag);
        }
    for (int y = ny_ - 1; y >= 0; --y)
        for (int x = nx_ - 1; x >= 0; --x) {
            float& c = d(x, y);
            if (c <= 0) continue;
            if (x + 1 < nx_) c = std::min(c, d(x + 1, y) + cell_);
            if (y + 1 < ny_) c = std::min(c, d(x, y + 1) + cell_);
            if (x + 1 < nx_ && y + 1 < ny_) c = std::min(c, d(x + 1, y + 1) + diag);
            if (x > 0 && y + 1 < ny_) c = std::min(c, d(x - 1, y + 1) + diag);
        }
    // Added after the sweeps, so that it shifts the finished distances and does not spread from
    // point to point. Outside points stay at 0.
    for (int y = 0; y < ny_; ++y)
        for (int x = 0; x < nx_; ++x)
            if (float& c = d(x, y); c > 0) c += wobble(origin_.x + x * cell_, origin_.y + y * cell_);
}

// Walks the grid cell by cell and fills the part where the values exceed t. Full cells are joined
// into one rectangle per stretch of a row, and cells on the outline get a polygon cut at the
// crossings. With keepEdges the old outline is replaced; without it edges_ stays as it was, so a
// later edgeBand() still follows the earlier fill.
void LiquidPainter::fillLevel(const std::vector<float>& grid, float t, SDL_Color colour, bool smooth, bool keepEdges) {
    if (keepEdges) edges_.clear();
    if (nx_ < 2 || ny_ < 2) return;
    auto g = [&](int x, int y) { return grid[static_cast<std::size_t>(y) * nx_ + x]; };
    auto point = [&](int x, int y) { return Vec2{origin_.x + x * cell_, origin_.y + y * cell_}; };
    auto edge = [&](const Crossing& a, const Crossing& b) {
        if (keepEdges) edges_.push_back({a, b});
    };
    for (int y = 0; y + 1 < ny_; ++y) {
        int runStart = -1;
        auto endRun = [&](int x) {
            Vec2 a = point(runStart, y), b = point(x, y + 1);
            // Opaque stretches go to runs_, which flush() writes without blending. They share the
            // single runColour_, so an opaque fill in another colour needs a flush() first.
            if (colour.a == 255) {
                runs_.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
                runColour_ = colour;
            } else {
                Vec2 q[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
                appendConvex(q, 4, colour);
            }
            runStart = -1;
        };
        for (int x = 0; x + 1 < nx_; ++x) {
            float v[4] = {g(x, y), g(x + 1, y), g(x + 1, y + 1), g(x, y + 1)};  // clockwise from top left
            // Bit k is set when corner k is inside: the two top corners alone give 3, and opposite
            // corners give 5 or 10.
            int mask = (v[0] > t) | (v[1] > t) << 1 | (v[2] > t) << 2 | (v[3] > t) << 3;
            if (mask == 15) {
                if (runStart < 0) runStart = x;
                continue;
            }
            if (runStart >= 0) endRun(x);
            if (mask == 0) continue;

            Vec2 corner[4] = {point(x, y), point(x + 1, y), point(x + 1, y + 1), point(x, y + 1)};
            // Side k joins corner k to the next one clockwise. Sides 2 and 3 would run right to
            // left and bottom to top, so their ends are swapped here.
            auto cross = [&](int k) {
                switch (k) {
                    case 0: return crossing(grid, x, y, x + 1, y, t, smooth);
                    case 1: return crossing(grid, x + 1, y, x + 1, y + 1, t, smooth);
                    case 2: return crossing(grid, x, y + 1, x + 1, y + 1, t, smooth);
                    default: return crossing(grid, x, y, x, y + 1, t, smooth);
                }
            };
            bool saddle = mask == 5 || mask == 10;
            // With two opposite corners inside, the average stands for the cell's middle. Corners
            // 1.0, 0.1, 0.8 and 0.1 average 0.5: at t 0.6 the corners stay apart, at t 0.4 the
            // walk below joins them in one shape.
            if (saddle && (v[0] + v[1] + v[2] + v[3]) * 0.25f <= t) {
                // Two separate corners: a triangle at each.
                int c0 = mask == 5 ? 0 : 1;
                for (int c : {c0, c0 + 2}) {
                    // The side before corner c and the side after it. The edge runs from the after
                    // side to the before side, the same exit-to-entry order as in the walk below.
                    Crossing before = cross((c + 3) % 4), after = cross(c);
                    Vec2 tri[3] = {before.point, corner[c], after.point};
                    appendConvex(tri, 3, colour);
                    edge(after, before);
                }
                continue;
            }
            // Going clockwise, takes the inside corners and the crossings between inside and
            // outside. With only the top left corner inside that is the corner, side 0 and side 3:
            // a triangle. A joined saddle has the most points, six.
            Vec2 poly[8];
            int n = 0;
            Crossing exitPoint{};
            bool haveExit = false;
            Crossing firstEnter{};
            bool enterPending = false;
            for (int k = 0; k < 4; ++k) {
                bool in = mask >> k & 1, nextIn = mask >> ((k + 1) % 4) & 1;
                if (in) poly[n++] = corner[k];
                if (in == nextIn) continue;
                Crossing c = cross(k);
                poly[n++] = c.point;
                if (in) {
                    exitPoint = c;
                    haveExit = true;
                } else if (haveExit) {
                    edge(exitPoint, c);
                    haveExit = false;
                } else {
                    firstEnter = c;
                    enterPending = true;
                }
            }
            // The walk may enter the body before it leaves it. With only the top right corner
            // inside, side 0 enters and side 1 leaves, so the entry is held back until the exit is
            // known.
            if (haveExit && enterPending) edge(exitPoint, firstEnter);
            appendConvex(poly, n, colour);
        }
        // A stretch that reaches the right border has no later cell to close it.
        if (runStart >= 0) endRun(nx_ - 1);
    }
}

// Lays a four-cornered strip along each kept edge, with the near colour on the outline and the far
// colour at the given width inwards; a negative width goes outwards. Neighbouring strips meet
// without gaps because they work out their shared end from the same point and direction.
template <class WidthFn, class NearFn, class FarFn>
void LiquidPainter::edgeBand(WidthFn width, NearFn near, FarFn far) {
    for (auto& [a, b] : edges_) {
        SDL_Color ca = near(a.point, a.inward), cb = near(b.point, b.inward);
        SDL_Color fa = far(a.point, a.inward), fb = far(b.point, b.inward);
        if (ca.a == 0 && cb.a == 0 && fa.a == 0 && fb.a == 0) continue;
        // One see-through corner turns blending on for the whole batch up to the next flush().
        seeThrough_ |= ca.a != 255 || cb.a != 255 || fa.a != 255 || fb.a != 255;
        Vec2 ia = a.point + a.inward * width(a.point, a.inward), ib = b.point + b.inward * width(b.point, b.inward);
        int base = static_cast<int>(verts_.size());
        verts_.push_back({{a.point.x, a.point.y}, ca, {0, 0}});
        verts_.push_back({{b.point.x, b.point.y}, cb, {0, 0}});
        verts_.push_back({{ib.x, ib.y}, fb, {0, 0}});
        verts_.push_back({{ia.x, ia.y}, fa, {0, 0}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// Fans out from the first point, n - 2 triangles in all, which covers the shape properly only if
// it is convex.
void LiquidPainter::appendConvex(const Vec2* p, int n, SDL_Color c) {
    seeThrough_ |= c.a != 255;
    int base = static_cast<int>(verts_.size());
    for (int i = 0; i < n; ++i) verts_.push_back({{p[i].x, p[i].y}, c, {0, 0}});
    for (int i = 1; i + 1 < n; ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void LiquidPainter::appendCircle(Vec2 centre, float radius, SDL_Color c, int segments) {
    seeThrough_ |= c.a != 255;
    int base = static_cast<int>(verts_.size());
    verts_.push_back({{centre.x, centre.y}, c, {0, 0}});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        verts_.push_back({{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, c, {0, 0}});
        // The remainder brings the last triangle back to the first rim point, closing the circle.
        idx_.insert(idx_.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
    }
}

void LiquidPainter::appendLine(Vec2 a, Vec2 b, float width, SDL_Color c) {
    Vec2 d = b - a;
    float len = d.length();
    if (len < 1e-3f) return;
    // At right angles to the line and half its width long: for a line of (10, 0) and width 2 it is
    // (0, 1). The check above keeps the division away from zero.
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    Vec2 q[4] = {a + n, b + n, b - n, a - n};
    appendConvex(q, 4, c);
}

// Sends the rectangles, then the triangles, and empties both lists. With a screen surface the
// pixels are written directly, which takes 32-bit pixels with alpha in the top byte, then red,
// green and blue; otherwise SDL draws them.
void LiquidPainter::flush() {
    if (!runs_.empty() && screen_) {
        // Cut to whole pixels as the software renderer cuts a rectangle, and filled with plain
        // stores: SDL's fill writes past the cache, and the layers after it read these pixels back.
        const Uint32 colour = 0xff000000u | static_cast<Uint32>(runColour_.r) << 16 | static_cast<Uint32>(runColour_.g) << 8 | runColour_.b;
        // SDL queues its drawing. What was asked for earlier has to land before the direct writes,
        // or it would later cover them.
        SDL_RenderFlush(renderer_);
        for (const SDL_FRect& f : runs_) {
            SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1), std::max(static_cast<int>(f.h), 1)};
            SDL_Rect all{0, 0, screen_->w, screen_->h}, cut;
            // Stretches can reach past the screen by the grid's margin, and writing them uncut
            // would leave the pixel buffer.
            if (!SDL_IntersectRect(&r, &all, &cut)) continue;
            for (int y = cut.y; y < cut.y + cut.h; ++y) {
                // The pitch is in bytes, so the row is found with a byte pointer before the cast
                // to pixels.
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen_->pixels) + static_cast<std::ptrdiff_t>(y) * screen_->pitch);
                std::fill(row + cut.x, row + cut.x + cut.w, colour);
            }
        }
        triangles_ += static_cast<int>(runs_.size() * 2);
        runs_.clear();
    } else if (!runs_.empty()) {
        SDL_BlendMode mode;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, runColour_.r, runColour_.g, runColour_.b, 255);
        SDL_RenderFillRectsF(renderer_, runs_.data(), static_cast<int>(runs_.size()));
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        triangles_ += static_cast<int>(runs_.size() * 2);
        runs_.clear();
    }
    if (!idx_.empty() && screen_) {
        // By hand on the headless screen: the same pixels without a surface per see-through triangle.
        TriangleFill::draw(renderer_, screen_, seeThrough_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, verts_.data(),
                           static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()));
    } else if (!idx_.empty()) {
        // Opaque triangles skip blending, which the software renderer does far more slowly.
        SDL_SetRenderDrawBlendMode(renderer_, seeThrough_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                           static_cast<int>(idx_.size()));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    seeThrough_ = false;
    triangles_ += static_cast<int>(idx_.size() / 3);
    verts_.clear();
    idx_.clear();
}

void LiquidPainter::draw(SDL_Renderer* renderer, LiquidStyle style, const std::vector<LiquidSample>& drops, float time,
                         SDL_Surface* screen) {
    // The renderer and screen are borrowed for this call alone and dropped at its end. The lists
    // start empty, and triangles_ counts from zero for each call.
    renderer_ = renderer;
    screen_ = screen;
    triangles_ = 0;
    verts_.clear();
    idx_.clear();
    runs_.clear();
    switch (style) {
        case LiquidStyle::Water: drawWater(drops, time); break;
        case LiquidStyle::Lava: drawLava(drops, time); break;
        case LiquidStyle::Rock: drawRock(drops, time); break;
    }
    // Sends what the style's method still has queued, such as water's rim and bubbles or the whole
    // detail layer of rock.
    flush();
    renderer_ = nullptr;
    screen_ = nullptr;
}

// Water: a clear blue body, deeper blue where it is thick, a thin dark outline, a light wavy rim
// on every surface that faces up, and small bubbles drifting inside.
void LiquidPainter::drawWater(const std::vector<LiquidSample>& drops, float time) {
    buildField(drops, 5, static_cast<int>(Input::kScreenWidth), static_cast<int>(Input::kScreenHeight));
    fillLevel(field_, kSurface, rgba(52, 146, 232), true, true);
    // The deeper blue below sets a new runColour_, and its rectangles would go out before these
    // outline triangles, so this layer must be sent first.
    flush();
    buildDepth([](float, float) { return 0.0f; });
    // The part more than 26 px deep. It does not keep its edges, so the outline and rim still
    // follow the surface.
    fillLevel(depth_, 26, rgba(38, 122, 212), true, false);
    flush();
    auto outline = [](Vec2, Vec2) { return rgba(22, 84, 170); };
    edgeBand([](Vec2, Vec2) { return 2.5f; }, outline, outline);
    // The outline is solid: drawn by itself, without the blending the see-through rim needs.
    flush();
    // Screen y grows downwards, so an inward direction with a large y means a surface facing up.
    // The rim is full from 0.75, half as strong at 0.5 and gone at 0.25, which leaves sides and
    // undersides bare.
    auto rim = [](Vec2, Vec2 in) { return withAlpha(rgba(196, 234, 255), smoothstep(0.25f, 0.75f, in.y)); };
    // The width swings between 3.5 and 8.5 px along x and with time.
    edgeBand([time](Vec2 p, Vec2) { return 6.0f + 2.5f * std::sin(p.x * 0.045f + time * 2.6f); }, rim, rim);
    for (auto& d : drops) {
        // Roughly 18 drops in 100 carry a bubble, and the same ones in each frame since the choice
        // rests on the seed.
        if (hash01(d.seed, 1) > 0.18f) continue;
        float phase = hash01(d.seed, 2) * 2 * kPi;
        // Sways sideways by up to 0.35 of the radius and climbs 0.6 of it in 2.5 seconds, then
        // starts again from the drop's centre. The hashed phases keep bubbles out of step.
        Vec2 at = d.position + Vec2{std::sin(time * 1.7f + phase) * 0.35f * d.radius,
                                    -std::fmod(time * 0.4f + hash01(d.seed, 3), 1.0f) * 0.6f * d.radius};
        if (density(at) < 1.2f) continue;  // only well inside the body
        float r = d.radius * (0.18f + 0.14f * hash01(d.seed, 4));
        appendCircle(at, r, rgba(214, 240, 255, 150), 10);
        appendCircle(at - Vec2{r * 0.3f, r * 0.3f}, r * 0.35f, rgba(255, 255, 255, 200), 6);
    }
}

// Lava: a soft glow fading out around it, an orange-red body that turns orange and then yellow
// towards its thick core (the core's edge drifts slowly, so the hot part seems to flow), and
// dark crust patches floating on it.
void LiquidPainter::drawLava(const std::vector<LiquidSample>& drops, float time) {
    buildField(drops, 5, static_cast<int>(Input::kScreenWidth), static_cast<int>(Input::kScreenHeight));
    fillLevel(field_, kSurface, rgba(206, 46, 26), true, true);
    flush();
    float glow = 14.0f + 3.0f * std::sin(time * 1.1f);
    // The negative width puts the glow outside the body, 11 to 17 px wide, fading from part-clear
    // orange to nothing.
    edgeBand([glow](Vec2, Vec2) { return -glow; }, [](Vec2, Vec2) { return rgba(255, 110, 30, 120); },
             [](Vec2, Vec2) { return rgba(255, 90, 20, 0); });
    auto hotEdge = [](Vec2, Vec2) { return rgba(255, 170, 70, 220); };
    edgeBand([](Vec2, Vec2) { return 2.0f; }, hotEdge, hotEdge);
    flush();
    // The two waves add up to between -15 and 15 px. The level at 9 below can thus lie as deep as
    // 24 px or reach out to the surface, and it moves as time runs.
    buildDepth([time](float x, float y) {
        return 10.0f * std::sin(x * 0.031f + time * 0.6f) * std::sin(y * 0.037f - time * 0.45f) +
               5.0f * std::sin((x + y) * 0.07f + time * 1.1f);
    });
    fillLevel(depth_, 9, rgba(240, 104, 24), true, false);
    flush();
    fillLevel(depth_, 34, rgba(255, 206, 64), true, false);
    flush();
    for (auto& d : drops) {
        if (hash01(d.seed, 5) > 0.16f) continue;
        if (density(d.position) < 0.9f) continue;
        // Between 0.6 and 0.9 of the radius, slowly swelling and shrinking between 0.6 and 1.0 of
        // that.
        float size = d.radius * (0.6f + 0.3f * hash01(d.seed, 6)) * (0.8f + 0.2f * std::sin(time * 0.6f + hash01(d.seed, 7) * 6.28f));
        float turn = hash01(d.seed, 8) * 2 * kPi + time * 0.15f;
        Vec2 p[6];
        for (int k = 0; k < 6; ++k) {
            float a = turn + k * kPi / 3;
            // Corners lie at 0.7 to 1.0 of the size. At 60 degrees apart, a line between a
            // corner's two neighbours passes at most 0.5 out, so the patch stays convex as
            // appendConvex() needs.
            float r = size * (0.7f + 0.3f * hash01(d.seed, 10 + k));
            p[k] = d.position + Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        appendConvex(p, 6, rgba(96, 28, 14, 215));
    }
}

// Rock: chunky angular outline (edges cut at cell middles), a dark rim all round, flat facets
// turning with each stone, and cracks.
void LiquidPainter::drawRock(const std::vector<LiquidSample>& drops, float) {
    buildField(drops, 7, static_cast<int>(Input::kScreenWidth), static_cast<int>(Input::kScreenHeight));
    // Without smooth the cuts fall at cell middles, which gives the blocky outline. The edges are
    // kept for the rim at the end.
    fillLevel(field_, kSurface, rgba(142, 136, 130), false, true);
    flush();
    for (auto& d : drops) {
        if (density(d.position) < 0.8f) continue;
        // The stone's own rotation in degrees plus a fixed offset from its seed, so the facets
        // turn with it yet differ between stones.
        float turn = (d.rotation + hash01(d.seed, 20) * 360.0f) * kPi / 180.0f;
        Vec2 p[5];
        for (int k = 0; k < 5; ++k) {
            float a = turn + k * 2 * kPi / 5;
            float r = d.radius * (0.55f + 0.25f * hash01(d.seed, 21 + k));
            p[k] = d.position + Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        appendConvex(p, 5, rgba(116, 110, 104));
        // A lighter wedge between two corners and the centre, added after the facet so that it
        // lies on top.
        Vec2 light[3] = {p[0], p[1], d.position};
        appendConvex(light, 3, rgba(170, 164, 156));
        // About 40 stones in 100 get a crack: two lines meeting near the centre, placed relative
        // to turn so that it rotates with the stone.
        if (hash01(d.seed, 30) < 0.4f) {
            Vec2 a = d.position + Vec2{std::cos(turn + 2.0f), std::sin(turn + 2.0f)} * (0.7f * d.radius);
            Vec2 m = d.position + Vec2{std::cos(turn + 3.5f), std::sin(turn + 3.5f)} * (0.15f * d.radius);
            Vec2 b = d.position + Vec2{std::cos(turn + 5.2f), std::sin(turn + 5.2f)} * (0.6f * d.radius);
            appendLine(a, m, 2.0f, rgba(70, 64, 60));
            appendLine(m, b, 2.0f, rgba(70, 64, 60));
        }
    }
    auto rim = [](Vec2, Vec2) { return rgba(72, 66, 62); };
    // Queued last, so it covers facets and cracks that reach the outline. Everything in this batch
    // is opaque, so the closing flush() in draw() skips blending.
    edgeBand([](Vec2, Vec2) { return 4.0f; }, rim, rim);
}

}  // namespace sluice
