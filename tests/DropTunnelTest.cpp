// Drops are not bullets. Box2D still sweeps a moving drop against fixed and kinematic bodies
// (walls, floors, pins, bars), so at the fastest speed a level can give them they must neither
// pass through the thinnest of those any mission uses nor slip past a lava drop without touching.
// The thickness and the speed are read from the shipped missions, so a new mission with a thinner
// wall or a higher pool is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/DataLoader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "tests/PhysicsFixture.h"

namespace {

using namespace sluice;
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kResources = SLUICE_RESOURCE_DIR;
constexpr float kGravity = 9.81f;

json readJson(const fs::path& file) { return json::parse(std::ifstream(file)); }

// The solid (not trigger) box colliders of an object tree: their thinner side.
void solidBoxes(const json& o, std::vector<float>& out) {
    for (auto& c : o.value("components", json::array()))
        if (c.value("type", "") == "BoxCollider" && !c.value("isTrigger", false) && c.contains("size"))
            out.push_back(std::min(c["size"][0].get<float>(), c["size"][1].get<float>()));
    for (auto& ch : o.value("children", json::array())) solidBoxes(ch, out);
}

struct LevelLimits {
    float thinnest = 1e9f;   // pin, wall, floor or bar
    float fastest = 0;       // a drop's speed after the longest fall
    std::string thinWhere, fastWhere;
};

// Walls, floors, pins and bars of every mission; the fall from the top of each pool (its drops
// start up to 0.25 above it) to the bottom of the lowest solid of its mission.
LevelLimits limitsOfTheMissions() {
    const std::vector<std::string> solids = {"Templates/Wall", "Templates/Floor", "Templates/Pin", "Templates/Pin_Short",
                                             "Templates/Pin_Long", "Templates/Bar"};
    LevelLimits l;
    for (auto& entry : fs::directory_iterator(kResources / "Missions")) {
        if (entry.path().extension() != ".json") continue;
        json m = readJson(entry.path());
        std::string name = entry.path().stem().string();
        float lowest = 1e9f, highestPool = -1e9f, poolSpeed = 0;
        for (auto& o : m["root"].value("children", json::array())) {
            std::string tpl = o.value("template", "");
            float y = o.contains("position") ? o["position"][1].get<float>() : 0;
            if (tpl.ends_with("_Pool")) {
                json pool = readJson(kResources / (tpl + ".json"));
                auto v = pool["root"]["components"][0].value("initSpeed", json::array({0, 0}));
                poolSpeed = std::max(poolSpeed, std::hypot(v[0].get<float>(), v[1].get<float>()));
                highestPool = std::max(highestPool, y + 0.25f);
            }
            if (std::find(solids.begin(), solids.end(), tpl) == solids.end()) continue;
            std::vector<float> thick;
            json sized;
            for (auto& s : o.value("set", json::array()))
                if (s.value("component", "") == "BoxCollider" && s.value("field", "") == "size") sized = s["value"];
            if (!sized.is_null()) {
                thick.push_back(std::min(sized[0].get<float>(), sized[1].get<float>()));
                lowest = std::min(lowest, y - sized[1].get<float>() / 2);
            } else {
                solidBoxes(readJson(kResources / (tpl + ".json"))["root"], thick);
            }
            for (float t : thick)
                if (t < l.thinnest) {
                    l.thinnest = t;
                    l.thinWhere = name + ", " + o.value("name", "");
                }
        }
        if (highestPool > -1e9f && lowest < 1e9f) {
            float v = std::sqrt(poolSpeed * poolSpeed + 2 * kGravity * (highestPool - lowest));
            if (v > l.fastest) {
                l.fastest = v;
                l.fastWhere = name;
            }
        }
    }
    return l;
}

class DropTunnelTest : public physics_test::PhysicsFixture {
protected:
    DropTunnelTest() {
        Log::setEcho(false);
        Random::seed(3);
        DataLoader::install(app.scenes());
    }

