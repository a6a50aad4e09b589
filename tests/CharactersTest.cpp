// The hero, the goblins and the princess in small levels written as level files, with real
// physics: goal choice, path checks, walking and turning, deaths and what they cost, goblin
// levels, the princess's dangers, and the outcome flags that stop everyone.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Enemy.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Mission_Script.h"
#include "ScriptsContainer/Player.h"
#include "ScriptsContainer/Queen.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/HeadlessMission.h"

using namespace sluice;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kRealResources = SLUICE_RESOURCE_DIR;

// The characters as a level designer builds them: body and collider on the root, centred on the
// object; the skeleton child with its feet at the bottom of the collider.
const char* kHero = R"({"root": {"name": "Hero", "tag": "Hero", "layer": "Hero",
  "components": [{"type": "Rigidbody", "mass": 1, "linearDrag": 4, "fixedRotation": true},
                 {"type": "BoxCollider", "size": [0.5, 1.3]},
                 {"type": "Player"}],
  "children": [{"name": "Shadow"},
               {"name": "Skeleton", "position": [0, -0.65], "components": [{"type": "SkeletonAnimation", "skeleton": "hero"}]},
               {"name": "Spare"},
               {"name": "Flame", "components": [{"type": "ParticleEffect", "kind": "Flame", "playOnAwake": false, "duration": 2}]}]}})";
const char* kGoblin = R"({"root": {"name": "Goblin", "tag": "Goblin", "layer": "Goblin",
  "components": [{"type": "Rigidbody", "mass": 1, "linearDrag": 8, "fixedRotation": true},
                 {"type": "BoxCollider", "size": [0.5, 1.2]},
                 {"type": "Enemy"}],
  "children": [{"name": "Skeleton", "position": [0, -0.6], "components": [{"type": "SkeletonAnimation", "skeleton": "goblin_a", "size": 1.2}]},
               {"name": "Flame", "components": [{"type": "ParticleEffect", "kind": "Flame", "playOnAwake": false, "duration": 2}]}]}})";
const char* kPrincess = R"({"root": {"name": "Princess", "tag": "Princess",
  "components": [{"type": "Rigidbody", "mass": 1, "fixedRotation": true},
                 {"type": "BoxCollider", "size": [0.5, 1.4]},
                 {"type": "Queen", "flameVisual": "Templates/Flame"}],
  "children": [{"name": "Skeleton", "position": [0, -0.7], "components": [{"type": "SkeletonAnimation", "skeleton": "princess"}]}]}})";
const char* kFlame = R"({"root": {"name": "Flame", "components": [{"type": "ParticleEffect", "kind": "Flame", "playOnAwake": false, "loop": true}]}})";
const char* kCoin = R"({"root": {"name": "Coin", "tag": "Coin", "layer": "Pickup",
  "components": [{"type": "Rigidbody", "mass": 0.2}, {"type": "CircleCollider", "radius": 0.2}, {"type": "Currency_Tokens"}]}})";
const char* kChest = R"({"root": {"name": "Chest", "tag": "Chest", "layer": "Pickup",
  "components": [{"type": "Rigidbody", "mass": 2, "fixedRotation": true}, {"type": "BoxCollider", "size": [1, 0.8]}, {"type": "Currency_Tokens"}]}})";

json at(float x, float y) { return json::array({x, y}); }

/// A piece of level: a box with a tag and a layer; fixed unless `body` names a body type.
json piece(const std::string& name, const std::string& tag, const std::string& layer, float x, float y, float w, float h,
           const char* body = nullptr) {
    json components = json::array();
    if (body) components.push_back({{"type", "Rigidbody"}, {"bodyType", body}, {"mass", 1}, {"fixedRotation", true}});
    components.push_back({{"type", "BoxCollider"}, {"size", at(w, h)}});
    return {{"name", name}, {"tag", tag}, {"layer", layer}, {"position", at(x, y)}, {"components", components}};
}
/// Floor whose top is at `top`.
json floorAt(float x, float top, float w) { return piece("Floor", "Ground", "Static", x, top - 0.2f, w, 0.4f); }
json wallAt(float x, float bottom) { return piece("Wall", "Ground", "Static", x, bottom + 1.5f, 0.2f, 3); }
/// A copy of a template, with field settings {component, field, value} on its root.
json copyOf(const std::string& tpl, float x, float y, std::vector<std::tuple<std::string, std::string, json>> sets = {}) {
    json o = {{"template", tpl}, {"position", at(x, y)}};
    for (auto& [component, field, value] : sets) o["set"].push_back({{"component", component}, {"field", field}, {"value", value}});
    return o;
}

// Standing on a floor whose top is at 0, these are the characters' centres.
constexpr float kHeroY = 0.65f, kGoblinY = 0.6f, kPrincessY = 0.7f;

class Characters : public HeadlessMission {
protected:
    void SetUp() override { begin(); }
    void TearDown() override { fs::remove_all(base_); }

