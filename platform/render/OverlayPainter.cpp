/*
 * Takes boxes and labels in virtual px and scales them to target px just before drawing. Plain
 * boxes go straight to the SDL renderer, rounded ones through the Painter, and text comes from the
 * TextCache as textures already rendered at target size. Blend mode and texture alpha are put back
 * after use, since other drawing shares them.
 */
#include "platform/render/OverlayPainter.h"

#include <algorithm>

#include "platform/render/Painter.h"
#include "platform/render/TextCache.h"

namespace sluice {
namespace {
Uint8 byte(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }

TextCache::Style styleOf(int px, bool bold, float wrapWidth, Color c, float scale) {
    TextCache::Style style;
    // Rounded to the nearest px and kept at 1 or more: 15 at scale 1.5 gives 23.
    style.px = std::max(1, static_cast<int>(px * scale + 0.5f));
    style.bold = bold;
    style.wrapWidth = static_cast<int>(wrapWidth * scale);
    // The alpha is left out of the style and applied when drawing, so a fading label keeps asking
    // for the same text style.
    style.colour = {byte(c.r), byte(c.g), byte(c.b), 255};
    return style;
}
}  // namespace

OverlayPainter::OverlayPainter(Painter& painter, TextCache& texts, float scale)
    : painter_(painter), texts_(texts), renderer_(painter.sdl()), scale_(scale) {}

void OverlayPainter::fill(const Box& box, Color c) const {
    SDL_FRect r{box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_};
    Uint8 a = byte(c.a);
    // Opaque boxes skip blending, which the software renderer does far more slowly.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), a);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void OverlayPainter::frame(const Box& box, Color c, float t) const {
    fill({box.x, box.y, box.w, t}, c);
    fill({box.x, box.y + box.h - t, box.w, t}, c);
    fill({box.x, box.y, t, box.h}, c);
    fill({box.x + box.w - t, box.y, t, box.h}, c);
}

void OverlayPainter::fillRounded(const Box& box, float radius, Color c) const {
    painter_.fillRoundedRect(box.x * scale_, box.y * scale_, box.w * scale_, box.h * scale_, radius * scale_, c);
}

void OverlayPainter::label(const Box& box, const std::string& text, int px, Color c, bool bold, float wrapWidth) const {
    TextImage img = texts_.get(text, styleOf(px, bold, wrapWidth > 0 ? wrapWidth : box.w, c, scale_));
    if (!img) return;
    SDL_SetTextureAlphaMod(img.texture, byte(c.a));
    // Only the box is scaled, as the image is already in target px. Text larger than the box gets
    // a negative offset and sticks out equally on both sides.
    SDL_FRect dst{box.x * scale_ + (box.w * scale_ - img.w) * 0.5f, box.y * scale_ + (box.h * scale_ - img.h) * 0.5f,
                  static_cast<float>(img.w), static_cast<float>(img.h)};
    SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
    SDL_SetTextureAlphaMod(img.texture, 255);
}

Vec2 OverlayPainter::textSize(const std::string& text, int px, bool bold, float wrapWidth) const {
    // The colour is not the size: measured in white, the texture a white label draws.
    TextImage img = texts_.get(text, styleOf(px, bold, wrapWidth, Color::white(), scale_));
    if (!img) return {};
    // Back to virtual px, so callers can lay out boxes with it.
    return {img.w / scale_, img.h / scale_};
}

}  // namespace sluice
