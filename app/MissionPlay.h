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
    };
    struct Result {
        std::string loadError;  // empty when the level loaded
        bool succeeded = false;
        bool failed = false;
        float decidedAt = -1;  // seconds of play when the first outcome came
        int succedLines = 0;
        int failedEvents = 0;
        float longestRunInPlace = 0;
        std::vector<std::string> offScreen;
        std::vector<std::string> floatingPins;
        std::vector<LevelProbe::Piece> pieces;
        std::vector<std::string> contents;
        std::optional<std::pair<float, float>> span;
    };

    /// Plays mission `n` with the replay text `replay` (none: no touch) for at most `seconds`,
    /// stopping `afterOutcome` seconds after the first outcome.
    static Result play(int n, const std::optional<std::string>& replay, float seconds, float afterOutcome,
                       Watch watch);
    static Result play(int n, const std::optional<std::string>& replay, float seconds, float afterOutcome) {
        return play(n, replay, seconds, afterOutcome, Watch{});
    }
};
