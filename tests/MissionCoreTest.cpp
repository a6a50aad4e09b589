// The mission in play: once-only outcomes, tries, interstitial pacing, goblin count, layer
// switches put back at load; the level loader's template path and backdrop fallback; the coin
// spawner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Mission_Instantiation.h"
#include "ScriptsContainer/Missions_List.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Exercises the mission components one at a time in a headless app whose resources and preferences
// each test prepares itself. The fixture sets mission 7, 200 coins and three tries. A test then
// builds its objects, either waking them at once or filling in their fields first, because much of
// the checked work happens on waking. After that it calls an outcome or clean-up method directly
// and moves time on with run(), which brings the delayed effects. Cases in a loop share one scene
// and one log, so they destroy their objects before the next round.
const fs::path kRealResources = SLUICE_RESOURCE_DIR;

// A play scene in the making: its own resource folder and store, an app with physics.
class MissionCore : public HeadlessMission {
protected:
    // The resource root is set before startApp(), so the app starts on the temporary folder. The
    // preferences are written after it and before a test makes its objects, which read them as
    // they start.
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "sluice_mission_XXXXXX").string();
        // mkdtemp swaps the six X's for a unique suffix inside the buffer it is given, hence the
        // writable dir.data().
        base_ = mkdtemp(dir.data());
        root_ = base_ / "resources";
        fs::create_directories(root_);
        // Missions and Templates are deliberately not linked: tests write their own, and a write
        // below a linked folder would land in the shipped resources.
        for (const char* shared : {"project.json", "sprites", "sounds"}) fs::create_symlink(kRealResources / shared, root_ / shared);
        Resources::setRoot(root_);
        startApp();
        world_ = &app_->addModule(std::make_unique<PhysicsWorld>());
        scene_ = &app_->scenes().createScene("Play_Scene");
        prefs_->setInt("SelectedMission", 7);
        prefs_->setInt("CurrencyTokens", 200);
        prefs_->setInt("TryCount", 3);
    }
    // remove_all deletes the symlinks themselves and does not follow them, so the shipped
    // resources stay.
    void TearDown() override { fs::remove_all(base_); }
    // The temporary stream closes at the end of its statement, so the file is complete before a
    // loader reads it.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // Does not call wakeTree(): the caller uses with(), or adds components, fills in their fields
    // and wakes the object itself.
    SceneObject& object(const std::string& name, const std::string& tag = "Untagged") {
        auto o = std::make_unique<SceneObject>(name);
        o->setTag(tag);
        return *scene_->addRoot(std::move(o));
    }
    // Built apart from the scene so that fields can be set before the object wakes.
    std::unique_ptr<SceneObject> detached(const std::string& name) { return std::make_unique<SceneObject>(name); }
    // The scene takes ownership, and the returned reference stays usable until the object is
    // destroyed.
    SceneObject& place(std::unique_ptr<SceneObject> o) {
        SceneObject& placed = *scene_->addRoot(std::move(o));
        placed.wakeTree();
        return placed;
    }
    // Wakes the object straight after adding the component, so whatever a component needs while
    // waking must already exist. Fields set on the result come too late for that; use detached()
    // and place() there.
    template <class C>
    C& with(SceneObject& o) {
        C* c = o.addComponent<C>();
        o.wakeTree();
        return *c;
    }

    fs::path base_, root_;
    PhysicsWorld* world_ = nullptr;
    Scene* scene_ = nullptr;
};

// One row: the tries in the store, the outcome calls in order, and what must be left afterwards.
// triesAfter is checked twice, on the game at once and in the store after the failure screen.
struct OutcomeCase {
    const char* name;
    int triesAtStart;
    std::vector<char> calls;  // 'F' MissionFinished, 'S' MissionSucceeded
    int triesAfter;
    int failEvents;
    int successLines;
};

