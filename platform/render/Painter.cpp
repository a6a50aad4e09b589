#include "platform/render/Painter.h"

#include "platform/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Enough segments that a circle of this radius looks round, few enough to stay cheap.
int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius * 0.8f), 8, 64); }
}  // namespace

SDL_Color Painter::toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

void Painter::fillRect(float x, float y, float w, float h, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    if (!whole(x) || !whole(y) || !whole(w) || !whole(h)) {
        fillQuad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c);
        return;
    }
    SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
               static_cast<int>(std::lround(h))};
    SDL_Color col = toSdl(c);
    if (col.a == 255) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, col.r, col.g, col.b, 255);
    } else if (col.r == 0 && col.g == 0 && col.b == 0) {
        // Black at alpha a leaves (1 - a) of what is under it: the same as a multiply.
        Uint8 keep = static_cast<Uint8>(255 - col.a);
        if (byHand()) {
            darken(r, keep);
            return;
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(sdl_, keep, keep, keep, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, col.r, col.g, col.b, col.a);
    }
    SDL_RenderFillRect(sdl_, &r);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Painter::darken(const SDL_Rect& rect, Uint8 keep) {
    SDL_Rect all{0, 0, screen_->w, screen_->h}, r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return;
    // What is queued goes down first; then each colour channel times keep / 255, cut down, and
    // the alpha as it was, as SDL's multiply fill leaves them on the screen.
    SDL_RenderFlush(sdl_);
    darkenPixels(static_cast<Uint8*>(screen_->pixels) + r.y * screen_->pitch + r.x * 4, screen_->pitch, r.w, r.h,
                 screen_->format->Ashift / 8, keep);
}

void Painter::darkenPixels(Uint8* first, int pitch, int w, int h, int alphaByte, Uint8 keep) {
    // Four pixels at a time as eight 16-bit lanes, each the low and the high byte of a pair,
    // which SSE2 and NEON both multiply in one instruction. (x + 1 + (x >> 8)) >> 8 is x / 255
    // cut down for every product of two bytes, and a byte times 255 comes back as itself: the
    // alpha bytes use 255.
    using Lanes = Uint16 __attribute__((vector_size(16)));
    auto mult = [&](int byte) -> Uint16 { return byte % 4 == alphaByte ? 255 : keep; };
    Lanes kLo, kHi;
    for (int j = 0; j < 8; ++j) {
        kLo[j] = mult(2 * j);
        kHi[j] = mult(2 * j + 1);
    }
    const int bytes = w * 4, whole = bytes / 16 * 16;
    for (int y = 0; y < h; ++y) {
        Uint8* row = first + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < whole; x += 16) {
            Lanes v;
            std::memcpy(&v, row + x, 16);
            Lanes lo = (v & 0xff) * kLo, hi = (v >> 8) * kHi;
            lo = (lo + 1 + (lo >> 8)) >> 8;
            hi = (hi + 1 + (hi >> 8)) >> 8;
            v = lo | hi << 8;
            std::memcpy(row + x, &v, 16);
        }
        for (int x = whole; x < bytes; ++x) {
            unsigned v = row[x] * static_cast<unsigned>(mult(x));
            row[x] = static_cast<Uint8>((v + 1 + (v >> 8)) >> 8);
        }
    }
}

void Painter::fillConvex(const Vec2* points, int count, Color c) {
    if (count < 3 || c.a <= 0) return;
    SDL_Color col = toSdl(c);
    verts_.clear();
    idx_.clear();
    for (int i = 0; i < count; ++i) verts_.push_back({{points[i].x, points[i].y}, col, {0, 0}});
    for (int i = 1; i + 1 < count; ++i) idx_.insert(idx_.end(), {0, i, i + 1});
    draw(nullptr, col.a == 255);
}

