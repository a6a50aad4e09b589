#pragma once
#include <array>

#include "platform/engine/Math.h"

namespace sluice {

/// Where a UI rect lands on the virtual 1080 x 1920 screen (px, origin top left, y down).
/// Drawing: put the unrotated w x h box at (x, y), mirror it by flipX / flipY, then turn it by
/// `rotation` about `pivot` (SDL's angle is clockwise: pass -rotation). `corners` give the same
/// quad exactly (also under sheared parents), for SDL_RenderGeometry.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    /// Degrees, counter-clockwise as seen on the screen.
    float rotation = 0;
    /// The pivot point, screen px.
    Vec2 pivot;
    bool flipX = false, flipY = false;
    /// The rect's own top-left, top-right, bottom-right, bottom-left corners (texture corners).
    std::array<Vec2, 4> corners{};
};

}  // namespace sluice
