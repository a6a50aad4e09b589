#pragma once
#include "platform/engine/Math.h"

namespace sluice {

/// The primary pointer (the mouse or the first finger), in pixels of the virtual 1080 x 1920
/// screen, origin at the top left, y down. Window, replay and tests feed it; the frame start
/// publishes what arrived since the last frame.
class Input final {
public:
    static constexpr float kScreenWidth = 1080;
    static constexpr float kScreenHeight = 1920;

    /// The pointer went down during the last frame.
    static bool pressedThisFrame();
    /// The pointer went up during the last frame.
    static bool releasedThisFrame();
    /// The pointer is down now.
    static bool held();
    static Vec2 position();
    static float screenWidth() { return kScreenWidth; }
    static float screenHeight() { return kScreenHeight; }

    /// True when the press of this frame was taken by the UI (a button under the pointer), so
    /// world controls ignore it.
    static bool pressTakenByUi();
    static void setPressTakenByUi(bool taken);

    // Feeding side (window events, replays, tests), any time between frames.
    static void feedDown(Vec2 screenPos);
    static void feedMove(Vec2 screenPos);
    static void feedUp(Vec2 screenPos);

    // Engine side.
    static void reset();
    static void beginFrame();
};

}  // namespace sluice
