#pragma once
#include <nlohmann/json_fwd.hpp>

/// The cheap checks of one mission, played headless in this process: it loads; its win replay
/// ends in one "succed" and its lose replay in one "failed_level<N>"; 30 s without a touch and
/// what came of it; the longest time the hero ran without moving while nothing was decided;
/// bodies that left the screen and pins parked in the open after either replay; its pieces,
/// contents and the share of the playfield height they span; and both replays again under other
/// seeds and with their touches moved a little in time (`kVariants`), which must end the same.
class MissionChecker final {
public:
    static constexpr float kIdleSeconds = 30;
    struct Variant {
        unsigned seed;
        float shift;  // seconds added to every touch
    };
    static constexpr Variant kVariants[] = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, -0.2f}, {1, 0.2f}, {1, 0.4f}};
    static nlohmann::json check(int n);
};
