// The daily reward as shipped in its panel template: the claim rule by day and by month, the
// seven days wrapping, the pop-up's timeline with the menu's coin counter, and bad button data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScriptsContainer/DailyRewardSystem.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Calendar.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

Calendar::Date date(const char* text) { return *Calendar::parse(text); }

// The panel template in a menus scene, with the main menu's coin text and entry label.
class DailyReward : public HeadlessMission {
protected:
    void SetUp() override {
        openStore();
        makeApp();
        prefs_->setInt("MissionStarted", 1);
        prefs_->setInt("CurrencyTokens", 200);
        today("2026-03-05");
    }
    void makeApp() {
        startApp();
        app_->addModule(std::make_unique<TweenManager>());
        app_->addModule(std::make_unique<AnimationSystem>());
        scene_ = &app_->scenes().createScene("Menus_Scene");
    }
    // The menus scene loaded again; the store stays.
    void reload() {
        app_.reset();
        makeApp();
        load();
    }
    void today(const char* text) { Calendar::setOverride(date(text)); }
    // A menus-scene load: the panel starts and sets the label.
    void load() {
        place("Haptics").addComponent<Haptic_Controller>();
        SceneObject& menu = place("Main Menu");
        auto& coins = *menu.addComponent<Text>();
        auto& label = *menu.addComponent<Text>();
        coins.setText(std::to_string(prefs_->getInt("CurrencyTokens")));
        auto* display = menu.addComponent<Display_Controller>();
        display->currencyTokensText.reset(&coins);
        coinText_ = &coins;
        label_ = &label;
        SceneObject& canvas = place("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject* panel = Resources::instantiate(Resources::loadTemplate("Templates/Menus/DailyRewardPanel"), &canvas);
        ASSERT_NE(panel, nullptr);
        daily_ = panel->getComponent<DailyRewardSystem>();
        ASSERT_NE(daily_, nullptr);
        daily_->rewardText.reset(&label);
        run(0.05f);
    }
    SceneObject& place(const std::string& name) {
        SceneObject& o = *scene_->addRoot(std::make_unique<SceneObject>(name));
        o.wakeTree();
        return o;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) app_->frame(1 / 60.0f);
    }
    std::string label() const { return label_->text(); }
    // Opens the screen and gives the one tappable day, or -1.
    int openScreen() {
        daily_->UpdateRewardButtons();
        int tappable = -1;
        for (int i = 0; i < 7; ++i)
            if (daily_->rewardButtons[i]->interactable()) {
                EXPECT_EQ(tappable, -1) << "two tappable days";
                tappable = i;
            }
        return tappable;
    }
    // The button the status text and the green light were moved onto.
    int markedDay() const {
        SceneObject* status = daily_->rewardedStatusText->object().parent();
        SceneObject* light = daily_->greenLightBG->parent();
        EXPECT_EQ(status, light);
        EXPECT_EQ(light->child(0), daily_->greenLightBG.get()) << "the light is drawn first";
        for (int i = 0; i < 7; ++i)
            if (&daily_->rewardButtons[i]->object() == status) return i;
        return -1;
    }
    std::string status() const { return daily_->rewardedStatusText->text(); }
    void claim(const std::string& data) { daily_->ClaimReward(data); }
    // A whole claim sequence: the pop-up, the counter and the panel closing.
    void claimAndWait(const std::string& data) {
        claim(data);
        run(4.5f);
    }

    Scene* scene_ = nullptr;
    DailyRewardSystem* daily_ = nullptr;
    Text* coinText_ = nullptr;
    Text* label_ = nullptr;
};

TEST_F(DailyReward, FreshInstallOffersTheFirstDay) {
    load();
    EXPECT_EQ(label(), "Day 1");
    EXPECT_EQ(openScreen(), 0);
    EXPECT_EQ(markedDay(), 0);
    EXPECT_EQ(status(), "GET REWARD!");
    EXPECT_TRUE(daily_->rewardButtonsParent->activeSelf());
    EXPECT_EQ(daily_->greenLineObjects[0]->getComponent<Image>()->sprite(), daily_->greenLine);
    EXPECT_EQ(daily_->greenStarObjects[0]->getComponent<Image>()->sprite(), daily_->greenStar);
    EXPECT_NE(daily_->greenLineObjects[1]->getComponent<Image>()->sprite(), daily_->greenLine);
}

