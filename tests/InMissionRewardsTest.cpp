// The success and failure panels' spending buttons on the shipped play scene: skip by video or
// for coins (with the not-enough-coins pop-up), double coins by video, buy a try. The ads
// controller's pay-out is called directly here, as it calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "services/AdsController.h"
#include "tests/HeadlessMission.h"
#include "tests/MissionShelf.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Mission 1 loaded headless, 200 coins, three tries, mission 1 the newest open one.
class InMissionRewards : public HeadlessMission {
protected:
    // A fatal failure inside refresh() only leaves refresh(), but gtest then skips the test body,
    // so no test starts with null pointers.
    void SetUp() override {
        startMission("rewards", 1, {{"TryCount", 3}, {"CurrencyTokens", 200}, {"ClosedMission", 1}});
        refresh();
    }
    // The two pointers are copies of statics and still name the previous scene's objects after a
    // reload. Call this again once run() has let a pending load happen, before using screens_ or
    // game_.
    void refresh() {
        screens_ = In_Mission_Menus_Manager::_instance;
        game_ = Game_App_Controller::instance;
        ASSERT_NE(screens_, nullptr);
        ASSERT_NE(game_, nullptr);
    }
    // Taps a button of the scene the way the player does: through its own bindings.
    static void click(const std::string& path) {
        // The lookup goes by scene path, so these tests can press a panel's button without first
        // playing the mission to that outcome. The assertion prints the path and leaves only this
        // helper; the calling test goes on.
        auto* o = Application::current().scenes().findObject(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<Button>()->click();
    }
    // True between the request for a scene and the frame that carries it out; a short run(0.05f)
    // is enough to get past it.
    static bool loadPending() { return Application::current().scenes().loadPending(); }

    In_Mission_Menus_Manager* screens_ = nullptr;
    Game_App_Controller* game_ = nullptr;
};

// Full paths from the scene's root object. Renaming or moving one of these objects in the scene
// makes click() fail with the path it looked for.
const std::string kSkipVideo = "Canvas/Failed Panel/Window/Skip Video";
const std::string kSkipCoins = "Canvas/Failed Panel/Window/Skip Coins";
const std::string kBuyTry = "Canvas/Failed Panel/Window/Buy Try";
const std::string kDoubleCoins = "Canvas/Complete Panel/Window/Double Coins";
const std::string kPopupClose = "Canvas/Purchase Popup Parent/Purchase Popup/Popup Close";

TEST_F(InMissionRewards, VideoButtonsSetTheirFlagOnlineAndOnlyToastOffline) {
    auto* ads = AdsController::Instance;
    ASSERT_NE(ads, nullptr);
    struct Case {
        const std::string* button;
        // A pointer to member lets the one loop below check a different flag of the same
        // controller in each row.
        bool AdsController::*flag;
        const char* line;
    };
    const Case cases[] = {{&kSkipVideo, &AdsController::passOverBool, "mission pass over"},
                          {&kDoubleCoins, &AdsController::multiplyCoinsBool, "Double coins reward here!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.button);
        // Both flags and the log start clean for each button, otherwise the first button's flag
        // and toast would be counted against the second.
        ads->passOverBool = ads->multiplyCoinsBool = false;
        Log::clear();
        Device::setNetworkReachable(false);
        click(*c.button);
        EXPECT_EQ(Log::count("Toast: No Internet Available!"), 1);
        EXPECT_FALSE(ads->passOverBool);
        EXPECT_FALSE(ads->multiplyCoinsBool);
        EXPECT_EQ(Log::count(c.line), 0);

        Device::setNetworkReachable(true);
        click(*c.button);
        EXPECT_TRUE(ads->*c.flag);
        EXPECT_EQ(Log::count(c.line), 1);
        // Still the one toast from the offline click: the online click must not add another.
        EXPECT_EQ(Log::count("Toast: No Internet Available!"), 1);
        EXPECT_FALSE(loadPending());  // nothing happens until the video pays
    }
}

// The reward here is 80: 1000 becomes 1080 on success and 1160 after doubling, while the label
// shows both parts together, + 160.
TEST_F(InMissionRewards, DoublingAddsTheRewardOnceMoreAndCountsUpAgain) {
    // A princess mission won with 1000 coins on hand.
    auto& types = Mission_Controller::_instance->levelTypeLst;
    // Mission numbers start at 1 and the list at 0. The type has to be replaced before
    // MissionSucceeded(), which pays by it: 80 here, against 50 for mission 1 as shipped.
    types[static_cast<std::size_t>(Mission_Controller::_instance->onGoingMissionIndex - 1)] = Mission_Controller::PRINCESS;
    game_->currenyTokensOnHand = 1000;
    game_->MissionSucceeded();
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 1080);
    // The success panel comes up at six seconds, and by then the first count-up has ended, so the
    // shown balance has reached 1080.
    run(6.1f);
    ASSERT_TRUE(screens_->doubleRewardBtn->activeSelf());
    EXPECT_EQ(screens_->inPlayCTOnHand->text(), "1080");

    screens_->GiveMultiplyReward();
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 1160);
    EXPECT_EQ(game_->currenyTokensOnHand, 1160);
    EXPECT_EQ(screens_->currencyTokensIncentive->text(), "+ 160");
    EXPECT_FALSE(screens_->doubleRewardBtn->activeSelf());
    EXPECT_TRUE(screens_->coinAttractionPS->activeSelf());
    // The store and the balance in memory changed at once; only the displayed number needs this
    // time to climb from 1080 to 1160.
    run(2.7f);
    EXPECT_EQ(screens_->inPlayCTOnHand->text(), "1160");
}

