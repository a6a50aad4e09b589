#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace sluice {

/// A recorded play: pointer actions by time, fed to Input as if a finger made them.
/// File: {"actions": [{"at": 1.5, "tap": P}, {"at": 3, "swipe": {"from": P, "to": P, "duration": 0.3}}]}
/// where a point P is {"world": [x, y]}, {"screen": [px, py]} (virtual 1080 x 1920 screen) or
/// {"object": "Name or path"} (the centre of that object: a button's rectangle, or a world object).
/// Times are seconds of unscaled time since the replay started.
class Replay final {
public:
    struct Point {
        enum class Kind { World, Screen, Object } kind = Kind::Screen;
        Vec2 value;
        std::string object;
    };
    struct Action {
        float at = 0;
        bool swipe = false;
        Point from, to;
        float duration = 0;  // taps: one frame down, then up
    };
    /// Turns a point into virtual-screen pixels at the moment it is used; empty when it names
    /// nothing (the action is skipped with a log line).
    using Resolver = std::function<std::optional<Vec2>(const Point&)>;

    /// Reads a replay file; throws DataError (a std::runtime_error) naming the file, the action and
    /// the key on bad data.
    static Replay load(const std::filesystem::path& file);
    static Replay parse(const std::string& text, const std::string& fileName);

    void setResolver(Resolver r) { resolver_ = std::move(r); }
    /// Feeds Input with what happens up to `unscaledTime`. Call once before each frame.
    void feed(float unscaledTime);
    bool finished() const { return next_ >= actions_.size() && !active_; }
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::optional<Vec2> resolve(const Point& p) const;

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    Resolver resolver_;
    // The action being played: its start and end points on screen.
    bool active_ = false;
    bool releasePending_ = false;
    Action current_;
    Vec2 fromPx_, toPx_;
};

}  // namespace sluice