    /// A fresh world for the next case of a table.
    void restart() {
        HeadlessMission::restart();
        fs::remove_all(base_);
        begin();
    }
    void begin() {
        std::string dir = (fs::temp_directory_path() / "sluice_chars_XXXXXX").string();
        base_ = mkdtemp(dir.data());
        root_ = base_ / "resources";
        fs::create_directories(root_);
        for (const char* shared : {"project.json", "skeletons", "sprites", "sounds"}) fs::create_symlink(kRealResources / shared, root_ / shared);
        Resources::setRoot(root_);
        write("Templates/Hero", kHero);
        write("Templates/Goblin", kGoblin);
        write("Templates/Princess", kPrincess);
        write("Templates/Flame", kFlame);
        write("Templates/Coin", kCoin);
        write("Templates/Chest", kChest);

        startApp();
        world_ = &app_->addModule(std::make_unique<PhysicsWorld>());
        prefs_->setInt("SelectedMission", 1);
        prefs_->setInt("TryCount", 3);
        prefs_->setInt("CurrencyTokens", 200);
    }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / (path + ".json"), std::ios::binary | std::ios::trunc) << text;
    }

    /// The play scene's controllers, then the level, as a mission load builds them.
    void play(const std::vector<json>& objects, Mission_Controller::LEVEL_TYPE type = Mission_Controller::COIN) {
        Scene& scene = app_->scenes().createScene("Play_Scene");
        auto controllers = std::make_unique<SceneObject>("Controllers");
        controllers->addComponent<Game_App_Controller>();
        controllers->addComponent<Mission_Script>();
        controllers->addComponent<Mission_Controller>()->levelTypeLst = {type};
        scene.addRoot(std::move(controllers))->wakeTree();
        if (auto* missions = Mission_Controller::_instance) {
            missions->onGoingMissionIndex = 1;
            missions->levelTypeLst = {type};
        }
        spawn(objects);
    }
    /// More level, dropped in now.
    SceneObject* spawn(const std::vector<json>& objects) {
        std::string path = "Levels/Part" + std::to_string(++parts_);
        write(path, json{{"root", {{"name", "Level"}, {"children", json(objects)}}}}.dump());
        SceneObject* level = Resources::instantiate(Resources::loadTemplate(path));
        EXPECT_NE(level, nullptr) << path;
        return level;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) app_->frame(1 / 60.0f);
    }
    /// Runs until `done` holds, at most `seconds`; false when it never did.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
            if (done()) return true;
            app_->frame(1 / 60.0f);
        }
        return done();
    }

    template <class T>
    T* first() const {
        return app_->scenes().findComponent<T>();
    }
    std::vector<Enemy*> goblins() const { return app_->scenes().findComponents<Enemy>(); }
    Player& hero() const {
        auto* p = first<Player>();
        if (!p) throw std::runtime_error("no hero in the level");
        return *p;
    }
    Game_App_Controller& mission() const { return *Game_App_Controller::instance; }
    static const std::string& animationOf(const Component& c, int child) {
        return c.object().child(child)->getComponent<SkeletonAnimation>()->animation();
    }
    static bool collide(const char* a, const char* b) { return Layers::collides(Layers::index(a), Layers::index(b)); }

    fs::path base_, root_;
    PhysicsWorld* world_ = nullptr;
    int parts_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Goals, paths and walking

TEST_F(Characters, HeroPrefersChestOverCoinOverPrincess) {
    struct Case {
        bool chest, coin, princess;
        const char* goal;
    };
    for (const Case& c : std::vector<Case>{{true, true, true, "Chest"}, {false, true, true, "Coin"}, {false, false, true, "Princess"},
                                           {true, false, true, "Chest"}, {false, false, false, ""}}) {
        SCOPED_TRACE(std::string("goal ") + c.goal);
        restart();
        std::vector<json> level = {floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY)};
        if (c.chest) level.push_back(copyOf("Templates/Chest", 5, 0.4f));
        if (c.coin) level.push_back(copyOf("Templates/Coin", -5, 0.2f));
        if (c.princess) level.push_back(copyOf("Templates/Princess", 3, kPrincessY));
        play(level);
        run(0.1f);
        SceneObject* goal = hero().goalToAchieve.get();
        EXPECT_EQ(goal ? goal->tag() : "", c.goal);
    }
}

TEST_F(Characters, PinAheadBlocksThePathUntilPulled) {
    play({floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY), copyOf("Templates/Coin", -4, 0.2f),
          piece("Pin", "Pin", "Static", -0.4f, kHeroY + 0.5f, 0.1f, 0.3f)});
    run(3);
    EXPECT_FALSE(hero().goalAchieved);
    EXPECT_EQ(hero().relocatingOnFloor, 0);
    ASSERT_TRUE(hero().raycastHit);
    EXPECT_EQ(hero().raycastHit.object->tag(), "Pin");
    EXPECT_NEAR(hero().object().position().x, 0, 0.02f);

    app_->scenes().findWithTag("Pin")->destroy();
    run(0.6f);
    EXPECT_TRUE(hero().goalAchieved);
    EXPECT_EQ(hero().relocatingOnFloor, -1);
    run(0.5f);
    EXPECT_LT(hero().object().position().x, -0.3f);
    EXPECT_EQ(animationOf(hero(), 1), "run");
}

