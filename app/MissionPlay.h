#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/LevelProbe.h"

/// One headless play of a mission for the level tools: a fresh store (three tries, 200 coins),
/// the given touches, and what happened. Plays in this process, one after another.
class MissionPlay final {
public:
    struct Watch {
        bool heroInPlace = false;  // time the hero runs without getting anywhere
        bool screen = false;       // bodies leaving the visible area, pins parked in the open
        bool probe = false;        // the pieces, contents and span at the start
        /// From this many seconds of play on, stop early once everything has come to rest (every
        /// body nearly still, the hero standing) for a second: nothing can be decided any more.
        float restFrom = -1;
    };
    struct Result {
        std::string loadError;  // empty when the level loaded
        bool succeeded = false;
        bool failed = false;
        float decidedAt = -1;  // seconds of play when the first outcome came
        float endedAt = 0;     // seconds of play when the run stopped
        int succedLines = 0;
        int failedEvents = 0;
        int tries = -1;  // tries left at the end
        float longestRunInPlace = 0;
        std::vector<std::string> offScreen;
        std::vector<std::string> floatingPins;
        std::vector<LevelProbe::Piece> pieces;
        std::vector<std::string> contents;
        std::optional<std::pair<float, float>> span;
    };

    /// Plays mission `n` with the replay text `replay` (none: no touch) for at most `seconds`,
    /// stopping `afterOutcome` seconds after the first outcome. `seed` seeds the random source
    /// (where the pools scatter their drops, among others).
    static Result play(int n, const std::optional<std::string>& replay, float seconds, float afterOutcome,
                       Watch watch, unsigned seed = 1);
    static Result play(int n, const std::optional<std::string>& replay, float seconds, float afterOutcome) {
        return play(n, replay, seconds, afterOutcome, Watch{});
    }
};
