// The menus scene as shipped: first-run values, the coin text, buying a try, the settings
// switches over the persistent audio and haptics, and starting a mission through the loading
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Drives the real menus through a headless Runner: open() prepares the stored preferences, starts
// the app and fetches the menu controller, then tests press buttons by name and run time forward.
// Results are read back from the store, the panels, the sprites and the log, so both what is saved
// and what is shown get checked. open() has to come before any press or use of menu_. A test that
// reloads the menus scene must fetch menu_ again before using it, because the controller belongs
// to the scene.
class MainMenu : public HeadlessMission {
protected:
    // The menus scene on a store that `before` filled (nothing: a fresh install).
    void open(const std::function<void(Prefs&)>& before = {}) {
        // Ends whatever an earlier open() left running, so a test can open the menus several times
        // in a loop.
        restart();
        Options o;
        o.headless = true;
        o.scene = "Menus_Scene";
        o.dataDir = dataDir().string();
        if (before) {
            // The store as the last run left it, before this one opens it.
            Prefs last(dataDir());
            // `last` goes out of scope with this block, so the seeded store is closed before the
            // runner opens the same folder.
            before(last);
        }
        runner_ = std::make_unique<Runner>(o);
        runner_->start();
        // The controller's instance is read only after the scene has had a few frames to start.
        run(0.1f);
        menu_ = Display_Controller::_instance;
        ASSERT_NE(menu_, nullptr);
    }
    // Buttons of closed panels too, as the panel's own buttons would be pressed once it shows.
    static void press(const std::string& button) {
        SceneObject* o = nullptr;
        // The callback returns false once it has a match, which ends the walk at the first object
        // of that name. Button names therefore have to be unique in the scene.
        Application::current().scenes().forEachObject([&](SceneObject& s) {
            if (s.name() == button) o = &s;
            return o == nullptr;
        }, true);
        ASSERT_NE(o, nullptr) << button;
        // Calls the button directly, without pointer input, so neither a covering panel nor an
        // unfinished animation gets in the way.
        o->getComponent<Button>()->click();
    }
    std::string coinsShown() const { return menu_->currencyTokensText->text(); }
    // Which of the tries panel's three icons show, as "110".
    std::string triesShown() const {
        std::string s;
        for (auto* icon : {&menu_->tryActivePNG1, &menu_->tryActivePNG2, &menu_->tryActivePNG3}) s += (*icon)->activeSelf() ? '1' : '0';
        return s;
    }
    static bool shown(const char* path) {
        // Needs the object and its parents to be active, so a panel inside a closed one counts as
        // hidden, and so does a path that finds nothing.
        SceneObject* o = Application::current().scenes().findObject(path);
        return o && o->activeInHierarchy();
    }
    static std::string activeScene() { return Application::current().scenes().activeScene()->name(); }

    Display_Controller* menu_ = nullptr;
};

TEST_F(MainMenu, FreshInstallWritesTheStartingValuesAndShowsThem) {
    open();
    // Reading with the fallback -1 tells a missing key from a stored 0, which is a real starting
    // value for SelectedBG and SelectedEnv.
    for (auto [key, value] : {std::pair{"MissionStarted", 1}, {"CurrencyTokens", 200}, {"TryCount", 3}, {"SFXAudio", 1},
                              {"BGAudio", 1}, {"Vibration", 1}, {"ClosedMission", 1}, {"SelectedBG", 0}, {"SelectedEnv", 0}})
        EXPECT_EQ(prefs().getInt(key, -1), value) << key;
    EXPECT_EQ(prefs().getString("UnlockedBGs", ""), "100000");
    EXPECT_EQ(prefs().getString("UnlockedEnvs", ""), "100000");
    // No mission is chosen on a first run; the key is written when a mission is started.
    EXPECT_FALSE(prefs().hasKey("SelectedMission"));
    EXPECT_EQ(coinsShown(), "200");
    for (auto* icon : {&menu_->bgAudio, &menu_->sfxAudio, &menu_->vibration}) EXPECT_EQ((*icon)->sprite(), menu_->activeSprite);
    // If both sprites were the same, the icon checks above would pass whatever the switches
    // showed.
    EXPECT_NE(menu_->activeSprite, menu_->inactiveSprite);

    // Coming back to the menus writes nothing over what the player has since.
    prefs().setInt("CurrencyTokens", 777);
    prefs().setInt("BGAudio", 0);
    Application::current().scenes().loadScene("Menus_Scene");
    run(0.1f);
    // The reload made a new controller, so the old pointer must not be used for the text check
    // below.
    menu_ = Display_Controller::_instance;
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 777);
    EXPECT_EQ(prefs().getInt("BGAudio"), 0);
    EXPECT_EQ(coinsShown(), "777");
}