TEST_F(DailyReward, AClaimWaitsForTheNextDay) {
    load();
    openScreen();
    run(0.5f);
    claimAndWait("50,0");
    EXPECT_EQ(Log::count("Analytics: claimed_day0"), 1);
    EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 250);
    EXPECT_EQ(prefs_->getInt("LastClaimDay"), 5);
    EXPECT_EQ(prefs_->getInt("DayIndex"), 1);
    EXPECT_EQ(prefs_->getInt("LastClaimMonth"), 2026 * 12 + 3);
    EXPECT_EQ(label(), "Rewarded");
    Prefs reread(dataDir());  // saved at once
    EXPECT_EQ(reread.getInt("LastClaimDay"), 5);
    EXPECT_EQ(reread.getInt("CurrencyTokens"), 250);

    // Same day: nothing to tap, the claimed day marked.
    EXPECT_EQ(openScreen(), -1);
    EXPECT_EQ(markedDay(), 0);
    EXPECT_EQ(status(), "REWARDED!");

    // The next day, on the next menus load.
    today("2026-03-06");
    reload();
    EXPECT_EQ(label(), "Day 2");
    EXPECT_EQ(openScreen(), 1);
    EXPECT_EQ(markedDay(), 1);
    EXPECT_EQ(status(), "GET REWARD!");
}

TEST_F(DailyReward, ASecondTapWhileThePopUpOpensGrantsNothing) {
    load();
    openScreen();
    run(0.5f);
    claim("50,0");
    run(0.2f);
    claim("50,0");
    run(4.5f);
    EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 250);
    EXPECT_EQ(prefs_->getInt("DayIndex"), 1);
    EXPECT_EQ(label(), "Rewarded");
}

TEST_F(DailyReward, TheSeventhClaimStartsTheRowAgain) {
    prefs_->setInt("DayIndex", 6);
    prefs_->setInt("LastClaimDay", 4);
    prefs_->setInt("LastClaimMonth", 2026 * 12 + 3);
    load();
    EXPECT_EQ(label(), "Day 7");
    EXPECT_EQ(openScreen(), 6);
    claimAndWait("1000,3");
    EXPECT_EQ(Log::count("Analytics: claimed_day6"), 1);
    EXPECT_EQ(prefs_->getInt("DayIndex"), 0);
    EXPECT_EQ(label(), "Rewarded");
    EXPECT_EQ(openScreen(), -1);
    EXPECT_EQ(markedDay(), 6);  // index 0 after a claim points back at the seventh
    today("2026-03-06");
    EXPECT_EQ(openScreen(), 0);
}

TEST_F(DailyReward, ADayIndexPastTheRowIsRepairedByTheLabel) {
    prefs_->setInt("DayIndex", 9);
    load();
    EXPECT_EQ(prefs_->getInt("DayIndex"), 0);
    EXPECT_EQ(daily_->d, 9);
    EXPECT_EQ(label(), "Day 1");
}

TEST_F(DailyReward, PopUpChestAndCounterFollowTheTimeline) {
    load();
    openScreen();
    run(0.5f);
    claim("105,1");
    EXPECT_TRUE(daily_->rewardPanel->activeSelf());
    EXPECT_EQ(daily_->rewardPanelText->text(), "You received 105 coins!");
    EXPECT_EQ(daily_->rewardSpriteToShow->sprite(), daily_->rewardSprites[1]);
    EXPECT_EQ(daily_->chestAnimator->state(), "Closed");
    run(0.55f);  // the pop-up has grown: the chest opens, the coins fly
    EXPECT_EQ(daily_->chestAnimator->state(), "Opening");
    EXPECT_TRUE(daily_->coinAttractionPS->activeSelf());
    EXPECT_EQ(coinText_->text(), "200");

    std::vector<std::string> shown;
    for (int f = 0; f < 60 * 3; ++f) {
        app_->frame(1 / 60.0f);
        if (shown.empty() || shown.back() != coinText_->text()) shown.push_back(coinText_->text());
    }
    const std::vector<std::string> expected = {"200", "210", "220", "230", "240", "250", "260",
                                               "270", "280", "290", "300", "305"};
    EXPECT_EQ(shown, expected);
    // Counter done (2.5 s + 0.7 s): the chest closed, the pop-up gone, the panel on its way out.
    EXPECT_EQ(daily_->chestAnimator->state(), "Closed");
    EXPECT_FALSE(daily_->coinAttractionPS->activeSelf());
    run(1.0f);
    EXPECT_FALSE(daily_->rewardPanel->activeSelf());
    EXPECT_FALSE(daily_->rewardButtonsParent->activeSelf());
}