TEST_F(InMissionRewards, ABalanceAtTheTopStaysThereThroughTheRewardAndItsDoubling) {
    auto& types = Mission_Controller::_instance->levelTypeLst;
    types[static_cast<std::size_t>(Mission_Controller::_instance->onGoingMissionIndex - 1)] = Mission_Controller::PRINCESS;
    // Ten below the limit, so the reward of 80 would pass INT_MAX by 70. The sum has to stop at
    // the limit, since signed overflow is undefined in C++.
    game_->currenyTokensOnHand = INT_MAX - 10;
    game_->MissionSucceeded();
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), INT_MAX);
    run(6.1f);
    // This time the addition starts from INT_MAX itself, so no part of the reward fits.
    screens_->GiveMultiplyReward();
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), INT_MAX);
    EXPECT_EQ(game_->currenyTokensOnHand, INT_MAX);
    run(2.7f);
    EXPECT_EQ(screens_->inPlayCTOnHand->text(), std::to_string(INT_MAX));
}

TEST_F(InMissionRewards, SkipOpensTheNextMissionOnlyFromTheNewestAndWrapsAfterTheLastBuilt) {
    struct Case {
        int built;
        int selected, closed;
        int closedAfter, selectedAfter;
    };
    // Skipping 7 as the newest opens 8, while skipping 3 with 9 open leaves 9 alone and goes on to
    // 4. From 100 the selection wraps to 1 and the open count stays at 100. With only 12 built,
    // the open count still moves to 13 although the selection wraps to 1.
    const Case cases[] = {{100, 7, 7, 8, 8}, {100, 3, 9, 9, 4}, {100, 100, 100, 100, 1}, {12, 12, 12, 13, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The shelf lives until the end of the loop body, so it still stands when run() below
        // reloads the scene.
        MissionShelf shelf(c.built);
        prefs().setInt("SelectedMission", c.selected);
        prefs().setInt("ClosedMission", c.closed);
        screens_->PassOverReward();
        EXPECT_EQ(prefs().getInt("ClosedMission"), c.closedAfter);
        EXPECT_EQ(prefs().getInt("SelectedMission"), c.selectedAfter);
        // A skip paid for by video costs neither coins nor a try.
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), 200);
        EXPECT_EQ(prefs().getInt("TryCount"), 3);
        ASSERT_TRUE(loadPending());
        run(0.05f);
        refresh();
        EXPECT_EQ(Mission_Controller::_instance->onGoingMissionIndex, c.selectedAfter);
    }
}

