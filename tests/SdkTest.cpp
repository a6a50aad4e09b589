#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/AdsDesktop.h"
#include "platform/sdk/ConsentDesktop.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/RemoteConfigDesktop.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace sluice;
namespace fs = std::filesystem;

namespace {

// Comes from the build as a macro. Several expectations lean on values in the shipped
// services.json, such as an interstitial fill of 1, so editing that file can fail tests here.
const fs::path kRealResources = SLUICE_RESOURCE_DIR;
// Twenty frames make one second. Waits in the tests stay about a tenth of a second clear of a
// deadline, so float error summed over the frames cannot tip a result.
constexpr float kFrame = 0.05f;

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Random::seed(7);
        settings = ServicesSettings::load(kRealResources);
    }
    // The module is built from the settings as they are at this call, so a test edits them first.
    // The reference belongs to the current application and ends with restart().
    ServicesModule& start() {
        return app->addModule(std::make_unique<ServicesModule>(settings));
    }
    void advance(float seconds) {
        // The half rounds to the nearest frame, because a float division can land just under a
        // whole number and the cast would drop a frame. 0.9 seconds gives 18 frames and 0.2 gives
        // 4.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) app->frame(kFrame);
    }
    // Press and release get a frame each, so that the code under test sees both states. A tap
    // therefore also moves time on by 0.1 seconds.
    void tap(Vec2 at) {
        Input::feedDown(at);
        app->frame(kFrame);
        Input::feedUp(at);
        app->frame(kFrame);
    }
    void restart() {
        // Plain assignment would build the new application while the old one was still alive, so
        // the old one is destroyed first.
        app.reset();  // one application at a time
        app = std::make_unique<Application>();
    }
    static Vec2 centre(const OverlayPainter::Box& b) { return {b.x + b.w / 2, b.y + b.h / 2}; }

    ServicesSettings settings;
    std::unique_ptr<Application> app = std::make_unique<Application>();
};

TEST_F(SdkTest, PostedStepsRunOnlyAtTheFrameDrainInOrder) {
    start();
    std::vector<int> ran;
    std::thread other([&] { MainThreadQueue::post([&] { ran.push_back(1); }); });
    // The join fixes the order of the two posts, so 1 has to come before 2, and it keeps the
    // threads from touching the vector together.
    other.join();
    MainThreadQueue::post([&] {
        ran.push_back(2);
        MainThreadQueue::post([&] { ran.push_back(3); });  // waits for the next frame
    });
    EXPECT_TRUE(ran.empty());
    app->frame(kFrame);
    EXPECT_EQ(ran, (std::vector{1, 2}));
    app->frame(kFrame);
    EXPECT_EQ(ran, (std::vector{1, 2, 3}));
}

