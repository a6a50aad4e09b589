#include "platform/sdk/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
// The run's waiting steps: what one run's services posted never runs in another run's frame.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> steps;
};
Queue& queue() { return EngineContext::current().state<Queue>(); }
}  // namespace

void MainThreadQueue::post(std::function<void()> step) {
    if (!step) return;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.steps.push_back(std::move(step));
}

std::size_t MainThreadQueue::drain() {
    Queue& q = queue();
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(q.mutex);
        steps.swap(q.steps);
    }
    // Run outside the lock: a step may post the next one.
    for (auto& s : steps) s();
    return steps.size();
}

std::size_t MainThreadQueue::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.steps.size();
}

void MainThreadQueue::clear() {
    Queue& q = queue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.steps);
    }
    // Dropped outside the lock: a step's captures may post on their way out.
}

}  // namespace sluice
