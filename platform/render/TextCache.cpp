/*
 * Turns strings into textures through SDL_ttf and keeps them in a list ordered by last use, with a
 * map from key to list position. A hit in get() moves to the front of the list; a miss renders the
 * glyphs, plus an outline copy when the style asks for one, and then trims from the back. The
 * list, the map and the byte total have to change together. Open fonts are kept separately, so
 * closing them leaves finished textures usable.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/engine/Log.h"

namespace sluice {
namespace {
constexpr std::size_t kMaxFonts = 32;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    ttf_ = TTF_Init() == 0;
    if (!ttf_) Log::write(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
    clear();
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit().
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

// Images handed out by get() hold plain texture pointers, which dangle after this, as they do once
// trim() drops their entry.
void TextCache::clear() {
    for (auto& e : lru_) {
        SDL_DestroyTexture(e.image.texture);
        if (e.image.outline) SDL_DestroyTexture(e.image.outline);
    }
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

TTF_Font* TextCache::font(int px, bool bold, int outline) {
    auto key = std::tuple(px, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttf_) return nullptr;
    // At the bound all fonts go at once, so a pointer from an earlier call may dangle after the
    // next one; render() finishes with its font before asking for another.
    if (fonts_.size() >= kMaxFonts) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, px);
    if (!f) {
        if (!warned_) Log::write(std::string("Text: font missing: ") + (bold ? kBold : kRegular) + " (" + TTF_GetError() + ")");
        warned_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

SDL_Texture* TextCache::render(const std::string& text, const Style& style, int outline, SDL_Color colour, int& w, int& h,
                              const Uint8** pixels, int* pitch) {
    *pixels = nullptr;
    *pitch = 0;
    TTF_Font* f = font(style.px, style.bold, outline);
    if (!f) return nullptr;
    // Alignment is state of the font, which styles of other alignments share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, style.align == 0 ? TTF_WRAPPED_ALIGN_LEFT : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    colour.a = 255;
    // A negative wrap width becomes 0 here, since the unsigned cast would turn it into a huge one.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), colour,
                                                    static_cast<Uint32>(std::max(0, style.wrapWidth)));
    if (!s) return nullptr;
    SDL_Texture* tex = nullptr;
    if (software_ && s->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // A streaming texture of the software renderer keeps its pixels where locking shows them:
        // the headless screen blends from them directly.
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        void* at = nullptr;
        int rowBytes = 0;
        if (tex && SDL_LockTexture(tex, nullptr, &at, &rowBytes) == 0) {
            // Copied row by row because the texture's pitch may differ from the surface's.
            for (int y = 0; y < s->h; ++y)
                std::memcpy(static_cast<Uint8*>(at) + static_cast<std::ptrdiff_t>(y) * rowBytes,
                            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                            static_cast<std::size_t>(s->w) * 4);
            SDL_UnlockTexture(tex);
            *pixels = static_cast<const Uint8*>(at);
            *pitch = rowBytes;
        } else if (tex) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    }
    if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, s);
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

TextImage TextCache::get(const std::string& text, const Style& style) {
    if (text.empty() || style.px <= 0) return {};
    // The colour as one decimal number without alpha: white gives 16777215.
    auto hex = [](SDL_Color c) { return std::to_string((c.r << 16) | (c.g << 8) | c.b); };
    std::string key = text;
    // The separator keeps text and size apart: "a1" at 2 px and "a" at 12 px would otherwise share
    // a key.
    key += '\x1f';
    key += std::to_string(style.px) + ',' + (style.bold ? 'b' : 'r') + ',' + std::to_string(style.wrapWidth) + ',' +
           std::to_string(style.align) + ',' + hex(style.colour);
    if (style.outlinePx > 0) key += ',' + std::to_string(style.outlinePx) + ',' + hex(style.outline);
    if (auto it = entries_.find(key); it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->image;
    }
    Entry e;
    e.key = key;
    e.image.texture = render(text, style, 0, style.colour, e.image.w, e.image.h, &e.image.pixels, &e.image.pitch);
    if (!e.image.texture) return {};
    if (style.outlinePx > 0) {
        int ow = 0, oh = 0;
        // The outline font's glyphs are grown on every side; its lines keep the same spacing.
        Style grown = style;
        // Room for the growth on both sides, so lines break at the same words: 300 px with a 3 px
        // outline wraps at 306.
        if (grown.wrapWidth > 0) grown.wrapWidth += 2 * style.outlinePx;
        e.image.outline = render(text, grown, style.outlinePx, style.outline, ow, oh, &e.image.outlinePixels, &e.image.outlinePitch);
        e.image.outlinePx = e.image.outline ? style.outlinePx : 0;
        e.image.outlineW = ow;
        e.image.outlineH = oh;
        e.bytes += static_cast<std::size_t>(ow) * oh * 4;
    }
    e.bytes += static_cast<std::size_t>(e.image.w) * e.image.h * 4;
    bytes_ += e.bytes;
    lru_.push_front(e);
    entries_[key] = lru_.begin();
    trim();
    return e.image;
}

void TextCache::trim() {
    // The newest entry stays even when it alone exceeds the byte limit, because get() still
    // returns its image.
    while ((lru_.size() > limit_ || bytes_ > byteLimit_) && lru_.size() > 1) {
        Entry& old = lru_.back();
        SDL_DestroyTexture(old.image.texture);
        if (old.image.outline) SDL_DestroyTexture(old.image.outline);
        bytes_ -= old.bytes;
        // The map entry goes first, as `old` refers into the list node that pop_back() destroys.
        entries_.erase(old.key);
        lru_.pop_back();
    }
}

}  // namespace sluice
