#include "platform/sdk/ServiceTimers.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
// Timers of every instance made in the context; game thread only.
struct Pending {
    std::shared_ptr<std::size_t> count = std::make_shared<std::size_t>(0);
};
std::shared_ptr<std::size_t>& pending() { return EngineContext::current().state<Pending>().count; }
}  // namespace

ServiceTimers::ServiceTimers() : pending_(pending()) {}

ServiceTimers::~ServiceTimers() { *pending_ -= timers_.size(); }

bool ServiceTimers::anyPending() { return *pending() > 0; }

void ServiceTimers::after(float seconds, std::function<void()> fire) {
    timers_.push_back({Time::unscaledTime() + seconds, std::move(fire)});
    ++*pending_;
}

void ServiceTimers::fireDue() {
    float now = Time::unscaledTime();
    // A timer may add timers: take the due ones out first.
    std::vector<Timer> due;
    auto split = std::stable_partition(timers_.begin(), timers_.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, timers_.end(), std::back_inserter(due));
    timers_.erase(split, timers_.end());
    *pending_ -= due.size();
    for (auto& t : due) t.fire();
}

}  // namespace sluice
