// The play scene's screens as shipped: the HUD strip and tries, the success and failure
// timelines with their store writes, the pause panel over a stopped game, and the navigation
// buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScriptsContainer/Animations/PlaySceneAnimatios.h"
#include "ScriptsContainer/Animations/StorePanelAnimScript.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Mission 1 (a coin mission) loaded headless with 200 coins and three tries.
class InMissionScreens : public HeadlessMission {
protected:
    // The scene must be loaded before the statics are read, and screens_ checked before anim_ is
    // taken from it. The pointers hold only until the next scene load; tests that reload read the
    // statics again.
    void SetUp() override {
        startMission("screens", 1, {{"TryCount", 3}, {"CurrencyTokens", 200}, {"ClosedMission", 1}});
        screens_ = In_Mission_Menus_Manager::_instance;
        game_ = Game_App_Controller::instance;
        ASSERT_NE(screens_, nullptr);
        ASSERT_NE(game_, nullptr);
        anim_ = screens_->playSceneAnimations.get();
        ASSERT_NE(anim_, nullptr);
    }
    std::string coinsShown() const { return screens_->inPlayCTOnHand->text(); }
    // A null reference counts as inactive, and an object under a switched-off parent does too, so
    // true means that the whole chain above it is on.
    static bool active(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

    In_Mission_Menus_Manager* screens_ = nullptr;
    Game_App_Controller* game_ = nullptr;
    PlaySceneAnimatios* anim_ = nullptr;
};

TEST_F(InMissionScreens, StripShowsTheCurrentGroupOfFive) {
    struct Case {
        int mission;
        int firstOfGroup;
        int current;  // place of the mission in its group
    };
    // Groups start at 1, 6, 11 and so on. Missions 1 and 5 are the two ends of the first group, 6
    // opens the second, and 100 is place 4 of the group that starts at 96.
    const Case cases[] = {{1, 1, 0}, {5, 1, 4}, {6, 6, 0}, {100, 96, 4}};
    auto& types = Mission_Controller::_instance->levelTypeLst;
    // The last case reads the types of missions 96 to 100, at indexes 95 to 99, so a shorter list
    // must stop the test here.
    ASSERT_GE(types.size(), 100u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        prefs().setInt("SelectedMission", c.mission);
        screens_->ChangeAllSpritesOnStartMission();
        for (int k = 0; k < 5; ++k) {
            auto& icon = *screens_->missionSprites[k];
            // The icon's picture follows the mission's type, with the type's value as the index
            // into the sprite list. For mission 6 and k = 2 this is types[7], the type of mission
            // 8.
            EXPECT_EQ(icon.sprite(), screens_->proceedingSprites[types[c.firstOfGroup - 1 + k]]) << k;
            // Only missions before the current one in the group carry the success mark; the
            // current one is full white and later ones are dark grey.
            EXPECT_EQ(screens_->missionSucceededSprites[k]->object().activeSelf(), k < c.current) << k;
            if (k == c.current) { EXPECT_EQ(icon.color(), (Color{1, 1, 1, 1})); }
            if (k > c.current) { EXPECT_EQ(icon.color(), (Color{0.25f, 0.25f, 0.25f, 1})); }
        }
    }
}

TEST_F(InMissionScreens, TryIconsShowZeroToThreeAndIgnoreOtherValues) {
    const Ref<SceneObject>* icons[] = {&screens_->tryActivePNG1,       &screens_->tryActivePNG2,
                                       &screens_->tryActivePNG3,       &screens_->inPlayTryActivePNG1,
                                       &screens_->inPlayTryActivePNG2, &screens_->inPlayTryActivePNG3};
    for (int life : {0, 1, 2, 3, 4, -1}) {
        SCOPED_TRACE(life);
        screens_->ChangeTriesInMission(life);
        // Depends on the order of the loop: 4 and -1 come after 3, so the icons they must leave
        // alone are all lit.
        int shown = life < 0 || life > 3 ? 3 : life;  // out of range keeps the last value, 3
        // The array holds two sets of three icons, and i % 3 is the place within a set. With two
        // tries, places 0 and 1 are on and place 2 is off in both sets.
        for (int i = 0; i < 6; ++i) EXPECT_EQ((*icons[i])->activeSelf(), i % 3 < shown) << i;
    }
}

// The store gets the new balance in the same call, while the label still shows 200, so leaving
// during the animation cannot lose the reward. Opening the next mission waits for the panel.
TEST_F(InMissionScreens, SuccessWritesAtOnceCountsUpAndShowsThePanelAtSixSeconds) {
    game_->MissionSucceeded();
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 250);
    EXPECT_EQ(prefs().getInt("TryCount"), game_->_triesToPlay);
    EXPECT_EQ(screens_->currencyTokensIncentive->text(), "+ 50");
    EXPECT_EQ(coinsShown(), "200");
    run(1);
    EXPECT_TRUE(active(screens_->confettiPS));
    run(2.1f);
    EXPECT_FALSE(active(screens_->confettiPS));
    EXPECT_TRUE(active(screens_->coinAttractionPS));
    // A difference below ten: every step adds nothing and the last shows the exact balance.
    screens_->inPlayCTOnHand->setText("243");
    // The checks on either side, at 4.9 s and 5.2 s, pin the start of the count-up to about five
    // seconds.
    run(1.8f);  // 4.9 s
    EXPECT_EQ(Log::count("Updating ui coins"), 0);
    run(0.3f);
    EXPECT_EQ(Log::count("Updating ui coins"), 1);
    EXPECT_EQ(coinsShown(), "243");
    run(0.5f);  // 5.7 s
    // All ten steps run even though 250 - 243 = 7 gives a whole-number step of 7 / 10 = 0; only
    // the exact final value moves the label.
    EXPECT_EQ(Log::count("Updating ui coins loop"), 10);
    EXPECT_EQ(coinsShown(), "250");
    EXPECT_FALSE(active(screens_->conclusionScreen));
    EXPECT_EQ(Log::count("Analytics: completed_level1"), 0);
    run(0.4f);  // 6.1 s
    EXPECT_TRUE(active(screens_->conclusionScreen));
    EXPECT_EQ(Log::count("Analytics: completed_level1"), 1);
    // Mission 1 has place 0 in its group of five, the same index as the mark checked on the
    // success panel below.
    EXPECT_EQ(Log::count("INDEX 0"), 1);
    EXPECT_EQ(prefs().getInt("ClosedMission"), 2);
    EXPECT_EQ(screens_->inConclusionMission->text(), "MISSION 1");
    EXPECT_TRUE(screens_->conclusionSucceededSprites[0]->object().activeSelf());
    // Gives the panel time to finish its entrance, ending opaque and at its resting position.
    run(0.6f);
    EXPECT_FLOAT_EQ(anim_->canvasGroupCompleteScreen->alpha(), 1);
    EXPECT_EQ(anim_->rectTransformCompleteScreen->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(InMissionScreens, SuccessCountsUpInTenEvenSteps) {
    game_->MissionSucceeded();
    std::vector<std::string> shown{coinsShown()};
    // Looks at the label after each frame of the six seconds and keeps only changes, so a skipped,
    // repeated or overshot value would show up in the list.
    for (int i = 0; i < 6 * 60; ++i) {
        run(1 / 60.0f);
        if (coinsShown() != shown.back()) shown.push_back(coinsShown());
    }
    std::vector<std::string> expected;
    // The reward of 50 in ten steps is 5 each: 200, 205 and so on up to 250, eleven entries with
    // the starting value.
    for (int v = 200; v <= 250; v += 5) expected.push_back(std::to_string(v));
    EXPECT_EQ(shown, expected);
}

TEST_F(InMissionScreens, NewestOpenMissionOnlyOpensTheNextAndNeverPast100) {
    struct Case {
        int selected, closed, closedAfter;
    };
    // Winning the newest mission moves the limit from 1 to 2, replaying mission 1 with 4 open
    // changes nothing, and winning 100 must not open 101.
    for (Case c : {Case{1, 1, 2}, Case{1, 4, 4}, Case{100, 100, 100}}) {
        SCOPED_TRACE(c.selected);
        prefs().setInt("SelectedMission", c.selected);
        prefs().setInt("ClosedMission", c.closed);
        // Starts the success timeline on its own, without MissionSucceeded(), so the same scene
        // can go through it once per case.
        screens_->startRoutine(screens_->ActivateMissionSuccessfulRoutine());
        run(6.1f);
        EXPECT_EQ(prefs().getInt("ClosedMission"), c.closedAfter);
        EXPECT_EQ(Log::count("Analytics: completed_level" + std::to_string(c.selected)), 1);
        // The first two cases log the same line for level 1, so without clearing the second would
        // count two.
        Log::clear();
    }
}

TEST_F(InMissionScreens, FailureSavesAndShowsThePanelAfterTwoSeconds) {
    // The failure takes the last try in memory at once, but the store keeps the 3 from SetUp until
    // the panel appears; the checks at 1.9 s and 2.1 s bracket that write.
    game_->_triesToPlay = 1;
    game_->MissionFinished();
    int left = game_->_triesToPlay;
    EXPECT_EQ(left, 0);
    run(1.9f);
    EXPECT_FALSE(active(screens_->missionUnsuccessfulScreen));
    EXPECT_EQ(prefs().getInt("TryCount"), 3);
    run(0.2f);
    EXPECT_EQ(prefs().getInt("TryCount"), 0);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 200);
    EXPECT_TRUE(active(screens_->missionUnsuccessfulScreen));
    EXPECT_EQ(screens_->currencyTokensOnHandGO->text(), "200");
    EXPECT_FALSE(screens_->tryActivePNG1->activeSelf());
}

TEST_F(InMissionScreens, RetryIsOffOnlyWhenTheFailureLeftNoTries) {
    for (int before : {1, 2}) {
        SCOPED_TRACE(std::to_string(before) + " tries before the failure");
        // The old runner is destroyed before the next mission starts, which leaves screens_ and
        // game_ stale until they are read again below.
        runner_.reset();
        // 600 coins cover the price of 500 for the try bought further down.
        startMission("screens", 1, {{"TryCount", before}, {"CurrencyTokens", 600}, {"ClosedMission", 1}});
        screens_ = In_Mission_Menus_Manager::_instance;
        game_ = Game_App_Controller::instance;
        game_->MissionFinished();
        run(2.1f);
        ASSERT_TRUE(active(screens_->missionUnsuccessfulScreen));
        auto* retry = screens_->retry->getComponent<Button>();
        // The failure itself uses up one try: starting with 1 leaves none and Retry is off,
        // starting with 2 leaves one and it stays on.
        EXPECT_EQ(retry->isInteractable(), before > 1);
        if (before == 1) {
            // A bought try switches it on.
            Application::current().scenes().findObject("Canvas/Failed Panel/Window/Buy Try")->getComponent<Button>()->click();
            EXPECT_TRUE(retry->isInteractable());
        }
    }
}

TEST_F(InMissionScreens, PauseStopsTheGameWhileThePanelFinishesComingIn) {
    Rigidbody* body = nullptr;
    for (auto* rb : Application::current().scenes().findComponents<Rigidbody>())
        if (rb->bodyType() == Rigidbody::BodyType::Dynamic) body = rb;
    ASSERT_NE(body, nullptr);
    anim_->FadeInPauseCall();
    // Long enough for the pause to bring the time scale to zero, which the test needs before it
    // sets the body moving.
    run(0.75f);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    // At this speed the body would travel about five units in the second below if physics were
    // still stepping, so an unchanged position proves the stop.
    body->setVelocity({0, 5});
    Vec2 at = body->position();
    bool waited = false;
    // The flag is passed as a parameter because the coroutine keeps its own copy of parameters. A
    // capture would live in the temporary lambda, which is gone before the routine resumes.
    screens_->startRoutine([](bool* done) -> Routine {
        co_await WaitForSeconds{0.1f};
        *done = true;
    }(&waited));
    run(1);
    EXPECT_EQ(body->position(), at);
    EXPECT_FALSE(waited);
    // The panel reaches its end state while the time scale is zero, so its entrance must run on
    // unscaled time; on scaled time it would freeze halfway.
    EXPECT_FLOAT_EQ(anim_->canvasGroupPausedScreen->alpha(), 1);
    EXPECT_EQ(anim_->rectTransformPausedScreen->anchoredPosition(), (Vec2{0, 0}));
    for (auto& item : anim_->animItemsPausedScreen) EXPECT_EQ(item->localScale(), (Vec2{1, 1}));

    anim_->TimeScaleToOne();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The 0.1 s wait made no progress during the pause and completes now, as the body moves on.
    run(0.2f);
    EXPECT_TRUE(waited);
    EXPECT_NE(body->position(), at);
}

// The time scale is global and outlives a scene, so leaving from the pause panel must set it back
// or the reloaded mission would start frozen.
TEST_F(InMissionScreens, LeavingThePausedMissionStartsTheNextSceneRunning) {
    anim_->FadeInPauseCall();
    run(0.75f);
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    auto* retry = Application::current().scenes().findObject("Canvas/Pause Panel/Window/Retry");
    ASSERT_NE(retry, nullptr);
    retry->getComponent<Button>()->click();
    run(0.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Read from the static rather than from game_, which still names the object of the scene that
    // was left.
    ASSERT_NE(Game_App_Controller::instance, nullptr);
    EXPECT_FALSE(Game_App_Controller::instance->missionFinished);
}

TEST_F(InMissionScreens, PauseAfterTheOutcomeDoesNothing) {
    game_->MissionSucceeded();
    anim_->FadeInPauseCall();
    // Longer than the 0.75 s in which a pause stops the game in the tests above, so a late pause
    // would be noticed too.
    run(1);
    EXPECT_FALSE(anim_->canvasGroupPausedScreen->object().activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(InMissionScreens, NextMissionWrapsAfterTheHundredthAndReloads) {
    struct Case {
        int from, to;
    };
    const Case cases[] = {{7, 8}, {99, 100}, {100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from);
        prefs().setInt("SelectedMission", c.from);
        // Taken from the static on each round, because the previous round's reload replaced the
        // scene that screens_ came from.
        In_Mission_Menus_Manager::_instance->MissionUpcoming();
        EXPECT_EQ(prefs().getInt("SelectedMission"), c.to);
        EXPECT_TRUE(Application::current().scenes().loadPending());
        run(0.05f);
        EXPECT_EQ(Application::current().scenes().activeScene()->name(), "Play_Scene");
        ASSERT_NE(Mission_Controller::_instance, nullptr);
        EXPECT_EQ(Mission_Controller::_instance->onGoingMissionIndex, c.to);
        // The number alone is not enough: the mission object for it must have been created as
        // well, also after the wrap from 100 to 1.
        EXPECT_NE(Mission_Controller::_instance->onGoingMission.get(), nullptr);
    }
}

TEST_F(InMissionScreens, StoreButtonAsksForTheStoreBeforeTheMenusLoad) {
    screens_->ActivateStoreScreen();
    // The request is already in the store before the load is carried out, so the menus can find it
    // when they start.
    EXPECT_EQ(prefs().getString("Required_Panel_Key", ""), "Store");
    EXPECT_TRUE(Application::current().scenes().loadPending());
    run(0.05f);
    EXPECT_EQ(Application::current().scenes().activeScene()->name(), "Menus_Scene");
}

TEST_F(InMissionScreens, StoreTabsShowOneListAndAnUnknownTabOnlyShrinksTheItems) {
    Scene& scene = *Application::current().scenes().activeScene();
    auto& store = *scene.addRoot(std::make_unique<SceneObject>("Store"));
    auto* anim = store.addComponent<StorePanelAnimScript>();
    // Both arrays use the same order, coins, backgrounds panel, environments panel, so one index t
    // picks a tab's parent and its list.
    Ref<SceneObject>* parents[] = {&anim->coinsPanelParent, &anim->bgsPanelParent, &anim->envsPanelParent};
    std::vector<Ref<SceneObject>>* lists[] = {&anim->coinsPanelObjs, &anim->bgsPanelObjs, &anim->envsPanelObjs};
    // The store object is woken while its lists are still empty, and each tab only after its two
    // items hang under it.
    store.wakeTree();
    for (int t = 0; t < 3; ++t) {
        auto* tab = scene.addRoot(std::make_unique<SceneObject>("Tab " + std::to_string(t)));
        for (int i = 0; i < 2; ++i) {
            auto* item = scene.addRoot(std::make_unique<SceneObject>("Item"));
            item->setParent(tab, false);
            lists[t]->push_back(Ref<SceneObject>(item));
        }
        tab->wakeTree();
        *parents[t] = Ref<SceneObject>(tab);
    }

    // Tabs are numbered from 1 in this call, so 2 opens index 1. Its items grow to full size while
    // the other two tabs are off with their items at zero.
    anim->ButtonObjectsAnimations(2);
    run(0.5f);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ((*parents[t])->activeSelf(), t == 1) << t;
        for (auto& item : *lists[t]) EXPECT_EQ(item->localScale(), t == 1 ? (Vec2{1, 1}) : (Vec2{0, 0})) << t;
    }
    // No tab has number 7: the parent that was active stays active, but the items of all three
    // lists drop to zero scale, leaving an open, empty-looking tab.
    anim->ButtonObjectsAnimations(7);
    run(0.1f);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ((*parents[t])->activeSelf(), t == 1) << t;
        for (auto& item : *lists[t]) EXPECT_EQ(item->localScale(), (Vec2{0, 0})) << t;
    }
}

}  // namespace
