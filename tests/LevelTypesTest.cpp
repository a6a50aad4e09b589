// The play scene's level types against what each level holds: the reward the strip promises is the
// one the level gives. A COIN level has coins to pick up and no treasure, a BIG_COIN level a chest or
// a heap, a GOBLIN level goblins to kill and a PRINCESS level the princess.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MissionPlay.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMissions = 100;

/// The "levelTypeLst" of the play scene's Mission_Controller, as written in the scene file.
std::vector<std::string> levelTypesInScene() {
    std::ifstream in(fs::path(SLUICE_RESOURCE_DIR) / "scenes" / "Play_Scene.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> found;
    auto walk = [&](auto& self, const nlohmann::json& o) -> void {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Mission_Controller") found = c.at("levelTypeLst").get<std::vector<std::string>>();
        for (const auto& ch : o.value("children", nlohmann::json::array())) self(self, ch);
    };
    for (const auto& o : scene.at("objects")) walk(walk, o);
    return found;
}

/// What a level of `type` must hold ("any of" in `need`) and must not.
struct Rule {
    std::vector<std::string> need, never;
};

Rule ruleFor(const std::string& type) {
    if (type == "COIN") return {{"coin"}, {"chest", "heap"}};
    if (type == "BIG_COIN") return {{"chest", "heap"}, {}};
    if (type == "GOBLIN") return {{"goblin"}, {}};
    if (type == "PRINCESS") return {{"princess"}, {}};
    return {{"?"}, {}};
}

TEST(LevelTypes, EveryMissionsTypeMatchesWhatItsLevelHolds) {
    const std::vector<std::string> types = levelTypesInScene();
    ASSERT_EQ(types.size(), static_cast<std::size_t>(kMissions)) << "levelTypeLst entries";
    MissionPlay::Watch watch;
    watch.probe = true;
    for (int n = 1; n <= kMissions; ++n) {
        const std::string& type = types[n - 1];
        SCOPED_TRACE("mission " + std::to_string(n) + " (" + type + ")");
        auto got = MissionPlay::play(n, std::nullopt, 1 / 60.f, 0, watch);
        ASSERT_EQ(got.loadError, "");
        auto has = [&](const std::string& k) { return std::count(got.contents.begin(), got.contents.end(), k) > 0; };
        const Rule rule = ruleFor(type);
        EXPECT_TRUE(std::any_of(rule.need.begin(), rule.need.end(), has)) << "holds none of what a " << type << " level needs";
        for (const auto& k : rule.never) EXPECT_FALSE(has(k)) << "a " << type << " level holds a " << k;
    }
}

}  // namespace