    SceneObject* drop(const char* tpl, Vec2 at, Vec2 velocity) {
        SceneObject* d = Resources::instantiate(Resources::loadTemplate(tpl), at, 0);
        d->setLocalScale({0.45f, 0.45f});  // the pools' size
        d->getComponent<Rigidbody>()->setVelocity(velocity);
        return d;
    }
};

TEST_F(DropTunnelTest, FastestDropsStopAtTheThinnestPinOrWall) {
    LevelLimits limits = limitsOfTheMissions();
    ASSERT_LT(limits.thinnest, 1) << "no walls or pins found in the missions";
    ASSERT_GT(limits.fastest, 5) << "no pools found in the missions";
    // A quarter over the longest fall, for the pins' pushes and anything a level adds on the way.
    float speed = limits.fastest * 1.25f;
    std::printf("thinnest solid %.2f (%s); fastest drop %.1f m/s (%s), fired at %.1f m/s\n", limits.thinnest,
                limits.thinWhere.c_str(), limits.fastest, limits.fastWhere.c_str(), speed);

    struct Case {
        const char* what;
        const char* target;  // "plate": a fixed box as thin as the thinnest; else a pin template
        float turn;          // the target's rotation; 0 lies flat
        Vec2 direction;      // of the drops, towards the target
        float pinTravel;     // the pin moves along its axis at this speed while the drops arrive
    };
    const Case cases[] = {
        {"falling onto a thin floor", "plate", 0, {0, -1}, 0},
        {"slanting onto a thin floor", "plate", 0, {0.7071f, -0.7071f}, 0},
        {"flying into a thin wall", "plate", 90, {1, 0}, 0},
        {"falling onto a pin", "Templates/Pin_Short", 0, {0, -1}, 0},
        {"falling onto a pin being pulled", "Templates/Pin_Long", 0, {0, -1}, 10},
        {"flying into a standing pin", "Templates/Pin_Short", 90, {1, 0}, 0},
    };
    const char* drops[] = {"Templates/Water_Drop", "Templates/Lava_Drop"};
    const int kPhases = 10;  // start points one tenth of a step's travel apart
    float x0 = 0;
    struct Shot {
        const Case* c;
        const char* tpl;
        SceneObject* drop;
        Vec2 centre, normal;  // the target's middle and its side facing the drop
    };
    std::vector<Shot> shots;
    std::vector<std::pair<SceneObject*, float>> pins;
    for (const Case& c : cases)
        for (const char* tpl : drops) {
            // Each case on a stretch of its own, its drops in a row along the target.
            Vec2 centre{x0, 0};
            Vec2 along = Vec2{1, 0}.rotated(c.turn);
            Vec2 facing = along.rotated(90);
            if (Vec2::dot(facing, c.direction) > 0) facing = facing * -1.0f;
            if (std::string(c.target) == "plate") {
                SceneObject* plate = object("Plate", centre, "Static");
                plate->setLocalRotation(c.turn);
                plate->addComponent<BoxCollider>()->setSize({8, limits.thinnest});
            } else {
                SceneObject* pin = Resources::instantiate(Resources::loadTemplate(c.target), centre, c.turn);
                if (c.pinTravel > 0) pins.push_back({pin, c.pinTravel});
            }
            for (int k = 0; k < kPhases; ++k) {
                float offset = -0.9f + 1.8f * k / (kPhases - 1);  // spread along the target
                float back = 1.2f + k * speed * Time::kFixedStep / kPhases;
                Vec2 at = centre + along * offset - c.direction * back;
                shots.push_back({&c, tpl, drop(tpl, at, c.direction * speed), centre, facing});
            }
            x0 += 20;
        }
    for (int f = 0; f < 20; ++f) {
        // A pulled pin travels for the first 10 frames: still under all its drops when they land.
        for (auto& [pin, v] : pins)
            if (f < 10) pin->setPosition(pin->position() + Vec2{v / 60.0f, 0});
        app.frame(1 / 60.0f);
    }
    for (const Shot& s : shots) {
        SCOPED_TRACE(std::string(s.c->what) + ", " + s.tpl);
        // Its centre stays on the side it came from: in front of the target's middle.
        float side = Vec2::dot(s.drop->position() - s.centre, s.normal);
        EXPECT_GT(side, 0) << "a drop went through at " << s.drop->position().x << ", " << s.drop->position().y;
    }
}

TEST_F(DropTunnelTest, FastestWaterTouchesTheLavaItHits) {
    float speed = limitsOfTheMissions().fastest * 1.25f;
    object("Floor", {0, -0.5f}, "Static")->addComponent<BoxCollider>()->setSize({30, 0.4f});
    const int kPhases = 10;
    for (int k = 0; k < kPhases; ++k) {
        float x = -9 + 2.0f * k;
        drop("Templates/Lava_Drop", {x, -0.19f}, {});
        drop("Templates/Water_Drop", {x, 1.5f + k * speed * Time::kFixedStep / kPhases}, {0, -speed});
    }
    for (int f = 0; f < 30; ++f) app.frame(1 / 60.0f);
    // Each meeting turns the lava to rock and the water to steam: no water drop is left.
    EXPECT_EQ(app.scenes().findAllWithTag("Rock").size(), static_cast<std::size_t>(kPhases));
    EXPECT_EQ(app.scenes().findAllWithTag("Water").size(), 0u);
}

}  // namespace
