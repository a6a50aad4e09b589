// The store panel as shipped (Templates/Menus/StorePanel) in a small menus scene: buying and
// selecting backdrops and themes, the pop-ups, bad button data, the free items, the "Store"
// request from the play scene, and the bought backdrop behind the next mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Animations/StorePanelAnimScript.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Mission_Navigator.h"
#include "ScriptsContainer/Store_Manager.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// What differs between the two kinds of item.
struct Kind {
    // Becomes the last part of the test's name, as in Items/StoreKinds.<test>/backdrops.
    const char* name;
    const char* tab;        // tab button
    const char* button;     // item button name without its number
    const char* owned;      // ownership key
    const char* selection;  // selection key
    // A pointer to the member, so that one test body can reach either list through
    // manager_->*kind.buttons.
    std::vector<Ref<SceneObject>> Store_Manager::*buttons;
    // Takes the same "price,index" text that the shipped item buttons pass, with the index counted
    // from 0.
    void (*purchase)(Store_Manager&, std::string);
    bool selectionSavedAtOnce;  // the explicit save comes after the selection is written
};
const Kind kBackdrops{"backdrops", "StoreTabBackgrounds", "StoreBG", "UnlockedBGs", "SelectedBG",
                      &Store_Manager::bgButtonObjs, [](Store_Manager& m, std::string d) { m.PurchaseBG(d); }, false};
const Kind kThemes{"themes", "StoreTabEnvironments", "StoreEnv", "UnlockedEnvs", "SelectedEnv",
                   &Store_Manager::envButtonObjs, [](Store_Manager& m, std::string d) { m.PurchaseEnvironment(d); }, true};

// A menus scene holding a canvas with the main menu's coin label and the store panel, with
// the haptics service for the click feedback.
class Store : public HeadlessMission {
protected:
    void SetUp() override {
        // Written before startApp so that the value is already stored when the engine comes up.
        HeadlessMission::openStore().setInt("MissionStarted", 1);  // the menu's first run is not what is tested here
        startApp();
        events_ = &app_->addModule(std::make_unique<EventSystem>());
        app_->addModule(std::make_unique<TweenManager>());
        // Runs on each load and builds a new canvas, panel and manager, so pointers into an
        // earlier scene must be fetched again after loadMenus.
        app_->scenes().setLoader([](const std::string& name, int index) {
            auto scene = std::make_unique<Scene>(name, index);
            auto canvas = std::make_unique<SceneObject>("Canvas");
            canvas->addComponent<Canvas>();
            auto coins = std::make_unique<SceneObject>("Coins");
            coins->addComponent<RectTransform>();
            auto* label = coins->addComponent<Text>();
            auto* menu = canvas->addComponent<Display_Controller>();
            // The label's pointer stays good when the coins object is moved into the canvas below:
            // the move hands over ownership and leaves the object where it is.
            menu->currencyTokensText.reset(label);
            canvas->adoptChild(std::move(coins));
            canvas->adoptChild(Resources::build(Resources::loadTemplate("Templates/Menus/StorePanel")));
            scene->addRoot(std::move(canvas));
            auto haptics = std::make_unique<SceneObject>("Haptics");
            haptics->addComponent<Haptic_Controller>();
            scene->addRoot(std::move(haptics));
            return scene;
        });
    }

