#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace sluice {

/// The phone's remote-configuration service as the game uses it. The desktop stand-in is
/// RemoteConfigDesktop. Every completion goes through the MainThreadQueue.
class RemoteConfig {
public:
    enum class FetchStatus { NoFetchYet, Pending, Success, Failure };
    using Value = std::variant<bool, double, std::string>;
    struct Settings {
        /// 0: no limit.
        std::uint64_t fetchTimeoutMs = 60000;
        std::uint64_t minimumFetchIntervalMs = 12 * 3600 * 1000ull;
    };

    virtual ~RemoteConfig() = default;

    /// The service in use (set by the ServicesModule), or null.
    static RemoteConfig* current();
    static void setCurrent(RemoteConfig* config);

    /// `done(available)`.
    virtual void checkDependencies(std::function<void(bool available)> done) = 0;
    /// `done(ok)`.
    virtual void setSettings(Settings settings, std::function<void(bool ok)> done) = 0;
    virtual void setDefaults(std::map<std::string, Value> defaults, std::function<void()> done) = 0;
    /// Asks the server unless a fetch succeeded less than `cacheExpirationSeconds` ago (negative:
    /// the settings' minimum interval). Fetched values wait for activate().
    virtual void fetch(double cacheExpirationSeconds, std::function<void(bool ok)> done) = 0;
    virtual FetchStatus lastFetchStatus() const = 0;
    /// Makes the fetched values the active ones; `done(changed)`.
    virtual void activate(std::function<void(bool changed)> done) = 0;
    /// The active value, else the default, else false. Numbers read as true when not 0, strings
    /// when "true" or "1".
    virtual bool getBoolean(const std::string& key) const = 0;
    /// An active value or a default exists for `key` (else the reads give false and 0).
    virtual bool hasValue(const std::string& key) const = 0;
    /// The active value, else the default, else 0. Booleans read as 1 or 0, strings as numbers.
    virtual double getNumber(const std::string& key) const = 0;

    // Engine side (ServicesModule): once a frame, before the queue is drained.
    virtual void update() {}
};

}  // namespace sluice
