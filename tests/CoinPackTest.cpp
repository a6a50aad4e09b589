// The store's coin packs: videos counted towards each pack, the grant at the needed count, the
// labels, and one rewarded video paying every pack that asked for it.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Display_Controller.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "services/store.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Pointers to members let one loop drive every pack through the same checks. All fields of a row
// must belong to the same pack: a label or key taken from another row would make the tests compare
// two different packs.
struct Pack {
    const char* name;
    void (*give)(store&);
    bool store::*flag;
    int store::*videos;
    Ref<Text> store::*label;
    // Prefs key holding the videos watched so far, not those still to go; a grant sets it back to
    // 0.
    const char* progressKey;
    int coins;
};
// The lambdas capture nothing, so they convert to the plain function pointer in Pack. Row order
// matters: some tests take rows 0 to 2 by index.
const Pack kPacks[] = {
    {"2k", [](store& s) { s.Give2k(); }, &store::get2k, &store::twokvideos, &store::twoktxt, "2kcoins", 2000},
    {"4k", [](store& s) { s.Give4k(); }, &store::get4k, &store::fourkvideos, &store::fourktxt, "4kcoins", 4000},
    {"6k", [](store& s) { s.Give6k(); }, &store::get6k, &store::sxkvideos, &store::sxktxt, "6kcoins", 6000},
    {"8k", [](store& s) { s.Give8k(); }, &store::get8k, &store::eightvideos, &store::eighttxt, "8kcoins", 8000},
    {"10k", [](store& s) { s.Give10k(); }, &store::get10k, &store::tenvideos, &store::tentxt, "10kcoins", 10000},
    {"12k", [](store& s) { s.Give12k(); }, &store::get12k, &store::twelvideos, &store::tweltxt, "12kcoins", 12000},
};

// The coin panel's packs with a label each, every pack needing three videos, next to the main
// menu's coin label; 100 coins in the store.
class CoinPacks : public HeadlessMission {
protected:
    void SetUp() override {
        openStore();
        prefs_->setInt("MissionStarted", 1);
        // The tests that add up a running balance start it from this same 100.
        prefs_->setInt("CurrencyTokens", 100);
        startApp();
        scene_ = &app_->scenes().createScene("Menus_Scene");

        auto menu = std::make_unique<SceneObject>("Menu");
        auto* coins = menu->addComponent<Text>();
        menu->addComponent<Display_Controller>()->currencyTokensText.reset(coins);
        // The menu is woken here, ahead of the panel, so that menuCoins() can reach its label
        // through Display_Controller::_instance.
        scene_->addRoot(std::move(menu))->wakeTree();

        auto panel = std::make_unique<SceneObject>("Coins Panel");
        // A plain pointer, since the scene takes over the panel below; moving the unique_ptr
        // leaves the component at the same address.
        packs_ = panel->addComponent<store>();
        for (const Pack& p : kPacks) {
            auto label = std::make_unique<SceneObject>(p.name);
            (packs_->*p.label).reset(label->addComponent<Text>());
            packs_->*p.videos = 3;
            panel->adoptChild(std::move(label));
        }
        // The panel is added but not woken. That leaves each test room to change prefs, needed
        // counts or flags before it calls start().
        panelObject_ = scene_->addRoot(std::move(panel));
    }
    // The panel comes with the scene; the packs start on the next frame.
    void start() {
        panelObject_->wakeTree();
        run(1 / 60.0f);
        ASSERT_EQ(store::instance, packs_);
    }
    std::string label(const Pack& p) const { return (packs_->*p.label)->text(); }
    std::string menuCoins() const { return Display_Controller::_instance->currencyTokensText->text(); }

    Scene* scene_ = nullptr;
    store* packs_ = nullptr;
    SceneObject* panelObject_ = nullptr;
};

// The balance runs on from pack to pack: 100, then 2100 after the 2k pack, 6100 after the 4k pack,
// and 42100 after the last.
TEST_F(CoinPacks, EachPackCountsItsVideosAndGrantsItsCoinsOnTheLast) {
    start();
    int balance = 100;
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(label(p), "3");
        p.give(*packs_);
        EXPECT_EQ(label(p), "2");
        EXPECT_EQ(prefs().getInt(p.progressKey), 1);
        p.give(*packs_);
        EXPECT_EQ(label(p), "1");
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), balance);
        p.give(*packs_);
        balance += p.coins;
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), balance);
        EXPECT_EQ(menuCoins(), std::to_string(balance));
        // The fallback of -1 tells a stored 0 from a key that is missing.
        EXPECT_EQ(prefs().getInt(p.progressKey, -1), 0);
        EXPECT_EQ(label(p), "0");  // for a second, then the full count again
        // The two runs sit on either side of the one second: 0.9 still shows 0, and 1.1 in total
        // shows the full count.
        run(0.9f);
        EXPECT_EQ(label(p), "0");
        run(0.2f);
        EXPECT_EQ(label(p), "3");
    }
}

// Both values are set to overflow an int if simply added to: INT_MAX - 1000 plus 2000 coins, and
// INT_MAX plus one video. The purse must end at INT_MAX, and the progress must still count as
// reached, so it grants and returns to 0.
TEST_F(CoinPacks, AGrantOnAFullPurseAndAProgressAtTheTopStopThere) {
    prefs().setInt("CurrencyTokens", INT_MAX - 1000);
    prefs().setInt(kPacks[0].progressKey, INT_MAX);
    start();
    kPacks[0].give(*packs_);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), INT_MAX);
    EXPECT_EQ(menuCoins(), std::to_string(INT_MAX));
    EXPECT_EQ(prefs().getInt(kPacks[0].progressKey, -1), 0);
}

