/*
 * Plays the part of a configuration server with three value maps: a fetch copies the chosen
 * server's set into fetched_, activate() copies that into active_, and reads look in active_
 * before defaults_. Delays wait in timers_ until update() fires them. Completions are posted to
 * the MainThreadQueue, so a caller hears back at a drain and not inside its own call.
 */
#include "platform/sdk/RemoteConfigDesktop.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/MainThreadQueue.h"

namespace sluice {

RemoteConfigDesktop::RemoteConfigDesktop(ServicesSettings::RemotePart settings) : settings_(std::move(settings)) {}

void RemoteConfigDesktop::checkDependencies(std::function<void(bool)> done) {
    timers_.after(settings_.dependencySeconds, [this, done = std::move(done)] {
        bool ok = settings_.dependenciesAvailable;
        if (done) MainThreadQueue::post([done, ok] { done(ok); });
    });
}

void RemoteConfigDesktop::setSettings(Settings settings, std::function<void(bool)> done) {
    fetchSettings_ = settings;
    if (done) MainThreadQueue::post([done] { done(true); });
}

void RemoteConfigDesktop::setDefaults(std::map<std::string, Value> defaults, std::function<void()> done) {
    defaults_ = std::move(defaults);
    if (done) MainThreadQueue::post(std::move(done));
}

void RemoteConfigDesktop::fetch(double cacheExpirationSeconds, std::function<void(bool)> done) {
    // The default minimum of 43200000 ms gives 43200 s here; passing 0 leaves no age that counts
    // as fresh, so the server is asked.
    double maxAge = cacheExpirationSeconds >= 0 ? cacheExpirationSeconds : fetchSettings_.minimumFetchIntervalMs / 1000.0;
    float now = Time::unscaledTime();
    if (lastSuccess_ && now - *lastSuccess_ < maxAge) {
        // Fresh enough: the cached fetch stands, the server is not asked.
        status_ = FetchStatus::Success;
        if (done) MainThreadQueue::post([done] { done(true); });
        return;
    }
    status_ = FetchStatus::Pending;
    // The outcome of the timeout is settled up front: 2 s against a 1500 ms limit fails after 1.5
    // s.
    bool timedOut = fetchSettings_.fetchTimeoutMs > 0 && settings_.fetchSeconds * 1000.0 > fetchSettings_.fetchTimeoutMs;
    float takes = timedOut ? fetchSettings_.fetchTimeoutMs / 1000.0f : settings_.fetchSeconds;
    timers_.after(takes, [this, done = std::move(done), timedOut] {
        // The network is checked when the timer fires, so going offline during the wait fails the
        // fetch. A failure leaves lastSuccess_ and fetched_ as they were.
        bool ok = !timedOut && Device::networkReachable();
        if (ok) {
            ++serverFetches_;
            // at() throws on an unknown name; ServicesSettings::load() refuses a server that has
            // no value set.
            fetched_ = settings_.servers.at(settings_.server);
            haveFetched_ = true;
            lastSuccess_ = Time::unscaledTime();
        }
        status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
        Log::write(ok ? "RemoteConfig: fetched \"" + settings_.server + "\""
                      : std::string("RemoteConfig: fetch failed (") + (timedOut ? "timed out" : "offline") + ")");
        if (done) MainThreadQueue::post([done, ok] { done(ok); });
    });
}

void RemoteConfigDesktop::activate(std::function<void(bool)> done) {
    // Compared before the copy, which would make the maps equal. Activating twice after one fetch
    // reports false the second time.
    bool changed = haveFetched_ && fetched_ != active_;
    if (haveFetched_) active_ = fetched_;
    if (done) MainThreadQueue::post([done, changed] { done(changed); });
}

// The pointer leads into a map, so use it before activate() or setDefaults() replaces the
// contents.
const RemoteConfig::Value* RemoteConfigDesktop::find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool RemoteConfigDesktop::getBoolean(const std::string& key) const {
    const Value* v = find(key);
    if (!v) return false;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* d = std::get_if<double>(v)) return *d != 0;
    const auto& s = std::get<std::string>(*v);
    return s == "true" || s == "1";
}

double RemoteConfigDesktop::getNumber(const std::string& key) const {
    const Value* v = find(key);
    if (!v) return 0;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(v)) return *d;
    // Text that does not begin with a number reads as 0; "12px" reads as 12.
    return std::strtod(std::get<std::string>(*v).c_str(), nullptr);
}

void RemoteConfigDesktop::update() {
    timers_.fireDue();
}

}  // namespace sluice
