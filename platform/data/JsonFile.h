#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace sluice {

/// Reading the game's JSON files with messages a designer can act on.
class JsonFile final {
public:
    /// No data file of ours comes near this; a bigger one is a mistake, not a level.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    /// Parses `file`; throws DataError naming `display` and the line and column of bad JSON, or
    /// saying the file is missing, is no regular file or is too big.
    static nlohmann::json read(const std::filesystem::path& file, const std::string& display);
    /// The bytes of `file`, checked as read() checks them.
    static std::string readText(const std::filesystem::path& file, const std::string& display);
    /// Parses text the same way (`display` names it in messages).
    static nlohmann::json parse(const std::string& text, const std::string& display);
    /// How a resource file is named in messages: "resources/Templates/Coin.json".
    static std::string displayName(const std::filesystem::path& relativeToRoot);
};

}  // namespace sluice
