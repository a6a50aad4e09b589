// Mission select as shipped in its panel template: which tab opens, which buttons show open,
// closed or the video tile, what a tap does, and the video reward opening the next mission.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Mission_Navigator.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "tests/HeadlessMission.h"
#include "tests/MissionShelf.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

enum class Look { Open, Closed, Video };

// The panel template in a menus scene with the main menu and the ads controller beside it, and
// all hundred missions built unless a test shelves fewer.
class MissionSelect : public HeadlessMission {
protected:
    void SetUp() override {
        shelf_ = std::make_unique<MissionShelf>(100);
        startApp();
        app_->addModule(std::make_unique<TweenManager>());
        scene_ = &app_->scenes().createScene("Menus_Scene");
        prefs_->setInt("MissionStarted", 1);
    }
    void TearDown() override {
        app_.reset();
        shelf_.reset();
    }
    void shelve(int missions) {
        shelf_.reset();
        shelf_ = std::make_unique<MissionShelf>(missions);
    }
    // Opens the panel the way the menu does (its object becomes active), with these keys.
    void open(int closedMission, int unlockAll = 0) {
        prefs_->setInt("ClosedMission", closedMission);
        if (unlockAll) prefs_->setInt("UnlockAllMissions", unlockAll);
        place("Main Menu").addComponent<Display_Controller>();
        place("Services").addComponent<AdsController>();
        SceneObject& canvas = place("Canvas");
        canvas.addComponent<Canvas>();
        panel_ = Resources::instantiate(Resources::loadTemplate("Templates/Menus/MissionSelectPanel"), &canvas);
        ASSERT_NE(panel_, nullptr);
        EXPECT_FALSE(panel_->activeSelf());
        panel_->setActive(true);
        app_->frame(1 / 60.0f);
        nav_ = panel_->getComponent<Mission_Navigator>();
        ASSERT_NE(nav_, nullptr);
    }
    SceneObject& place(const std::string& name) {
        SceneObject& o = *scene_->addRoot(std::make_unique<SceneObject>(name));
        o.wakeTree();
        return o;
    }
    SceneObject* button(int i) const { return panel_->find("Mission Button " + std::to_string(i + 1)); }
    Look look(int i) const {
        SceneObject* b = button(i);
        const auto& sprite = b->childByName("BtnBGOpen")->getComponent<Image>()->sprite();
        bool numberShown = b->childByName("MissionNo")->activeSelf();
        EXPECT_EQ(b->childByName("MissionText")->activeSelf(), numberShown) << i;
        if (sprite == nav_->openMissionSprite) {
            EXPECT_TRUE(numberShown) << i;
            return Look::Open;
        }
        EXPECT_FALSE(numberShown) << i;
        return sprite == nav_->adButtonSprite ? Look::Video : Look::Closed;
    }
    std::string number(int i) const { return button(i)->childByName("MissionNo")->getComponent<Text>()->text(); }
    std::string caption() const { return nav_->tabText->text(); }
    void tap(int i) { button(i)->getComponent<Button>()->click(); }
    // Open up to `open` on the shown tab, the video tile at `video` (-1: none), closed after.
    void expectTab(int open, int video) {
        for (int i = 0; i < 20; ++i) {
            Look want = i < open ? Look::Open : i == video ? Look::Video : Look::Closed;
            EXPECT_EQ(look(i), want) << "button " << i;
            EXPECT_EQ(number(i), std::to_string(nav_->selectedTab * 20 + i + 1));
        }
        // The hint about the video belongs with its tile.
        EXPECT_EQ(panel_->find("Window/Hint")->activeSelf(), video >= 0);
    }

    std::unique_ptr<MissionShelf> shelf_;
    Scene* scene_ = nullptr;
    SceneObject* panel_ = nullptr;
    Mission_Navigator* nav_ = nullptr;
};

TEST_F(MissionSelect, OpensOnTheTabOfTheNextMissionWithItsVideoTile) {
    struct Case {
        int closed;
        int tab;
        int openOnTab;  // buttons open from the first
        int video;      // the video tile's place, -1 for none
    };
    const Case cases[] = {
        {1, 0, 1, 1},        // fresh install: mission 2 by video
        {19, 0, 19, 19},     // mission 20 by video, last of the first tab
        {20, 1, 0, 0},       // the first tab is done: mission 21 by video
        {100, 4, 20, -1},    // all open: the tab past the last shows as the last, no video
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        TearDown();
        restart();
        SetUp();
        open(c.closed);
        EXPECT_EQ(nav_->selectedTab, c.tab);
        EXPECT_EQ(caption(), "TAB " + std::to_string(c.tab + 1));
        expectTab(c.openOnTab, c.video);
    }
}

TEST_F(MissionSelect, TabButtonsStepWithinTheFiveTabsAndRedraw) {
    open(20);
    nav_->TabPrevious();
    EXPECT_EQ(caption(), "TAB 1");
    expectTab(20, -1);
    nav_->TabPrevious();  // already the first
    EXPECT_EQ(nav_->selectedTab, 0);
    for (int k = 0; k < 6; ++k) panel_->find("NextTab")->getComponent<Button>()->click();
    EXPECT_EQ(nav_->selectedTab, 4);
    EXPECT_EQ(caption(), "TAB 5");
    expectTab(0, -1);
    EXPECT_EQ(number(19), "100");
}

