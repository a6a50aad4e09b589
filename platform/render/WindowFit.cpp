/*
 * Sizes the first window in whole 9 x 16 steps and maps output pixels into the game screen through
 * the letterbox.
 */
#include "platform/render/WindowFit.h"

#include <algorithm>

namespace sluice {

SDL_Rect WindowFit::firstWindow(const SDL_Rect& usable, int wantWidth, int wantHeight) {
    // Whole steps of 9 x 16 keep the shape exact.
    int room = std::min({wantHeight / 16, wantWidth / 9, (usable.h - kTitleBar) / 16, usable.w / 9});
    int step = std::max(1, room);
    int w = 9 * step, h = 16 * step;
    // Centred below the title bar, but never past the bottom: 1040 px of usable height and a 960
    // px window give min(48 + 16, 80) = 64.
    int y = usable.y + std::max(0, std::min(kTitleBar + (usable.h - kTitleBar - h) / 2, usable.h - h));
    return {usable.x + std::max(0, (usable.w - w) / 2), y, w, h};
}

std::optional<Vec2> WindowFit::toScreen(Vec2 px, const SDL_Rect& box, float screenW, float screenH, bool clampToEdge) {
    Vec2 s{(px.x - box.x) * screenW / std::max(1, box.w), (px.y - box.y) * screenH / std::max(1, box.h)};
    bool inside = s.x >= 0 && s.y >= 0 && s.x < screenW && s.y < screenH;
    if (!inside && !clampToEdge) return std::nullopt;
    return Vec2{std::clamp(s.x, 0.0f, screenW), std::clamp(s.y, 0.0f, screenH)};
}

}  // namespace sluice
