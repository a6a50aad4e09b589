#pragma once
#include <optional>
#include <string_view>

namespace sluice {

/// Today's date on the device's local clock, or a fixed date that tests and replays set (kept by
/// the engine context, so it goes with the run that fixed it).
class Calendar final {
public:
    struct Date {
        int year = 1970;
        int month = 1;  ///< 1 to 12
        int day = 1;    ///< 1 to 31
        bool operator==(const Date&) const = default;
    };

    Calendar() = delete;

    /// The fixed date while one is set, else the local date now (read fresh at each call).
    static Date today();
    /// Fixes today to `date`; nullopt goes back to the local clock.
    static void setOverride(std::optional<Date> date);
    static bool overridden();

    /// "YYYY-MM-DD" with a real day of that month (leap years counted); nullopt otherwise.
    static std::optional<Date> parse(std::string_view text);
    static int daysInMonth(int year, int month);
};

}  // namespace sluice