TEST_F(MissionCore, OutcomesHappenOnceAndTriesNeverGoBelowZero) {
    // In the first row three tries and two failures leave 2, not 1, since the second call is
    // ignored. In the last, the failure takes the single try and the win is still logged.
    const OutcomeCase cases[] = {
        {"failing twice costs one try", 3, {'F', 'F'}, 2, 1, 0},
        {"failing without tries", 0, {'F'}, 0, 1, 0},
        {"winning twice", 2, {'S', 'S'}, 2, 0, 1},
        {"a win after a failure still counts", 1, {'F', 'S'}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are per row, so lines from the row before must go.
        Log::clear();
        prefs_->setInt("TryCount", c.triesAtStart);
        SceneObject& hud = object("HUD");
        with<In_Mission_Menus_Manager>(hud);
        SceneObject& o = object("Game");
        auto& game = with<Game_App_Controller>(o);
        run(0.05f);
        // No time passes between the calls, so the second one arrives before any delayed screen.
        for (char call : c.calls) call == 'F' ? game.MissionFinished() : game.MissionSucceeded();
        EXPECT_EQ(game._triesToPlay, c.triesAfter);
        EXPECT_EQ(Log::count("Analytics: failed_level7"), c.failEvents);
        EXPECT_EQ(Log::count("succed"), c.successLines);
        // Tries reach the store through the failure screen, 2 s later.
        run(2.1f);
        EXPECT_EQ(prefs_->getInt("TryCount"), c.triesAfter);
        o.destroy();
        hud.destroy();
        run(0.05f);
    }
}

TEST_F(MissionCore, WinSavesTheRewardAtOnceAndOpensTheNextMissionLater) {
    // The mission played is also the highest one open, so winning it has to move this key on to 8.
    prefs_->setInt("ClosedMission", 7);
    write("Missions/Mission 7.json", R"({"root": {"name": "Level7"}})");
    auto loader = detached("Loader");
    auto* missions = loader->addComponent<Mission_Controller>();
    missions->levelTypeLst.assign(100, Mission_Controller::COIN);
    // The list counts from 0, so entry 6 belongs to mission 7.
    missions->levelTypeLst[6] = Mission_Controller::PRINCESS;
    place(std::move(loader));
    SceneObject& hud = object("HUD");
    auto* screens = hud.addComponent<In_Mission_Menus_Manager>();
    SceneObject& label = object("Reward");
    screens->currencyTokensIncentive = label.addComponent<Text>();
    hud.wakeTree();
    auto& game = with<Game_App_Controller>(object("Game"));
    run(0.05f);

    game.MissionSucceeded();
    EXPECT_EQ(label.getComponent<Text>()->text(), "+ 80");
    EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 280);
    EXPECT_EQ(game.currenyTokensOnHand, 200) << "the base stays for the double-coins reward";
    // 5.9 s and then 0.2 s close in on the delay: the key still reads 7 at 5.9 s and 8 at 6.1 s.
    run(5.9f);
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 7);
    run(0.2f);
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 8);
    EXPECT_EQ(Log::count("Analytics: completed_level7"), 1);
}

TEST_F(MissionCore, InterstitialFollowsEverySecondOutcomeOfEachKind) {
    app_->addModule(std::make_unique<ServicesModule>(ServicesSettings::load(kRealResources)));
    SceneObject& adsObject = object("Ads");
    auto& ads = with<AdsController>(adsObject);
    ads.showIntAdCounterOnFail = 2;
    ads.showIntAdCounterOnComplete = 2;
    auto& game = with<Game_App_Controller>(object("Game"));
    run(0.05f);
    // Resetting first lets one game object report several outcomes; otherwise the second failure
    // would be swallowed as a repeat.
    auto mission = [&](char outcome) {
        game.RedoOriginalParameters();
        outcome == 'F' ? game.MissionFinished() : game.MissionSucceeded();
    };

    mission('F');
    EXPECT_EQ(ads.playCounterForFail, 1);
    mission('S');
    EXPECT_EQ(ads.playCounterForComplete, 1) << "outcomes are counted apart";
    // Two outcomes have passed, but each counter stands at 1 of 2, so nothing loads yet.
    EXPECT_EQ(Log::count("Ads: loading test interstitial"), 0);

    mission('F');
    EXPECT_EQ(ads.playCounterForFail, 0);
    EXPECT_EQ(Log::count("Ads: loading test interstitial"), 1);
    // Counted from the failure, the checks fall at 2.9, 3.1 and 3.7 s, and the ad shows between
    // the last two.
    run(2.9f);
    EXPECT_EQ(Log::count("Analytics: interstitial_shown"), 0);
    run(0.2f);  // the ads controller's loading screen, then the ad
    EXPECT_EQ(Log::count("Analytics: interstitial_shown"), 0);
    run(0.6f);
    EXPECT_EQ(Log::count("Analytics: interstitial_shown"), 1);

    ads.showIntAdCounterOnComplete = 0;  // remote values not in yet: every outcome
    mission('S');
    EXPECT_EQ(Log::count("Ads: loading test interstitial"), 2);
}