void Painter::fillCircle(Vec2 centre, float radius, Color c) {
    if (radius <= 0 || c.a <= 0) return;
    int n = segmentsFor(radius);
    SDL_Color col = toSdl(c);
    verts_.clear();
    idx_.clear();
    verts_.push_back({{centre.x, centre.y}, col, {0, 0}});
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        verts_.push_back({{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, col, {0, 0}});
        idx_.insert(idx_.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    draw(nullptr, col.a == 255);
}

void Painter::fillRing(Vec2 centre, float inner, float outer, Color c) {
    if (outer <= inner || c.a <= 0) return;
    int n = segmentsFor(outer);
    SDL_Color col = toSdl(c);
    verts_.clear();
    idx_.clear();
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n, cs = std::cos(a), sn = std::sin(a);
        verts_.push_back({{centre.x + outer * cs, centre.y + outer * sn}, col, {0, 0}});
        verts_.push_back({{centre.x + inner * cs, centre.y + inner * sn}, col, {0, 0}});
        int a0 = 2 * i, a1 = 2 * ((i + 1) % n);
        idx_.insert(idx_.end(), {a0, a1, a0 + 1, a1, a1 + 1, a0 + 1});
    }
    draw(nullptr, col.a == 255);
}

void Painter::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (radius < 0.5f) {
        fillRect(x, y, w, h, c);
        return;
    }
    // One convex outline: four quarter circles joined by the straight sides.
    int per = std::clamp(static_cast<int>(radius * 0.4f), 3, 16);
    Vec2 centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius}, {x + radius, y + h - radius}, {x + radius, y + radius}};
    std::vector<Vec2> pts;
    pts.reserve(4 * (per + 1));
    for (int q = 0; q < 4; ++q) {
        float start = -kPi / 2 + q * kPi / 2;
        for (int i = 0; i <= per; ++i) {
            float a = start + (kPi / 2) * i / per;
            pts.push_back({centres[q].x + radius * std::cos(a), centres[q].y + radius * std::sin(a)});
        }
    }
    fillConvex(pts.data(), static_cast<int>(pts.size()), c);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.length();
    if (len < 1e-4f || width <= 0) return;
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    fillQuad(a + n, b + n, b - n, a - n, c);
}

void Painter::polyline(const Vec2* points, int count, bool closed, float width, Color c) {
    for (int i = 0; i + 1 < count; ++i) line(points[i], points[i + 1], width, c);
    if (closed && count > 2) line(points[count - 1], points[0], width, c);
}

