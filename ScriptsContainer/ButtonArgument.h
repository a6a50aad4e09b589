#pragma once
// The numbers a scene button hands to its operation as text: the store's "price,index" and
// "unused,coins", the daily reward's "coins,picture".
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace ButtonArgument {

/// One decimal integer and nothing else around it; nothing when it does not read.
inline std::optional<int> integer(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

/// The same with spaces around it and a leading plus allowed: the daily reward's buttons and the
/// menu's coin label are read this way.
inline std::optional<int> looseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return integer(text);
}

/// Two integers joined by one comma, each field read by `read`; nothing for anything else.
inline std::optional<std::pair<int, int>> pair(std::string_view text,
                                               std::optional<int> (*read)(std::string_view) = integer) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto first = read(text.substr(0, comma));
    auto second = read(text.substr(comma + 1));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

}  // namespace ButtonArgument