TEST_F(MainMenu, OnlyTheFirstRunMarkerGuardsTheStartingValues) {
    // With the marker set and nothing else stored, no defaults may be filled in, and the missing
    // coin count reads as 0.
    open([](Prefs& p) { p.setInt("MissionStarted", 1); });
    for (const char* key : {"CurrencyTokens", "TryCount", "SFXAudio", "BGAudio", "Vibration", "ClosedMission", "SelectedBG",
                            "SelectedEnv", "UnlockedBGs", "UnlockedEnvs"})
        EXPECT_FALSE(prefs().hasKey(key)) << key;
    EXPECT_EQ(coinsShown(), "0");
}

TEST_F(MainMenu, BuyingATryCostsFiveHundredWhileTheCountIsAtMostTwo) {
    struct Case {
        int coins, tries;
        int coinsAfter, triesAfter;
        bool getCoinsPanel;
        std::string icons;  // shown after, from "100" before
    };
    // The rows sit on the edges of the rule: exactly 500 coins is enough and 499 opens the coin
    // panel, while a count of 3 refuses the purchase without opening it, even with coins to spare.
    const Case cases[] = {
        {500, 2, 0, 3, false, "111"},
        {499, 2, 499, 2, true, "100"},
        {600, 3, 600, 3, false, "100"},
        {1200, 0, 700, 1, false, "100"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        prefs().setInt("CurrencyTokens", c.coins);
        prefs().setInt("TryCount", c.tries);
        menu_->EditCurrentTokensUI();
        // Sets the icons to "100" whatever the stored count is, so a refused purchase shows as
        // icons left alone: the second row stores 2 tries yet still reads "100".
        menu_->ModifyTriesUI(1);
        // An earlier row may have left the coin panel open, which would spoil the check of this
        // one.
        menu_->DeactivateGetCurrencyTokensScreen();
        press("BuyTryButton");
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), c.coinsAfter);
        EXPECT_EQ(prefs().getInt("TryCount"), c.triesAfter);
        EXPECT_EQ(coinsShown(), std::to_string(c.coinsAfter));
        EXPECT_EQ(menu_->getCurrencyTokenScreen->activeSelf(), c.getCoinsPanel);
        EXPECT_EQ(triesShown(), c.icons);
    }
}

TEST_F(MainMenu, TriesPanelShowsTheStoredCountAndIgnoresOtherValues) {
    open([](Prefs& p) {
        p.setInt("MissionStarted", 1);
        p.setInt("TryCount", 2);
    });
    press("TriesButton");
    EXPECT_TRUE(menu_->noMoreTriesScreen->activeSelf());
    EXPECT_EQ(triesShown(), "110");
    // The order matters: 4 and -1 come right after 3, so "111" means that the icons were left as
    // they were. After the 0 row, an ignored value would read "000".
    for (auto [count, shown] : {std::pair{0, "000"}, {1, "100"}, {3, "111"}, {4, "111"}, {-1, "111"}}) {
        menu_->ModifyTriesUI(count);
        EXPECT_EQ(triesShown(), shown) << count;
    }
    press("TriesCloseButton");
    EXPECT_FALSE(menu_->noMoreTriesScreen->activeSelf());
}

TEST_F(MainMenu, CoinGiftAddsFiftyEachTime) {
    open();
    press("TriesButton");
    prefs().setInt("CurrencyTokens", 100);
    // 100 coins are too few, so this opens the coin panel, even though a fresh install already has
    // 3 tries and could not buy another. The two gifts then give 100 + 50 + 50 = 200.
    press("BuyTryButton");
    ASSERT_TRUE(menu_->getCurrencyTokenScreen->activeSelf());
    press("GiftCoinsButton");
    press("GiftCoinsButton");
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 200);
    EXPECT_EQ(coinsShown(), "200");
    press("GetCoinsCloseButton");
    EXPECT_FALSE(menu_->getCurrencyTokenScreen->activeSelf());
}

