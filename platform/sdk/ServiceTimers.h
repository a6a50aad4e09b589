#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace sluice {

/// The desktop stand-ins' delayed completions ("the fetch takes 1 s"), on unscaled time, so a
/// paused game still hears back from its services. Each counts in the engine context it is made
/// in, so one run's waiting timers do not hold up another run.
class ServiceTimers final {
public:
    ServiceTimers();
    ~ServiceTimers();
    ServiceTimers(const ServiceTimers&) = delete;
    ServiceTimers& operator=(const ServiceTimers&) = delete;

    /// `fire` runs at the first fireDue() at least `seconds` from now.
    void after(float seconds, std::function<void()> fire);
    /// Runs the timers that are due, in the order they were added; timers they add wait for a
    /// later call.
    void fireDue();
    /// True while any service of the current context still has a timer to fire (an ad to close,
    /// a form to show): a replay run is not over while one is.
    static bool anyPending();

private:
    struct Timer {
        float due;
        std::function<void()> fire;
    };
    std::vector<Timer> timers_;
    // The context's count of waiting timers, shared so it outlives whichever goes first.
    std::shared_ptr<std::size_t> pending_;
};

}  // namespace sluice