TEST_F(InMissionRewards, SkipForCoinsPaysTheExactPriceOrOpensThePopUp) {
    // The shipped button asks 300 coins.
    prefs().setInt("SelectedMission", 4);
    prefs().setInt("ClosedMission", 4);
    // Exactly the price, so equality must be enough. Only the stored balance is raised from the
    // initial 200, which shows that the price is checked against the store.
    prefs().setInt("CurrencyTokens", 300);
    click(kSkipCoins);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 0);
    EXPECT_EQ(prefs().getInt("SelectedMission"), 5);
    EXPECT_EQ(prefs().getInt("ClosedMission"), 5);
    EXPECT_TRUE(loadPending());
    run(0.05f);
    refresh();

    // One coin short: the balance and the selected mission must stay as they are and no load may
    // be requested.
    prefs().setInt("CurrencyTokens", 299);
    auto& popup = *screens_->purchasePopup;
    auto& backdrop = *screens_->purchasePopupParent;
    ASSERT_FALSE(backdrop.activeSelf());
    click(kSkipCoins);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 299);
    EXPECT_EQ(prefs().getInt("SelectedMission"), 5);
    EXPECT_FALSE(loadPending());
    EXPECT_TRUE(backdrop.activeSelf());
    EXPECT_TRUE(popup.activeInHierarchy());
    // The pop-up grows from nearly nothing over about 0.3 s: roughly half size after 0.15 s, full
    // size by 0.35 s. The tolerance at the midpoint allows for whole frames.
    EXPECT_LT(popup.localScale().x, 0.2f);
    run(0.15f);
    EXPECT_NEAR(popup.localScale().x, 0.5f, 0.1f);
    run(0.2f);
    EXPECT_EQ(popup.localScale(), (Vec2{1, 1}));

    // Closing runs the growth backwards. Pop-up and backdrop must stay active until the scale
    // reaches zero, or the shrinking would not be seen.
    click(kPopupClose);
    run(0.15f);
    EXPECT_NEAR(popup.localScale().y, 0.5f, 0.1f);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(backdrop.activeSelf());
    run(0.2f);
    EXPECT_EQ(popup.localScale(), (Vec2{0, 0}));
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_FALSE(backdrop.activeSelf());

    // Its other way on is the store, as from the store's own pop-up.
    click(kSkipCoins);
    run(0.35f);
    click("Canvas/Purchase Popup Parent/Purchase Popup/Popup Get Coins");
    EXPECT_TRUE(loadPending());
}

TEST_F(InMissionRewards, BuyingATryNeeds500CoinsAndRoomForIt) {
    struct Case {
        int coins, tries;
        bool buys;
    };
    // One coin short; rich but already at the limit of three tries; and the exact price with no
    // tries left, which must succeed.
    const Case cases[] = {{499, 0, false}, {1000, 3, false}, {500, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.tries) + " tries");
        // This purchase works from the game's own fields, unlike the skip for coins. The 7s put in
        // the store are markers: a refused purchase must leave them, a successful one overwrites
        // them with the new values.
        game_->currenyTokensOnHand = c.coins;
        game_->_triesToPlay = c.tries;
        prefs().setInt("CurrencyTokens", 7);
        prefs().setInt("TryCount", 7);
        // Retry, the skip button and the coin label are put into a known off state, so a change
        // after the click can only come from the purchase.
        screens_->retry->setActive(false);
        screens_->retry->getComponent<Button>()->setInteractable(false);
        screens_->passOver->setActive(false);
        screens_->currencyTokensOnHandGO->setText("-");
        screens_->ChangeTriesInMission(c.tries);

        click(kBuyTry);
        int coins = c.buys ? c.coins - 500 : c.coins;
        int tries = c.buys ? c.tries + 1 : c.tries;
        EXPECT_EQ(game_->currenyTokensOnHand, coins);
        EXPECT_EQ(game_->_triesToPlay, tries);
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), c.buys ? coins : 7);
        EXPECT_EQ(prefs().getInt("TryCount"), c.buys ? tries : 7);
        EXPECT_EQ(screens_->currencyTokensOnHandGO->text(), c.buys ? std::to_string(coins) : "-");
        // One icon from each set of three is checked. The bought try takes 0 to 1, lighting the
        // first icon but not the second; the refusal at three tries leaves both lit.
        EXPECT_EQ(screens_->tryActivePNG1->activeSelf(), tries >= 1);
        EXPECT_EQ(screens_->inPlayTryActivePNG2->activeSelf(), tries >= 2);
        EXPECT_EQ(screens_->retry->activeSelf(), c.buys);
        EXPECT_EQ(screens_->retry->getComponent<Button>()->interactable(), c.buys);
        EXPECT_EQ(screens_->passOver->activeSelf(), c.buys);
    }
}

}  // namespace