// Covers each way a load can end. Index 1 in the settings arrays is the interstitial, the format
// loaded here.
TEST_F(SdkTest, AdLoadsAfterItsDelayByFillAndNeverOffline) {
    struct Case {
        const char* name;
        float fill;
        bool online;
        bool rightUnit;
        bool loads;
    };
    const Case cases[] = {
        {"filled", 1, true, true, true},
        {"no fill", 0, true, true, false},
        {"offline", 1, false, true, false},
        {"unknown unit id", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        settings.ads.fill[1] = c.fill;
        settings.ads.loadSeconds[1] = 1;
        Ads& ads = start().ads();
        Device::setNetworkReachable(c.online);
        bool called = false;
        // Starts at a value that is neither "failed" (0) nor a likely handle, so a failing load
        // has to write the 0 itself to pass.
        Ads::Handle got = -1;
        std::optional<AdError> error;
        ads.load(AdFormat::Interstitial, c.rightUnit ? ads.unitId(AdFormat::Interstitial) : "typo", [&](Ads::Handle h, std::optional<AdError> e) {
            called = true;
            got = h;
            error = e;
        });
        // 18 frames reach 0.9 of the 1 second delay, so nothing may have arrived yet, not even an
        // error. The next 4 frames carry it to 1.1.
        advance(0.9f);
        EXPECT_FALSE(called);
        advance(0.2f);
        ASSERT_TRUE(called);
        EXPECT_EQ(got != 0, c.loads);
        EXPECT_EQ(error.has_value(), !c.loads);
        EXPECT_EQ(ads.canShow(got), c.loads);
    }
}

// Half of 40 loads should fill, about 20. The wide bounds, 6 to 34, only rule out a fill treated
// as all or nothing, so the test doesn't hang on the exact random sequence, while the seed in
// SetUp keeps runs repeatable.
TEST_F(SdkTest, FractionalFillFollowsTheSeededRandom) {
    settings.ads.fill[0] = 0.5f;
    Ads& ads = start().ads();
    int filled = 0;
    for (int i = 0; i < 40; ++i)
        ads.load(AdFormat::Banner, ads.unitId(AdFormat::Banner), [&](Ads::Handle h, auto) { filled += h != 0; });
    advance(1);
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

class FullScreenTest : public SdkTest {
protected:
    // Counts show how often an event came. The order list holds only opened, earned and closed,
    // the events whose sequence matters.
    struct Seen {
        int opened = 0, closed = 0, failed = 0, paid = 0;
        std::vector<AdReward> rewards;
        std::vector<std::string> order;
    };
    // Loads an ad, runs frames past its delay and hooks its events up to the given record. The
    // record is captured by reference, so it must outlive every later frame in which the ad can
    // report. Events are attached after loading because the handle only exists then.
    Ads::Handle loaded(AdFormat format, Seen& seen) {
        Ads::Handle ad = 0;
        ads->load(format, ads->unitId(format), [&](Ads::Handle h, auto) { ad = h; });
        advance(settings.ads.loadSeconds[static_cast<int>(format)] + 0.1f);
        EXPECT_NE(ad, 0);
        AdEvents ev;
        ev.opened = [&] { ++seen.opened; seen.order.push_back("opened"); };
        ev.closed = [&] { ++seen.closed; seen.order.push_back("closed"); };
        ev.failedToShow = [&](const AdError&) { ++seen.failed; };
        ev.paid = [&](const AdValue&) { ++seen.paid; };
        ev.earned = [&](const AdReward& r) { seen.rewards.push_back(r); seen.order.push_back("earned"); };
        ads->setEvents(ad, ev);
        return ad;
    }
    void SetUp() override {
        SdkTest::SetUp();
        // Fixed here so the frame counts in the tests don't depend on the shipped file: 3 seconds
        // for the interstitial, 5 for the rewarded ad.
        settings.ads.showSeconds[1] = 3;
        settings.ads.showSeconds[2] = 5;
        ads = &start().ads();
    }
    // Points into the application started in SetUp, so a test that called restart() would have to
    // fetch it again.
    Ads* ads = nullptr;
};

TEST_F(FullScreenTest, HeadlessAdClosesItselfAfterItsSecondsAndShowsOnce) {
    Seen seen;
    Ads::Handle ad = loaded(AdFormat::Interstitial, seen);
    ads->show(ad);
    EXPECT_EQ(seen.opened, 0);  // not from inside the call
    EXPECT_TRUE(ads->fullScreenShowing());
    app->frame(kFrame);
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.paid, 1);
    // With the frame above this makes 57 frames, 2.85 of the 3 seconds. The 6 frames after it
    // reach 3.15, past the end.
    advance(2.8f);
    EXPECT_EQ(seen.closed, 0);
    EXPECT_TRUE(ads->fullScreenShowing());
    advance(0.3f);
    EXPECT_EQ(seen.closed, 1);
    EXPECT_FALSE(ads->fullScreenShowing());
    EXPECT_FALSE(ads->canShow(ad));
    // A used handle can't be shown again: the second show reports failedToShow on the next frame
    // and leaves the opened count at 1.
    ads->show(ad);
    app->frame(kFrame);
    EXPECT_EQ(seen.failed, 1);
    EXPECT_EQ(seen.opened, 1);
}

TEST_F(FullScreenTest, RewardOnlyWhenWatchedToTheEnd) {
    Seen early;
    ads->show(loaded(AdFormat::Rewarded, early));
    advance(2);
    tap(centre(AdsDesktop::kCloseButton));
    EXPECT_EQ(early.closed, 1);
    // Runs well past the 5 seconds the ad would have lasted, to prove that closing at 2 seconds
    // cancels the reward instead of delaying it.
    advance(5);
    EXPECT_TRUE(early.rewards.empty());

    Seen full;
    ads->show(loaded(AdFormat::Rewarded, full));
    advance(6);
    ASSERT_EQ(full.rewards.size(), 1u);
    EXPECT_EQ(full.rewards[0].type, settings.ads.rewardType);
    EXPECT_EQ(full.rewards[0].amount, settings.ads.rewardAmount);
    // The reward has to arrive before the close, so code that reacts to closing can already know
    // whether it was earned.
    EXPECT_EQ(full.order, (std::vector<std::string>{"opened", "earned", "closed"}));
}

TEST_F(FullScreenTest, TapOutsideTheCloseButtonIsTakenButKeepsTheAd) {
    Seen seen;
    ads->show(loaded(AdFormat::Interstitial, seen));
    app->frame(kFrame);
    Input::feedDown({540, 960});
    app->frame(kFrame);
    // Checked while the finger is still down: the ad must claim the press so that the game
    // underneath doesn't react to it.
    EXPECT_TRUE(Input::pressTakenByUi());
    Input::feedUp({540, 960});
    app->frame(kFrame);
    EXPECT_TRUE(ads->fullScreenShowing());
    EXPECT_EQ(seen.closed, 0);
}

// Both changes happen between two frames. They must be delivered as two states in order, not
// merged into the last one.
TEST_F(FullScreenTest, AppStateReachesTheListenerAtTheNextFrame) {
    std::vector<AppState> states;
    ads->setAppStateListener([&](AppState s) { states.push_back(s); });
    app->notifyAppPause(true);
    app->notifyAppPause(false);
    EXPECT_TRUE(states.empty());
    app->frame(kFrame);
    EXPECT_EQ(states, (std::vector{AppState::Background, AppState::Foreground}));
}

// Follows one key through its three values: 0 with nothing registered, 2 from the defaults, and 1
// from the server once activated. A finished fetch alone must not change what getters return.
TEST_F(SdkTest, RemoteValuesAreDefaultsUntilAFetchIsActivated) {
    settings.remote.server = "everyOutcome";
    settings.remote.fetchSeconds = 1;
    RemoteConfig& rc = start().remoteConfig();
    bool available = false;
    rc.checkDependencies([&](bool ok) { available = ok; });
    advance(0.2f);
    ASSERT_TRUE(available);
    EXPECT_EQ(rc.getNumber("isshowInitOnFail"), 0);  // nothing registered yet
    rc.setDefaults({{"isshowInitOnFail", 2.0}, {"isshowbanner", true}}, {});
    rc.setSettings({0, 0}, {});
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::FetchStatus::NoFetchYet);
    // Optional, so that "no answer yet" differs from an answer of false.
    std::optional<bool> fetched;
    rc.fetch(0, [&](bool ok) { fetched = ok; });
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::FetchStatus::Pending);
    advance(1.1f);
    ASSERT_EQ(fetched, true);
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::FetchStatus::Success);
    EXPECT_EQ(rc.getNumber("isshowInitOnFail"), 2);  // fetched, not yet active
    std::optional<bool> changed;
    rc.activate([&](bool c) { changed = c; });
    // Activation switches the values at once, but its callback waits for the next frame.
    EXPECT_EQ(rc.getNumber("isshowInitOnFail"), 1);
    EXPECT_TRUE(rc.getBoolean("isshowbanner"));
    EXPECT_FALSE(rc.getBoolean("missing"));
    app->frame(kFrame);
    EXPECT_EQ(changed, true);
}

