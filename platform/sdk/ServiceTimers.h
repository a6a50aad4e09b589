#pragma once
#include <functional>
#include <vector>

namespace sluice {

/// The desktop stand-ins' delayed completions ("the fetch takes 1 s"), on unscaled time, so a
/// paused game still hears back from its services.
class ServiceTimers final {
public:
    /// `fire` runs at the first fireDue() at least `seconds` from now.
    void after(float seconds, std::function<void()> fire);
    /// Runs the timers that are due, in the order they were added; timers they add wait for a
    /// later call.
    void fireDue();

private:
    struct Timer {
        float due;
        std::function<void()> fire;
    };
    std::vector<Timer> timers_;
};

}  // namespace sluice
