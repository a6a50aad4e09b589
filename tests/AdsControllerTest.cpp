// The ads controller on the test ads: interstitial pacing around missions, the native overlay
// standing in with its countdown, rewarded videos and their toasts, the app-open ad on coming
// back, the remote switches read once, the banner and the remove-ads key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Mission_Navigator.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdsDesktop.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "services/store.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// The shipped resources, whose path the build supplies as a macro.
const fs::path kRealResources = SLUICE_RESOURCE_DIR;
// Indexes into the per-kind lists of the ad settings, such as showSeconds and fill; they have to
// follow the order of those lists.
constexpr int kInterstitial = 1, kRewarded = 2, kAppOpen = 3;

// The shipped services object on the test ads, in a scene of its own, with a fresh store.
class AdsControllerTest : public HeadlessMission {
protected:
    void SetUp() override {
        // A fixed seed makes random draws repeat from run to run.
        Random::seed(3);
        openStore();
        settings = ServicesSettings::load(kRealResources);
        // The shipped times are replaced by short round ones, and the run() lengths in the tests
        // are worked out from them: half a second to load any ad, 2 s for an interstitial or
        // app-open ad, 3 s for a rewarded video. Changing one here means recalculating those
        // lengths.
        settings.ads.initSeconds = 0;
        settings.ads.loadSeconds = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        settings.ads.showSeconds[kInterstitial] = 2;
        settings.ads.showSeconds[kRewarded] = 3;
        settings.ads.showSeconds[kAppOpen] = 2;
    }
    // The remote defaults as the start-up services register them, thresholds as given.
    void start(int threshold = 2, bool defaults = true) {
        // Some tests call start() several times; each call sets up the app again, and prefs
        // written before the call apply to it.
        startApp();
        services_ = &app_->addModule(std::make_unique<ServicesModule>(settings));
        app_->addModule(std::make_unique<EventSystem>());
        app_->scenes().createScene("Menus_Scene");
        if (defaults)
            services_->remoteConfig().setDefaults({{"isshowbanner", true},
                                                   {"isshowinterstitial", true},
                                                   {"isshowappopen", true},
                                                   {"isshowloadingInterstitial", true},
                                                   {"isshowInitOnComplete", double(threshold)},
                                                   {"isshowInitOnFail", double(threshold)}},
                                                  {});
        // Comes after the defaults, so they are registered well before the controller reads them.
        ASSERT_NE(Resources::instantiate(Resources::loadTemplate("Templates/Services")), nullptr);
        ads = AdsController::Instance;
        ASSERT_NE(ads, nullptr);
    }
    // The cast is unchecked and holds only while the services module serves the desktop test ads.
    AdsDesktop& testAds() { return static_cast<AdsDesktop&>(services_->ads()); }
    // An empty Ref counts as not shown, and so does an object whose parent is inactive.
    static bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    // The number sits in the Text of the first child, not on nativeclosetext itself; the child and
    // its Text must exist.
    std::string countdown() const { return ads->nativeclosetext->child(0)->getComponent<Text>()->text(); }

    ServicesSettings settings;
    AdsController* ads = nullptr;
    ServicesModule* services_ = nullptr;
};

TEST_F(AdsControllerTest, OneCopyLivesOnAcrossScenesAndALaterCopyRemovesItself) {
    start();
    run(0.1f);
    SceneObject* second = Resources::instantiate(Resources::loadTemplate("Templates/Services"));
    ASSERT_NE(second, nullptr);
    // Gives the second copy time to remove itself before the instance is checked and the copies
    // are counted.
    run(0.1f);
    EXPECT_EQ(AdsController::Instance, ads);
    app_->scenes().createScene("Play_Scene");
    run(0.1f);
    EXPECT_EQ(AdsController::Instance, ads);
    EXPECT_EQ(app_->scenes().findComponents<AdsController>(true).size(), 1u);
    EXPECT_TRUE(shown(Ref<SceneObject>(&ads->object())));
    EXPECT_EQ(ads->loadingscreen->name(), "loadingscreen") << "the overlays travel with it";
}

