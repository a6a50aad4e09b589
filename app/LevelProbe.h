#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace sluice {
class SceneObject;
}

/// What the level designer's tools read off the mission in play: the pieces the player acts on
/// and the touch that acts on each, the kinds of things in the level, how much of the playfield
/// height they span, where the pulled pins ended and which bodies left the screen.
class LevelProbe final {
public:
    enum class Kind { Pin, Bar, Rope };
    struct Piece {
        Kind kind;
        std::string name;  // the piece's object directly under the mission root
        sluice::Vec2 at;   // where the touch goes (a pin: its middle)
        sluice::Vec2 pull; // a pin's pull direction (unit); zero for taps
    };

    /// Playfield and visible area, world units.
    static constexpr float kFieldBottom = -7, kFieldTop = 7, kFieldHalfWidth = 5;
    static constexpr float kViewHalfWidth = 5.4f, kViewHalfHeight = 9.6f;

    /// The level root of the mission being played, or none.
    static sluice::SceneObject* missionRoot();
    /// The pieces in the level's order.
    static std::vector<Piece> pieces();
    /// The kinds of the level's contents besides the pieces ("lava", "coin", "goblin", ...),
    /// sorted, each once.
    static std::vector<std::string> contents();
    /// Lowest and highest y of the pieces, characters, pickups, pools and hazards, within the playfield.
    static std::optional<std::pair<float, float>> span();
    /// The pins that travelled and came to rest in the open, not beyond the chamber and not in a
    /// wall: "name (x, y)" each.
    static std::vector<std::string> floatingPins();
    /// The fastest speed of any dynamic body now.
    static float fastestBody();
    /// Names of the dynamic bodies now outside the visible area.
    static std::vector<std::string> bodiesOffScreen();
    /// The replay action a touch on `p` is: a swipe along the pull through the pin's middle, or a tap.
    static std::string actionJson(const Piece& p, float at);
    static const char* kindName(Kind k);
    /// The piece nearest a replay action's first point, within 1.5 units.
    static int nearestPiece(const std::vector<Piece>& pieces, sluice::Vec2 point);
};
