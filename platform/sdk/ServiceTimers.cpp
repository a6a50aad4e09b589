#include "platform/sdk/ServiceTimers.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Time.h"

namespace sluice {

void ServiceTimers::after(float seconds, std::function<void()> fire) {
    timers_.push_back({Time::unscaledTime() + seconds, std::move(fire)});
}

void ServiceTimers::fireDue() {
    float now = Time::unscaledTime();
    // A timer may add timers: take the due ones out first.
    std::vector<Timer> due;
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    for (auto& t : due) t.fire();
}

}  // namespace sluice
