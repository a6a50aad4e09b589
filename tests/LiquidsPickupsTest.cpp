// Liquids and pickups on small levels with real physics: pools spawned by their spawner, water
// and lava reacting drop by drop, coins and the chest probing for the floor and burning in lava,
// and the sword burning away. Drop, rock and fog templates are written to a resource folder of
// the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Big_Knife.h"
#include "ScriptsContainer/Currency_Tokens.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Lava.h"
#include "ScriptsContainer/Liquid.h"
#include "ScriptsContainer/Liquid_Instantiator.h"
#include "ScriptsContainer/Mission_Script.h"
#include "ScriptsContainer/Player.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/HeadlessMission.h"

using namespace sluice;
namespace fs = std::filesystem;

namespace {

// Builds small scenes by hand in a headless app and checks them mostly through tag counts, live
// references and the clips last given to audio sources. The fixture writes its templates and
// starts the app before a test body runs; helpers then place solids, drops, coins and pools, and
// time passes only through frames() and seconds(). Sound and mission state are opt-in: a test
// calls audio() or mission() when its objects need them. The scene owns what the helpers return,
// so tests that expect an object to vanish hold it in a Ref.
constexpr float kFrame = 1 / 60.0f;
const fs::path kRealResources = SLUICE_RESOURCE_DIR;

// A drop: a small fast body with continuous collision, drawn as part of its pool.
std::string dropJson(const char* name, const char* tag, const char* layer, const char* style, const std::string& rule) {
    // `rule` is spliced in right after the LiquidDrop component, so it must be empty, as for the
    // rock, or start with a comma and hold complete components, as for water and lava.
    return std::string(R"({"root": {"name": ")") + name + R"(", "tag": ")" + tag + R"(", "layer": ")" + layer +
           R"(", "components": [{"type": "Rigidbody", "bullet": true}, {"type": "CircleCollider", "radius": 0.25},
              {"type": "LiquidDrop", "style": ")" + style + R"(", "radius": 0.12})" + rule + "]}}";
}