// One threshold, used for successes and failures alike, with the outcomes that should bring an
// interstitial.
struct PacingCase {
    int threshold;
    bool shows[4];  // after a success, a failure, a success, a failure
};

// With threshold 2 the first success and the first failure show nothing, and the second of each
// does. A shared counter would already show at the first failure, which is the second outcome.
// Threshold 0 behaves like 1: an ad after every outcome.
TEST_F(AdsControllerTest, InterstitialPacingCountsEachOutcomeApartAndRequestsThreeSecondsBeforeTheShow) {
    const PacingCase cases[] = {{2, {false, false, true, true}}, {1, {true, true, true, true}}, {0, {true, true, true, true}}};
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        Log::clear();
        start(c.threshold);
        auto& game = add<Game_App_Controller>("Game");
        // The thresholds are read 4 s after the start, so an outcome played earlier would be paced
        // by the start values.
        run(4.1f);
        ASSERT_EQ(ads->showIntAdCounterOnComplete, c.threshold);
        ASSERT_EQ(ads->showIntAdCounterOnFail, c.threshold);
        long requests = 0, shownSoFar = 0;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // One game object plays all four outcomes, so it is reset before each.
            game.RedoOriginalParameters();
            i % 2 == 0 ? game.MissionSucceeded() : game.MissionFinished();
            // The bool adds 0 or 1 to a running total. The request is checked without a run() in
            // between, so it has to be made during the outcome call itself.
            requests += c.shows[i];
            EXPECT_EQ(Log::count("Ads: loading test interstitial"), requests);
            // Seconds after the outcome: nothing at 2.9, the loading screen at 3.2 (it opens at
            // 3), the ad at 3.6 (it opens at 3.5), and both gone at 5.7, since the ad lasts 2 s.
            run(2.9f);
            EXPECT_EQ(Log::count("Analytics: interstitial_shown"), shownSoFar);
            EXPECT_FALSE(shown(ads->loadingscreen));
            run(0.3f);
            EXPECT_EQ(shown(ads->loadingscreen), c.shows[i]) << "half a second of loading screen first";
            run(0.4f);
            shownSoFar += c.shows[i];
            EXPECT_EQ(Log::count("Analytics: interstitial_shown"), shownSoFar);
            EXPECT_EQ(testAds().fullScreenShowing(), c.shows[i]);
            run(2.1f);
            EXPECT_FALSE(testAds().fullScreenShowing());
            EXPECT_FALSE(shown(ads->loadingscreen)) << "hidden when the ad closes";
        }
    }
}