TEST_F(MissionCore, StartShowsCoinsTriesAndGoblinsAndReplacesTheBanner) {
    app_->addModule(std::make_unique<ServicesModule>(ServicesSettings::load(kRealResources)));
    for (int goblins : {0, 2}) {
        SCOPED_TRACE(goblins);
        Log::clear();
        std::vector<SceneObject*> made;
        // The goblins must be in the scene before the game starts, as it counts them then.
        for (int i = 0; i < goblins; ++i) made.push_back(&object("Goblin", "Goblin"));
        SceneObject& adsObject = object("Ads");
        auto& ads = with<AdsController>(adsObject);
        // The test keeps its own share of the banner, so it can still ask whether it was destroyed
        // once the controller has let go of it.
        auto banner = std::make_shared<AdsController::BannerView>();
        ads.bannerView = banner;
        SceneObject& hud = object("HUD");
        auto* screens = hud.addComponent<In_Mission_Menus_Manager>();
        SceneObject& coins = object("Coins");
        screens->inPlayCTOnHand = coins.addComponent<Text>();
        SceneObject* icons[3];
        for (auto*& icon : icons) icon = &object("Try");
        screens->inPlayTryActivePNG1 = icons[0];
        screens->inPlayTryActivePNG2 = icons[1];
        screens->inPlayTryActivePNG3 = icons[2];
        // Two tries light the second icon and leave the third dark.
        prefs_->setInt("TryCount", 2);
        hud.wakeTree();
        SceneObject& o = object("Game");
        auto& game = with<Game_App_Controller>(o);
        run(0.05f);

        EXPECT_EQ(game._overAllEnemies, goblins);
        EXPECT_EQ(coins.getComponent<Text>()->text(), "200");
        EXPECT_TRUE(icons[1]->activeSelf());
        EXPECT_FALSE(icons[2]->activeSelf());
        EXPECT_TRUE(banner->destroyed());
        EXPECT_EQ(Log::count("Ads: loading test banner"), 1);
        EXPECT_EQ(Time::targetFrameRate(), 60);

        for (auto* m : made) m->destroy();
        for (auto* x : {&adsObject, &hud, &coins, &o, icons[0], icons[1], icons[2]}) x->destroy();
        run(0.05f);
    }
}

