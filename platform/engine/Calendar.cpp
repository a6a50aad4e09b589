/*
 * Answers which day it is and checks dates written as text. A date fixed in the current engine
 * context wins over the system clock, and the setter, the query and the lookup of today all go
 * through that one slot. Parsing relies on the month lengths, where 0 for an unknown month leaves
 * no day that fits.
 */
#include "platform/engine/Calendar.h"

#include <charconv>
#include <ctime>

#include "platform/engine/EngineContext.h"

namespace sluice {

namespace {
struct FixedDate {
    std::optional<Calendar::Date> date;
};
std::optional<Calendar::Date>& fixedDate() { return EngineContext::current().state<FixedDate>().date; }

// The digits are checked first because from_chars alone would accept a minus sign, as in "-123"
// for a year.
bool number(std::string_view text, int& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

Calendar::Date Calendar::today() {
    if (const auto& fixed = fixedDate()) return *fixed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Calendar::setOverride(std::optional<Date> date) { fixedDate() = date; }

bool Calendar::overridden() { return fixedDate().has_value(); }

int Calendar::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // So 2024 and 2000 have a 29 February, 1900 does not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<Calendar::Date> Calendar::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    Date d;
    if (!number(text.substr(0, 4), d.year) || !number(text.substr(5, 2), d.month) || !number(text.substr(8, 2), d.day))
        return std::nullopt;
    if (d.year < 1 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

}  // namespace sluice