TEST_F(MainMenu, AStoredTwoShowsOffAndMutesAndAPressTurnsItOn) {
    open([](Prefs& p) {
        p.setInt("MissionStarted", 1);
        p.setInt("BGAudio", 2);
        p.setInt("SFXAudio", 2);
        p.setInt("Vibration", 2);
    });
    Audio_Controller* audio = Audio_Controller::Instance;
    ASSERT_NE(audio, nullptr);
    // Effects play through three groups of sources, and the sound switch has to mute them
    // together. Music has a source of its own, checked separately.
    auto effectsMuted = [&](bool muted) {
        EXPECT_EQ(audio->sfxAudioSeed->mute(), muted);
        EXPECT_EQ(audio->lavaAudioSeed->mute(), muted);
        for (auto& s : audio->sfxAudioMultipleSeed) EXPECT_EQ(s->mute(), muted);
    };
    for (auto* icon : {&menu_->bgAudio, &menu_->sfxAudio, &menu_->vibration}) EXPECT_EQ((*icon)->sprite(), menu_->inactiveSprite);
    EXPECT_TRUE(audio->bgAudioSeed->mute());
    effectsMuted(true);

    // A press on a stored 2 writes 1. Switching off again writes 0, as the second press of the
    // sound switch shows, so both 0 and 2 count as off.
    press("MusicSwitch");
    EXPECT_EQ(prefs().getInt("BGAudio"), 1);
    EXPECT_FALSE(audio->bgAudioSeed->mute());
    EXPECT_EQ(menu_->bgAudio->sprite(), menu_->activeSprite);
    // The music switch must leave the effects muted; the two settings do not touch each other.
    effectsMuted(true);

    press("SoundSwitch");
    EXPECT_EQ(prefs().getInt("SFXAudio"), 1);
    effectsMuted(false);
    EXPECT_EQ(menu_->sfxAudio->sprite(), menu_->activeSprite);

    press("SoundSwitch");
    EXPECT_EQ(prefs().getInt("SFXAudio"), 0);
    effectsMuted(true);
    EXPECT_FALSE(audio->bgAudioSeed->mute());

    press("VibrationSwitch");
    EXPECT_EQ(prefs().getInt("Vibration"), 1);
    EXPECT_EQ(menu_->vibration->sprite(), menu_->activeSprite);
}

TEST_F(MainMenu, VibrationSwitchGivesOneLastPulseThenStopsThem) {
    open();
    Haptic_Controller* haptic = Haptic_Controller::Instance;
    ASSERT_NE(haptic, nullptr);
    ASSERT_EQ(haptic->_vibration, 1);
    // The pulse count keeps running across tests in one process, so the checks compare with its
    // value at the start.
    const int before = Haptics::count(Haptics::Kind::Medium);
    press("VibrationSwitch");
    EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), before + 1);
    EXPECT_EQ(prefs().getInt("Vibration"), 0);
    EXPECT_EQ(haptic->_vibration, 0);
    EXPECT_EQ(menu_->vibration->sprite(), menu_->inactiveSprite);

    // With haptics off this press adds no pulse. The count goes before + 1 after switching off,
    // stays there for these two presses, and reaches before + 2 with the music press that follows
    // switching on.
    press("MusicSwitch");
    press("VibrationSwitch");  // the pulse of this press still comes with haptics off
    EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), before + 1);
    EXPECT_EQ(haptic->_vibration, 1);
    press("MusicSwitch");
    EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), before + 2);
}

TEST_F(MainMenu, SettingsEventIsLoggedWhenThePanelCloses) {
    open();
    press("SettingsButton");
    run(0.5f);
    EXPECT_TRUE(Application::current().scenes().findObject("Canvas/SettingsPanel")->activeSelf());
    // Opening the panel must not log the event, so the line found after the close button can only
    // come from closing.
    EXPECT_FALSE(Log::contains("Analytics: setting_btn_clicked"));
    press("SettingsCloseButton");
    EXPECT_TRUE(Log::contains("Analytics: setting_btn_clicked"));
    // The event is logged at once, but the panel is given half a second to close before its state
    // is checked.
    run(0.5f);
    EXPECT_FALSE(Application::current().scenes().findObject("Canvas/SettingsPanel")->activeSelf());
}