    void loadMenus() {
        app_->scenes().loadSceneNow("Menus_Scene");
        // Read again after each load, because the new scene brings its own manager.
        manager_ = Store_Manager::instance;
        ASSERT_NE(manager_, nullptr);
        // Gives the new scene its first frames before a test acts on it. Tests that measure time
        // have to count these 0.05 s.
        run(0.05f);
    }
    // A finger tap in the middle of the object, as a player makes it.
    void tap(const std::string& name) {
        SceneObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        auto c = o->getComponent<RectTransform>()->screenRect().corners;
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        Vec2 at = (c[0] + c[2]) * 0.5f;
        Input::feedDown(at);
        // Press and release each get a frame of their own, so a tap also moves the time on by two
        // frames.
        app_->frame(1 / 60.0f);
        Input::feedUp(at);
        app_->frame(1 / 60.0f);
    }
    // This hides the base fixture's openStore, which opens the saved data; that is why SetUp calls
    // that one by its full name. The wait lets the panel finish opening before a test taps on it.
    void openStore() {
        find("StorePanel")->getComponent<StorePanelAnimScript>()->PanelFadeIn();
        run(1.2f);
    }
    void openTab(const Kind& kind) {
        // The tap goes to a place on the screen, so the store has to be open first.
        tap(kind.tab);
        run(0.8f);
    }
    SceneObject* find(const std::string& name) const { return app_->scenes().findObject(name); }
    // What the explicit saves put on disk so far (the frame end writes the rest).
    std::string onDisk() const {
        // Read afresh on each call. A file that does not exist yet gives an empty string.
        std::ifstream in(dir_ / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    static bool shown(SceneObject* o) { return o && o->activeInHierarchy(); }
    // The index counts from 0, while the object names count from 1: button 2 of the backdrops is
    // StoreBG3.
    SceneObject* button(const Kind& kind, int i) const { return (manager_->*kind.buttons)[i].get(); }
    // activeSelf looks at the badge alone, not at its parents, so locked and marked also answer
    // while the store or its tab is closed. Several tests below call the purchase without opening
    // the store.
    bool locked(const Kind& kind, int i) const { return button(kind, i)->childByName("LockedObj")->activeSelf(); }
    bool marked(const Kind& kind, int i) const { return button(kind, i)->childByName("Selected")->activeSelf(); }
    int markedCount(const Kind& kind) const {
        int n = 0;
        // Each marked button adds 1. A count of 1 together with marked(kind, i) proves that i is
        // the only one.
        for (int i = 0; i < 6; ++i) n += marked(kind, i);
        return n;
    }
    std::string menuCoins() const { return Display_Controller::_instance->currencyTokensText->text(); }
    bool purchasePopupOpen() const { return shown(&manager_->purchasePopupCanvasGroup->object()); }
    // The pop-up sits under a parent that is switched on and off with it, and both must be
    // showing.
    bool notEnoughPopupOpen() const { return shown(manager_->parentObj) && shown(manager_->notEnoughCoinsPanel); }

    EventSystem* events_ = nullptr;
    Store_Manager* manager_ = nullptr;
};

class StoreKinds : public Store, public ::testing::WithParamInterface<const Kind*> {};

// The parameters are the addresses of the two constants, so a test can tell the kinds apart by
// comparing pointers.
INSTANTIATE_TEST_SUITE_P(Items, StoreKinds, ::testing::Values(&kBackdrops, &kThemes),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_P(StoreKinds, BuyingWithExactlyThePriceLeavesNothingOwnsSelectsAndShowsThePicture) {
    const Kind& kind = *GetParam();
    loadMenus();
    openStore();
    openTab(kind);
    // The third item's button carries its own price; the balance is exactly that.
    std::string price = button(kind, 2)->find("LockedObj/PriceTag/Price")->getComponent<Text>()->text();
    // std::stoi stops at the first character that is not a digit, so a price printed as "1,200"
    // would be read as 1 if the comma stayed in.
    price.erase(std::remove(price.begin(), price.end(), ','), price.end());
    prefs().setInt("CurrencyTokens", std::stoi(price));
    run(0.1f);

    tap(kind.button + std::string("3"));
    EXPECT_EQ(prefs().getInt("CurrencyTokens", -1), 0);
    // One character for each of the six items, '1' for owned: the first is free, and the third has
    // just been bought.
    EXPECT_EQ(prefs().getString(kind.owned, ""), "101000");
    EXPECT_EQ(prefs().getInt(kind.selection, -1), 2);
    // The menu's own coin label follows the purchase without a scene load.
    EXPECT_EQ(menuCoins(), "0");
    EXPECT_FALSE(locked(kind, 2));
    EXPECT_TRUE(marked(kind, 2));
    EXPECT_EQ(markedCount(kind), 1);
    EXPECT_FALSE(notEnoughPopupOpen());
    ASSERT_TRUE(purchasePopupOpen());
    EXPECT_TRUE(shown(&manager_->purchaseImage->object()));
    // The pop-up shows the same sprite as the button that was tapped.
    EXPECT_EQ(manager_->purchaseImage->sprite(), button(kind, 2)->getComponent<Image>()->sprite());
    run(0.5f);
    EXPECT_FLOAT_EQ(manager_->purchasePopupCanvasGroup->alpha(), 1);
    EXPECT_NEAR(manager_->purchasePopupObject->localScale().x, 1, 1e-4);

    tap("StorePurchaseOk");
    run(0.5f);
    EXPECT_FALSE(purchasePopupOpen());
    EXPECT_FALSE(shown(manager_->purchasePopupObject));
}

TEST_P(StoreKinds, ThePurchaseIsOnDiskAtOnceWithTheSelectionOnlyForThemes) {
    const Kind& kind = *GetParam();
    loadMenus();
    prefs().setInt("CurrencyTokens", 5000);
    run(0.1f);
    // Called directly with no frame run afterwards, so the file holds only what the purchase
    // itself saved and nothing from the write at the frame's end.
    kind.purchase(*manager_, "700,4");
    std::string disk = onDisk();
    // Index 4 turns the fifth character to '1', and the price leaves 5000 - 700 = 4300.
    EXPECT_NE(disk.find("\"100010\""), std::string::npos) << disk;
    EXPECT_NE(disk.find("4300"), std::string::npos) << disk;
    // The selection's key is in the file only if it was written before the explicit save. For a
    // backdrop it comes after that save and waits for the frame's end.
    EXPECT_EQ(disk.find(kind.selection) != std::string::npos, kind.selectionSavedAtOnce) << disk;
}

TEST_P(StoreKinds, AnOwnedItemIsSelectedWithoutChargePopUpOrSave) {
    const Kind& kind = *GetParam();
    // Index 3 is already owned. The price of 900 is above the balance of 100, so this only works
    // if ownership is looked at before the coins.
    prefs().setString(kind.owned, "100100");
    prefs().setInt("CurrencyTokens", 100);
    loadMenus();
    const std::string before = onDisk();

    kind.purchase(*manager_, "900,3");
    EXPECT_EQ(prefs().getInt(kind.selection), 3);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 100);
    EXPECT_EQ(prefs().getString(kind.owned, ""), "100100");
    // No frame has run since the file was first read, so any difference would have to come from a
    // save inside the purchase.
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(marked(kind, 3));
    EXPECT_EQ(markedCount(kind), 1);
    // Time for a pop-up to appear, had one been started.
    run(0.5f);
    EXPECT_FALSE(purchasePopupOpen());
    EXPECT_FALSE(notEnoughPopupOpen());
}

TEST_P(StoreKinds, TooFewCoinsOpenTheirPopUpAndChangeNothing) {
    const Kind& kind = *GetParam();
    // One coin short of the price used below, the closest a balance can come without being enough.
    prefs().setInt("CurrencyTokens", 799);
    prefs().setInt(kind.selection, 0);
    loadMenus();
    openStore();
    openTab(kind);

    kind.purchase(*manager_, "800,2");
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 799);
    // The refusal must not write even the default ownership string, so the key stays absent.
    EXPECT_FALSE(prefs().hasKey(kind.owned));
    EXPECT_EQ(prefs().getInt(kind.selection, -1), 0);
    EXPECT_TRUE(locked(kind, 2));
    EXPECT_TRUE(marked(kind, 0));
    ASSERT_TRUE(notEnoughPopupOpen());
    EXPECT_LT(manager_->notEnoughCoinsPanel->localScale().x, 0.2f);  // it grows from nothing
    run(1);
    EXPECT_TRUE(notEnoughPopupOpen());
    EXPECT_FLOAT_EQ(manager_->notEnoughCoinsPanel->localScale().x, 1);
    EXPECT_FALSE(purchasePopupOpen());

    // Closing has to hide the panel and also its parent, which was switched on with it.
    tap("StoreNotEnoughClose");
    run(0.3f);
    EXPECT_FALSE(shown(manager_->notEnoughCoinsPanel));
    EXPECT_FALSE(shown(manager_->parentObj));
}

TEST_P(StoreKinds, AStoredSelectionOutsideTheItemsMarksTheFirstAndStaysStored) {
    const Kind& kind = *GetParam();
    struct Case {
        int stored;
        int marked;
    };
    // All six are owned, so a mark on the first item can only come from the index and not from a
    // lock.
    prefs().setString(kind.owned, "111111");
    loadMenus();
    // Valid indices are 0 to 5; 7, 6 and -1 fall back to the first button. 7 comes right after 3,
    // so the mark really has to move back.
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{3, 3}, Case{7, 0}, Case{6, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        prefs().setInt(kind.selection, c.stored);
        if (&kind == &kBackdrops) manager_->UpdateButtonsOnOpenBGsPanel();
        else manager_->UpdateButtonsOnOpenEnvsPanel();
        EXPECT_TRUE(marked(kind, c.marked));
        EXPECT_EQ(markedCount(kind), 1);
        // The default of 99 is none of the stored values, so a key that had been removed would
        // fail here.
        EXPECT_EQ(prefs().getInt(kind.selection, 99), c.stored);
    }
}

TEST_P(StoreKinds, AFreshInstallShowsOnlyTheFirstItemOwnedAndSelected) {
    const Kind& kind = *GetParam();
    loadMenus();
    openStore();
    openTab(kind);
    // With no ownership string stored, the panel behaves as if it were "100000": only index 0 is
    // unlocked, and it is also the one selected.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(locked(kind, i), i != 0) << i;
        EXPECT_EQ(marked(kind, i), i == 0) << i;
    }
    EXPECT_FALSE(prefs().hasKey(kind.owned));  // showing the tab writes nothing
}