TEST_F(AdsControllerTest, NativeOverlayStandsInForAMissingInterstitialAndClosesAfterItsCountdown) {
    // A fill of 0 means no interstitial ever loads, which forces the native overlay to stand in.
    settings.ads.fill[kInterstitial] = 0;
    start();
    // Four seconds until the banner is asked for and half a second to load it, with 0.1 s to
    // spare.
    run(4.6f);  // the native overlay loaded with the ads service; the banner up
    ASSERT_NE(ads->_nativeOverlayAd, 0);
    ASSERT_TRUE(ads->bannerView && testAds().onScreen(ads->bannerView->handle()));
    ads->RequestAndLoadInterstitialAd();
    // Six times the load time, so a handle of 0 afterwards means the request failed and is not
    // merely late.
    run(3);
    ASSERT_EQ(ads->interstitialAd, 0);
    ads->passOverBool = true;  // left from a video that showed nothing: not this overlay's to pay
    ads->ShowInterstitialAd();
    EXPECT_TRUE(ads->isShowingInt);
    EXPECT_TRUE(testAds().onScreen(ads->_nativeOverlayAd));
    EXPECT_EQ(testAds().nativeTemplate(ads->_nativeOverlayAd), "medium");
    EXPECT_TRUE(ads->bannerView->destroyed()) << "the banner goes while the overlay is up";
    EXPECT_TRUE(shown(ads->nativeclosepanel));
    EXPECT_TRUE(shown(ads->nativeclosetext));
    EXPECT_FALSE(shown(ads->nativeclosebutton));
    EXPECT_EQ(countdown(), "5");
    // The first step comes between 1.4 s and 1.6 s, and the others follow a second apart: 4 at 1.6
    // s, 0 at 6.4 s, and the close button by 6.6 s. This is why other tests run 6.6 s before they
    // tap it.
    run(1.4f);
    EXPECT_EQ(countdown(), "5");
    run(0.2f);
    EXPECT_EQ(countdown(), "4");
    run(4.8f);
    EXPECT_EQ(countdown(), "0");
    EXPECT_FALSE(shown(ads->nativeclosebutton));
    run(0.2f);
    EXPECT_FALSE(shown(ads->nativeclosetext));
    ASSERT_TRUE(shown(ads->nativeclosebutton));

    // Counted just before the tap, so the one extra request below can come only from closing the
    // overlay.
    long banners = Log::count("Ads: loading test banner");
    tap(ads->nativeclosebutton);
    EXPECT_FALSE(shown(ads->nativeclosepanel));
    EXPECT_FALSE(testAds().onScreen(ads->_nativeOverlayAd));
    EXPECT_TRUE(ads->passOverBool);
    EXPECT_EQ(Log::count("Ads: loading test banner"), banners + 1);
    // The flag outlasts the overlay by about a second, which keeps a return to the app in that
    // time from counting as a plain one.
    EXPECT_TRUE(ads->isShowingInt);
    run(1.1f);
    EXPECT_FALSE(ads->isShowingInt);
}

TEST_F(AdsControllerTest, SecondRenderStartsTheCountdownAgainFromFive) {
    start();
    run(1);
    ads->RenderAd();
    run(3);
    // Three seconds in, the countdown has stepped twice, from 5 to 4 to 3.
    EXPECT_EQ(countdown(), "3");
    ads->RenderAd();
    EXPECT_EQ(countdown(), "5");
    EXPECT_FALSE(shown(ads->nativeclosebutton));
    // The first countdown would have brought the button about 3.5 s after the second render. At
    // 6.4 s it is still hidden and at 6.6 s it is there, so only the second countdown is running.
    run(6.4f);
    EXPECT_FALSE(shown(ads->nativeclosebutton)) << "the first countdown would have ended by now";
    run(0.2f);
    EXPECT_TRUE(shown(ads->nativeclosebutton));
}

TEST_F(AdsControllerTest, RewardedVideoPaysWhatWasAskedForOnceWhenWatchedToTheEnd) {
    start();
    run(1);
    ASSERT_NE(ads->rewardedAd, 0);
    auto& packs = add<store>("Store");
    auto& navigator = add<Mission_Navigator>("Missions");
    run(0.1f);
    ASSERT_EQ(store::instance, &packs);
    // Three videos each, so that one video leaves a progress of 1 to check; a pack that needed
    // just one would be paid out and go back to 0.
    packs.twokvideos = packs.fourkvideos = 3;
    prefs_->setInt("ClosedMission", 4);

    // A close before the end earns nothing and leaves the flag set.
    packs.get4k = true;
    ads->ShowRewardedVideoAd();
    // One second into a video of three, so the tap below closes it early.
    run(1);
    ASSERT_TRUE(testAds().fullScreenShowing());
    Input::feedDown({985, 95});  // the test ad's close button
    // The press and the release are fed with a run between them, so that they reach the game in
    // separate frames.
    run(0.1f);
    Input::feedUp({985, 95});
    run(0.1f);
    EXPECT_FALSE(testAds().fullScreenShowing());
    EXPECT_TRUE(packs.get4k);
    EXPECT_EQ(prefs_->getInt("4kcoins"), 0);

    // Watched: the pending pack and the mission unlock are paid, each once; the pass-over has
    // no screen here and stays pending.
    run(1);
    ASSERT_NE(ads->rewardedAd, 0) << "a new video after each close";
    ads->unlockLevelOnAdBool = true;
    ads->passOverBool = true;
    packs.get2k = true;
    ads->ShowRewardedVideoAd();
    EXPECT_TRUE(ads->isShowingInt);
    // Just past the 3 s of the video, while the showing flag is still up; it is down 1.1 s later.
    run(3.2f);
    EXPECT_FALSE(ads->unlockLevelOnAdBool);
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 5);
    EXPECT_FALSE(packs.get2k);
    // This flag was left from the video closed early, and the one watched video pays it together
    // with the 2k pack.
    EXPECT_FALSE(packs.get4k);
    EXPECT_EQ(prefs_->getInt("2kcoins"), 1);
    EXPECT_EQ(prefs_->getInt("4kcoins"), 1);
    EXPECT_EQ(Log::count("give 2k reward"), 1);
    EXPECT_TRUE(ads->passOverBool);
    run(1.1f);
    EXPECT_FALSE(ads->isShowingInt);

    // The next video pays nothing twice.
    ads->ShowRewardedVideoAd();
    // With the flags cleared by the first payment, a second full video leaves the mission, the
    // pack progress and the log count as they were.
    run(3.2f);
    EXPECT_EQ(prefs_->getInt("ClosedMission"), 5);
    EXPECT_EQ(prefs_->getInt("2kcoins"), 1);
    EXPECT_EQ(Log::count("give 2k reward"), 1);
    (void)navigator;
}

