// Missions 1 to 10 played headless from their shipped replays, as the program plays them: the
// winning replay succeeds once, the losing one fails once and costs the tries its death costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Player.h"
#include "platform/engine/Application.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool succeeded = false;
    bool failed = false;
    int tries = -1;
    float decidedAt = -1;
    long succedLines = 0;
    long failedEvents = 0;
};

/// Plays `replay` on mission `n` with three tries and 200 coins, until a second after the
/// outcome is declared or 20 s of game time.
Outcome play(int n, const std::string& replay) {
    fs::path dir = fs::temp_directory_path() / ("sluice_missions_" + std::to_string(::getpid()) + "_" +
                                                std::to_string(n) + replay);
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.mission = n;
    o.replay = std::string(SLUICE_RESOURCE_DIR) + "/replays/mission_" + std::to_string(n) + "_" + replay + ".json";
    o.dataDir = dir.string();
    sluice::Log::clear();
    Outcome out;
    {
        Runner r(o);
        r.prefs().setInt("TryCount", 3);
        r.prefs().setInt("CurrencyTokens", 200);
        r.start();
        const float dt = 1 / 60.f;
        float t = 0;
        for (; t < 20; t += dt) {
            r.frame(dt);
            auto* game = Game_App_Controller::instance;
            if (!game) continue;
            bool decided = game->missionSuccessful || game->missionFinished;
            if (decided && out.decidedAt < 0) out.decidedAt = t;
            if (out.decidedAt >= 0 && t - out.decidedAt >= 1) break;
        }
        if (auto* game = Game_App_Controller::instance) {
            out.succeeded = game->missionSuccessful;
            out.failed = game->missionFinished;
            out.tries = game->_triesToPlay;
        }
    }
    const auto& lines = sluice::Log::lines();
    std::string failedEvent = "Analytics: failed_level" + std::to_string(n);
    out.succedLines = std::count(lines.begin(), lines.end(), std::string("succed"));
    out.failedEvents = std::count(lines.begin(), lines.end(), failedEvent);
    fs::remove_all(dir);
    return out;
}

struct MissionCase {
    int mission;
    const char* loss;  // how the losing replay ends the hero or the princess
    int triesLeft;     // after the loss, from three: lava and a goblin at the princess take one;
                       // a goblin, a saw or the fog take a second one with the hero's death
};

const MissionCase kMissions[] = {
    {1, "lava poured on the hero", 2},
    {2, "gate opened before the lava is set", 2},
    {3, "gate opened with the goblin alive", 1},
    {4, "lava poured on the hero", 2},
    {5, "goblins let in before the sword", 1},
    {6, "goblin dropped next to the princess", 2},
    {7, "no bridge over the saw", 1},
    {8, "floor pulled from under the hero into the fog", 1},
    {9, "lava poured on the hero", 2},
    {10, "goblins let in before the lava", 1},
};

class MissionReplay : public ::testing::TestWithParam<MissionCase> {};

TEST_P(MissionReplay, WinningReplaySucceedsOnce) {
    const MissionCase& c = GetParam();
    Outcome o = play(c.mission, "win");
    EXPECT_TRUE(o.succeeded) << "mission " << c.mission << " not won in 20 s";
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(o.succedLines, 1);
    EXPECT_EQ(o.tries, 3) << "a win costs no try";
}

TEST_P(MissionReplay, LosingReplayFailsOnce) {
    const MissionCase& c = GetParam();
    Outcome o = play(c.mission, "lose");
    EXPECT_TRUE(o.failed) << "mission " << c.mission << " (" << c.loss << ") not lost in 20 s";
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.failedEvents, 1);
    EXPECT_EQ(o.tries, c.triesLeft) << c.loss;
}

// Left alone, the hero of a mission whose way a gate shuts waits at it: he never runs in place
// nor paces in front of it.
class GateMission : public ::testing::TestWithParam<int> {};

TEST_P(GateMission, HeroWaitsIdleWhileNothingIsTouched) {
    const int n = GetParam();
    fs::path dir = fs::temp_directory_path() / ("sluice_gate_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.mission = n;
    o.dataDir = dir.string();
    {
        Runner r(o);
        r.start();
        const float dt = 1 / 60.f;
        int running = 0;
        float lowest = 1e9f, highest = -1e9f;
        for (float t = 0; t < 8; t += dt) {
            r.frame(dt);
            if (t < 5) continue;  // the first checks come at 2 s; he may walk up to the gate first
            auto* hero = sluice::Application::current().scenes().findComponent<Player>();
            ASSERT_NE(hero, nullptr);
            running += hero->playerStatus == Player::RUN;
            lowest = std::min(lowest, hero->object().position().x);
            highest = std::max(highest, hero->object().position().x);
        }
        EXPECT_EQ(running, 0) << "frames running between 5 and 8 s";
        EXPECT_LT(highest - lowest, 0.02f);
        auto* game = Game_App_Controller::instance;
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->missionFinished || game->missionSuccessful);
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Missions, GateMission, ::testing::Values(2, 3, 6, 7, 8),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Missions, MissionReplay, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return "Mission" + std::to_string(info.param.mission); });

}  // namespace