TEST_P(StoreKinds, BadButtonDataStopsAfterTheClickFeedbackAndChangesNothing) {
    const Kind& kind = *GetParam();
    prefs().setInt("CurrencyTokens", 5000);
    loadMenus();
    // The argument must be exactly two whole numbers with one comma between them. Spaces, a plus
    // sign, a missing or third part and a number too large for an int are all refused.
    const char* malformed[] = {"800", "800,", ",2", "", "800,2,1", "800;2", " 800,2", "800,2 ", "+800,2",
                               "abc,2", "800,x", "800,2.5", "800,99999999999"};
    for (const char* data : malformed) {
        SCOPED_TRACE(data);
        // Cleared for each case so that the counts below belong to this call alone.
        Log::clear();
        kind.purchase(*manager_, data);
        // The haptic comes before the argument is read, so bad data still gives the click its
        // feedback.
        EXPECT_EQ(Log::count("medium haptic called"), 1);
        EXPECT_EQ(Log::count(std::string("Store_Manager: bad button argument \"") + data + "\""), 1);
    }
    // Indices outside the ownership string, also a stored string shorter than the buttons.
    struct Outside {
        const char* owned;
        const char* data;
    };
    // A minus sign is read as part of a number, so -1 gets as far as the index check. The limit is
    // the length of the stored string: with "10", index 3 is refused although the panel has a
    // button for it.
    for (Outside c : {Outside{"100000", "100,6"}, Outside{"100000", "100,-1"}, Outside{"10", "100,3"}}) {
        SCOPED_TRACE(c.data);
        prefs().setString(kind.owned, c.owned);
        Log::clear();
        kind.purchase(*manager_, c.data);
        EXPECT_EQ(Log::count("medium haptic called"), 1);
        // data + 4 skips the "100," at the front and leaves the index as text: "6", "-1" or "3".
        EXPECT_EQ(Log::count(std::string("Store_Manager: no item ") + (c.data + 4) + " in \"" + c.owned +
                        "\" for argument \"" + c.data + "\""),
                  1);
        EXPECT_EQ(prefs().getString(kind.owned, ""), c.owned);
    }
    // The balance would have covered the price of 100, so it was the index that stopped these
    // purchases.
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 5000);
    EXPECT_FALSE(prefs().hasKey(kind.selection));
    run(0.5f);
    EXPECT_FALSE(purchasePopupOpen());
    EXPECT_FALSE(notEnoughPopupOpen());
}

