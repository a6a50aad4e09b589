/*
 * Checks haptic pulses and toast messages through their static interfaces, with counts, the log
 * and the current toast as evidence. Each test gets a new fixture with its own Application, and
 * toast time moves only when the test runs frames through it. A recording backend and a presenter
 * callback stand in for the device and capture what would reach it.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/Toast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sluice;

namespace {

struct RecordingHaptics final : Haptics::Backend {
    // Borrowed from the test body, so no pulse may arrive once that local vector is gone.
    std::vector<Haptics::Kind>* seen;
    explicit RecordingHaptics(std::vector<Haptics::Kind>* s) : seen(s) {}
    void pulse(Haptics::Kind kind) override { seen->push_back(kind); }
};

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses
        // none: 1.5 s gives 30 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) app.frame(0.05f);
    }
    Application app;
};

TEST_F(DeviceServicesTest, HapticPulsesAreCountedPerKindAndReachTheBackend) {
    std::vector<Haptics::Kind> seen;
    Haptics::setBackend(std::make_unique<RecordingHaptics>(&seen));
    Haptics::light();
    Haptics::heavy();
    Haptics::heavy();
    EXPECT_EQ(Haptics::count(Haptics::Kind::Light), 1);
    EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), 0);
    EXPECT_EQ(Haptics::count(Haptics::Kind::Heavy), 2);
    EXPECT_EQ(seen, (std::vector{Haptics::Kind::Light, Haptics::Kind::Heavy, Haptics::Kind::Heavy}));
    Haptics::resetCounts();
    EXPECT_EQ(Haptics::count(Haptics::Kind::Heavy), 0);
}

TEST_F(DeviceServicesTest, HapticPulsesAreLoggedOnlyWithTheDebugSetting) {
    Haptics::medium();  // the desktop rumble: no device here, nothing happens
    EXPECT_TRUE(Log::lines().empty());
    Haptics::setLogPulses(true);
    Haptics::light();
    Haptics::medium();
    Haptics::heavy();
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"Haptic light", "Haptic medium", "Haptic heavy"}));
    // The first, unlogged pulse counts too, hence two here against one "Haptic medium" line.
    EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), 2);
}

TEST_F(DeviceServicesTest, ToastShowsForTwoUnscaledSecondsAndIsLogged) {
    Time::setTimeScale(0);  // the game paused behind a popup: the toast still goes
    Toast::show("No internet connection");
    EXPECT_TRUE(Log::contains("Toast: No internet connection"));
    auto shown = Toast::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message, "No internet connection");
    EXPECT_FLOAT_EQ(shown->secondsLeft, 2.0f);

    advance(1.5f);
    ASSERT_TRUE(Toast::current());
    // Thirty float steps add up small rounding errors, so this allows a tolerance.
    EXPECT_NEAR(Toast::current()->secondsLeft, 0.5f, 1e-3);

    Toast::show("Reward doubled");  // replaces it, with a fresh two seconds
    advance(1.9f);
    ASSERT_TRUE(Toast::current());
    EXPECT_EQ(Toast::current()->message, "Reward doubled");
    // Three more frames bring the total to 2.05 s, just past the limit.
    advance(0.15f);
    EXPECT_FALSE(Toast::current());
}

TEST_F(DeviceServicesTest, ToastPresenterTakesTheMessageInsteadOfTheWindow) {
    std::vector<std::string> native;
    Toast::setPresenter([&](const std::string& m) { native.push_back(m); });
    Toast::show("Saved");
    EXPECT_EQ(native, std::vector<std::string>{"Saved"});
    EXPECT_FALSE(Toast::current());
    EXPECT_TRUE(Log::contains("Toast: Saved"));
}

}  // namespace