TEST_F(AdsControllerTest, NoNetworkOrNoVideoTellThePlayerAndTheOverlayPaysOnce) {
    // Neither kind ever loads, so the native overlay is all that can be shown.
    settings.ads.fill[kRewarded] = 0;
    settings.ads.fill[kInterstitial] = 0;
    start();
    run(1);
    auto& packs = add<store>("Store");
    run(0.1f);
    packs.twokvideos = packs.fourkvideos = 3;

    Device::setNetworkReachable(false);
    packs.get2k = true;
    // Without a network the player gets the toast and no overlay, although the overlay is able to
    // load in this test, and the pack stays owed.
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(Log::count("Toast: No Internet Available!"), 1);
    EXPECT_FALSE(ads->isShowingInt);
    EXPECT_FALSE(ads->nativereward);
    EXPECT_FALSE(testAds().onScreen(ads->_nativeOverlayAd));
    EXPECT_TRUE(packs.get2k);

    Device::setNetworkReachable(true);
    // Online but without a video, a second toast appears and the overlay takes the video's place.
    // nativereward marks that closing this overlay pays.
    ads->ShowRewardedVideoAd();
    EXPECT_EQ(Log::count("Toast: Video Not Available!"), 1);
    EXPECT_TRUE(ads->isShowingInt);
    EXPECT_TRUE(ads->nativereward);
    EXPECT_TRUE(testAds().onScreen(ads->_nativeOverlayAd));
    run(6.6f);
    tap(ads->nativeclosebutton);
    EXPECT_FALSE(packs.get2k);
    EXPECT_EQ(Log::count("give 2k reward"), 1);
    EXPECT_FALSE(ads->nativereward) << "paid, so the next overlay owes nothing";

    // The overlay standing in for an interstitial later does not pay a flag left pending.
    packs.get4k = true;
    // Opened in place of an interstitial, the overlay has nativereward down, so closing it leaves
    // the 4k pack unpaid and its progress at 0.
    ads->ShowInterstitialAd();
    run(6.6f);
    tap(ads->nativeclosebutton);
    EXPECT_TRUE(packs.get4k);
    EXPECT_EQ(prefs_->getInt("4kcoins"), 0);
}

// One call of notifyAppPause: resumeAt is the time in seconds since the start, and pausing is the
// value passed, true for leaving the app and false for coming back.
struct ResumeCase {
    const char* name;
    float resumeAt;
    bool afterFullScreenAd;
    int removeads;
    bool pausing;
    bool shows;
};

