// Each run's engine state is its own: what one runner set (network, seed, date, time scale,
// store, log, layer switches, drop looks, toast, haptic counts, service timers, sound clips,
// steps waiting for the main thread) is gone when it goes, and the state around it is as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Calendar.h"
#include "platform/engine/Device.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Layers.h"
#include "platform/render/LiquidDrop.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/ServiceTimers.h"
#include "platform/sdk/Toast.h"
#include "tests/HeadlessMission.h"

using namespace sluice;

namespace {

// What one run is given. An empty `today` leaves the calendar on the real date, so `overridden()`
// is expected to be false for that run.
struct RunSettings {
    const char* name;
    bool offline;
    unsigned seed;
    std::optional<Calendar::Date> today;
};

// The first three values a seed yields, drawn in a context of its own so that the caller's
// generator does not move. The context has to be made before seeding, or the seed would land in
// the caller's state. A braced list is evaluated left to right, so the values keep their order.
std::vector<float> draws(unsigned seed) {
    EngineContext fresh;
    Random::seed(seed);
    return {Random::value(), Random::value(), Random::value()};
}

// Reads the log of whichever context is current. `rfind` from position 0 accepts the text only at
// the start of a line.
bool loggedMissingSound() {
    for (const auto& line : Log::lines())
        if (line.rfind("Audio: no sound not_a_sound", 0) == 0) return true;
    return false;
}

class TwoRuns : public HeadlessMission {
protected:
    // Builds a runner without starting it. Each run gets its own folder below the test's
    // directory, so a key found by the second run could only have come through memory, not from
    // the first run's store on disk.
    std::unique_ptr<Runner> make(const RunSettings& s, const std::string& dir) {
        Options o;
        o.headless = true;
        o.scene = "Menus_Scene";
        o.dataDir = (dataDir() / dir).string();
        o.offline = s.offline;
        o.seed = s.seed;
        o.today = s.today;
        return std::make_unique<Runner>(o);
    }
};

TEST_F(TwoRuns, ASecondRunnerSeesNothingTheFirstSetAndTheStateAroundThemStaysAsItWas) {
    const RunSettings offline{"offline", true, 5, Calendar::Date{2026, 1, 31}};
    const RunSettings online{"online", false, 9, std::nullopt};
    // Both orders are needed: a leaked date shows only when the run that sets one goes first,
    // since the other then expects no override.
    for (auto [first, second] : {std::pair{offline, online}, std::pair{online, offline}}) {
        const std::string order = std::string(first.name) + " then " + second.name;
        SCOPED_TRACE(order);
        std::uint32_t firstDrop = 0;
        // Made in the first run and kept past it, with a timer still to fire.
        std::optional<ServiceTimers> firstTimers;
        {
            auto run = make(first, order + " 1");
            Toast::show("only in the first run");
            EXPECT_EQ(Device::networkReachable(), !first.offline);
            // `draws` opens and closes a context while the run's own is current, so the order in
            // which the two arguments are evaluated does not matter.
            EXPECT_EQ(Random::value(), draws(first.seed)[0]);
            EXPECT_EQ(Calendar::overridden(), first.today.has_value());
            // What a run changes as it plays.
            Time::setTimeScale(0);
            // Moves the frame count off 0, which gives the later check for 0 its meaning.
            run->frame(1 / 60.0f);
            Log::write("only in the first run");
            Prefs::instance().setInt("OnlyFirst", 1);
            // The pair has to collide at first, or switching it off would prove nothing.
            ASSERT_TRUE(Layers::collides(0, 0));
            Layers::setCollision(0, 0, false);
            firstDrop = LiquidDrop().seed();
            Haptics::heavy();
            firstTimers.emplace().after(60, [] {});
            ASSERT_TRUE(ServiceTimers::anyPending());
            // The first lookup of a missing sound logs a line. The second run must log it again,
            // which a miss remembered across runs would prevent.
            EXPECT_EQ(AudioClips::get("not_a_sound"), nullptr);
            ASSERT_TRUE(loggedMissingSound());
        }
        auto run = make(second, order + " 2");
        EXPECT_EQ(Device::networkReachable(), !second.offline);
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        EXPECT_EQ((std::vector<float>{Random::value(), Random::value(), Random::value()}), draws(second.seed));
        EXPECT_EQ(Calendar::overridden(), second.today.has_value());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_FALSE(Log::contains("only in the first run"));
        EXPECT_EQ(&Prefs::instance(), &run->prefs());
        EXPECT_FALSE(Prefs::instance().hasKey("OnlyFirst"));
        EXPECT_TRUE(Layers::collides(0, 0));
        EXPECT_EQ(LiquidDrop().seed(), firstDrop) << "each run numbers its drops from the same start";
        EXPECT_FALSE(Toast::current());
        EXPECT_EQ(Haptics::count(Haptics::Kind::Heavy), 0);
        // The first run's timer still exists in `firstTimers`, yet it must not count as pending
        // here.
        EXPECT_FALSE(ServiceTimers::anyPending());
        EXPECT_EQ(AudioClips::get("not_a_sound"), nullptr);
        EXPECT_TRUE(loggedMissingSound()) << "the sound is looked for again";
        run.reset();
        // These timers are destroyed after the run they were made in, so their cleanup has to cope
        // with that run's state being gone.
        firstTimers.reset();

        // The test's own state never saw either run.
        EXPECT_TRUE(Device::networkReachable());
        EXPECT_FALSE(Calendar::overridden());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(Log::contains("only in the first run"));
        // The fixture sets a store only in `openStore`, which this test does not call, so there is
        // none to fall back on.
        EXPECT_THROW(Prefs::instance(), std::logic_error);
        EXPECT_TRUE(Layers::collides(0, 0));
        EXPECT_FALSE(Toast::current());
        EXPECT_EQ(Haptics::count(Haptics::Kind::Heavy), 0);
    }
}

TEST(EngineContext, AnInnerContextStartsFreshAndTheOuterOneComesBackAsItWas) {
    Device::setNetworkReachable(false);
    Time::setTimeScale(0.5f);
    Log::write("outer");
    std::vector<std::string> ran;
    // Posting only queues the step; it runs when the queue is drained, here at the very end.
    MainThreadQueue::post([&] { ran.push_back("outer"); });
    EngineContext* outer = &EngineContext::current();
    {
        EngineContext inner;
        EXPECT_EQ(&EngineContext::current(), &inner);
        EXPECT_TRUE(Device::networkReachable());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(Log::lines().empty());
        // These values differ from the outer ones (true against false, 2 against 0.5), so a write
        // that went through to the outer context would show below.
        Device::setNetworkReachable(true);
        Time::setTimeScale(2);
        Log::write("inner");
        // The outer step is still waiting, but a drain in here must neither run nor count it.
        EXPECT_EQ(MainThreadQueue::drain(), 0u);
        MainThreadQueue::post([&] { ran.push_back("inner"); });
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(&EngineContext::current(), outer);
    EXPECT_FALSE(Device::networkReachable());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Log::lines(), std::vector<std::string>{"outer"});
    EXPECT_EQ(MainThreadQueue::drain(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"}) << "the inner step went with its context";
}

}  // namespace
