#pragma once
#include <nlohmann/json_fwd.hpp>

/// The cheap checks of one mission, played headless in this process: it loads; its win replay
/// ends in one "succed" and its lose replay in one "failed_level<N>"; 30 s without a touch and
/// what came of it; the longest time the hero ran without moving while nothing was decided;
/// bodies that left the screen and pins parked in the open after either replay; its pieces,
/// contents and the share of the playfield height they span.
class MissionChecker final {
public:
    static constexpr float kIdleSeconds = 30;
    static nlohmann::json check(int n);
};
