#include "platform/sdk/ServiceTimers.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Time.h"

namespace sluice {
namespace {
std::size_t g_pending = 0;  // timers of every instance; game thread only
}  // namespace

ServiceTimers::~ServiceTimers() { g_pending -= timers_.size(); }

bool ServiceTimers::anyPending() { return g_pending > 0; }

void ServiceTimers::after(float seconds, std::function<void()> fire) {
    timers_.push_back({Time::unscaledTime() + seconds, std::move(fire)});
    ++g_pending;
}

void ServiceTimers::fireDue() {
    float now = Time::unscaledTime();
    // A timer may add timers: take the due ones out first.
    std::vector<Timer> due;
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    g_pending -= due.size();
    for (auto& t : due) t.fire();
}

}  // namespace sluice