TEST_F(MainMenu, StartingAMissionWritesItAtOnceAndLoadsThePlaySceneThreeSecondsLater) {
    for (bool interstitial : {false, true}) {
        SCOPED_TRACE(interstitial);
        open();
        ASSERT_NE(AdsController::Instance, nullptr);
        // Set after open(), since the controller exists only once the app runs, and before
        // GetMission(), which starts the timed loading.
        AdsController::Instance->loadinginitbool = interstitial;
        menu_->GetMission(7);
        EXPECT_EQ(prefs().getInt("SelectedMission"), 7);
        EXPECT_FALSE(menu_->mainScreen->activeSelf());
        EXPECT_TRUE(menu_->loadingscreen->activeInHierarchy());
        // The waits add up to checks just either side of two moments: 0.95 and 1.05 s around the
        // one-second log line, then 2.9 and 3.05 s around the scene change. Changing one wait
        // shifts those after it.
        run(0.95f);
        EXPECT_FALSE(Log::contains("init calld"));
        run(0.1f);
        // The line must appear when the flag is set and stay absent when it is not, so one
        // comparison covers both rounds.
        EXPECT_EQ(Log::contains("init calld"), interstitial);
        run(1.85f);  // 2.9 s
        EXPECT_EQ(activeScene(), "Menus_Scene");
        run(0.15f);
        EXPECT_EQ(activeScene(), "Play_Scene");
        restart();
    }
}

TEST_F(MainMenu, MainScreenButtonsReachTheOtherPanels) {
    open();
    // The daily reward writes the day button's label; the button opens its screen.
    EXPECT_EQ(Application::current().scenes().findObject("Canvas/MainScreen/BottomRow/DailyButton/Label")->getComponent<Text>()->text().rfind("Day ", 0), 0u);
    // The check above asks rfind for a match at position 0 only, so it tests that the label begins
    // with "Day " and leaves the number open.
    press("DailyButton");
    EXPECT_TRUE(Log::contains("Analytics: dailyreward_btn_clicked"));

    press("StartButton");
    run(0.5f);
    EXPECT_TRUE(shown("Canvas/MissionSelectPanel"));
    press("BackButton");
    run(0.5f);
    EXPECT_FALSE(shown("Canvas/MissionSelectPanel"));

    // Looks at the inner Panel, not at StorePanel itself, and checks first that it is hidden, so
    // the later check shows that the button opened it.
    EXPECT_FALSE(shown("Canvas/StorePanel/Panel"));
    press("StoreButton");
    run(0.5f);
    EXPECT_TRUE(shown("Canvas/StorePanel/Panel"));
    EXPECT_TRUE(Log::contains("Analytics: store_btn_clicked"));
}

TEST_F(MainMenu, StoreRequestFromThePlaySceneOpensTheStoreOnce) {
    open([](Prefs& p) { p.setString("Required_Panel_Key", "Store"); });
    run(1.5f);  // past the arrival cover's fill
    // The request is used up by overwriting it with "Home"; that is why loading the menus again
    // below does not open the store a second time.
    EXPECT_EQ(prefs().getString("Required_Panel_Key", ""), "Home");
    EXPECT_TRUE(shown("Canvas/StorePanel/Panel"));
    EXPECT_FALSE(shown("Canvas/LoadingPanel"));
    Application::current().scenes().loadScene("Menus_Scene");
    run(1.5f);
    EXPECT_FALSE(shown("Canvas/StorePanel/Panel"));
}

TEST_F(MainMenu, ArrivingDestroysTheInheritedBannerAndRemovedAdsLeaveNone) {
    for (int removeads : {0, 1}) {
        SCOPED_TRACE(removeads);
        open([&](Prefs& p) { p.setInt("removeads", removeads); });
        AdsController* ads = AdsController::Instance;
        ASSERT_NE(ads, nullptr);
        // The test keeps its own share of the banner, so it can still ask whether it was destroyed
        // after the controller has let go of it or put another in its place.
        auto inherited = std::make_shared<AdsController::BannerView>();
        ads->bannerView = inherited;
        Application::current().scenes().loadScene("Menus_Scene");
        run(0.1f);
        EXPECT_TRUE(inherited->destroyed());
        // Checked only with ads removed: the controller may then hold no banner or a destroyed
        // one, but not a live one. Otherwise a new banner may have taken the old one's place.
        if (removeads) { EXPECT_TRUE(!ads->bannerView || ads->bannerView->destroyed()); }
        restart();
    }
}

}  // namespace
