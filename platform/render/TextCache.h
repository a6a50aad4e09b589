#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace sluice {

/// A text made ready for drawing: its glyphs in their colour (faded when drawn), and the same
/// glyphs grown by `outlinePx` in the outline colour (drawn `outlinePx` up and left of the text),
/// when asked for.
struct TextImage {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    SDL_Texture* outline = nullptr;
    int outlinePx = 0;
    int outlineW = 0, outlineH = 0;
    /// On a software renderer: the textures' own pixels (ARGB8888), for the headless screen.
    const Uint8* pixels = nullptr;
    const Uint8* outlinePixels = nullptr;
    int pitch = 0, outlinePitch = 0;
    explicit operator bool() const { return texture != nullptr; }
};

/// Fonts per size and text textures per (string, size, weight, colour, wrap width, alignment,
/// outline) rendered with SDL2_ttf; the least recently drawn go past a bound. Only the colour's
/// red, green and blue count: fading is done when drawing. DejaVu Sans and DejaVu Sans Bold.
class TextCache final {
public:
    struct Style {
        int px = 48;
        bool bold = false;
        /// Lines break at this width in px; 0: only at line breaks.
        int wrapWidth = 0;
        /// Of the lines within the block: 0 left, 1 centre, 2 right.
        int align = 1;
        int outlinePx = 0;
        SDL_Color colour{255, 255, 255, 255};
        SDL_Color outline{0, 0, 0, 255};
    };

    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text drawn in that style; empty for an empty string or when the font is missing (logged once).
    TextImage get(const std::string& text, const Style& style);

    std::size_t size() const { return entries_.size(); }
    /// Bytes of texture memory held.
    std::size_t bytes() const { return bytes_; }
    void setLimit(std::size_t entries, std::size_t bytes) {
        limit_ = entries;
        byteLimit_ = bytes;
    }
    void clear();

private:
    struct Entry {
        std::string key;
        TextImage image;
        std::size_t bytes = 0;
    };
    using Lru = std::list<Entry>;

    TTF_Font* font(int px, bool bold, int outline);
    SDL_Texture* render(const std::string& text, const Style& style, int outline, SDL_Color colour, int& w, int& h,
                        const Uint8** pixels, int* pitch);
    void trim();

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool ttf_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    Lru lru_;
    std::unordered_map<std::string, Lru::iterator> entries_;
    std::size_t bytes_ = 0;
    std::size_t limit_ = 384;
    std::size_t byteLimit_ = 48u << 20;
    bool warned_ = false;
};

}  // namespace sluice
