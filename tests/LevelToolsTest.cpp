// The level tools' own parts: the solver's list of action sequences, and the probe's pieces and
// touches played on shipped missions (a touch that misses its piece would make every figure lie).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ScriptsContainer/Removeable_Stick.h"
#include "app/LevelProbe.h"
#include "app/MissionPlay.h"
#include "app/MissionSolver.h"
#include "platform/engine/Replay.h"
#include "platform/engine/Time.h"
#include "platform/engine/SceneObject.h"
#include "tests/HeadlessMission.h"
#include "tests/MissionShelf.h"

namespace {

TEST(MissionSolverList, EverySequenceOnceWithItsGaps) {
    // Three actions: 3 singles, 6 pairs with 3 gaps each, 6 triples with 9 gap pairs.
    ASSERT_EQ(MissionSolver::count(3), 75);
    std::set<std::string> seen;
    for (long long i = 0; i < 75; ++i) {
        auto s = MissionSolver::decode(3, i);
        ASSERT_EQ(s.gaps.size() + 1, s.pieces.size());
        std::string key;
        std::set<int> used;
        for (int p : s.pieces) {
            EXPECT_TRUE(p >= 0 && p < 3);
            used.insert(p);
            key += std::to_string(p);
        }
        EXPECT_EQ(used.size(), s.pieces.size()) << "an action used twice";
        key += "/";
        for (int g : s.gaps) key += std::to_string(g);
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 75u);
}

TEST(MissionSolverList, LargeListsAreASeededSampleOfDistinctSequences) {
    const double total = MissionSolver::count(6);
    auto a = MissionSolver::chosen(6, 2000, 1), b = MissionSolver::chosen(6, 2000, 1), c = MissionSolver::chosen(6, 2000, 2);
    ASSERT_EQ(a.size(), 2000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(std::set<long long>(a.begin(), a.end()).size(), 2000u);
    EXPECT_GE(a.front(), 0);
    EXPECT_LT(static_cast<double>(a.back()), total);
    EXPECT_EQ(MissionSolver::chosen(2, 2000, 1).size(), 8u) << "small lists are played whole";

    // Besides the sample, every single action and every pair at each gap: 6 + 30 x 3.
    auto extra = MissionSolver::shortOnesLeftOut(6, a);
    std::set<long long> all(a.begin(), a.end());
    for (long long i : extra) EXPECT_TRUE(all.insert(i).second) << i << " played twice";
    for (long long i = 0; i < 96; ++i) EXPECT_TRUE(all.count(i)) << "short sequence " << i << " left out";
    EXPECT_EQ(MissionSolver::decode(6, 95).pieces.size(), 2u);
    EXPECT_EQ(MissionSolver::decode(6, 96).pieces.size(), 3u);
    EXPECT_TRUE(MissionSolver::shortOnesLeftOut(2, MissionSolver::chosen(2, 2000, 1)).empty());
}

// Each kind of piece, touched the way the solver touches it on a shipped mission, acts.
class LevelProbeTouches : public HeadlessMission {};

TEST_F(LevelProbeTouches, EachPieceKindActsOnTheSolversTouch) {
    struct Case {
        int mission;
        const char* piece;
        LevelProbe::Kind kind;
    };
    const Case cases[] = {{2, "Water Pin", LevelProbe::Kind::Pin}, {2, "Gate Pin", LevelProbe::Kind::Pin},
                          {3, "Rope", LevelProbe::Kind::Rope},     {4, "Bar", LevelProbe::Kind::Bar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        startMission("probe", c.mission, {});
        auto pieces = LevelProbe::pieces();
        const LevelProbe::Piece* piece = nullptr;
        for (auto& p : pieces)
            if (p.name == c.piece) piece = &p;
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->kind, c.kind);
        sluice::SceneObject* object = LevelProbe::missionRoot()->find(c.piece);
        ASSERT_NE(object, nullptr);
        sluice::Vec2 before = c.kind == LevelProbe::Kind::Bar ? object->find("Box")->position() : object->position();
        runner_->setReplay(sluice::Replay::parse(
            "{\"actions\": [" + LevelProbe::actionJson(*piece, sluice::Time::unscaledTime() + 0.1f) + "]}", "probe"));
        run(3.0f);  // a pool's pin slides out at 4 units/s
        switch (c.kind) {
            case LevelProbe::Kind::Pin:
                EXPECT_TRUE(object->getComponent<Removeable_Stick>()->isMoving);
                EXPECT_GT((object->position() - before).length(), 5);
                break;
            case LevelProbe::Kind::Rope:
                EXPECT_EQ(LevelProbe::missionRoot()->find(c.piece), nullptr) << "the rope is cut";
                break;
            case LevelProbe::Kind::Bar:
                EXPECT_GT((object->find("Box")->position() - before).length(), 1);
                break;
        }
    }
}

// Mission 2 without the column its gate slides into: the gate parks in the open, the water pin
// beyond the frame.
TEST_F(LevelProbeTouches, APinPulledUpIntoTheRoomIsParkedInTheOpenAndOneBeyondTheFrameIsNot) {
    MissionShelf shelf(2);
    shelf.edit(2, [](nlohmann::json& level) {
        auto& children = level["root"]["children"];
        for (auto it = children.begin(); it != children.end();)
            it = (*it)["name"] == "Gate Pin Column" ? children.erase(it) : it + 1;
    });
    startMission("parked", 2, {});
    auto pieces = LevelProbe::pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(LevelProbe::floatingPins().empty());
    std::string actions;
    // The water pin out to the right first, the gate after it.
    const float now = sluice::Time::unscaledTime();
    for (auto& p : pieces)
        actions += (actions.empty() ? "" : ", ") + LevelProbe::actionJson(p, now + (p.name == "Gate Pin" ? 1.6f : 0.1f));
    runner_->setReplay(sluice::Replay::parse("{\"actions\": [" + actions + "]}", "parked"));
    run(3.5f);
    auto floating = LevelProbe::floatingPins();
    ASSERT_EQ(floating.size(), 1u);
    EXPECT_EQ(floating[0].rfind("Gate Pin (", 0), 0u) << floating[0];
}

}  // namespace

namespace {

// Stopping at rest saves the solver the settle time of sequences that decide nothing, and must
// never cut short one that does.
TEST(MissionPlayRest, AStillLevelStopsEarlyAndAWinIsStillPlayedOut) {
    MissionPlay::Watch rest;
    rest.restFrom = 2;
    auto idle = MissionPlay::play(1, std::nullopt, 30, 0, rest);
    EXPECT_FALSE(idle.succeeded || idle.failed);
    EXPECT_LT(idle.endedAt, 5) << "nothing moves after the pour settles";
    MissionPlay::Watch none;
    auto full = MissionPlay::play(1, std::nullopt, 30, 0, none);
    EXPECT_GT(full.endedAt, 29.9f);

    // The coin pin and the gate pulled at 6 s, long after the level has come to rest: they are
    // still played.
    MissionPlay::Watch probe;
    probe.probe = true;
    auto start = MissionPlay::play(1, std::nullopt, 0, 0, probe);
    const LevelProbe::Piece *coinPin = nullptr, *gate = nullptr;
    for (auto& p : start.pieces) {
        if (p.name == "Coin Pin") coinPin = &p;
        if (p.name == "Gate Pin") gate = &p;
    }
    ASSERT_NE(coinPin, nullptr);
    ASSERT_NE(gate, nullptr);
    MissionPlay::Watch afterPull;
    afterPull.restFrom = 7;
    auto won = MissionPlay::play(
        1, "{\"actions\": [" + LevelProbe::actionJson(*coinPin, 6.0f) + ", " + LevelProbe::actionJson(*gate, 6.3f) + "]}",
        20, 0, afterPull);
    EXPECT_TRUE(won.succeeded) << "stopped at " << won.endedAt << " s";
}

}  // namespace

namespace {

// The checker's steady plays are worth something only if a seed really scatters the pools
// otherwise: the same winning touches then decide on other frames.
TEST(MissionPlaySeed, OtherSeedsPlayTheSameTouchesOtherwise) {
    std::ifstream in(std::filesystem::path(SLUICE_RESOURCE_DIR) / "replays" / "mission_2_win.json");
    std::stringstream text;
    text << in.rdbuf();
    std::set<float> decided;
    for (unsigned seed : {1u, 2u, 3u}) {
        auto r = MissionPlay::play(2, text.str(), 20, 0, {}, seed);
        EXPECT_TRUE(r.succeeded) << "seed " << seed;
        decided.insert(r.decidedAt);
    }
    EXPECT_GT(decided.size(), 1u) << "three seeds, one and the same play";
}

}  // namespace
