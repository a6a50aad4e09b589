#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sluice {

/// The phone services' stand-in settings: resources/services.json, with any key overridden by a
/// services.json in the data directory. Unit ids are here, not in code, so a real build only
/// changes this file.
struct ServicesSettings {
    /// Banner, interstitial, rewarded, app-open, native overlay: the order of AdFormat.
    static constexpr int kFormats = 5;
    static constexpr std::array<const char*, kFormats> kFormatKeys{"banner", "interstitial", "rewarded", "appOpen", "native"};
    using RemoteValue = std::variant<bool, double, std::string>;

    struct AdsPart {
        std::array<std::string, kFormats> unitIds;
        std::vector<std::string> testDeviceIds;
        /// Chance that a load fills, 0..1 (true is 1, false is 0).
        std::array<float, kFormats> fill{1, 1, 1, 1, 1};
        /// Unscaled seconds from a load request to its outcome.
        std::array<float, kFormats> loadSeconds{};
        float initSeconds = 0;
        /// How long a full-screen ad runs (interstitial, rewarded, app-open; others unused).
        std::array<float, kFormats> showSeconds{};
        std::string rewardType = "Reward";
        double rewardAmount = 1;
    } ads;

    struct ConsentPart {
        /// Where consent is asked by law for this device when no debug geography says otherwise.
        bool required = true;
        bool formAvailable = true;
        std::vector<std::string> testDeviceHashedIds;
        float updateSeconds = 0;
        float loadSeconds = 0;
        /// Headless: "consent", "decline" or "wait" (for a replay's tap).
        std::string headlessAnswer = "consent";
    } consent;

    struct RemotePart {
        float dependencySeconds = 0;
        float fetchSeconds = 0;
        bool dependenciesAvailable = true;
        /// Which of `servers` a fetch reads.
        std::string server;
        std::map<std::string, std::map<std::string, RemoteValue>> servers;
    } remote;

    /// Reads `<resourcesDir>/services.json`, then applies `<dataDir>/services.json` over it when
    /// that exists (empty dataDir: none). Throws std::runtime_error naming the file and the key.
    static ServicesSettings load(const std::filesystem::path& resourcesDir, const std::filesystem::path& dataDir = {});
};

}  // namespace sluice