TEST_F(DailyReward, ANewMonthOpensTheClaimWhateverTheDay) {
    struct Case {
        const char* claimed;
        const char* later;
        bool open;
    };
    const Case cases[] = {
        {"2026-01-31", "2026-02-01", true},   // a claim on the 31st no longer shuts the reward out
        {"2026-03-20", "2026-04-03", true},   // a lower day of a later month
        {"2026-12-31", "2027-01-01", true},   // over the year's end
        {"2026-03-05", "2026-03-05", false},
        {"2026-03-05", "2026-03-04", false},  // the clock put back within the month
        {"2026-05-10", "2026-04-20", false},  // or into an earlier month
        {"2026-03-05", "2026-03-06", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << " then " << c.later);
        restart();
        SetUp();
        today(c.claimed);
        load();
        claimAndWait("50,0");
        today(c.later);
        daily_->UpdateRewardButton();
        EXPECT_EQ(label(), c.open ? "Day 2" : "Rewarded");
        EXPECT_EQ(openScreen(), c.open ? 1 : -1);
        EXPECT_EQ(prefs_->getInt("LastClaimDay"), date(c.claimed).day);  // still a day of the month
    }
}

TEST_F(DailyReward, AStoreWithoutTheMonthOffersTheClaim) {
    prefs_->setInt("LastClaimDay", 31);
    prefs_->setInt("DayIndex", 3);
    today("2026-02-10");
    load();
    EXPECT_EQ(label(), "Day 4");
    EXPECT_EQ(openScreen(), 3);
}

TEST_F(DailyReward, BadButtonDataClicksAndChangesNothing) {
    const char* bad[] = {"", "50", "50,", ",1", "a,b", "50,1,2", "50;1", "50, x", "99999999999,0"};
    load();
    openScreen();
    for (const char* data : bad) {
        SCOPED_TRACE(data);
        Log::clear();
        daily_->ClaimReward(data);
        run(3.5f);
        EXPECT_EQ(Log::count("Analytics: claimed_day0"), 1);
        EXPECT_EQ(Log::count("medium haptic called"), 1);  // the click feedback, and no counter
        EXPECT_TRUE(Log::contains("DailyRewardSystem: bad reward argument \"" + std::string(data) + "\", expected \"coins,picture\""));
        EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 200);
        EXPECT_EQ(prefs_->getInt("DayIndex"), 0);
        EXPECT_EQ(prefs_->getInt("LastClaimDay"), 0);
        EXPECT_FALSE(daily_->rewardPanel->activeSelf());
        EXPECT_EQ(label(), "Day 1");
    }
    daily_->ClaimReward(" 60 , 2 ");  // spaces around the numbers are fine
    EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 260);
}

TEST_F(DailyReward, APictureOutsideTheListShowsTheFirst) {
    for (const char* data : {"50,4", "50,-1"}) {
        SCOPED_TRACE(data);
        restart();
        SetUp();
        load();
        openScreen();
        daily_->ClaimReward(data);
        EXPECT_EQ(prefs_->getInt("CurrencyTokens"), 250);
        EXPECT_EQ(prefs_->getInt("DayIndex"), 1);
        EXPECT_EQ(daily_->rewardSpriteToShow->sprite(), daily_->rewardSprites[0]);
    }
}

TEST_F(DailyReward, APanelWithoutDayButtonsStillOpens) {
    load();
    std::vector<Ref<Button>>().swap(daily_->rewardButtons);  // none at all, not even storage
    daily_->UpdateRewardButtons();
    EXPECT_EQ(status(), "GET REWARD!");
    EXPECT_TRUE(daily_->rewardButtonsParent->activeSelf());
}

}  // namespace