TEST_F(MissionSelect, UnlockAllOpensEveryMissionAndStartsItWithoutAVideo) {
    open(1, 1);
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        expectTab(20, -1);
        nav_->TabUpcoming();
    }
    nav_->selectedTab = 2;
    nav_->ChangeMissionObjectInformation();
    tap(16);
    EXPECT_EQ(prefs_->getInt("SelectedMission"), 57);
    EXPECT_FALSE(AdsController::Instance->unlockLevelOnAdBool);
    EXPECT_EQ(Log::count("Give reward here!"), 0);
    EXPECT_EQ(Log::count("Analytics: clicked_btn_level17"), 1);
}

TEST_F(MissionSelect, TapsStartOpenMissionsAskForTheVideoOrOnlyClick) {
    enum Outcome { Starts, AsksVideo, NoInternet, Nothing };
    struct Case {
        int closed;
        bool online;
        int button;  // place in the tab, from 0
        Outcome outcome;
        int mission;  // what a start writes to "SelectedMission"
    };
    const Case cases[] = {
        {1, true, 0, Starts, 1},       {1, true, 1, AsksVideo, 0}, {1, false, 1, NoInternet, 0},
        {1, true, 2, Nothing, 0},      {19, true, 18, Starts, 19}, {20, true, 0, AsksVideo, 0},
        {20, true, 2, Nothing, 0},     {100, true, 19, Starts, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closed " << c.closed << " button " << c.button << " online " << c.online);
        TearDown();
        restart();
        SetUp();
        open(c.closed);
        Device::setNetworkReachable(c.online);
        Log::clear();
        tap(c.button);
        EXPECT_EQ(prefs_->getInt("SelectedMission"), c.outcome == Starts ? c.mission : 0);
        EXPECT_EQ(AdsController::Instance->unlockLevelOnAdBool, c.outcome == AsksVideo);
        EXPECT_EQ(Log::count("Give reward here!"), c.outcome == AsksVideo ? 1 : 0);
        EXPECT_EQ(Log::count("Toast: No Internet Available!"), c.outcome == NoInternet ? 1 : 0);
        // The event names the place in the tab, from 1, also on the second tab.
        EXPECT_EQ(Log::count("Analytics: clicked_btn_level" + std::to_string(c.button + 1)), 1);
        EXPECT_EQ(Log::count("Analytics: clicked_btn_level" + std::to_string(nav_->selectedTab * 20 + c.button + 1)),
                  nav_->selectedTab == 0 ? 1 : 0);
    }
}

TEST_F(MissionSelect, VideoRewardOpensTheNextMissionAndSavesAtOnce) {
    open(1);
    tap(1);
    ASSERT_TRUE(AdsController::Instance->unlockLevelOnAdBool);
    AdsController::Instance->GiveRewardHere();  // the ads controller pays the screen that asked
    EXPECT_FALSE(AdsController::Instance->unlockLevelOnAdBool);
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 2);
    EXPECT_EQ(prefs_->getInt("SelectedMission"), 2);  // missing reads 1
    expectTab(2, 2);
    Prefs reread(dataDir());
    EXPECT_EQ(reread.getInt("ClosedMission"), 2);
    EXPECT_EQ(reread.getInt("SelectedMission"), 2);
}

TEST_F(MissionSelect, VideoRewardAtTheLastMissionKeepsItAndWrapsTheSelection) {
    open(100);
    prefs_->setInt("SelectedMission", 100);
    nav_->UnlockLevelOnAdReward();
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 100);
    EXPECT_EQ(prefs_->getInt("SelectedMission"), 1);
    expectTab(20, -1);
}

// With only twelve levels built, mission 13 on is closed and never offered, whatever the keys say,
// and the video reward's selection wraps after mission 12.
TEST_F(MissionSelect, MissionsWithoutALevelStayClosedAndTheRewardWrapsAtTheLast) {
    struct Case {
        int closed, unlockAll;
        int openOnTab, video;
    };
    const Case cases[] = {
        {11, 0, 11, 11},  // mission 12 still by video
        {12, 0, 12, -1},  // the last is open: no video for mission 13
        {13, 0, 12, -1},  // won the last: 13 has no level
        {40, 0, 12, -1},  // keys from a longer game: the first tab still shows
        {1, 1, 12, -1},   // unlock all opens what exists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        TearDown();
        restart();
        SetUp();
        shelve(12);
        open(c.closed, c.unlockAll);
        EXPECT_EQ(nav_->selectedTab, 0);
        expectTab(c.openOnTab, c.video);
        Log::clear();
        tap(12);
        EXPECT_EQ(prefs_->getInt("SelectedMission"), 0);
        EXPECT_FALSE(AdsController::Instance->unlockLevelOnAdBool);
    }
    prefs_->setInt("ClosedMission", 11);
    prefs_->setInt("SelectedMission", 12);
    nav_->UnlockLevelOnAdReward();
    EXPECT_EQ(prefs_->getInt("SelectedMission"), 1);
}

}  // namespace