TEST_F(Characters, HeroWaitsIdleAtAClosedGateAndWalksOnceItOpens) {
    // The hero and a gate pin as the missions have them, the coin beyond the gate; the hero
    // starts `gap` short of the gate, from pressed against it to well back.
    auto real = [](const char* name) {
        std::ifstream in(kRealResources / "Templates" / (std::string(name) + ".json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string heroFile = real("Hero"), gateFile = real("Pin_Short");
    const float heroHalf = 0.28f, gateHalf = 0.14f, standing = 0.6f;
    for (float gap : {0.0f, 0.03f, 0.1f, 0.3f, 0.6f, 1.0f, 2.0f}) {
        SCOPED_TRACE("gap " + std::to_string(gap));
        restart();
        write("Templates/MissionHero", heroFile);
        write("Templates/Gate", gateFile);
        json gate = copyOf("Templates/Gate", 0, 1.0f);
        gate["rotation"] = 90;
        gate["name"] = "Gate Pin";
        json him = copyOf("Templates/MissionHero", -(gateHalf + heroHalf + gap), standing);
        him["scale"] = at(-1, 1);
        play({floorAt(0, 0, 14), wallAt(-6, 0), gate, him, copyOf("Templates/Coin", 4, 0.2f)});
        // Two seconds of checks: whether he walked up to it or stood there, he now waits.
        run(4);
        float lowest = hero().object().position().x, highest = lowest;
        int running = 0;
        for (int i = 0; i < 60; ++i) {
            app_->frame(1 / 60.0f);
            lowest = std::min(lowest, hero().object().position().x);
            highest = std::max(highest, hero().object().position().x);
            running += hero().playerStatus != Player::STATIC;
        }
        EXPECT_EQ(running, 0) << "frames of the last second not standing";
        EXPECT_LT(highest - lowest, 0.01f);
        EXPECT_LT(highest, -gateHalf - heroHalf + 0.02f);
        EXPECT_EQ(hero().relocatingOnFloor, 0);
        EXPECT_EQ(animationOf(hero(), 1), "idle");

        SceneObject* shaft = app_->scenes().findWithTag("Pin");
        ASSERT_NE(shaft, nullptr);
        (shaft->parent() && shaft->parent()->tag() == "Pin" ? shaft->parent() : shaft)->destroy();
        EXPECT_TRUE(runUntil([&] { return hero().playerStatus == Player::RUN; }, 0.6f));
        EXPECT_TRUE(runUntil([&] { return mission().missionSuccessful; }, 4));
    }
}

TEST_F(Characters, WaterOnTheFloorDoesNotKeepHimFromHisGoal) {
    // The mission's own hero, drops, chest and princess: a few drops of a spilt pool lie on the
    // floor between him and his goal, and he walks them up against it, where they wedge. Water
    // alone between them is no wall; a kerb below his wall check, right in front of the goal with
    // the drops wedged against it, still is. Floor low enough for the princess to count as down.
    auto real = [](const char* name) {
        std::ifstream in(kRealResources / "Templates" / (std::string(name) + ".json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* goal;
        float goalY;  // its centre above the floor
        int drops;
        bool kerb;
    };
    const float top = -3, poolDrop = 0.45f, goalX = 0.8f;
    for (const Case& c : std::vector<Case>{{"Chest", 0.5f, 1, false}, {"Chest", 0.5f, 3, false}, {"Chest", 0.5f, 6, false},
                                           {"Princess", 0.6f, 1, false}, {"Princess", 0.6f, 3, false}, {"Princess", 0.6f, 6, false},
                                           {"Chest", 0.5f, 3, true}, {"Princess", 0.6f, 3, true}, {"Coin_Gold", 0.24f, 1, false}}) {
        SCOPED_TRACE(std::string(c.goal) + ", " + std::to_string(c.drops) + " drops" + (c.kerb ? ", kerb" : ""));
        restart();
        write("Templates/MissionHero", real("Hero"));
        write("Templates/MissionGoal", real(c.goal));
        write("Templates/Drop", real("Water_Drop"));
        write("Templates/Steam", real("Steam"));
        write("Templates/Burn", real("Burn"));
        write("Templates/Sparkle", real("Sparkle"));
        std::vector<json> level = {floorAt(0, top, 14), wallAt(-6, top), wallAt(6, top),
                                   copyOf("Templates/MissionHero", -1.5f, top + 0.6f), copyOf("Templates/MissionGoal", goalX, top + c.goalY)};
        if (c.kerb) level.push_back(piece("Kerb", "Ground", "Static", goalX - 0.7f, top + 0.35f, 0.1f, 0.7f));
        for (int i = 0; i < c.drops; ++i) {
            json drop = copyOf("Templates/Drop", -0.5f + 0.25f * i, top + 0.15f);
            drop["scale"] = at(poolDrop, poolDrop);
            level.push_back(drop);
        }
        play(level, c.goal == std::string("Princess") ? Mission_Controller::PRINCESS : Mission_Controller::COIN);
        run(1.5f);
        int between = 0;
        float heroX = hero().object().position().x;
        for (auto* d : app_->scenes().findAllWithTag("Water")) between += d->position().x > heroX && d->position().x < goalX && d->position().y < top + 0.3f;
        ASSERT_EQ(between, c.drops) << "drops settled on the floor between them";
        EXPECT_EQ(runUntil([&] { return mission().missionSuccessful; }, 8), !c.kerb) << "hero at x " << hero().object().position().x;
        if (c.goal == std::string("Coin_Gold")) {
            // A coin rolls on ahead of the water he pushes: he walks right up to it.
            SceneObject* coin = app_->scenes().findWithTag("Coin");
            EXPECT_LT(std::fabs(coin->position().x - hero().object().position().x), 0.28f + 0.24f + 0.05f);
        }
        EXPECT_FALSE(mission().missionFinished);
        if (c.kerb) {
            EXPECT_EQ(hero().playerStatus, Player::RUN) << "pressing on against the kerb";
        }
    }
}

TEST_F(Characters, TheWayCheckedIsTheWayToHisGoalNotTheWayHeFaces) {
    // Stopped at a pin with his goal behind him (as after turning at a wall), he sets out for
    // the goal; facing an open way with a pin between him and the goal, he waits.
    struct Case {
        const char* what;
        float coinX;
        bool walks;
    };
    for (const Case& c : std::vector<Case>{{"pin ahead, goal behind", 4, true}, {"open ahead, pin towards the goal", -4, false}}) {
        SCOPED_TRACE(c.what);
        restart();
        // He faces left; the pin stands just to his left.
        play({floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY), copyOf("Templates/Coin", c.coinX, 0.2f),
              piece("Pin", "Pin", "Static", -0.5f, kHeroY + 0.5f, 0.1f, 0.3f)});
        run(2.6f);
        EXPECT_EQ(hero().goalAchieved, c.walks);
        EXPECT_EQ(hero().relocatingOnFloor, c.walks ? 1 : 0);
    }
}

TEST_F(Characters, SwordAtHisHeightTakesOverTheDirection) {
    // The coin lies open to his left; the sword to his right, `dy` above or below him.
    struct Case {
        float dy;
        float direction;
    };
    for (const Case& c : std::vector<Case>{{0.4f, 1}, {-0.45f, 1}, {0.6f, -1}, {-0.55f, -1}}) {
        SCOPED_TRACE(c.dy);
        restart();
        play({floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY), copyOf("Templates/Coin", -4, 0.2f),
              piece("Sword", "Sword", "Pickup", 4, kHeroY + c.dy, 0.8f, 0.1f)});
        run(2.05f);
        EXPECT_TRUE(hero().goalAchieved);
        EXPECT_EQ(hero().relocatingOnFloor, c.direction);
    }
}

TEST_F(Characters, PickingUpTheSwordStopsHimUntilTheNextCheck) {
    play({floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY), copyOf("Templates/Coin", -5, 0.2f),
          piece("Sword", "Sword", "Pickup", 1.5f, kHeroY, 0.8f, 0.1f)});
    ASSERT_TRUE(runUntil([&] { return hero().weaponized; }, 5));
    EXPECT_EQ(hero().relocatingOnFloor, 0);
    EXPECT_EQ(animationOf(hero(), 1), "idle_sword");
    run(0.1f);
    EXPECT_EQ(app_->scenes().findWithTag("Sword"), nullptr);
    ASSERT_TRUE(runUntil([&] { return hero().relocatingOnFloor != 0; }, 0.6f));
    EXPECT_EQ(hero().relocatingOnFloor, -1);  // back towards the coin
    run(0.1f);
    EXPECT_EQ(animationOf(hero(), 1), "run_sword");
}

TEST_F(Characters, WalkingHeroTurnsAtWallsOnlyOnceAimed) {
    for (bool aimed : {true, false}) {
        SCOPED_TRACE(aimed ? "aimed" : "not aimed");
        restart();
        play({floorAt(0, 0, 14), wallAt(-1.5f, 0), wallAt(1.5f, 0), copyOf("Templates/Hero", 0, kHeroY, {{"Player", "relocatingOnFloor", -1}})});
        run(1 / 60.0f);
        hero().goalAchieved = aimed;  // as a goal or sword check leaves it
        int turns = 0;
        float last = -1, lowest = 0, highest = 0;
        for (int i = 0; i < 6 * 60; ++i) {
            app_->frame(1 / 60.0f);
            Player& p = hero();
            if (p.relocatingOnFloor != last) {
                turns++;
                last = p.relocatingOnFloor;
                // He faces the way he walks.
                EXPECT_EQ(p.object().localScale().x, -p.relocatingOnFloor);
            }
            lowest = std::min(lowest, p.object().position().x);
            highest = std::max(highest, p.object().position().x);
        }
        if (aimed) {
            EXPECT_GE(turns, 4);  // paces between the walls
            EXPECT_GT(highest, 0.9f);
        } else {
            EXPECT_EQ(turns, 0);  // keeps walking into the wall
            EXPECT_EQ(hero().relocatingOnFloor, -1);
            EXPECT_LT(hero().object().position().x, -1.1f);
        }
        EXPECT_GT(lowest, -1.4f);
        EXPECT_LT(highest, 1.4f);
    }
}

TEST_F(Characters, RockLiftsOnlyAWalkingHero) {
    for (float direction : {-1.0f, 0.0f}) {
        SCOPED_TRACE(direction);
        restart();
        // The rock touches his left side.
        play({floorAt(0, 0, 14), piece("Rock", "Rock", "Default", -0.54f, 0.3f, 0.6f, 0.6f),
              copyOf("Templates/Hero", 0, kHeroY, {{"Player", "relocatingOnFloor", direction}})});
        float highest = 0;
        for (int i = 0; i < 60; ++i) {
            app_->frame(1 / 60.0f);
            highest = std::max(highest, hero().object().position().y);
        }
        if (direction != 0) {
            EXPECT_GT(highest, kHeroY + 0.5f);
        } else {
            EXPECT_LT(highest, kHeroY + 0.05f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Deaths, fights and their cost

TEST_F(Characters, EachKindOfDeathCostsItsTries) {
    struct Case {
        const char* what;
        int triesAtStart, triesLeft;
        const char* layerSwitchedOff;  // against "Hero"
    };
    for (const Case& c : std::vector<Case>{{"Goblin", 3, 1, nullptr}, {"Saw", 3, 1, nullptr}, {"ToxicCloud", 3, 1, "Air"},
                                           {"Magma", 3, 2, "Lava"}, {"Saw", 0, 0, nullptr}, {"Magma", 1, 0, "Lava"}}) {
        SCOPED_TRACE(std::string(c.what) + " from " + std::to_string(c.triesAtStart));
        restart();
        prefs_->setInt("TryCount", c.triesAtStart);
        play({floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY)});
        run(0.5f);
        std::string what = c.what;
        if (what == "Goblin") spawn({copyOf("Templates/Goblin", 0, 2.5f)});
        else if (what == "Saw") spawn({piece("Saw", "Saw", "Default", 0, 2.5f, 0.5f, 0.5f, "dynamic")});
        else if (what == "ToxicCloud") spawn({piece("Cloud", "ToxicCloud", "Air", 0, 2.5f, 0.6f, 0.6f, "dynamic")});
        else spawn({piece("Drop", "Magma", "Lava", 0, 2.5f, 0.2f, 0.2f, "dynamic")});
        ASSERT_TRUE(runUntil([&] { return hero().playerActive; }, 2));
        run(0.1f);

        EXPECT_EQ(hero().playerStatus, Player::INACTIVE);
        EXPECT_EQ(animationOf(hero(), 1), "lose");
        EXPECT_TRUE(mission().missionFinished);
        EXPECT_FALSE(mission().missionSuccessful);
        EXPECT_EQ(mission()._triesToPlay, c.triesLeft);
        if (c.layerSwitchedOff) {
            EXPECT_FALSE(collide("Hero", c.layerSwitchedOff));
        }
        if (what == "Goblin") {
            EXPECT_EQ(goblins().front()->enemyStatus, Enemy::BATTLE);
        }
        EXPECT_EQ(hero().object().child(3)->getComponent<ParticleEffect>()->isPlaying(), what == "Magma");
    }
}

TEST_F(Characters, SwordFightWinsOnlyWhenNothingElseIsLeftToReach) {
    for (bool coinLeft : {false, true}) {
        SCOPED_TRACE(coinLeft ? "a coin left" : "nothing else");
        restart();
        // The sword lies in his hands; the goblin walks in from the left.
        std::vector<json> level = {floorAt(0, 0, 14), copyOf("Templates/Hero", 0, kHeroY), piece("Sword", "Sword", "Pickup", 0, kHeroY, 0.3f, 0.1f),
                      copyOf("Templates/Goblin", -2.5f, kGoblinY, {{"Enemy", "grounded", true}})};
        // Out of his reach, up on a ledge.
        if (coinLeft) {
            level.push_back(floorAt(5, 4, 2));
            level.push_back(copyOf("Templates/Coin", 5, 4.2f));
        }
        play(level);
        ASSERT_TRUE(runUntil([&] { return hero().playerStatus == Player::BATTLE; }, 4));
        Enemy* goblin = goblins().front();
        EXPECT_TRUE(hero().weaponized);
        EXPECT_EQ(hero().object().localScale().x, 1);  // faces the goblin on his left
        EXPECT_EQ(animationOf(hero(), 1), "kill_sword");
        EXPECT_TRUE(goblin->active);

        run(0.9f);
        EXPECT_EQ(hero().playerStatus, Player::BATTLE);
        EXPECT_EQ(mission()._overallEnemiesFinished, 0);  // counted a second after the blow
        ASSERT_TRUE(runUntil([&] { return hero().playerStatus != Player::BATTLE; }, 0.2f));
        EXPECT_EQ(hero().playerStatus, coinLeft ? Player::STATIC : Player::SUCCEED);
        EXPECT_EQ(mission().missionSuccessful, !coinLeft);
        EXPECT_EQ(mission()._overallEnemiesFinished, 1);
        EXPECT_EQ(goblin->enemyStatus, Enemy::INACTIVE);
        EXPECT_FALSE(hero().playerActive);
        // Its last knock-back may throw it against the hero again: it dies once.
        run(2.0f);
        EXPECT_EQ(mission()._overallEnemiesFinished, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Goblins

TEST_F(Characters, GoblinLevelIsWonByTheLastDeathOnly) {
    for (auto type : {Mission_Controller::GOBLIN, Mission_Controller::COIN}) {
        SCOPED_TRACE(type);
        restart();
        play({floorAt(0, 0, 14), copyOf("Templates/Goblin", -4, kGoblinY), copyOf("Templates/Goblin", 0, kGoblinY),
              copyOf("Templates/Goblin", 4, kGoblinY)},
             type);
        run(0.2f);
        EXPECT_EQ(mission()._overAllEnemies, 3);
        // Each dies its own way: a saw, a weight from above, a lava drop.
        std::vector<json> killers = {piece("Saw", "Saw", "Default", -4, 2.5f, 0.4f, 0.4f, "dynamic"),
                                     piece("Weight", "Weight", "Default", 0, 2.5f, 0.6f, 0.6f, "dynamic"),
                                     piece("Drop", "Magma", "Lava", 4, 2.5f, 0.2f, 0.2f, "dynamic")};
        for (int dead = 1; dead <= 3; ++dead) {
            spawn({killers[dead - 1]});
            ASSERT_TRUE(runUntil([&] { return mission()._overallEnemiesFinished == dead; }, 2)) << dead;
            run(0.05f);
            EXPECT_EQ(mission().missionSuccessful, type == Mission_Controller::GOBLIN && dead == 3) << dead;
        }
    }
}

TEST_F(Characters, HeavyThingsKillAGoblinOnlyFromAbove) {
    // A rock at its own height sliding into it, then one falling on it.
    play({floorAt(0, 0, 14), copyOf("Templates/Goblin", 0, kGoblinY)});
    run(0.2f);
    SceneObject* rock = spawn({piece("Rock", "Rock", "Default", -1.5f, kGoblinY, 0.5f, 0.5f, "kinematic")})->child(0);
    rock->getComponent<Rigidbody>()->setVelocity({2, 0});
    run(1);
    Enemy* goblin = goblins().front();
    EXPECT_FALSE(goblin->active);
    EXPECT_GT(goblin->object().position().x, 0.2f);  // pushed, not crushed
    rock->destroy();
    run(0.5f);

    SceneObject* falling = spawn({piece("Rock", "Rock", "Default", goblin->object().position().x, 2.5f, 0.4f, 0.4f, "dynamic")})->child(0);
    ASSERT_TRUE(runUntil([&] { return goblin->active; }, 2));
    EXPECT_EQ(goblin->enemyStatus, Enemy::INACTIVE);
    EXPECT_EQ(animationOf(*goblin, 0), "die");
    EXPECT_EQ(mission()._overallEnemiesFinished, 1);
    // What crushed it goes on down to the floor while it dies; it does not rest on the body.
    float goblinY = goblin->object().position().y;
    run(0.5f);
    EXPECT_NEAR(falling->position().y, 0.2f, 0.05f);
    EXPECT_NEAR(goblin->object().position().y, goblinY, 0.01f);  // and the body does not sink through the floor
}

TEST_F(Characters, GoblinReachingThePrincessFailsTheMission) {
    for (bool wallBetween : {false, true}) {
        SCOPED_TRACE(wallBetween ? "wall between" : "open");
        restart();
        // The hero waits on a floor of his own, far above the goblin's sight.
        std::vector<json> level = {floorAt(0, 0, 14), copyOf("Templates/Goblin", -1.5f, kGoblinY), copyOf("Templates/Princess", 2, kPrincessY),
                      floorAt(0, 5, 3), copyOf("Templates/Hero", 0, 5 + kHeroY)};
        if (wallBetween) level.push_back(wallAt(0.5f, 0));
        play(level);
        Enemy* goblin = goblins().front();
        Queen* princess = first<Queen>();
        run(1.9f);
        EXPECT_EQ(goblin->runningOnFloor, 0);  // has not looked around yet
        if (wallBetween) {
            run(4);
            EXPECT_EQ(goblin->runningOnFloor, 0);
            EXPECT_EQ(princess->queenjStatus, Queen::STATIC);
            EXPECT_FALSE(mission().missionFinished);
                continue;
        }
        run(0.2f);
        EXPECT_EQ(goblin->runningOnFloor, 1);
        ASSERT_TRUE(runUntil([&] { return goblin->enemyStatus == Enemy::BATTLE; }, 3));
        EXPECT_EQ(animationOf(*goblin, 0), "sword");
        EXPECT_FALSE(collide("Hero", "Goblin"));
        EXPECT_EQ(goblin->runningOnFloor, 0);
        EXPECT_FALSE(mission().missionFinished);

        run(1.05f);
        EXPECT_EQ(goblin->enemyStatus, Enemy::STATIC);
        EXPECT_EQ(princess->queenjStatus, Queen::INACTIVE);
        EXPECT_EQ(animationOf(*princess, 0), "die(red)");
        EXPECT_TRUE(Log::contains("PLAY DIE"));
        EXPECT_TRUE(hero().playerActive);
        EXPECT_EQ(hero().playerStatus, Player::INACTIVE);
        EXPECT_TRUE(mission().missionFinished);
        EXPECT_EQ(mission()._triesToPlay, 2);
    }
}

TEST_F(Characters, GoblinGrowlsAtItsFirstSightingOnlyAndPoofsWhenItDies) {
    // Rooted to the spot (no push), so it goes on seeing the hero without reaching him.
    play({floorAt(0, 0, 14), copyOf("Templates/Goblin", 0, kGoblinY, {{"Enemy", "sensitivity", 0}}),
          copyOf("Templates/Hero", 4, kHeroY, {{"Player", "sensitivity", 0}})});
    Scene& scene = *app_->scenes().activeScene();
    SceneObject* ears = scene.addRoot(std::make_unique<SceneObject>("Ears"));
    auto* audio = ears->addComponent<Audio_Controller>();
    audio->_enemyInvade = {"enemy_invade"};
    audio->_enemyDeath = {"enemy_death"};
    for (int i = 0; i < 6; ++i) {
        SceneObject* source = scene.addRoot(std::make_unique<SceneObject>("Pool " + std::to_string(i)));
        audio->sfxAudioMultipleSeed.emplace_back(source->addComponent<AudioSource>());
        source->wakeTree();
    }
    ears->wakeTree();
    auto playing = [&](const char* clip) {
        int n = 0;
        for (auto& s : audio->sfxAudioMultipleSeed) n += s->isPlaying() && s->clip().name == clip;
        return n;
    };
    // It looks first at 2 s, then every half second.
    run(2.3f);
    EXPECT_EQ(goblins().front()->runningOnFloor, 1);
    EXPECT_EQ(playing("enemy_invade"), 1);
    run(1.5f);
    EXPECT_EQ(playing("enemy_invade"), 0) << "it growled again at a later look";
    spawn({piece("Saw", "Saw", "Default", 0, 2.5f, 0.4f, 0.4f, "dynamic")});
    ASSERT_TRUE(runUntil([&] { return goblins().front()->enemyStatus == Enemy::INACTIVE; }, 2));
    EXPECT_EQ(playing("enemy_death"), 1);
}

TEST_F(Characters, GoblinTurnsLeftAtAWayPointThenSeesTheHeroWithinHalfAUnit) {
    for (float dy : {0.45f, -0.45f, 0.6f}) {
        SCOPED_TRACE(dy);
        restart();
        // Standing on a way-point, then walking left; the hero stands on a step to its right.
        play({floorAt(-2, 0, 8), copyOf("Templates/Goblin", 0, kGoblinY), piece("Marker", "WayPoint", "Default", 0.3f, kGoblinY, 0.2f, 0.2f),
              floorAt(4, kGoblinY + dy - kHeroY, 1), copyOf("Templates/Hero", 4, kGoblinY + dy)});
        run(0.2f);
        Enemy* goblin = goblins().front();
        EXPECT_EQ(goblin->runningOnFloor, -1);
        EXPECT_EQ(goblin->object().localScale().x, 1);
        EXPECT_EQ(animationOf(*goblin, 0), "idle_run");
        run(2);
        EXPECT_EQ(goblin->runningOnFloor, std::fabs(dy) <= 0.5f ? 1 : -1);
    }
}

TEST_F(Characters, GoblinTurnsAtWayPointsAndPatrolsBetweenTwo) {
    // The goblin and the way-point as the missions have them: a body of a box over round feet,
    // and a trigger mark, bare or on a fixed body of its own. Set 0.5 higher than usual, the mark
    // meets his box a few steps before his feet.
    auto real = [](const char* name) {
        std::ifstream in(kRealResources / "Templates" / (std::string(name) + ".json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* what;
        bool ownBody;
        float markY;
    };
    const std::string goblinFile = real("Goblin");
    for (const Case& c : std::vector<Case>{{"bare mark", false, 0.7f}, {"mark on a body of its own", true, 0.7f}, {"mark set higher", false, 1.2f}}) {
        SCOPED_TRACE(c.what);
        json markTree = json::parse(real("Way_Point"));
        if (c.ownBody) markTree["root"]["components"].insert(markTree["root"]["components"].begin(), json::object({{"type", "Rigidbody"}, {"bodyType", "static"}}));
        const std::string markFile = markTree.dump();
        auto mark = [&](float x) { return copyOf("Templates/Mark", x, c.markY); };
        auto walker = copyOf("Templates/Walker", 0, kGoblinY, {{"Enemy", "grounded", true}});
        auto start = [&](std::vector<json> level) {
            restart();
            write("Templates/Walker", goblinFile);
            write("Templates/Mark", markFile);
            play(level);
            return goblins().front();
        };

        // One mark ahead: he walks into it and comes back.
        Enemy* goblin = start({floorAt(0, 0, 14), walker, mark(2)});
        ASSERT_TRUE(runUntil([&] { return goblin->runningOnFloor < 0; }, 4)) << "still walking at x " << goblin->object().position().x;
        EXPECT_LT(goblin->object().position().x, 2);
        run(1.5f);
        EXPECT_EQ(goblin->runningOnFloor, -1);
        EXPECT_EQ(goblin->object().localScale().x, 1);  // faces left
        EXPECT_LT(goblin->object().position().x, 1.2f);

        // Between two marks he patrols: back and forth, never past either.
        goblin = start({floorAt(0, 0, 14), walker, mark(-1.5f), mark(1.5f)});
        int turns = 0;
        float last = goblin->runningOnFloor, lowest = 0, highest = 0;
        for (int i = 0; i < 12 * 60; ++i) {
            app_->frame(1 / 60.0f);
            turns += goblin->runningOnFloor != last;
            last = goblin->runningOnFloor;
            lowest = std::min(lowest, goblin->object().position().x);
            highest = std::max(highest, goblin->object().position().x);
        }
        EXPECT_GE(turns, 3);
        EXPECT_GT(lowest, -1.5f);
        EXPECT_LT(highest, 1.5f);
    }
}

// ---------------------------------------------------------------------------------------------
// The princess

TEST_F(Characters, PrincessDiesOnlyUnderWhatFallsOnHer) {
    struct Case {
        const char* name;
        const char* tag;
        float dx, dy;  // from her centre
        bool kinematicFromSide;
        bool dies;
    };
    for (const Case& c : std::vector<Case>{{"weight from above", "Weight", 0, 2.5f, false, true},
                                           {"saw from above", "Saw", 0, 2.5f, false, true},
                                           {"saw from the side", "Saw", -1.5f, -0.45f, true, false},
                                           {"rock 0.5 above", "Rock", -1.5f, 0.5f, true, false},
                                           {"rock 0.51 above", "Rock", -1.5f, 0.51f, true, true}}) {
        SCOPED_TRACE(c.name);
        restart();
        play({floorAt(0, 0, 14), copyOf("Templates/Princess", 0, kPrincessY)});
        run(1);
        Queen* princess = first<Queen>();
        Vec2 her = princess->object().position();
        SceneObject* thing = spawn({piece("Thing", c.tag, "Default", her.x + c.dx, her.y + c.dy, 0.4f, 0.4f,
                                          c.kinematicFromSide ? "kinematic" : "dynamic")})->child(0);
        if (c.kinematicFromSide) thing->getComponent<Rigidbody>()->setVelocity({2, 0});
        run(1.5f);
        EXPECT_EQ(princess->isDied, c.dies);
        EXPECT_EQ(princess->queenjStatus, c.dies ? Queen::INACTIVE : Queen::STATIC);
        EXPECT_EQ(mission().missionFinished, c.dies);
        EXPECT_EQ(mission()._triesToPlay, c.dies ? 2 : 3);
    }
}

TEST_F(Characters, LavaBurnsThePrincessWithACopyOfTheFlames) {
    play({floorAt(0, 0, 14), copyOf("Templates/Princess", 0, kPrincessY)});
    run(0.5f);
    spawn({piece("Drop", "Magma", "Lava", 0, 2.5f, 0.2f, 0.2f, "dynamic")});
    Queen* princess = first<Queen>();
    ASSERT_TRUE(runUntil([&] { return princess->isDied; }, 2));
    EXPECT_EQ(princess->queenjStatus, Queen::INACTIVE);
    EXPECT_TRUE(mission().missionFinished);
    EXPECT_FALSE(collide("Hero", "Lava"));
    SceneObject* flame = app_->scenes().findObject("Flame");
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->getComponent<ParticleEffect>()->isPlaying());
    EXPECT_LT(Vec2::distance(flame->position(), princess->object().position()), 0.05f);
}

// ---------------------------------------------------------------------------------------------
// Outcome

TEST_F(Characters, DecidedMissionStopsEveryCharacter) {
    for (bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "succeeded");
        restart();
        play({floorAt(0, 0, 20), copyOf("Templates/Hero", 0, kHeroY, {{"Player", "relocatingOnFloor", -1}}),
              copyOf("Templates/Coin", -5, 0.2f), copyOf("Templates/Goblin", 4, kGoblinY, {{"Enemy", "grounded", true}}),
              copyOf("Templates/Princess", 7, kPrincessY)});
        run(1 / 60.0f);  // everyone has started; no physics step yet
        if (failed) mission().MissionFinished();
        else mission().MissionSucceeded();
        float heroX = hero().object().position().x, goblinX = goblins().front()->object().position().x;
        // Lava on the hero, a weight on the princess, a saw on the goblin.
        spawn({piece("Drop", "Magma", "Lava", heroX, 2.5f, 0.2f, 0.2f, "dynamic"), piece("Weight", "Weight", "Default", 7, 3, 0.4f, 0.4f, "dynamic"),
               piece("Saw", "Saw", "Default", goblinX, 2.5f, 0.4f, 0.4f, "dynamic")});
        run(3);
        EXPECT_NEAR(hero().object().position().x, heroX, 0.05f);
        EXPECT_FALSE(hero().playerActive);
        EXPECT_FALSE(hero().goalAchieved);
        EXPECT_NEAR(goblins().front()->object().position().x, goblinX, 0.05f);
        EXPECT_FALSE(goblins().front()->active);
        EXPECT_FALSE(first<Queen>()->isDied);
        EXPECT_EQ(mission()._triesToPlay, failed ? 2 : 3);
        EXPECT_TRUE(collide("Hero", "Lava"));
    }
}

}  // namespace