TEST_F(Store, TheCoinGrantAddsItsSecondNumberAndRefusesBadData) {
    prefs().setInt("CurrencyTokens", 100);
    loadMenus();
    // Only the second number is added, 100 + 250 = 350. The first is not used for the sum but must
    // still be a number, as "x,250" below shows.
    manager_->PurchaseCoins("10,250");
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 350);
    EXPECT_EQ(menuCoins(), "350");
    openStore();
    tap("StoreCoinGrant");  // the shipped button: "0,500"
    // 350 + 500 = 850, this time through a real tap on the shipped button.
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 850);
    for (const char* data : {"250", "x,250", "10,250,1", "10;250"}) {
        SCOPED_TRACE(data);
        Log::clear();
        manager_->PurchaseCoins(data);
        EXPECT_EQ(Log::count(std::string("Store_Manager: bad button argument \"") + data + "\""), 1);
    }
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 850);
    EXPECT_FALSE(purchasePopupOpen());
}

TEST_F(Store, CoinsStopAtTheEndsOfTheirRange) {
    struct Case {
        int balance;
        const char* data;
        int after;
    };
    // The sum is held at the ends of int and does not wrap: INT_MAX - 100 plus 250 gives INT_MAX,
    // and INT_MIN + 100 minus 250 gives INT_MIN. The last case shows that a full balance can still
    // go down.
    const Case cases[] = {{INT_MAX - 100, "0,250", INT_MAX}, {INT_MIN + 100, "0,-250", INT_MIN}, {INT_MAX, "0,-1", INT_MAX - 1}};
    prefs().setInt("CurrencyTokens", 0);
    loadMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        prefs().setInt("CurrencyTokens", c.balance);
        manager_->PurchaseCoins(c.data);
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), c.after);
    }
}

