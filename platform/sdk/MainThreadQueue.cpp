#include "platform/sdk/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

namespace sluice {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_steps;
}  // namespace

void MainThreadQueue::post(std::function<void()> step) {
    if (!step) return;
    std::lock_guard lock(g_mutex);
    g_steps.push_back(std::move(step));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(g_mutex);
        steps.swap(g_steps);
    }
    // Run outside the lock: a step may post the next one.
    for (auto& s : steps) s();
    return steps.size();
}

std::size_t MainThreadQueue::pending() {
    std::lock_guard lock(g_mutex);
    return g_steps.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(g_mutex);
    g_steps.clear();
}

}  // namespace sluice
