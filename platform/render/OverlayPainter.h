#pragma once
#include <SDL.h>

#include <string>

#include "platform/engine/Math.h"

namespace sluice {

class Painter;
class TextCache;

/// What an overlay draws with (see Overlays): plain boxes, round-cornered boxes and labels in
/// virtual screen px, and the hit test of their buttons, through the renderer's own shapes and
/// text cache. `scale` is target px per virtual px.
class OverlayPainter final {
public:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    };

    OverlayPainter(Painter& painter, TextCache& texts, float scale);

    void fill(const Box& box, Color colour) const;
    void frame(const Box& box, Color colour, float thickness) const;
    /// Blended, its corners rounded by `radius` (at most half the shorter side).
    void fillRounded(const Box& box, float radius, Color colour) const;
    /// `text` centred in `box`, its lines broken at the box's width, or at `wrapWidth` if given.
    void label(const Box& box, const std::string& text, int px, Color colour, bool bold = false, float wrapWidth = 0) const;
    /// The size of a label's text, lines broken at `wrapWidth`; nothing for an empty text (or no font).
    Vec2 textSize(const std::string& text, int px, bool bold, float wrapWidth) const;

private:
    Painter& painter_;
    TextCache& texts_;
    SDL_Renderer* renderer_;
    float scale_;
};

}  // namespace sluice
