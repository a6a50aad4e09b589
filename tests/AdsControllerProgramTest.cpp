// The ads controller in the program as shipped: the play scene's services object on the test
// ads, services settings from the data directory, --offline, and a replay closing a test ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Ads.h"
#include "services/AdsController.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program headless on mission 1. Files such as services.json and replay.json have
// to be written before start(), which builds the Runner from options that point to the data
// directory.
class AdsInProgram : public HeadlessMission {
protected:
    void write(const std::string& name, const std::string& text) { std::ofstream(dataDir() / name) << text; }
    void start(bool offline = false, bool replay = false) {
        Options o;
        o.headless = true;
        o.mission = 1;
        o.offline = offline;
        o.dataDir = dataDir().string();
        if (replay) o.replay = (dataDir() / "replay.json").string();
        runner_ = std::make_unique<Runner>(o);
        // Seeded between building the Runner and starting it: the store exists by then, and the
        // game reads these values from its first frame.
        runner_->prefs().setInt("TryCount", 3);
        runner_->prefs().setInt("CurrencyTokens", 200);
        runner_->prefs().setInt("ClosedMission", 1);
        runner_->start();
        ads_ = AdsController::Instance;
        ASSERT_NE(ads_, nullptr);
    }
    static bool fullScreen() { return sluice::Ads::current()->fullScreenShowing(); }

    AdsController* ads_ = nullptr;
};

TEST_F(AdsInProgram, VideosPayTheMissionScreensWithTheDataDirectorysSettings) {
    write("services.json", R"({"ads": {"showSeconds": {"rewarded": 2}, "loadSeconds": {"rewarded": 0.2}}})");
    start();
    run(1);
    // A handle of 0 means no ad; the 0.2 s load from the settings fits well within the second just
    // run.
    ASSERT_NE(ads_->rewardedAd, 0);
    auto* game = Game_App_Controller::instance;
    ASSERT_NE(game, nullptr);
    game->MissionSucceeded();
    // The interstitial follows the outcome by 3 s plus half a second of loading screen, so 3.6 s
    // lands just after it opens.
    run(3.6f);
    EXPECT_TRUE(fullScreen()) << "no remote values in a mission started alone: an interstitial after every outcome";
    run(5.1f);
    ASSERT_FALSE(fullScreen());
    // The mission paid 50 on top of the 200 set in start(); the doubled reward below adds another
    // 50 and makes 300.
    ASSERT_EQ(prefs().getInt("CurrencyTokens"), 250);

    ads_->multiplyCoinsBool = true;
    ads_->ShowRewardedVideoAd();
    run(1.9f);
    EXPECT_TRUE(fullScreen());
    EXPECT_TRUE(ads_->multiplyCoinsBool);
    run(0.3f);  // two seconds from the settings override, not the shipped fifteen
    EXPECT_FALSE(fullScreen());
    EXPECT_FALSE(ads_->multiplyCoinsBool);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 300) << "the doubled reward once";

    // Leaves time for the next video, which takes 0.2 s to load.
    run(0.5f);
    ads_->passOverBool = true;
    int selected = prefs().getInt("SelectedMission");
    ads_->ShowRewardedVideoAd();
    run(2.3f);
    EXPECT_FALSE(ads_->passOverBool);
    // Passing over moves the selection on by one mission and pays no coins, so the balance checked
    // at the end is still 300.
    EXPECT_EQ(prefs().getInt("SelectedMission"), selected + 1);
    EXPECT_NE(Game_App_Controller::instance, game) << "the next mission loaded";
    // The game controller was replaced with its scene, but the ads controller is the same object
    // and still the single one.
    EXPECT_EQ(AdsController::Instance, ads_);
    EXPECT_EQ(sluice::Application::current().scenes().findComponents<AdsController>(true).size(), 1u);
    EXPECT_EQ(prefs().getInt("CurrencyTokens"), 300);
}

TEST_F(AdsInProgram, AReplayTapOnTheCloseButtonEndsTheVideoWithoutReward) {
    // The video opens at 1.5 s, is still up at 2.5 s, and the tap at 3 s closes it before the
    // check at 3.5 s.
    write("replay.json", R"({"actions": [{"at": 3, "tap": {"screen": [985, 95]}}]})");
    start(false, true);
    run(1.5f);
    ASSERT_NE(ads_->rewardedAd, 0);
    ads_->passOverBool = true;
    ads_->ShowRewardedVideoAd();
    run(1);
    ASSERT_TRUE(fullScreen());
    run(1);
    EXPECT_FALSE(fullScreen());
    EXPECT_EQ(sluice::Log::count("Ads: closed test rewarded"), 1);
    // One more second, so that a reward paid late would also be caught.
    run(1);
    EXPECT_TRUE(ads_->passOverBool) << "still owed";
    EXPECT_EQ(prefs().getInt("SelectedMission"), 1);
}

TEST_F(AdsInProgram, OfflineNothingLoadsAndTheVideoButtonsSayWhy) {
    start(true);
    // Goes past the fourth second, when the controller reads the remote values and would ask for
    // its banner.
    run(5);
    EXPECT_EQ(sluice::Log::count("Ads: the network is off; ads are skipped"), 1);
    // With a start position of 0, rfind can match only at the beginning of the line, so npos means
    // the line does not start with this text.
    for (const auto& line : sluice::Log::lines()) EXPECT_EQ(line.rfind("Ads: loading", 0), std::string::npos) << line;
    EXPECT_EQ(ads_->rewardedAd, 0);
    EXPECT_EQ(ads_->appOpenAd, 0);
    EXPECT_EQ(ads_->_nativeOverlayAd, 0);
    ads_->passOverBool = true;
    ads_->ShowRewardedVideoAd();
    EXPECT_EQ(sluice::Log::count("Toast: No Internet Available!"), 1);
    // No ad took the screen, so the showing flag stays down and the pass-over stays owed.
    EXPECT_FALSE(ads_->isShowingInt);
    EXPECT_TRUE(ads_->passOverBool);
}

}  // namespace
