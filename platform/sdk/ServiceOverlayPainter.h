#pragma once
#include <SDL.h>

#include <string>

#include "platform/engine/Math.h"

namespace sluice {

/// Plain boxes and labels for the services' stand-in overlays (test ads, the consent form), in
/// virtual screen px, and the hit test of their buttons. Text comes from the current
/// Renderer's text cache; without a renderer nothing is drawn at all.
class ServiceOverlayPainter final {
public:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    };

    ServiceOverlayPainter(SDL_Renderer* renderer, float scale) : renderer_(renderer), scale_(scale) {}

    void fill(const Box& box, Color colour) const;
    void frame(const Box& box, Color colour, float thickness) const;
    /// `text` centred in `box`.
    void label(const Box& box, const std::string& text, int px, Color colour, bool bold = false) const;

private:
    SDL_Renderer* renderer_;
    float scale_;
};

}  // namespace sluice
