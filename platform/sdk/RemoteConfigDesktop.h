#pragma once
#include <optional>
#include <vector>

#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/ServiceTimers.h"
#include "platform/sdk/ServicesSettings.h"

namespace sluice {

/// The desktop stand-in: the "server" is the value set of the settings' `remote.server`; a fetch
/// takes `remote.fetchSeconds` of unscaled time and fails when the device is offline or the
/// fetch timeout is shorter than that.
class RemoteConfigDesktop final : public RemoteConfig {
public:
    explicit RemoteConfigDesktop(ServicesSettings::RemotePart settings);

    void checkDependencies(std::function<void(bool available)> done) override;
    void setSettings(Settings settings, std::function<void(bool ok)> done) override;
    void setDefaults(std::map<std::string, Value> defaults, std::function<void()> done) override;
    void fetch(double cacheExpirationSeconds, std::function<void(bool ok)> done) override;
    FetchStatus lastFetchStatus() const override { return status_; }
    void activate(std::function<void(bool changed)> done) override;
    bool getBoolean(const std::string& key) const override;
    double getNumber(const std::string& key) const override;
    bool hasValue(const std::string& key) const override { return find(key) != nullptr; }
    void update() override;

    /// How many fetches reached the server.
    int serverFetches() const { return serverFetches_; }

private:
    const Value* find(const std::string& key) const;

    ServicesSettings::RemotePart settings_;
    Settings fetchSettings_;
    std::map<std::string, Value> defaults_, fetched_, active_;
    bool haveFetched_ = false;
    std::optional<float> lastSuccess_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
    int serverFetches_ = 0;
    ServiceTimers timers_;
};

}  // namespace sluice
