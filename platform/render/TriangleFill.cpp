#include "platform/render/TriangleFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sluice {
namespace {
struct Fixed {
    int x, y;  // in half pixels
};

// The corner as the software renderer keeps it: cut towards zero, then in half pixels.
Fixed fixedPoint(const SDL_FPoint& p) { return {static_cast<int>(p.x) * 2, static_cast<int>(p.y) * 2}; }

// (b - a) x (c - a)
std::int64_t cross(Fixed a, Fixed b, int cx, int cy) {
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

bool topLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// One ARGB pixel `s` onto `d` as SDL's blend of one ARGB surface onto another does it.
inline Uint32 over(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 inv = 255 - a;
    auto mix = [&](int shift, Uint32 sa) {
        return ((((s >> shift) & 0xff) * sa >> 8) + (((d >> shift) & 0xff) * inv >> 8)) << shift;
    };
    return mix(0, a) | mix(8, a) | mix(16, a) | mix(24, 255);
}

void fillOne(SDL_Surface* screen, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
    const Fixed d0 = fixedPoint(v0.position), d1 = fixedPoint(v1.position), d2 = fixedPoint(v2.position);
    std::int64_t area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    // The box in whole pixels, cut to the screen.
    int x0 = minX >> 1, y0 = minY >> 1, x1 = x0 + ((maxX - minX) >> 1), y1 = y0 + ((maxY - minY) >> 1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen->w);
    y1 = std::min(y1, screen->h);
    if (x0 >= x1 || y0 >= y1) return;

    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    area = std::llabs(area);
    // Steps of the three edge values per pixel across and down.
    const std::int64_t ax0 = sign * 2 * (d1.y - d2.y), ax1 = sign * 2 * (d2.y - d0.y), ax2 = sign * 2 * (d0.y - d1.y);
    const std::int64_t dn0 = sign * 2 * (d2.x - d1.x), dn1 = sign * 2 * (d0.x - d2.x), dn2 = sign * 2 * (d1.x - d0.x);
    const int px = x0 * 2 + 1, py = y0 * 2 + 1;  // the first pixel's centre
    std::int64_t row0 = sign * cross(d1, d2, px, py), row1 = sign * cross(d2, d0, px, py), row2 = sign * cross(d0, d1, px, py);
    const std::int64_t b0 = topLeft(d1, d2, clockwise) ? 0 : -1, b1 = topLeft(d2, d0, clockwise) ? 0 : -1,
                       b2 = topLeft(d0, d1, clockwise) ? 0 : -1;

    const SDL_Color c0 = v0.color, c1 = v1.color, c2 = v2.color;
    const bool uniform = sameColour(c0, c1) && sameColour(c1, c2);
    if (uniform && c0.a == 0) return;
    const Uint32 flat = static_cast<Uint32>(c0.a) << 24 | static_cast<Uint32>(c0.r) << 16 | static_cast<Uint32>(c0.g) << 8 | c0.b;
    // Each channel's sum w0 * c0 + w1 * c1 + w2 * c2 over the area, cut down as the renderer
    // divides it. The sums grow by a fixed step per pixel; the quotient is guessed with the
    // area's inverse and put right by one where the guess rounded across a whole number.
    const double inverse = 1.0 / static_cast<double>(area);
    struct Channel {
        std::int64_t across, down, row;
    };
    Channel ch[4];
    const Uint8 k0[4] = {c0.b, c0.g, c0.r, c0.a}, k1[4] = {c1.b, c1.g, c1.r, c1.a}, k2[4] = {c2.b, c2.g, c2.r, c2.a};
    for (int i = 0; i < 4; ++i)
        ch[i] = {ax0 * k0[i] + ax1 * k1[i] + ax2 * k2[i], dn0 * k0[i] + dn1 * k1[i] + dn2 * k2[i],
                 row0 * k0[i] + row1 * k1[i] + row2 * k2[i]};
    auto quotient = [&](std::int64_t n) -> Uint32 {
        auto q = static_cast<std::int64_t>(static_cast<double>(n) * inverse);
        if (q * area > n) --q;
        else if ((q + 1) * area <= n) ++q;
        return static_cast<Uint32>(q);
    };
    // Each edge leaves one stretch of a row inside it: the pixels inside all three are found
    // per row, not tested one by one.
    const std::int64_t across[3] = {ax0, ax1, ax2}, bias[3] = {b0, b1, b2};
    // n / d rounded down for d > 0, by the inverse and put right (a divide per row would cost
    // more than the row's pixels).
    double inverseStep[3];
    for (int i = 0; i < 3; ++i) inverseStep[i] = across[i] != 0 ? 1.0 / static_cast<double>(std::llabs(across[i])) : 0.0;
    auto floorDiv = [&](std::int64_t n, int i) {
        const std::int64_t d = std::llabs(across[i]);
        auto q = static_cast<std::int64_t>(std::floor(static_cast<double>(n) * inverseStep[i]));
        if (q * d > n) --q;
        else if ((q + 1) * d <= n) ++q;
        return q;
    };
    const Uint32 sa = c0.a, inv = 255 - sa;
    const Uint32 sr = (c0.r * sa) >> 8, sg = (c0.g * sa) >> 8, sb = (c0.b * sa) >> 8, sA = (sa * 255) >> 8;
    const int width = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const std::int64_t at[3] = {row0, row1, row2};
        std::int64_t from = 0, to = width - 1;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t v = at[i] + bias[i];
            if (across[i] > 0) from = std::max(from, -floorDiv(v, i));
            else if (across[i] < 0) to = std::min(to, floorDiv(v, i));
            else if (v < 0) to = -1;
        }
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + static_cast<std::ptrdiff_t>(y) * screen->pitch) + x0;
        if (uniform) {
            if (sa == 255) {
                for (std::int64_t k = from; k <= to; ++k) row[k] = flat;
            } else {
                for (std::int64_t k = from; k <= to; ++k) {
                    const Uint32 d = row[k];
                    row[k] = (((d & 0xff) * inv >> 8) + sb) | (((d >> 8 & 0xff) * inv >> 8) + sg) << 8 |
                             (((d >> 16 & 0xff) * inv >> 8) + sr) << 16 | (((d >> 24) * inv >> 8) + sA) << 24;
                }
            }
        } else if (from <= to) {
            std::int64_t n[4];
            for (int i = 0; i < 4; ++i) n[i] = ch[i].row + from * ch[i].across;
            for (std::int64_t k = from; k <= to; ++k) {
                const Uint32 s = quotient(n[3]) << 24 | quotient(n[2]) << 16 | quotient(n[1]) << 8 | quotient(n[0]);
                row[k] = over(s, row[k]);
                for (int i = 0; i < 4; ++i) n[i] += ch[i].across;
            }
        }
        row0 += dn0;
        row1 += dn1;
        row2 += dn2;
        for (int i = 0; i < 4; ++i) ch[i].row += ch[i].down;
    }
}

}  // namespace

