#pragma once
#include <SDL.h>

#include <optional>

#include "platform/engine/Math.h"

namespace sluice {

/// Where the desktop window goes and how a window point maps into the game screen. Pure, so the
/// choices can be checked without a display.
class WindowFit final {
public:
    /// Room kept above the window for the title bar the desktop adds around it.
    static constexpr int kTitleBar = 48;

    /// The first window: the wanted size, shrunk to fit the display's usable area (title bar
    /// included), always exactly 9:16 and centred in that area. Never smaller than 9 x 16.
    static SDL_Rect firstWindow(const SDL_Rect& usable, int wantWidth, int wantHeight);

    /// A point in output pixels to virtual screen pixels (`screenW` x `screenH`) through the
    /// letterboxed `box`. Outside the box (in the bars): nothing, unless `clampToEdge` (a drag
    /// that is already under way keeps following the pointer along the edge).
    static std::optional<Vec2> toScreen(Vec2 px, const SDL_Rect& box, float screenW, float screenH, bool clampToEdge);
};

}  // namespace sluice