TEST_F(CoinPacks, LabelsStartFromTheStoredProgressAndAProgressAtTheCountGrantsOnTheNextVideo) {
    // The needed count may have been lowered since the videos were watched.
    struct Case {
        int progress;
        int videos;
        const char* labelAtStart;
        const char* labelOnGrant;
    };
    // A label is the needed count minus the progress, and may go below zero: 3 - 5 gives -2, then
    // -3 once the next video is counted. Case k is applied to row k of kPacks.
    const Case cases[] = {{0, 1, "1", "0"}, {3, 3, "0", "-1"}, {5, 3, "-2", "-3"}};
    for (int k = 0; k < 3; ++k) {
        prefs().setInt(kPacks[k].progressKey, cases[k].progress);
        packs_->*kPacks[k].videos = cases[k].videos;
    }
    start();
    int balance = 100;
    for (int k = 0; k < 3; ++k) {
        const Pack& p = kPacks[k];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(label(p), cases[k].labelAtStart);
        p.give(*packs_);
        balance += p.coins;
        EXPECT_EQ(prefs().getInt("CurrencyTokens"), balance);
        EXPECT_EQ(prefs().getInt(p.progressKey, -1), 0);
        EXPECT_EQ(label(p), cases[k].labelOnGrant);
    }
    // No frame runs between the three grants, so one wait of 1.1 seconds outlasts the pause of all
    // three labels.
    run(1.1f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(label(kPacks[k]), std::to_string(cases[k].videos)) << kPacks[k].name;
}

TEST_F(CoinPacks, OneRewardServesEveryPackThatAskedAndOnlyThose) {
    packs_->get10k = true;  // left over from before the scene started: cleared
    start();
    for (const Pack& p : kPacks) EXPECT_FALSE(packs_->*p.flag) << p.name;
    // The request only raises the pack's flag; the video is counted when the reward comes.
    packs_->gettwokinstore();
    packs_->getsxkinstore();
    EXPECT_TRUE(packs_->get2k);
    EXPECT_TRUE(packs_->get6k);

    // The ads controller pays the rewarded video that was watched.
    auto ads = std::make_unique<SceneObject>("Ads");
    auto* controller = ads->addComponent<AdsController>();
    scene_->addRoot(std::move(ads))->wakeTree();
    ASSERT_EQ(AdsController::Instance, controller);
    controller->GiveRewardHere();
    for (const Pack& p : kPacks) {
        SCOPED_TRACE(p.name);
        bool asked = p.flag == &store::get2k || p.flag == &store::get6k;
        EXPECT_EQ(prefs().getInt(p.progressKey), asked ? 1 : 0);
        EXPECT_EQ(label(p), asked ? "2" : "3");
        // The reward lowers the flags it served, which is why the second reward below leaves both
        // counts at 1.
        EXPECT_FALSE(packs_->*p.flag);
    }
    // A later reward for something else counts for no pack.
    controller->GiveRewardHere();
    EXPECT_EQ(prefs().getInt("2kcoins"), 1);
    EXPECT_EQ(prefs().getInt("6kcoins"), 1);
}

// The 10k button is the control: its own key is unset, so its request goes through while the 8k
// one is ignored.
TEST_F(CoinPacks, AButtonWhosePackKeyReadsOneDoesNothing) {
    prefs().setInt("8k", 1);
    prefs().setInt("removeads", 1);  // remove-ads never stops a rewarded video
    start();
    packs_->geteightkinstore();
    packs_->gettenkinstore();
    EXPECT_FALSE(packs_->get8k);
    EXPECT_TRUE(packs_->get10k);
}

TEST_F(CoinPacks, ThePrivacyButtonOpensTheConfiguredPage) {
    std::string opened;
    // The opener writes to a local by reference, so it must be removed before this test returns.
    Device::setUrlOpener([&](const std::string& url) { opened = url; });
    start();
    packs_->privacyftn();
    EXPECT_EQ(opened, "");
    packs_->privacyPolicyUrl = "https://publisher.example/privacy";
    packs_->privacyftn();
    EXPECT_EQ(opened, "https://publisher.example/privacy");
    // Only a web page: the address goes to the system's opener as it stands.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a.example/ --new-window", "ftp://x.example/"}) {
        SCOPED_TRACE(bad);
        opened.clear();
        Log::clear();
        packs_->privacyPolicyUrl = bad;
        packs_->privacyftn();
        EXPECT_EQ(opened, "");
        EXPECT_EQ(Log::count(std::string("Not opening \"") + bad + "\": only http:// and https:// addresses are opened"), 1);
    }
    // The scheme is matched whatever its case, and the address is handed on unchanged, capitals
    // included.
    packs_->privacyPolicyUrl = "HTTP://publisher.example/privacy";
    packs_->privacyftn();
    EXPECT_EQ(opened, "HTTP://publisher.example/privacy");
    // EXPECT checks do not end the test, so this line is reached even when one of them fails.
    Device::setUrlOpener(nullptr);
}

}  // namespace