TEST_F(Store, RemoveAdsAndUnlockAllAreWrittenWithoutTheirServices) {
    loadMenus();
    manager_->BlockAllAds();
    EXPECT_EQ(prefs().getInt("removeads"), 1);
    manager_->UnlockAllMissions();
    EXPECT_EQ(prefs().getInt("UnlockAllMissions"), 1);
    // No frame has run since the call, so the value got there by the call's own save.
    EXPECT_NE(onDisk().find("UnlockAllMissions"), std::string::npos);  // saved at once
    EXPECT_EQ(Log::count("Mission_Navigator script not found in the scene!"), 1);

    // A closed mission select is found and redrawn, and kept for the next time.
    auto list = std::make_unique<SceneObject>("Missions");
    auto* navigator = list->addComponent<Mission_Navigator>();
    navigator->tabText.reset(list->addComponent<Text>());
    // Switched off before it joins the scene, so the search has to look at inactive objects too.
    list->setActive(false);
    app_->scenes().activeScene()->addRoot(std::move(list));
    Log::clear();
    manager_->UnlockAllMissions();
    // The raw pointer is still good after the move into the scene; the manager now holds this same
    // navigator.
    EXPECT_EQ(manager_->missionNavigator.get(), navigator);
    // rfind with position 0 tests only the start of the text, so the label may go on after "TAB "
    // in any way.
    EXPECT_EQ(navigator->tabText->text().rfind("TAB ", 0), 0u);
    EXPECT_EQ(Log::count("Mission_Navigator script not found in the scene!"), 0);
}

TEST_F(Store, TheStoreRequestOpensTheStoreOnceAndTheNextLoadShowsHome) {
    // Stored before the load, because the panel reads the request when its scene starts.
    prefs().setString("Required_Panel_Key", "Store");
    loadMenus();
    // Set back as soon as it is read; this is what keeps the store closed on the second load
    // below.
    EXPECT_EQ(prefs().getString("Required_Panel_Key", ""), "Home");
    auto* anim = find("StorePanel")->getComponent<StorePanelAnimScript>();
    EXPECT_TRUE(shown(anim->parentObject));
    EXPECT_TRUE(shown(anim->coinsPanelParent));

    loadMenus();
    // The first load's panel belonged to the scene just replaced, so it is looked up again.
    anim = find("StorePanel")->getComponent<StorePanelAnimScript>();
    EXPECT_FALSE(shown(anim->parentObject));
    EXPECT_EQ(prefs().getString("Required_Panel_Key", ""), "Home");
}