TEST_F(AdsControllerTest, AppOpenAdOnComingBackOnlyWhenNothingElseIsOn) {
    const ResumeCase cases[] = {
        {"plain return", 5, false, 0, false, true},
        {"within the first four seconds", 2, false, 0, false, false},
        {"right after a full-screen ad", 5, true, 0, false, false},
        {"ads removed", 5, false, 1, false, false},
        {"going to the background", 5, false, 0, true, false},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        prefs_->setInt("removeads", c.removeads);
        start();
        run(c.resumeAt);
        // An ad is ready in every case, even at 2 s, so where none appears the reason is the
        // case's own condition and not a missing ad.
        ASSERT_TRUE(ads->IsAdAvailable());
        if (c.afterFullScreenAd) {
            ads->ShowRewardedVideoAd();
            // Just past the end of the 3 s video: the screen is free again, but the showing flag
            // is still up, and that is what holds back the app-open ad.
            run(3.1f);
            ASSERT_FALSE(testAds().fullScreenShowing());
            ASSERT_TRUE(ads->isShowingInt);
        }
        app_->notifyAppPause(c.pausing);
        EXPECT_EQ(shown(ads->openadloadingsc), c.shows);
        // The loading screen comes up at once and the ad itself follows about a second later.
        run(1.1f);
        EXPECT_EQ(testAds().fullScreenShowing(), c.shows);
        if (c.shows) {
            // Counted while the ad is still on screen, so the request made at its close is the one
            // added.
            long requests = Log::count("Ads: loading test app-open");
            run(2);
            EXPECT_FALSE(testAds().fullScreenShowing());
            EXPECT_FALSE(shown(ads->openadloadingsc));
            EXPECT_EQ(Log::count("Ads: loading test app-open"), requests + 1) << "the next one asked for at the close";
        }
        if (c.afterFullScreenAd || c.pausing) {
            // Together with the 1.1 s above this makes 3.1 s since the event, just past the 3 s
            // after which the flag is cleared.
            run(2);
            EXPECT_FALSE(ads->isShowingInt) << "cleared 3 s after the event";
        }
    }
    prefs_->setInt("removeads", 0);
}

// The two keys differ only in the case of the first letter. The controller obeys the lower-case
// one, and setting the other does not stop the ad.
TEST_F(AdsControllerTest, AppOpenAdReadsTheRemoveAdsKeyTheStoreWrites) {
    for (auto [key, shows] : {std::pair{"removeads", false}, std::pair{"Removeads", true}}) {
        SCOPED_TRACE(key);
        // Both keys are cleared on each pass, so that only the one under test is set.
        prefs_->setInt("removeads", 0);
        prefs_->setInt("Removeads", 0);
        prefs_->setInt(key, 1);
        start();
        run(1);
        ASSERT_TRUE(ads->IsAdAvailable());
        ads->ShowAdIfAvailable();
        EXPECT_EQ(shown(ads->openadloadingsc), shows);
    }
}

TEST_F(AdsControllerTest, LoadingScreensGoWhenTheirAdFailsToShow) {
    start();
    run(1);
    // Loads the interstitial first: showing it without one would bring up the native overlay
    // instead of the loading screen.
    ads->RequestAndLoadInterstitialAd();
    run(1);
    ads->ShowInterstitialAd();
    ASSERT_TRUE(shown(ads->loadingscreen));
    ads->ShowRewardedVideoAd();  // takes the screen before the interstitial's turn
    // The interstitial's turn comes after half a second of loading screen, while the rewarded
    // video holds the screen. The failed show has to take the loading screen down and clear
    // intbool.
    run(0.6f);
    EXPECT_FALSE(shown(ads->loadingscreen));
    EXPECT_FALSE(ads->intbool);
    // Brings the time to 3.6 s, past the 3 s video, so the screen is free for the second half of
    // the test.
    run(3);
    ASSERT_FALSE(testAds().fullScreenShowing());

    run(1);
    ASSERT_TRUE(ads->IsAdAvailable());
    ads->ShowAdIfAvailable();
    ASSERT_TRUE(shown(ads->openadloadingsc));
    // The same clash for the app-open ad, whose loading screen lasts about a second, so the video
    // takes the screen first.
    ads->ShowRewardedVideoAd();
    // The failed show has to ask for the next app-open ad just as a normal close does; otherwise
    // none would be ready for the next return.
    long requests = Log::count("Ads: loading test app-open");
    run(1.1f);
    EXPECT_FALSE(shown(ads->openadloadingsc));
    EXPECT_EQ(Log::count("Ads: loading test app-open"), requests + 1);
}