bool TriangleFill::hasRectPair(const SDL_Vertex* v, const int* idx, int count) {
    for (int t = 3; t + 2 < count; t += 3) {
        const int* prev = idx + t - 3;
        const int* cur = idx + t;
        int shared = 0;
        for (int i = 0; i < 3; ++i) shared += prev[i] == cur[0] || prev[i] == cur[1] || prev[i] == cur[2];
        if (shared != 2) continue;
        int corners[4] = {cur[0], cur[1], cur[2], -1};
        for (int i = 0; i < 3; ++i)
            if (prev[i] != cur[0] && prev[i] != cur[1] && prev[i] != cur[2]) corners[3] = prev[i];
        bool oneColour = true;
        float xs[2] = {v[corners[0]].position.x, 0}, ys[2] = {v[corners[0]].position.y, 0};
        int nx = 1, ny = 1;
        bool square = true;
        for (int k = 1; k < 4; ++k) {
            const SDL_Vertex& c = v[corners[k]];
            oneColour &= sameColour(c.color, v[corners[0]].color);
            float x = c.position.x, y = c.position.y;
            if (x != xs[0] && (nx == 1 || x != xs[1])) {
                if (nx == 2) square = false;
                else xs[nx++] = x;
            }
            if (y != ys[0] && (ny == 1 || y != ys[1])) {
                if (ny == 2) square = false;
                else ys[ny++] = y;
            }
        }
        // Two xs and two ys at most: square to the axes (or flat), which SDL may take as a rectangle.
        if (oneColour && square) return true;
    }
    return false;
}

void TriangleFill::blend(SDL_Surface* screen, const SDL_Vertex* v, const int* idx, int count) {
    for (int t = 0; t + 2 < count; t += 3) fillOne(screen, v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]);
}

void TriangleFill::draw(SDL_Renderer* renderer, SDL_Surface* screen, SDL_BlendMode mode, const SDL_Vertex* v,
                        int vertexCount, const int* idx, int count) {
    SDL_RenderFlush(renderer);
    auto joined = [&](int a, int b) {
        for (int i = 0; i < 3; ++i)
            if (idx[b + i] == idx[a] || idx[b + i] == idx[a + 1] || idx[b + i] == idx[a + 2]) return true;
        return false;
    };
    // SDL only ever pairs a triangle with the one before it, so shapes sharing no corner are
    // drawn apart by it too.
    for (int start = 0; start + 2 < count;) {
        int end = start + 3;
        while (end + 2 < count && joined(end - 3, end)) end += 3;
        if (hasRectPair(v, idx + start, end - start)) {
            SDL_BlendMode was;
            SDL_GetRenderDrawBlendMode(renderer, &was);
            SDL_SetRenderDrawBlendMode(renderer, mode);
            SDL_RenderGeometry(renderer, nullptr, v, vertexCount, idx + start, end - start);
            SDL_RenderFlush(renderer);
            SDL_SetRenderDrawBlendMode(renderer, was);
        } else {
            blend(screen, v, idx + start, end - start);
        }
        start = end;
    }
}

}  // namespace sluice