TEST_F(MissionCore, LoadingTheSceneLetsTheHeroCollideAgain) {
    for (const char* other : {"Goblin", "Lava", "Air"}) world_->ignoreLayerCollision("Hero", other);
    int hero = Layers::index("Hero");
    ASSERT_GE(hero, 0);
    // Proves the switches were really off, or the checks after loading would pass without any work
    // done.
    ASSERT_FALSE(world_->layersCollide(hero, Layers::index("Lava")));
    // No frame runs before the checks, so the layers must be restored while the object wakes.
    with<Game_App_Controller>(object("Game"));
    for (const char* other : {"Goblin", "Lava", "Air"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(world_->layersCollide(hero, Layers::index(other)));
    }
}

TEST_F(MissionCore, LoaderBuildsTheSelectedMissionAndFallsBackToTheFirstBackdrop) {
    write("Missions/Mission 12.json", R"({"root": {"name": "Level12", "position": [1, 2], "children": [{"name": "Hero", "tag": "Hero"}]}})");
    prefs_->setInt("SelectedMission", 12);
    struct Case {
        int selected;
        int shown;
    };
    // Six sprites make 0 to 5 valid: 5 is the last good index, while 6, 7 and -1 fall outside and
    // show sprite 0.
    for (Case c : {Case{2, 2}, Case{5, 5}, Case{6, 0}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.selected);
        prefs_->setInt("SelectedBG", c.selected);
        prefs_->setInt("SelectedEnv", c.selected);
        SceneObject& backdrop = object("BG");
        auto loaderTree = detached("Loader");
        auto* missions = loaderTree->addComponent<Mission_Controller>();
        missions->bg = backdrop.addComponent<SpriteRenderer>();
        missions->env = backdrop.addComponent<SpriteRenderer>();
        for (int i = 0; i < 6; ++i) {
            missions->bgSprites.push_back({"bg_" + std::to_string(i)});
            missions->envSprites.push_back({"env_" + std::to_string(i)});
        }
        // Waking the loader builds the level, so the renderers and sprite lists had to be filled
        // in before this.
        SceneObject& loader = place(std::move(loaderTree));

        EXPECT_EQ(missions->onGoingMissionIndex, 12);
        ASSERT_TRUE(missions->onGoingMission);
        EXPECT_EQ(missions->onGoingMission->name(), "Level12");
        EXPECT_EQ(missions->onGoingMission->position(), (Vec2{1, 2}));
        EXPECT_EQ(missions->bg->sprite().name, "bg_" + std::to_string(c.shown));
        EXPECT_EQ(missions->env->sprite().name, "env_" + std::to_string(c.shown));

        // Clean-up takes the level and everything listed for it.
        SceneObject& extra = object("Extra");
        auto& list = with<Missions_List>(object("List"));
        list.AddObject(&extra);
        // A Ref turns empty once its object is gone, which a plain pointer could not show.
        Ref<SceneObject> level = missions->onGoingMission, extraRef = &extra;
        missions->DestroyAndCleanMission();
        // The list empties at once, while the objects are checked after a frame has run.
        EXPECT_TRUE(list.pooledObjects.empty());
        run(0.02f);
        EXPECT_FALSE(level);
        EXPECT_FALSE(extraRef);
        backdrop.destroy();
        loader.destroy();
        list.object().destroy();
        run(0.02f);
    }
}

TEST_F(MissionCore, CoinSpawnerSpillsItsCountWithinHalfAUnitSquare) {
    // The four kinds share a tag, to be found together, and differ by name, to be told apart.
    for (const char* n : {"1", "2", "3", "4"})
        write(std::string("Templates/Coin") + n + ".json", std::string(R"({"root": {"name": "Coin)") + n + R"(", "tag": "Coin"}})");
    // A fixed seed repeats the same draws on each run, so whether 30 coins include all four kinds
    // does not vary.
    Random::seed(11);
    for (int total : {0, -3, 30}) {
        SCOPED_TRACE(total);
        auto spotTree = detached("Spawner");
        spotTree->setPosition({2, 3});
        auto* spawner = spotTree->addComponent<Mission_Instantiation>();
        spawner->coin1 = Resources::loadTemplate("Templates/Coin1");
        spawner->coin2 = Resources::loadTemplate("Templates/Coin2");
        spawner->coin3 = Resources::loadTemplate("Templates/Coin3");
        spawner->coin4 = Resources::loadTemplate("Templates/Coin4");
        spawner->totalCoin = total;
        SceneObject& spot = place(std::move(spotTree));

        auto coins = app_->scenes().findAllWithTag("Coin");
        // A count of -3 must give no coins, just like 0.
        ASSERT_EQ(static_cast<int>(coins.size()), std::max(total, 0));
        std::set<std::string> kinds;
        for (auto* coin : coins) {
            kinds.insert(coin->name());
            // With the spawner at (2, 3), x may run from 1.75 to 2.25 and y from 2.75 to 3.25.
            EXPECT_LE(std::abs(coin->position().x - 2), 0.25f);
            EXPECT_LE(std::abs(coin->position().y - 3), 0.25f);
        }
        if (total > 0) {
            EXPECT_EQ(kinds.size(), 4u);
            // coinPre is left pointing at the coin made last.
            EXPECT_EQ(spawner->coinPre.get(), coins.back());
        }
        // Coins left behind would be found by tag and counted in the next round.
        for (auto* coin : coins) coin->destroy();
        spot.destroy();
        run(0.02f);
    }
}

}  // namespace