class LiquidsPickupsTest : public HeadlessMission {
protected:
    // The order matters: the resource root and its files must be in place before startApp(), and
    // app_ must exist before modules and the scene can be added to it.
    LiquidsPickupsTest() {
        // A fixed seed makes whatever draws from Random repeat from run to run, so checks on
        // counts do not pass one time and fail the next.
        Random::seed(11);
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable string that ends in those
        // six characters. The unique folder keeps parallel runs apart.
        std::string dir = (fs::temp_directory_path() / "sluice_liquids_XXXXXX").string();
        base_ = mkdtemp(dir.data());
        Resources::setRoot(base_ / "resources");
        fs::create_directories(base_ / "resources");
        fs::copy_file(kRealResources / "project.json", base_ / "resources" / "project.json");
        fs::create_symlink(kRealResources / "sounds", base_ / "resources" / "sounds");
        // Water carries the tag Water, but lava carries the tag Magma on the layer Lava, which is
        // why the tests count lava drops as "Magma". Both refer to what they turn into by template
        // path, so the names here must match the files written below.
        write("Templates/WaterDrop", dropJson("WaterDrop", "Water", "Water", "Water", R"(, {"type": "Liquid", "poisonousFogg": "Templates/Fog"})"));
        write("Templates/LavaDrop", dropJson("LavaDrop", "Magma", "Lava", "Lava", R"(, {"type": "Lava", "hardObject": "Templates/Rock"})"));
        // No rule component is spliced in, so a rock has the body and collider of a drop but
        // neither the Liquid nor the Lava script.
        write("Templates/Rock", dropJson("Rock", "Rock", "Drop", "Rock", ""));
        // The fog's collider is a trigger, so it detects overlaps without pushing drops or pickups
        // about.
        write("Templates/Fog", R"({"root": {"name": "Fog", "tag": "ToxicCloud", "layer": "Air",
            "components": [{"type": "CircleCollider", "radius": 0.4, "isTrigger": true}]}})");
        // These two effects are bare named objects: the tests need just their presence, position
        // and lifetime, not particles.
        write("Templates/Burn", R"({"root": {"name": "Burn"}})");
        write("Templates/Sparkle", R"({"root": {"name": "Sparkle"}})");
        startApp();
        world = &app_->addModule(std::make_unique<PhysicsWorld>());
        app_->addModule(std::make_unique<AudioSystem>(false));
        scene = &app_->scenes().createScene("Play_Scene");
    }
    ~LiquidsPickupsTest() override {
        std::error_code ec;
        // remove_all deletes the link to the sounds folder, not the folder it points to, so the
        // real resources survive. The error_code form keeps a file-system error from throwing out
        // of the destructor.
        fs::remove_all(base_, ec);
    }

    // `rel` has no extension, the same form loadTemplate() is given. An existing file is replaced,
    // and the folders leading to it are made on demand.
    void write(const std::string& rel, const std::string& text) {
        fs::path file = base_ / "resources" / (rel + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // Name, place, tag and layer are set before the object enters the scene and wakes. Components
    // come later, from the caller, onto an object that is already awake.
    SceneObject* add(const std::string& name, Vec2 at, const char* tag = "Untagged", const char* layer = "Default") {
        auto o = std::make_unique<SceneObject>(name);
        o->setLocalPosition(at);
        o->setTag(tag);
        o->setLayer(Layers::index(layer));
        SceneObject* raw = scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    // It gets a collider but no Rigidbody, so it stays where it is put. The default tag Ground is
    // the one the pickups' floor probe accepts.
    SceneObject* solid(const std::string& name, Vec2 at, Vec2 size, const char* tag = "Ground", const char* layer = "Static") {
        SceneObject* o = add(name, at, tag, layer);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    /// A cup of floor and two walls, open at the top, `width` wide inside, floor top at `floorY`.
    void cup(Vec2 centre, float width, float floorY) {
        // The pieces are half a unit thick and meet flush at the outside. With width 1.6, centre x
        // 0 and floorY -2, the floor spans x -1.3 to 1.3 with its top at -2, the left wall spans x
        // -1.3 to -0.8, and the walls reach up to y 1.
        solid("Floor", {centre.x, floorY - 0.25f}, {width + 1, 0.5f});
        solid("WallL", {centre.x - width / 2 - 0.25f, floorY + 1.5f}, {0.5f, 3});
        solid("WallR", {centre.x + width / 2 + 0.25f, floorY + 1.5f}, {0.5f, 3});
    }
    SceneObject* drop(const char* tpl, Vec2 at, Vec2 velocity = {}) {
        SceneObject* d = Resources::instantiate(Resources::loadTemplate(tpl), at, 0);
        d->setLocalScale({0.45f, 0.45f});
        d->getComponent<Rigidbody>()->setVelocity(velocity);
        return d;
    }
    SceneObject* coin(const std::string& name, Vec2 at, const char* tag = "Coin", bool physics = true) {
        // With `physics` false the token gets no body or collider and hangs exactly where it is
        // placed, which the probe and sparkle tests rely on. Tests that burn a coin need the
        // default, true.
        SceneObject* c = add(name, at, tag, "Pickup");
        if (physics) {
            c->addComponent<Rigidbody>();
            c->addComponent<CircleCollider>()->setRadius(0.3f);
        }
        auto* token = c->addComponent<Currency_Tokens>();
        token->lavaPS = Resources::loadTemplate("Templates/Burn");
        return c;
    }
    /// The mission state, the hero finder and a hero standing far off on his own.
    Player* mission() {
        // `game` stays null in tests that do not call this. The hero stands at x 40, beyond the
        // floors and drops of the tests that use him, so nothing there touches him.
        game = add("Game", {0, 0})->addComponent<Game_App_Controller>();
        add("Mission", {0, 0})->addComponent<Mission_Script>();
        Player* hero = add("Hero", {40, 0}, "Hero", "Hero")->addComponent<Player>();
        // Lets the new scripts start and find one another before a test overwrites state such as
        // _triesToPlay.
        frames(2);
        return hero;
    }

    /// The audio player with a pool of effect sources and the lava loop.
    Audio_Controller* audio() {
        SceneObject* o = add("Audio", {0, 0});
        auto* player = o->addComponent<Audio_Controller>();
        // Several sources let overlapping plays each keep their own clip, which effectsWith()
        // counts. With a single source, a second play would replace the first and the count would
        // stay at one.
        for (int i = 0; i < 6; ++i) {
            auto s = std::make_unique<SceneObject>("Effect");
            player->sfxAudioMultipleSeed.push_back(s->addComponent<AudioSource>());
            o->adoptChild(std::move(s));
        }
        auto loop = std::make_unique<SceneObject>("LavaLoop");
        auto* lavaSource = loop->addComponent<AudioSource>();
        lavaSource->setClip(SoundRef{"lava_loop"});
        lavaSource->setLoop(true);
        player->lavaAudioSeed = lavaSource;
        o->adoptChild(std::move(loop));
        // add() woke the object while it had no children, so the tree is woken again now that the
        // sources hang under it.
        o->wakeTree();
        // The names must match the ones the tests pass to effectsWith().
        player->_block = {"block"};
        player->_currencyTokensBurn = {"currency_tokens_burn"};
        return player;
    }
    /// Effect sources that were last given `clip` (one per play while plays overlap).
    static int effectsWith(const Audio_Controller& player, const char* clip) {
        // Looks at the clip a source holds, not at whether it is still playing, so a finished
        // sound still counts until its source is given another clip.
        int n = 0;
        for (auto& s : player.sfxAudioMultipleSeed)
            if (s && s->clip().name == clip) n++;
        return n;
    }

    std::vector<SceneObject*> tagged(const char* tag) { return app_->scenes().findAllWithTag(tag); }
    int count(const char* tag) { return static_cast<int>(tagged(tag).size()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->frame(kFrame);
    }
    // Rounds to the nearest whole frame: 1.05 s gives 63 frames. Plain truncation could lose one
    // when the division lands just below a whole number.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    fs::path base_;
    PhysicsWorld* world = nullptr;
    Scene* scene = nullptr;
    Game_App_Controller* game = nullptr;
};

TEST_F(LiquidsPickupsTest, PoolSpawnsItsDropsAroundItselfOnItsFirstFrame) {
    // Without gravity the drops keep the velocity the spawner gave them, so it can be compared
    // exactly below.
    world->setGravity({0, 0});
    Audio_Controller* sound = audio();
    auto* pool = add("Pool", {1, 2})->addComponent<Liquid_Instantiator>();
    pool->DropObject = Resources::loadTemplate("Templates/WaterDrop");
    pool->sizeOfLiquid = 12;
    pool->size = 0.4f;
    // sizeOfLiquid keeps its default here, which the checks below expect to spawn nothing.
    auto* dry = add("DryPool", {-3, 2})->addComponent<Liquid_Instantiator>();
    dry->DropObject = Resources::loadTemplate("Templates/LavaDrop");
    dry->lava = true;
    EXPECT_EQ(count("Water"), 0);
    EXPECT_FALSE(sound->lavaAudioSeed->isPlaying());
    frames(1);

    EXPECT_TRUE(sound->lavaAudioSeed->isPlaying());  // a lava pool of none still sounds
    ASSERT_EQ(pool->WaterDropsObjects.size(), 12u);
    EXPECT_EQ(count("Water"), 12);
    EXPECT_EQ(count("Magma"), 0);  // nothing from a pool of none
    EXPECT_TRUE(dry->WaterDropsObjects.empty());
    // The starting velocity (1, -1.8) has a length of about 2.06, rounded up to 2.1, so a drop
    // moves at most 0.042 beyond its spawn offset of 0.25.
    float travelled = 0.02f * 2.1f;  // at most one physics step at the starting speed
    for (auto& d : pool->WaterDropsObjects) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->localScale(), (Vec2{0.4f, 0.4f}));
        EXPECT_EQ(d->rotation(), 0);
        EXPECT_NEAR(d->position().x, 1, 0.25f + travelled);
        EXPECT_NEAR(d->position().y, 2, 0.25f + travelled);
        Vec2 v = d->getComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, 1, 1e-4f);
        EXPECT_NEAR(v.y, -1.8f, 1e-4f);
    }
    frames(5);
    EXPECT_EQ(count("Water"), 12);  // it spawns once
}

TEST_F(LiquidsPickupsTest, WaterOnLavaLeavesOneRockAndOneFogPerPair) {
    world->setGravity({0, 0});
    Audio_Controller* sound = audio();
    struct Case {
        const char* what;
        std::vector<std::pair<Vec2, Vec2>> waters;  // position, velocity, relative to the lava drop
    };
    // At speed 3 a water drop covers the 0.6 to the lava in 0.2 s, well inside the half second
    // waited below. The second case mirrors its two drops left and right so that both arrive
    // together.
    const Case cases[] = {
        {"one water drop", {{{0.6f, 0}, {-3, 0}}}},
        {"two water drops in the same step", {{{0.6f, 0}, {-3, 0}}, {{-0.6f, 0}, {3, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<SceneObject> lava(drop("Templates/LavaDrop", {0, 0}));
        for (auto& [at, v] : c.waters) drop("Templates/WaterDrop", at, v);
        // Sources keep their last clip, so without this the "block" from the first case would be
        // counted again in the second.
        for (auto& s : sound->sfxAudioMultipleSeed) s->setClip(SoundRef{});
        // The lava drop was placed by hand, not by a pool, so the loop is started here to show
        // that the reaction silences it.
        sound->PerformLavaAudio(true);
        seconds(0.5f);
        EXPECT_FALSE(sound->lavaAudioSeed->isPlaying());
        EXPECT_EQ(effectsWith(*sound, "block"), 1);  // once per lava drop that sets
        EXPECT_FALSE(lava);
        EXPECT_EQ(count("Magma"), 0);
        EXPECT_EQ(count("Water"), 0);
        ASSERT_EQ(count("Rock"), 1);
        EXPECT_NEAR(tagged("Rock")[0]->position().x, 0, 0.3f);
        // Fog follows the number of water drops while the rock follows the lava: two waters on one
        // lava drop give two fogs and one rock.
        EXPECT_EQ(count("ToxicCloud"), static_cast<int>(c.waters.size()));
        seconds(3);
        EXPECT_EQ(count("ToxicCloud"), 0);  // fog is short-lived
        EXPECT_EQ(count("Rock"), 1);
        // tagged() returns its own list, so destroying while looping does not disturb it. The
        // frame after lets the rock go before the next case expects a count of one.
        for (SceneObject* r : tagged("Rock")) r->destroy();
        frames(1);
    }
}

TEST_F(LiquidsPickupsTest, LavaPoolHardensOutwardFromWhereWaterMeetsIt) {
    cup({0, 0}, 1.6f, -2);
    auto* pool = add("LavaPool", {0, -1.2f})->addComponent<Liquid_Instantiator>();
    pool->DropObject = Resources::loadTemplate("Templates/LavaDrop");
    pool->sizeOfLiquid = 14;
    pool->lava = true;
    seconds(2);
    ASSERT_EQ(count("Magma"), 14);

    // Near the left wall, whose inner face is at x -0.8, and level with the top of the cup. Coming
    // in off-centre gives the hardening a near and a far side to be compared.
    Vec2 entry{-0.6f, 1};
    drop("Templates/WaterDrop", entry);
    seconds(3);
    // A single water drop turns fourteen lava drops to stone: past the first contact, lava hardens
    // by touching rock, as the boulder test checks on its own. That is also why there is just one
    // fog.
    EXPECT_EQ(count("Magma"), 0);
    EXPECT_EQ(count("Water"), 0);
    auto rocks = tagged("Rock");
    ASSERT_EQ(rocks.size(), 14u);
    // Made one after another from the first contact: the first rock is nearest the water.
    float first = Vec2::distance(rocks.front()->position(), entry);
    // Front and back stand for the first and last rock made, which relies on tagged() listing them
    // in the order of creation.
    float last = Vec2::distance(rocks.back()->position(), entry);
    EXPECT_LT(first, last);
    EXPECT_EQ(count("ToxicCloud"), 1);
}

TEST_F(LiquidsPickupsTest, WaterSoaksAwayOnRockAndLavaSetsOnIt) {
    Audio_Controller* sound = audio();
    // The boulder carries the tag Rock, so it is part of the rock counts: one means that the water
    // left no new rock. Its top is at y -0.75, a short fall below the drops.
    solid("Boulder", {0, -1}, {4, 0.5f}, "Rock", "Default");
    for (int i = 0; i < 3; ++i) drop("Templates/WaterDrop", {-1.0f + i, 0});
    seconds(1);
    EXPECT_EQ(effectsWith(*sound, "block"), 0);  // silently
    EXPECT_EQ(count("Water"), 0);
    EXPECT_EQ(count("ToxicCloud"), 0);
    EXPECT_EQ(count("Rock"), 1);

    drop("Templates/LavaDrop", {0.5f, 0});
    seconds(1);
    EXPECT_EQ(count("Magma"), 0);
    EXPECT_EQ(count("Rock"), 2);  // the boulder and the drop that set on it
    EXPECT_EQ(count("ToxicCloud"), 0);
}

TEST_F(LiquidsPickupsTest, FloorProbeSeesOnlyGroundAndReachesLowerUnderTheChest) {
    // The floor's top is at y 0, so the heights in the cases are distances to it. Together they
    // put the probe's reach between 0.5 and 1.2 for a coin and between 1.2 and 1.6 for a chest.
    solid("Floor", {0, -0.5f}, {40, 1});
    solid("PinBar", {8, 2.1f}, {1, 0.2f}, "Pin");  // top at 2.2, the floor far below
    struct Case {
        const char* what;
        const char* tag;
        Vec2 at;
        bool onFloor;
    };
    const Case cases[] = {
        {"coin just above the floor", "Coin", {-8, 0.5f}, true},
        {"coin 1.2 above the floor", "Coin", {-5, 1.2f}, false},
        {"chest 1.2 above the floor", "Chest", {-2, 1.2f}, true},
        {"chest 1.6 above the floor", "Chest", {1, 1.6f}, false},
        {"coin lying on a pin", "Coin", {8, 2.5f}, false},
        {"coin over another coin", "Coin", {11, 1.3f}, false},
    };
    coin("LowerCoin", {11, 0.3f}, "Coin", false);
    std::vector<Currency_Tokens*> tokens;
    for (const Case& c : cases) tokens.push_back(coin(c.what, c.at, c.tag, false)->getComponent<Currency_Tokens>());
    frames(2);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(tokens[i]->onFloor, cases[i].onFloor);
    }
    // Once seen on the floor it stays so, even knocked high up.
    tokens[0]->object().setPosition({-8, 6});
    frames(2);
    EXPECT_TRUE(tokens[0]->onFloor);
}

TEST_F(LiquidsPickupsTest, SomeCoinsSparkleAndTheSparkleMovesWithThem) {
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 100; ++i) {
        SceneObject* c = coin("Coin" + std::to_string(i), {i * 0.1f, 5}, "Coin", false);
        c->getComponent<Currency_Tokens>()->currencyTokenPS = Resources::loadTemplate("Templates/Sparkle");
        coins.push_back(c);
    }
    frames(1);
    int sparkling = 0;
    for (SceneObject* c : coins) {
        // A sparkle is made as a child of its coin, so a coin without children was not picked.
        if (c->childCount() == 0) continue;
        sparkling++;
        EXPECT_EQ(c->child(0)->position(), c->position());
        // No frame runs between the move and the check, so the sparkle must follow through its
        // parent and not through a per-frame update.
        c->setPosition({3, -3});
        EXPECT_EQ(c->child(0)->position(), (Vec2{3, -3}));
    }
    // One in twenty of a hundred coins is about five, so the bounds leave wide room for chance
    // while still catching none or far too many.
    EXPECT_GE(sparkling, 1);
    EXPECT_LE(sparkling, 15);  // about one in twenty
}

TEST_F(LiquidsPickupsTest, CoinBurningInLavaFailsTheMissionOnce) {
    Audio_Controller* sound = audio();
    Player* hero = mission();
    game->_triesToPlay = 3;
    solid("Floor", {0, -0.5f}, {20, 1});
    SceneObject* first = coin("CoinA", {-2, 0.3f});
    SceneObject* second = coin("CoinB", {2, 0.3f});
    seconds(0.5f);
    Ref<SceneObject> a(first), b(second);

    drop("Templates/LavaDrop", {-2, 1.5f});
    // Stops on the frame the coin goes, within a limit of two seconds, so the short-lived Burn
    // object is still there for the checks below.
    for (int i = 0; i < 120 && a; ++i) frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(effectsWith(*sound, "currency_tokens_burn"), 1);
    EXPECT_TRUE(b);  // the others stay, but one is enough
    EXPECT_TRUE(game->missionFinished);
    EXPECT_EQ(game->_triesToPlay, 2);
    EXPECT_TRUE(hero->playerActive);
    EXPECT_EQ(hero->playerStatus, Player::INACTIVE);
    ASSERT_NE(app_->scenes().findObject("Burn"), nullptr);  // where it burnt, for a second
    EXPECT_NEAR(app_->scenes().findObject("Burn")->position().x, -2, 0.3f);
    seconds(1.05f);
    EXPECT_EQ(app_->scenes().findObject("Burn"), nullptr);

    // The second coin burns like the first, but the tries must stay at 2 and not drop to 1.
    drop("Templates/LavaDrop", {2, 1.5f});
    seconds(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(game->_triesToPlay, 2);  // the hero is out already: no second failure
}

TEST_F(LiquidsPickupsTest, CoinBurningAfterSuccessLeavesHeroAndOutcomeAlone) {
    Player* hero = mission();
    game->_triesToPlay = 3;
    // Success comes before the coin burns. It leaves missionFinished false, so the flag staying
    // false below shows that the failure path did not run.
    game->MissionSucceeded();
    solid("Floor", {0, -0.5f}, {20, 1});
    Ref<SceneObject> c(coin("Coin", {0, 0.3f}));
    seconds(0.5f);
    drop("Templates/LavaDrop", {0, 1.5f});
    seconds(1);
    EXPECT_FALSE(c);  // it burns all the same
    EXPECT_FALSE(game->missionFinished);
    EXPECT_EQ(game->_triesToPlay, 3);
    EXPECT_FALSE(hero->playerActive);
    EXPECT_NE(hero->playerStatus, Player::INACTIVE);
}

TEST_F(LiquidsPickupsTest, SwordCatchesFireInLavaAndGoesTwoSecondsLater) {
    SceneObject* sword = add("Sword", {0, 0}, "Sword", "Pickup");
    sword->addComponent<BoxCollider>()->setSize({1.2f, 0.2f});
    auto blade = std::make_unique<SceneObject>("Blade");
    auto fire = std::make_unique<SceneObject>("Fire");
    auto* flame = fire->addComponent<ParticleEffect>();
    flame->setKind(ParticleEffect::Kind::Flame);
    sword->adoptChild(std::move(blade));
    sword->adoptChild(std::move(fire));
    sword->wakeTree();
    // Added after the children are in place, so the script can find its fire. The fire is the
    // second child, hence child(1) in the check below.
    sword->addComponent<Big_Knife>();
    flame->stop(true);  // a fire waiting for lava, not lit yet
    frames(1);
    ASSERT_FALSE(flame->isPlaying());
    ASSERT_EQ(sword->getComponent<Big_Knife>()->_fire.get(), sword->child(1));
    Ref<SceneObject> alive(sword);

    drop("Templates/LavaDrop", {0.3f, 1});
    // Starts 0.3 higher and so lands later, while the sword may already be burning. The two
    // seconds are still measured from the first flame.
    drop("Templates/LavaDrop", {-0.3f, 1.3f});
    int framesToFire = 0;
    // The limit of 120 frames ends the loop if the fire does not light, and the assertion after it
    // then reports that.
    while (!flame->isPlaying() && framesToFire < 120) {
        frames(1);
        framesToFire++;
    }
    ASSERT_TRUE(flame->isPlaying());
    // The two waits bracket the two seconds: after 114 frames the sword must still exist, and
    // after 12 more, at 2.1 s, it must be gone.
    seconds(1.9f);
    EXPECT_TRUE(alive);  // still there to be picked up
    seconds(0.2f);
    EXPECT_FALSE(alive);
}

}  // namespace
