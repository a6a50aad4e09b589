// Today's date: the local clock, a fixed date for tests and replays, and --today.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Calendar.h"

using sluice::Calendar;

namespace {

TEST(Calendar, ParsesRealDatesOnly) {
    struct Case {
        const char* text;
        bool ok;
        int year = 0, month = 0, day = 0;  // only for the dates that parse
    };
    // 2000 is a leap year and 1900 is not, since a century must divide by 400. "+026-01-01" has
    // the right length, but its sign must not pass for a digit.
    const Case cases[] = {
        {"2026-12-23", true, 2026, 12, 23}, {"2024-02-29", true, 2024, 2, 29}, {"2000-02-29", true, 2000, 2, 29},
        {"2026-01-31", true, 2026, 1, 31},  {"2023-02-29", false},            {"1900-02-29", false},
        {"2026-04-31", false},              {"2026-13-01", false},            {"2026-00-10", false},
        {"2026-05-00", false},              {"2026-1-01", false},             {"26-01-01", false},
        {"2026/01/01", false},              {"2026-01-01x", false},           {"+026-01-01", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Calendar::parse(c.text);
        // Asserted, so that an empty result is never dereferenced below.
        ASSERT_EQ(d.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*d, (Calendar::Date{c.year, c.month, c.day}));
        }
    }
}

TEST(Calendar, AFixedDateStandsUntilClearedThenTheClockAgain) {
    Calendar::setOverride(Calendar::Date{2026, 1, 31});
    EXPECT_TRUE(Calendar::overridden());
    EXPECT_EQ(Calendar::today(), (Calendar::Date{2026, 1, 31}));
    // The override outlives the test that sets it, so it has to be cleared before the clock can be
    // read again.
    Calendar::setOverride(std::nullopt);
    EXPECT_FALSE(Calendar::overridden());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto t = Calendar::today();
    // Folds each date into one number, 2026-01-31 becoming 20260131; tm_year counts from 1900 and
    // tm_mon from 0.
    EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day,
              (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

TEST(Calendar, TodayOption) {
    auto o = Options::parse({"--headless", "--today", "2027-02-28"});
    ASSERT_TRUE(o.today.has_value());
    EXPECT_EQ(*o.today, (Calendar::Date{2027, 2, 28}));
    EXPECT_FALSE(Options::parse({"--headless"}).today.has_value());
    // 2027 is no leap year, so a well-formed but impossible date throws, just like a missing
    // value.
    EXPECT_THROW(Options::parse({"--today", "2027-02-29"}), std::invalid_argument);
    EXPECT_THROW(Options::parse({"--today"}), std::invalid_argument);
}

TEST(Calendar, ARunWithTodayFixesTheDateForItsLength) {
    auto dir = std::filesystem::temp_directory_path() / "sluice_calendar_run";
    Options o = Options::parse({"--headless", "--today", "2026-01-31"});
    // A folder of its own, removed once the Runner is gone.
    o.dataDir = dir.string();
    {
        // The inner block ends the Runner's life before the check below, because its destruction
        // is what lifts the fixed date.
        Runner run(o);
        EXPECT_EQ(Calendar::today(), (Calendar::Date{2026, 1, 31}));
    }
    EXPECT_FALSE(Calendar::overridden());
    std::filesystem::remove_all(dir);
}

}  // namespace
