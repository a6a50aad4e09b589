#pragma once
#include <functional>
#include <vector>

namespace sluice {

/// The desktop stand-ins' delayed completions ("the fetch takes 1 s"), on unscaled time, so a
/// paused game still hears back from its services.
class ServiceTimers final {
public:
    ServiceTimers() = default;
    ~ServiceTimers();
    ServiceTimers(const ServiceTimers&) = delete;
    ServiceTimers& operator=(const ServiceTimers&) = delete;

    /// `fire` runs at the first fireDue() at least `seconds` from now.
    void after(float seconds, std::function<void()> fire);
    /// Runs the timers that are due, in the order they were added; timers they add wait for a
    /// later call.
    void fireDue();
    /// True while any service, anywhere, still has a timer to fire (an ad to close, a form to
    /// show): a replay run is not over while one is.
    static bool anyPending();

private:
    struct Timer {
        float due;
        std::function<void()> fire;
    };
    std::vector<Timer> timers_;
};

}  // namespace sluice