TEST_F(SdkTest, RemoteFetchFailsOfflineAndOnATimeoutAndKeepsTheDefaults) {
    settings.remote.server = "noAds";
    settings.remote.fetchSeconds = 1;
    RemoteConfig& rc = start().remoteConfig();
    rc.setDefaults({{"isshowbanner", true}}, {});
    Device::setNetworkReachable(false);
    std::optional<bool> fetched;
    rc.fetch(0, [&](bool ok) { fetched = ok; });
    advance(1.1f);
    EXPECT_EQ(fetched, false);
    EXPECT_EQ(rc.lastFetchStatus(), RemoteConfig::FetchStatus::Failure);
    // A failed fetch leaves nothing to activate, so the default must survive the call.
    rc.activate({});
    EXPECT_TRUE(rc.getBoolean("isshowbanner"));

    Device::setNetworkReachable(true);
    rc.setSettings({500, 0}, {});  // the server takes longer than half a second
    // Both fetches are expected to give false. Without the reset, the first answer would let the
    // second check pass with no callback at all.
    fetched.reset();
    rc.fetch(0, [&](bool ok) { fetched = ok; });
    // 12 frames, 0.6 seconds: past the 500 millisecond timeout but before the 1 second answer, so
    // only the timeout can have ended the fetch.
    advance(0.6f);
    EXPECT_EQ(fetched, false);
    EXPECT_TRUE(rc.getBoolean("isshowbanner"));
}