void Painter::texture(SDL_Texture* tex, const SDL_Rect* src, float x, float y, float w, float h, float degrees,
                      SDL_FPoint pivot, bool flipX, bool flipY, Color tint, bool opaque) {
    if (!tex || w == 0 || h == 0 || tint.a <= 0) return;
    SDL_Color col = toSdl(tint);
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    // A turned copy has see-through corners, so it always blends.
    SDL_SetTextureBlendMode(tex, opaque && col.a == 255 && degrees == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{x, y, w, h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (degrees == 0 && flip == 0)
        SDL_RenderCopyF(sdl_, tex, src, &dst);
    else
        SDL_RenderCopyExF(sdl_, tex, src, &dst, degrees, &pivot, static_cast<SDL_RendererFlip>(flip));
}

void Painter::image(const SpriteImage& img, float x, float y, float w, float h, float degrees, SDL_FPoint pivot, bool flipX,
                    bool flipY, Color tint) {
    if (!img || tint.a <= 0) return;
    const bool upright = degrees == 0 && !flipX && !flipY;
    const SDL_Color col = toSdl(tint);
    if (img.fitted && upright && static_cast<int>(w) == img.fittedW && static_cast<int>(h) == img.fittedH) {
        // Where the renderer would put the stretched texture: the box cut to whole pixels. On the
        // screen only, where nothing of the stretch is cut off.
        const int left = static_cast<int>(x), top = static_cast<int>(y);
        SDL_Rect view;
        SDL_RenderGetViewport(sdl_, &view);
        if (x >= 0 && y >= 0 && left + img.fittedW <= view.w && top + img.fittedH <= view.h) {
            if (!img.fittedRuns) {
                copy(img.fitted, img.fittedPixels, img.fittedPitch, {0, 0, img.fittedW, img.fittedH}, left, top, col,
                     !(img.fittedOpaque && col.a == 255));
                return;
            }
            for (const SpriteRun& run : *img.fittedRuns)
                copy(img.fitted, img.fittedPixels, img.fittedPitch, run.rect, left + run.rect.x, top + run.rect.y, col,
                     !(run.opaque && col.a == 255));
            return;
        }
    }
    bool ownSize = upright && std::fabs(w - img.w) <= 1 && std::fabs(h - img.h) <= 1;
    if (!ownSize) {
        texture(img.texture, nullptr, x, y, w, h, degrees, pivot, flipX, flipY, tint, img.opaque);
        return;
    }
    // Whole pixels, as the renderer cuts them.
    const int left = static_cast<int>(std::round(x)), top = static_cast<int>(std::round(y));
    if (!img.runs) {
        copy(img.texture, img.pixels, img.pitch, {0, 0, img.w, img.h}, left, top, col, !(img.opaque && col.a == 255));
        return;
    }
    for (const SpriteRun& run : *img.runs)
        copy(img.texture, img.pixels, img.pitch, run.rect, left + run.rect.x, top + run.rect.y, col, !(run.opaque && col.a == 255));
}

bool Painter::byHand() const {
    // The sums below take the bytes of ARGB pixels in a little-endian machine's order.
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && screen_ && screen_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           !SDL_GetRenderTarget(sdl_);
}

SDL_Surface* Painter::handScreen() const {
    if (!byHand() || SDL_RenderIsClipEnabled(sdl_)) return nullptr;
    SDL_Rect view;
    SDL_RenderGetViewport(sdl_, &view);
    return view.x == 0 && view.y == 0 && view.w == screen_->w && view.h == screen_->h ? screen_ : nullptr;
}

bool Painter::canKeepScreen() const { return screen_ && !SDL_GetRenderTarget(sdl_); }

void Painter::keepScreen() {
    if (!canKeepScreen()) return;
    SDL_RenderFlush(sdl_);
    if (!kept_) kept_ = SDL_CreateRGBSurfaceWithFormat(0, screen_->w, screen_->h, 32, screen_->format->format);
    if (kept_) std::memcpy(kept_->pixels, screen_->pixels, static_cast<std::size_t>(screen_->pitch) * screen_->h);
}

bool Painter::putScreenBack() {
    if (!kept_ || !canKeepScreen() || kept_->pitch != screen_->pitch || kept_->h != screen_->h) return false;
    SDL_RenderFlush(sdl_);
    std::memcpy(screen_->pixels, kept_->pixels, static_cast<std::size_t>(screen_->pitch) * screen_->h);
    return true;
}

void Painter::dropKeptScreen() {
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = nullptr;
}

void Painter::part(const SpriteImage& img, const SDL_Rect& src, float x, float y, float w, float h, float degrees,
                   SDL_FPoint pivot, bool flipX, bool flipY, Color tint) {
    if (!img || tint.a <= 0) return;
    // On whole pixels; or cut to them as the software renderer cuts them, when it is the one.
    const bool whole = (x == std::floor(x) && y == std::floor(y)) || img.pixels;
    if (degrees == 0 && !flipX && !flipY && whole && static_cast<int>(w) == src.w && static_cast<int>(h) == src.h) {
        SDL_Color col = toSdl(tint);
        copy(img.texture, img.pixels, img.pitch, src, static_cast<int>(x), static_cast<int>(y), col, !(img.opaque && col.a == 255));
        return;
    }
    texture(img.texture, &src, x, y, w, h, degrees, pivot, flipX, flipY, tint, img.opaque);
}

void Painter::copy(SDL_Texture* tex, const Uint8* pixels, int pitch, const SDL_Rect& src, int x, int y, SDL_Color col,
                   bool blend) {
    SDL_Rect dst{x, y, src.w, src.h};
    if (blend && pixels && byHand() && !SDL_RenderIsClipEnabled(sdl_)) {
        SDL_Rect view, all{0, 0, screen_->w, screen_->h}, r;
        SDL_RenderGetViewport(sdl_, &view);
        if (view.x == 0 && view.y == 0 && view.w == screen_->w && view.h == screen_->h) {
            if (!SDL_IntersectRect(&dst, &all, &r)) return;
            // What is queued goes down first.
            SDL_RenderFlush(sdl_);
            const Uint8* from = pixels + static_cast<std::ptrdiff_t>(src.y + r.y - y) * pitch + (src.x + r.x - x) * 4;
            Uint8* to = static_cast<Uint8*>(screen_->pixels) + static_cast<std::ptrdiff_t>(r.y) * screen_->pitch + r.x * 4;
            if (col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255)
                blendPixels(from, pitch, to, screen_->pitch, r.w, r.h);
            else
                blendTinted(from, pitch, to, screen_->pitch, r.w, r.h, col);
            return;
        }
    }
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl_, tex, &src, &dst);
}

namespace {
// Four ARGB pixels as eight 16-bit lanes, each the low and the high byte of a pair (blue and
// green, red and alpha): SSE2 and NEON multiply them in one instruction.
using Lanes = Uint16 __attribute__((vector_size(16)));
using Quads = Uint32 __attribute__((vector_size(16)));
template <class To, class From>
To bits(From f) {
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &f, sizeof t);
    return t;
}
// x / 255 cut down, for every product of two bytes.
Lanes div255(Lanes v) { return (v + 1 + (v >> 8)) >> 8; }
// The high lane of each pixel (alpha) set, the low one (green) clear.
const Lanes kAlphaLanes = {0, 0xff, 0, 0xff, 0, 0xff, 0, 0xff};

// Runs `four` over each row in groups of four pixels; the last few go through a padded copy.
// Four clear source pixels leave the screen as it is; `plain`, four solid ones replace it.
template <class Four>
void eachFour(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h, bool plain, Four four) {
    for (int y = 0; y < h; ++y) {
        const Uint8* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        Uint8* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            Quads sv, dv;
            std::memcpy(&sv, s + x * 4, 16);
            Uint64 half[2];
            std::memcpy(half, &sv, 16);
            Uint64 all = half[0] & half[1], any = half[0] | half[1];
            all &= all >> 32;
            any |= any >> 32;
            if ((any & 0xff000000u) == 0) continue;
            if (plain && (all & 0xff000000u) == 0xff000000u) {
                std::memcpy(d + x * 4, &sv, 16);
                continue;
            }
            std::memcpy(&dv, d + x * 4, 16);
            dv = four(sv, dv);
            std::memcpy(d + x * 4, &dv, 16);
        }
        if (x < w) {
            Quads sv{}, dv{};
            std::memcpy(&sv, s + x * 4, (w - x) * 4);
            std::memcpy(&dv, d + x * 4, (w - x) * 4);
            dv = four(sv, dv);
            std::memcpy(d + x * 4, &dv, (w - x) * 4);
        }
    }
}
}  // namespace

