/*
 * Draws overlay boxes and text, scaling virtual coordinates to render pixels just before each SDL
 * call. Outlines are built from filled boxes, and labels are textures taken from the text cache.
 * Drawing leaves the renderer's blend mode on BLEND and a label texture's alpha back at 255.
 */
#include "platform/sdk/ServiceOverlayPainter.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"

namespace sluice {
namespace {
// Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, cut to 255.
Uint8 byte(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void ServiceOverlayPainter::fill(const Box& box, Color c) const {
    SDL_FRect r{box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_};
    Uint8 a = byte(c.a);
    // Opaque boxes skip blending, which the software renderer does far more slowly.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), a);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The bars are laid inward from the edges, so the outline does not enlarge the box.
void ServiceOverlayPainter::frame(const Box& box, Color c, float t) const {
    fill({box.x, box.y, box.w, t}, c);
    fill({box.x, box.y + box.h - t, box.w, t}, c);
    fill({box.x, box.y, t, box.h}, c);
    fill({box.x + box.w - t, box.y, t, box.h}, c);
}

void ServiceOverlayPainter::label(const Box& box, const std::string& text, int px, Color c, bool bold) const {
    Renderer* r = Renderer::current();
    if (!r) return;
    TextCache::Style style;
    // At least 1 px: size 1 at scale 0.3 would otherwise round to 0.
    style.px = std::max(1, static_cast<int>(px * scale_ + 0.5f));
    style.bold = bold;
    style.wrapWidth = static_cast<int>(box.w * scale_);
    // Opacity is left out of the style and applied to the texture when it is drawn.
    style.colour = {byte(c.r), byte(c.g), byte(c.b), 255};
    TextImage img = r->texts().get(text, style);
    if (!img) return;
    SDL_SetTextureAlphaMod(img.texture, byte(c.a));
    SDL_FRect dst{box.x * scale_ + (box.w * scale_ - img.w) * 0.5f, box.y * scale_ + (box.h * scale_ - img.h) * 0.5f,
                  static_cast<float>(img.w), static_cast<float>(img.h)};
    SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
    SDL_SetTextureAlphaMod(img.texture, 255);
}

}  // namespace sluice