// A debug geography counts only if this device is on the test list, and then it overrides the
// settings both ways. Unlisted, it is ignored and the settings decide. Offline, the update reports
// an error and the status stays Unknown.
TEST_F(SdkTest, ConsentStatusByTheSettingsAndTheDebugGeography) {
    using G = Consent::DebugGeography;
    using S = Consent::Status;
    struct Case {
        const char* name;
        bool required;
        G geography;
        bool listed;
        bool online;
        S status;
        bool form;
    };
    const Case cases[] = {
        {"required by the settings", true, G::Disabled, false, true, S::Required, true},
        {"not required", false, G::Disabled, false, true, S::NotRequired, false},
        {"debug EEA on this device", false, G::Eea, true, true, S::Required, true},
        {"debug EEA, another device", false, G::Eea, false, true, S::NotRequired, false},
        {"debug outside the EEA", true, G::NotEea, true, true, S::NotRequired, false},
        {"offline", true, G::Disabled, false, false, S::Unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        settings.consent.required = c.required;
        Consent& consent = start().consent();
        Device::setNetworkReachable(c.online);
        Consent::RequestParameters params;
        params.debug.geography = c.geography;
        // Handing back the ids from the settings is what makes this device count as listed. Left
        // empty, it is treated as some other device.
        if (c.listed) params.debug.testDeviceHashedIds = settings.consent.testDeviceHashedIds;
        bool done = false;
        std::optional<Consent::Error> error;
        consent.requestInfoUpdate(params, [&](std::optional<Consent::Error> e) { done = true; error = e; });
        EXPECT_EQ(consent.status(), S::Unknown);
        advance(settings.consent.updateSeconds + 0.1f);
        ASSERT_TRUE(done);
        EXPECT_EQ(error.has_value(), !c.online);
        EXPECT_EQ(consent.status(), c.status);
        EXPECT_EQ(consent.formAvailable(), c.form);
    }
}

// With "consent" the form answers itself within half a second. With "wait" it stays open until a
// tap, which here declines.
TEST_F(SdkTest, ConsentFormIsAnsweredHeadlessBySettingOrByATap) {
    for (const char* answer : {"consent", "wait"}) {
        SCOPED_TRACE(answer);
        restart();
        settings.consent.headlessAnswer = answer;
        auto& consent = static_cast<ConsentDesktop&>(start().consent());
        consent.requestInfoUpdate({}, {});
        advance(settings.consent.updateSeconds + 0.1f);
        Consent::Form form = 0;
        consent.loadForm([&](Consent::Form f, auto) { form = f; });
        advance(settings.consent.loadSeconds + 0.1f);
        ASSERT_NE(form, 0);
        bool dismissed = false;
        consent.showForm(form, [&](std::optional<Consent::Error> e) { dismissed = !e; });
        advance(0.5f);
        if (std::string(answer) == "wait") {
            EXPECT_TRUE(consent.formShowing());
            EXPECT_FALSE(dismissed);
            tap(centre(ConsentDesktop::kDeclineButton));
            EXPECT_EQ(consent.consented(), false);
        } else {
            EXPECT_EQ(consent.consented(), true);
        }
        EXPECT_TRUE(dismissed);
        // Obtained means the question was answered, not that the answer was yes: the declined form
        // ends in the same status.
        EXPECT_EQ(consent.status(), Consent::Status::Obtained);
    }
}

TEST_F(SdkTest, OverlaysDrawOverTheGameAndGoWithTheirAd) {
    std::unique_ptr<Renderer> owned;
    try {
        Renderer::Options o;
        o.headless = true;
        o.drawEveryFrame = false;  // the test draws the frames it looks at
        owned = std::make_unique<Renderer>(o);
    } catch (const std::runtime_error& e) {
        // Machines without an offscreen video driver skip the test instead of failing it. The skip
        // also returns from the test, so the empty pointer is never used below.
        GTEST_SKIP() << "no offscreen video: " << e.what();
    }
    Renderer& renderer = app->addModule(std::move(owned));
    Ads& ads = start().ads();
    Ads::Handle banner = 0, interstitial = 0;
    ads.load(AdFormat::Banner, ads.unitId(AdFormat::Banner), [&](Ads::Handle h, auto) { banner = h; });
    ads.load(AdFormat::Interstitial, ads.unitId(AdFormat::Interstitial), [&](Ads::Handle h, auto) { interstitial = h; });
    // Has to outlast the shipped load delays of both formats, as this test doesn't set its own.
    advance(1.1f);
    ads.show(banner);
    ads.show(interstitial);
    renderer.drawFrame();
    auto shot = renderer.window().capture();
    EXPECT_EQ(Window::pixel(*shot, 150, 630), Color::rgb(255, 214, 0));  // the TEST AD plate
    // The banner is hidden too, so the second picture holds neither overlay and the plate's colour
    // must be gone.
    ads.hide(banner);
    advance(settings.ads.showSeconds[1] + 0.1f);  // headless: gone by itself
    renderer.drawFrame();
    shot = renderer.window().capture();
    EXPECT_NE(Window::pixel(*shot, 150, 630), Color::rgb(255, 214, 0));
    // The same handle shows again after hide, unlike a full-screen ad, which is used up by one
    // showing.
    ads.show(banner);
    renderer.drawFrame();
    shot = renderer.window().capture();
    EXPECT_EQ(Window::pixel(*shot, 20, 1880), Color::rgb(250, 250, 250));  // the banner strip
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("sluice_sdk_" + std::to_string(::getpid()));
        fs::create_directories(dir / "res");
        fs::create_directories(dir / "data");
        std::ifstream in(kRealResources / "services.json");
        base = nlohmann::json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // load right after it reads the full text.
    void write(const fs::path& file, const nlohmann::json& j) { std::ofstream(file) << j.dump(); }
    // Gives the message of a failed load, or an empty string if the settings loaded, in which no
    // search for a key can succeed. It writes no data file, so a load must cope with that one
    // being absent.
    std::string errorOf(const nlohmann::json& res) {
        write(dir / "res" / "services.json", res);
        try {
            ServicesSettings::load(dir / "res", dir / "data");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
    nlohmann::json base;
};

// The data file names just two keys. They replace the shipped values, with false read as a fill of
// 0, while neighbours in the same objects, such as the interstitial fill, keep theirs.
TEST_F(SettingsFileTest, DataDirFileOverridesSingleKeys) {
    write(dir / "res" / "services.json", base);
    write(dir / "data" / "services.json", {{"ads", {{"fill", {{"rewarded", false}}}}}, {"remote", {{"server", "noAds"}}}});
    ServicesSettings s = ServicesSettings::load(dir / "res", dir / "data");
    EXPECT_EQ(s.ads.fill[2], 0);
    EXPECT_EQ(s.ads.fill[1], 1);
    EXPECT_EQ(s.remote.server, "noAds");
    EXPECT_EQ(s.ads.unitIds[0], base["ads"]["units"]["banner"].get<std::string>());
}

// Each case spoils one value: a fill above 1, a number for a text, a negative time, and two
// unknown names. The message must give the key as a dotted path.
TEST_F(SettingsFileTest, ErrorsNameTheFileAndTheKey) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* key;
    };
    const Case cases[] = {
        {"/ads/fill/native", 1.5, "ads.fill.native"},
        {"/ads/units/appOpen", 3, "ads.units.appOpen"},
        {"/ads/loadSeconds/banner", -1, "ads.loadSeconds.banner"},
        {"/consent/headlessAnswer", "maybe", "consent.headlessAnswer"},
        {"/remote/server", "nowhere", "remote.server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh copy per case, so an earlier bad value can't be the one reported.
        nlohmann::json j = base;
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string e = errorOf(j);
        EXPECT_NE(e.find("services.json"), std::string::npos) << e;
        // The quotes are part of the search, so a longer or shorter key doesn't match.
        EXPECT_NE(e.find(std::string("\"") + c.key + "\""), std::string::npos) << e;
    }
    nlohmann::json missing = base;
    missing["remote"].erase("fetchSeconds");
    EXPECT_NE(errorOf(missing).find("\"remote.fetchSeconds\": missing"), std::string::npos);
    fs::remove(dir / "res" / "services.json");
    EXPECT_THROW(ServicesSettings::load(dir / "res"), std::runtime_error);
}

TEST_F(SettingsFileTest, FilesThatAreNoSettingsAreNamed) {
    const fs::path file = dir / "res" / "services.json";
    // Unlike errorOf it leaves the file alone, because these cases put something there that a JSON
    // value can't express.
    auto messageOf = [&] {
        try {
            ServicesSettings::load(dir / "res", dir / "data");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("(loaded)");
    };
    // A number past a double, where the parser gives up without saying where.
    std::string text = base.dump();
    text.insert(text.rfind('}'), ",\n\"big\": 1e400");
    std::ofstream(file) << text;
    // Finding the text at position 0 means the message starts with it. What the parser adds after
    // that is left open.
    EXPECT_EQ(messageOf().rfind(file.string() + ": bad JSON at line 2, column 12: number overflow parsing '1e400'", 0), 0u) << messageOf();
    // The folder takes the same name, so the file has to go first.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(messageOf(), file.string() + ": is a folder, not a file");
}

}  // namespace