TEST_F(Store, TheLightTurnsAFullCircleEveryThreeSeconds) {
    loadMenus();
    const Ref<SceneObject>& light = manager_->lightObj;
    ASSERT_TRUE(light);
    // A full circle in 3 s is 120 degrees a second, so 1.5 s gives 180. The 0.05 s run by
    // loadMenus is part of that time.
    run(1.45f);  // 1.5 s since the scene came
    EXPECT_NEAR(light->localRotation(), 180, 3);
    run(1.75f);  // 3.25 s: the second turn started again from 0
    // 0.25 s into the second turn is 30 degrees. The tolerance of 3 degrees is the turn of one and
    // a half frames.
    EXPECT_NEAR(light->localRotation(), 30, 3);
}

TEST_F(Store, TheCloseButtonSlidesTheStoreAwayOnItsCoinsTab) {
    loadMenus();
    openStore();
    openTab(kThemes);
    tap("StoreCloseButton");
    run(0.8f);
    auto* anim = find("StorePanel")->getComponent<StorePanelAnimScript>();
    EXPECT_FALSE(shown(anim->parentObject));
    // The store was closed on the themes tab but must open on coins next time. activeSelf is used
    // because the parent is hidden by now.
    EXPECT_TRUE(anim->coinsPanelParent->activeSelf());
    EXPECT_FALSE(anim->envsPanelParent->activeSelf());
}

// The play scene's own loading, after the store's purchase.
class StoreToPlay : public HeadlessMission, public ::testing::WithParamInterface<const Kind*> {};

INSTANTIATE_TEST_SUITE_P(Items, StoreToPlay, ::testing::Values(&kBackdrops, &kThemes),
                         [](const auto& info) { return std::string(info.param->name); });

TEST_P(StoreToPlay, TheItemBoughtIsWhatTheNextMissionShows) {
    const Kind& kind = *GetParam();
    Options o;
    o.headless = true;
    o.mission = 1;
    o.dataDir = dataDir().string();
    {
        Runner runner(o);
        runner.prefs().setInt("MissionStarted", 1);
        runner.prefs().setInt("CurrencyTokens", 5000);
        runner.start();
        runner.frame(1 / 60.0f);
        // The shipped panel is put straight into the running scene, so the purchase needs no trip
        // through the menus.
        Resources::instantiate(Resources::loadTemplate("Templates/Menus/StorePanel"));
        runner.frame(1 / 60.0f);
        Store_Manager* manager = Store_Manager::instance;
        ASSERT_NE(manager, nullptr);
        SceneObject* item = (manager->*kind.buttons)[4].get();
        // The purchase below is called without a tap, so the bought button is made the selected
        // one by hand.
        runner.app().module<EventSystem>()->setSelected(item);
        kind.purchase(*manager, "1000,4");
        ASSERT_EQ(runner.prefs().getInt(kind.selection, -1), 4);
        // Kept as a copy, since the button goes away with its scene on the load that follows.
        const SpriteRef picture = item->getComponent<Image>()->sprite();

        runner.app().scenes().loadScene("Play_Scene");
        // Ten frames give the requested scene time to replace the old one and set up its mission.
        for (int i = 0; i < 10; ++i) runner.frame(1 / 60.0f);
        auto* mission = Mission_Controller::_instance;
        ASSERT_NE(mission, nullptr);
        // Backdrops appear in the mission's bg and themes in its env; the check on the picture is
        // the same for both.
        auto& shownBy = &kind == &kBackdrops ? mission->bg : mission->env;
        ASSERT_TRUE(shownBy);
        EXPECT_EQ(shownBy->sprite(), picture);
    }
}

}  // namespace
