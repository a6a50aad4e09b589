// Every mission played headless from its shipped replays, as the program plays them: the winning
// replay succeeds once, the losing one fails once and costs a try (two when the hero dies as well);
// nothing leaves the screen on the way to the win, the pulled pins come to rest beyond the chamber
// or in a wall, and 30 s without a touch decide nothing.
// The missions are found from the level files and the replays beside them, so a new mission gets
// its own two cases, and a level without both replays, or replays without a level, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Player.h"
#include "app/MissionPlay.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/ui/Button.h"

namespace fs = std::filesystem;

namespace {

/// Plays the shipped replay `kind` of mission `n` with three tries and 200 coins, until a second
/// after the outcome or 20 s, watching the screen's edges and where the pulled pins come to rest.
MissionPlay::Result play(int n, const std::string& kind) {
    std::ifstream in(fs::path(SLUICE_RESOURCE_DIR) / "replays" / ("mission_" + std::to_string(n) + "_" + kind + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    MissionPlay::Watch watch;
    watch.screen = true;
    return MissionPlay::play(n, text.str(), 20, 1, watch);
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

/// Mission numbers of the level files ("Missions/Mission N.json") and of the replays
/// ("replays/mission_N_win.json", "..._lose.json"), together.
std::vector<int> missionsOnShelf() {
    std::set<int> found;
    const fs::path root = SLUICE_RESOURCE_DIR;
    auto number = [](const std::string& s) -> int {
        if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoi(s);
    };
    for (const auto& e : fs::directory_iterator(root / "Missions")) {
        std::string name = e.path().filename().string();
        if (name.rfind("Mission ", 0) == 0 && e.path().extension() == ".json")
            if (int n = number(e.path().stem().string().substr(8))) found.insert(n);
    }
    for (const auto& e : fs::directory_iterator(root / "replays")) {
        std::string stem = e.path().stem().string();
        for (const char* kind : {"_win", "_lose"}) {
            std::string k = kind;
            if (stem.rfind("mission_", 0) == 0 && stem.size() > 8 + k.size() &&
                stem.compare(stem.size() - k.size(), k.size(), k) == 0)
                if (int n = number(stem.substr(8, stem.size() - 8 - k.size()))) found.insert(n);
        }
    }
    return {found.begin(), found.end()};
}

/// The plan's "timed" column: doing nothing fails in these.
bool timedInPlan(int n) {
    std::ifstream plan(fs::path(SLUICE_RESOURCE_DIR) / ".." / "docs" / "level-plan.md");
    std::string line, row = "| " + std::to_string(n) + " |";
    while (std::getline(plan, line))
        if (line.rfind(row, 0) == 0) return line.size() > 9 && line.compare(line.size() - 9, 9, "| timed |") == 0;
    return false;
}

bool onShelf(const std::string& rel) { return fs::is_regular_file(fs::path(SLUICE_RESOURCE_DIR) / rel); }
std::string levelFile(int n) { return "Missions/Mission " + std::to_string(n) + ".json"; }
std::string replayFile(int n, const char* kind) { return "replays/mission_" + std::to_string(n) + "_" + kind + ".json"; }

class MissionReplay : public ::testing::TestWithParam<int> {};

TEST_P(MissionReplay, WinningReplaySucceedsOnce) {
    const int n = GetParam();
    ASSERT_TRUE(onShelf(levelFile(n))) << "replays without the level " << levelFile(n);
    ASSERT_TRUE(onShelf(replayFile(n, "win"))) << "mission " << n << " has no " << replayFile(n, "win");
    auto o = play(n, "win");
    EXPECT_EQ(o.loadError, "");
    EXPECT_TRUE(o.succeeded) << "mission " << n << " not won in 20 s";
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(o.succedLines, 1);
    EXPECT_EQ(o.tries, 3) << "a win costs no try";
    EXPECT_TRUE(o.offScreen.empty()) << "left the screen: " << joined(o.offScreen);
    EXPECT_TRUE(o.floatingPins.empty()) << "parked in the open: " << joined(o.floatingPins);
}

TEST_P(MissionReplay, LosingReplayFailsOnce) {
    const int n = GetParam();
    ASSERT_TRUE(onShelf(levelFile(n))) << "replays without the level " << levelFile(n);
    ASSERT_TRUE(onShelf(replayFile(n, "lose"))) << "mission " << n << " has no " << replayFile(n, "lose");
    auto o = play(n, "lose");
    EXPECT_EQ(o.loadError, "");
    EXPECT_TRUE(o.failed) << "mission " << n << " not lost in 20 s";
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.failedEvents, 1);
    // Lava, fog or a goblin at the princess take one try; a fight or a saw takes a second with the hero.
    EXPECT_TRUE(o.tries == 1 || o.tries == 2) << "tries left " << o.tries;
    EXPECT_TRUE(o.floatingPins.empty()) << "parked in the open: " << joined(o.floatingPins);
}

// Left alone for 30 s, a level decides nothing (the plan's timed levels fail instead).
TEST_P(MissionReplay, ThirtySecondsUntouchedDecideNothing) {
    const int n = GetParam();
    ASSERT_TRUE(onShelf(levelFile(n)));
    auto o = MissionPlay::play(n, std::nullopt, 30, 0);
    EXPECT_EQ(o.loadError, "");
    EXPECT_FALSE(o.succeeded) << "mission " << n << " won untouched at " << o.decidedAt << " s";
    if (timedInPlan(n))
        EXPECT_TRUE(o.failed) << "a timed mission " << n << " left alone must fail";
    else
        EXPECT_FALSE(o.failed) << "mission " << n << " lost untouched at " << o.decidedAt << " s";
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionReplay, ::testing::ValuesIn(missionsOnShelf()),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

// Left alone, the hero of a mission whose way a gate (in mission 7, his cell) shuts waits at it: he never runs in place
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

// Next and mission select stop at the first gap, so the levels are numbered from 1 without one.
TEST(MissionShelfFiles, LevelsRunFromOneWithoutAGap) {
    std::vector<int> found = missionsOnShelf();
    ASSERT_FALSE(found.empty());
    for (int n = 1; n <= found.back(); ++n) EXPECT_TRUE(onShelf(levelFile(n))) << "no " << levelFile(n);
}

// The game goes round: the hundredth won, its Next button starts mission 1.
TEST(LastMission, WinningTheHundredthThenNextStartsTheFirst) {
    fs::path dir = fs::temp_directory_path() / ("sluice_last_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.mission = 100;
    o.replay = (fs::path(SLUICE_RESOURCE_DIR) / replayFile(100, "win")).string();
    o.dataDir = dir.string();
    {
        Runner r(o);
        r.start();
        auto& scenes = sluice::Application::current().scenes();
        sluice::SceneObject* next = nullptr;
        for (int i = 0; i < 60 * 25 && !(next && next->activeInHierarchy()); ++i) {
            r.frame(1 / 60.f);
            next = scenes.findObject("Canvas/Complete Panel/Window/Next");
        }
        ASSERT_NE(Game_App_Controller::instance, nullptr);
        ASSERT_TRUE(Game_App_Controller::instance->missionSuccessful) << "mission 100 not won";
        ASSERT_TRUE(next && next->activeInHierarchy()) << "no Next button after the win";
        next->getComponent<sluice::Button>()->click();
        for (int i = 0; i < 60; ++i) r.frame(1 / 60.f);
        ASSERT_NE(Mission_Controller::_instance, nullptr);
        EXPECT_EQ(Mission_Controller::_instance->onGoingMissionIndex, 1);
        ASSERT_NE(Mission_Controller::_instance->onGoingMission.get(), nullptr);
        EXPECT_EQ(Mission_Controller::_instance->onGoingMission->name(), "Mission 1");
    }
    fs::remove_all(dir);
}

}  // namespace