void Painter::blendPixels(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h) {
    // As SDL's own blend of one ARGB surface onto another on this kind of processor: a clear pixel
    // leaves the screen, a solid one replaces it, and the rest are (s * a >> 8) + (d * (255 - a) >> 8)
    // for each colour, with 255 for a on the source's alpha.
    eachFour(src, srcPitch, dst, dstPitch, w, h, true, [](Quads s32, Quads d32) {
        Quads a32 = s32 >> 24;
        Lanes a = bits<Lanes>(a32 | a32 << 16), inv = 255 - a;
        Lanes s = bits<Lanes>(s32), d = bits<Lanes>(d32);
        Lanes lo = (((s & 0xff) * a) >> 8) + (((d & 0xff) * inv) >> 8);
        Lanes hi = (((s >> 8) * (a | kAlphaLanes)) >> 8) + (((d >> 8) * inv) >> 8);
        Quads mixed = bits<Quads>(lo | hi << 8);
        Quads solid = bits<Quads>(a32 == 255), clear = bits<Quads>(a32 == 0);
        return (mixed & ~(solid | clear)) | (s32 & solid) | (d32 & clear);
    });
}

void Painter::blendTinted(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h, SDL_Color tint) {
    // As SDL's tinted blend: the source's colours and alpha times the tint, its colours times its
    // alpha, then d * (255 - a) added; every product divided by 255 and cut down.
    const Lanes modLo = {tint.b, tint.r, tint.b, tint.r, tint.b, tint.r, tint.b, tint.r};
    const Lanes modHi = {tint.g, tint.a, tint.g, tint.a, tint.g, tint.a, tint.g, tint.a};
    eachFour(src, srcPitch, dst, dstPitch, w, h, false, [&](Quads s32, Quads d32) {
        Lanes s = bits<Lanes>(s32), d = bits<Lanes>(d32);
        Lanes lo = div255((s & 0xff) * modLo), hi = div255((s >> 8) * modHi);
        Quads a32 = bits<Quads>(hi) >> 16;
        Lanes a = bits<Lanes>(a32 | a32 << 16), inv = 255 - a;
        lo = div255(lo * a) + div255((d & 0xff) * inv);
        hi = div255(hi * (a | kAlphaLanes)) + div255((d >> 8) * inv);
        return bits<Quads>(lo | hi << 8);
    });
}

void Painter::draw(SDL_Texture* tex, bool opaque) {
    // Opaque flat shapes skip blending, which the software renderer does far more slowly.
    if (!tex && opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl_, tex, verts_.data(), static_cast<int>(verts_.size()), idx_.data(), static_cast<int>(idx_.size()));
    if (!tex && opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Painter::triangles(SDL_Texture* tex, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    bool opaque = !tex && std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl_, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

}  // namespace sluice