TEST_F(AdsControllerTest, RemoteValuesAreReadOnceFourSecondsAfterStart) {
    // Names the set of values that the test server hands out; once fetched and activated, it turns
    // the pacing number from 2 into 1.
    settings.remote.server = "everyOutcome";
    settings.remote.fetchSeconds = 0.5f;
    start(2);
    // The checks at 3.9 s and 4.1 s close in on the fourth second, when the values are read and
    // the banner is first asked for.
    run(3.9f);
    EXPECT_EQ(ads->showIntAdCounterOnComplete, 0) << "start values until then";
    EXPECT_EQ(Log::count("Ads: loading test banner"), 0);
    run(0.2f);
    EXPECT_EQ(ads->showIntAdCounterOnComplete, 2);
    EXPECT_EQ(ads->showIntAdCounterOnFail, 2);
    EXPECT_TRUE(ads->showBannerAdbool);
    EXPECT_EQ(Log::count("Ads: loading test banner"), 1);

    RemoteConfig& remote = services_->remoteConfig();
    // Does by hand what UIHandler does at start-up: a fetch, then an activation if it succeeded.
    // The lambda refers to the local variable remote, which lives until the callback has run.
    remote.fetch(0, [&](bool ok) {
        if (ok) remote.activate({});
    });
    run(1);
    ASSERT_EQ(remote.getNumber("isshowInitOnComplete"), 1);
    // The service now answers 1, and 4 s more would cover a second reading; the controller keeps
    // its 2.
    run(4);
    EXPECT_EQ(ads->showIntAdCounterOnComplete, 2);
    EXPECT_EQ(ads->showIntAdCounterOnFail, 2);

    // Nothing registered at all: the start values stay.
    start(0, false);
    // With no defaults the thresholds stay 0, which means an interstitial after every outcome, and
    // the four switches stay on.
    run(4.1f);
    EXPECT_EQ(ads->showIntAdCounterOnComplete, 0);
    EXPECT_TRUE(ads->showBannerAdbool && ads->showInterstitialAdbool && ads->isappopenbool && ads->loadinginitbool);
}

TEST_F(AdsControllerTest, BannerComesBackAfterAFullScreenAdUnlessAdsAreRemoved) {
    for (int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        Log::clear();
        prefs_->setInt("removeads", removed);
        start();
        run(4.1f);
        // The second request with ads on: the first came by itself at 4 s. With ads removed
        // neither is made.
        ads->ShowBannerAd();
        EXPECT_EQ(Log::count("Ads: loading test banner"), removed ? 0 : 2);
        ads->HideBannerAd();
        // Hiding takes the banner off the screen but keeps its view, whose handle is still used
        // here.
        if (!removed) { EXPECT_FALSE(testAds().onScreen(ads->bannerView->handle())); }
        ads->ShowRewardedVideoAd();
        run(3.1f);
        ASSERT_FALSE(testAds().fullScreenShowing());
        // The video closed at 3 s, so this is 0.9 s after the close and the banner has not been
        // asked for yet. At 1.3 s after it the third request is there, which puts the return at
        // about one second.
        run(0.8f);
        EXPECT_EQ(Log::count("Ads: loading test banner"), removed ? 0 : 2);
        run(0.4f);
        EXPECT_EQ(Log::count("Ads: loading test banner"), removed ? 0 : 3);
        // Covers the half second the banner takes to load before it can be on screen.
        run(0.5f);
        if (!removed) { EXPECT_TRUE(testAds().onScreen(ads->bannerView->handle())); }
        // With ads removed no banner view is ever made, so the pointer is still null.
        EXPECT_EQ(ads->bannerView == nullptr, removed == 1);
    }
    prefs_->setInt("removeads", 0);
}

}  // namespace
